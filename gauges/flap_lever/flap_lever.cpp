// Flap lever: a handle in the FLAPS slot that follows the flap lever position, and five detent
// boxes that each select one flap setting.
#include "gauges/flap_lever/layout.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/tokens.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"

namespace {

constexpr double FLAPS_FULL = 16383; // the flaps token at full

// The handle moves down over the lever's range.
slider_element handle = {
    .header = element_header_of(ELEMENT_SLIDER, {.resource_id = layout::HANDLE.id,
                                                 .position = layout::HANDLE_AT,
                                                 .image_flags = IMAGE_FLAGS_SLIDER}),
    .y = {.var = {.token = token::FLAPS}, .scale = layout::HANDLE_TRAVEL / FLAPS_FULL}};

element_header* slot_children[] = {&handle.header, nullptr};

static_element slot = static_picture(
    {.resource_id = layout::SLOT.id, .image_flags = IMAGE_FLAGS_CLEAR, .children = slot_children});

element_header* elements[] = {&slot.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = help::FLAPS_LEVER},
    mouse_child(layout::DETENTS[0], {.event_id = event::FLAPS_UP}),
    mouse_child(layout::DETENTS[1], {.event_id = event::FLAPS_1}),
    mouse_child(layout::DETENTS[2], {.event_id = event::FLAPS_2}),
    mouse_child(layout::DETENTS[3], {.event_id = event::FLAPS_3}),
    mouse_child(layout::DETENTS[4], {.event_id = event::FLAPS_FULL}),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-Airbus-Flaplever5-v1s", elements, 40);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
