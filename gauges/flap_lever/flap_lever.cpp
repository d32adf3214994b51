// Flap lever: a handle in the token::FLAPS slot that follows the flap lever position, and five detent
// boxes that each select one flap setting.
#include "runtime/elements.h"
#include "runtime/tokens.h"
#include "runtime/events.h"

namespace {

// The handle moves down 150 pixels over the lever's range.
slider_element handle = {
    .header = element_header_of(ELEMENT_SLIDER, {.resource_id = 1003, .position = {3, 0},
                                                 .image_flags = IMAGE_FLAGS_SLIDER}),
    .y = {.var = {.token = token::FLAPS}, .scale = 0.009155832265152902}}; // 150/16383

element_header* slot_children[] = {&handle.header, nullptr};

static_element slot = static_picture(
    {.resource_id = 1000, .image_flags = IMAGE_FLAGS_CLEAR, .children = slot_children});

element_header* elements[] = {&slot.header, nullptr};

#define DETENT(top, event)                                                                      \
    {.type = MOUSE_CHILD, .x = 0, .y = top, .width = 60, .height = 42, .cursor = CURSOR_HAND,  \
     .flags = MOUSE_LEFT_CLICK, .event_id = event}

// The first box starts 21 pixels above the gauge: only its lower half can be reached.
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = 42004},
    DETENT(-21, event::FLAPS_UP),
    DETENT(21, event::FLAPS_1),
    DETENT(64, event::FLAPS_2),
    DETENT(106, event::FLAPS_3),
    DETENT(149, event::FLAPS_FULL),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-Airbus-Flaplever5-v1s", elements, 40);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
