// Barometric setting knob: an invisible click area over the knob printed on the panel. The right
// half raises the setting, the left half lowers it, one step per click and again every frame
// while the button is held.
#include "gauges/baro/layout.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"

namespace {

// All black: nothing of the gauge shows.
static_element area =
    static_picture({.resource_id = layout::AREA.id, .image_flags = IMAGE_FLAGS_CLEAR});

element_header* elements[] = {&area.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    mouse_region(layout::KNOB, CURSOR_NONE, help::ALTIMETER_SETTING),
    mouse_child(layout::LOWER_HALF, {.cursor = CURSOR_DOWN,
                                     .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT,
                                     .event_id = event::BARO_DEC}),
    mouse_child(layout::RAISE_HALF, {.cursor = CURSOR_UP,
                                     .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT,
                                     .event_id = event::BARO_INC}),
    {.type = MOUSE_END},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("baro", elements, 100);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
