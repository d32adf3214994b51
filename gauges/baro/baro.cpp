// Barometric setting knob: an invisible click area over the knob printed on the panel. The right
// half raises the setting, the left half lowers it, one step per click and again every frame
// while the button is held.
#include "runtime/elements.h"
#include "runtime/events.h"

namespace {

// All black: nothing of the gauge shows.
static_element area = static_picture({.resource_id = 4096, .image_flags = IMAGE_FLAGS_CLEAR});

element_header* elements[] = {&area.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    {.type = MOUSE_REGION, .x = 0, .y = 0, .width = 50, .height = 25, .cursor = CURSOR_NONE,
     .help_id = 41012},
    {.type = MOUSE_CHILD, .x = 0, .y = 0, .width = 25, .height = 25, .cursor = CURSOR_DOWN,
     .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT, .event_id = event::BARO_DEC},
    {.type = MOUSE_CHILD, .x = 25, .y = 0, .width = 25, .height = 25, .cursor = CURSOR_UP,
     .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT, .event_id = event::BARO_INC},
    {.type = MOUSE_END},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("baro", elements, 100);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
