// Flap lever: a handle in the FLAPS slot that follows the flap lever position, and five detent
// boxes that each select one flap setting, on a click or as the lever is dragged over them.
#include "gauges/flap_lever/layout.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/tokens.h"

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

constexpr u32 DETENT_EVENTS[] = {event::FLAPS_UP, event::FLAPS_1, event::FLAPS_2, event::FLAPS_3,
                                 event::FLAPS_FULL};
constexpr int DETENT_COUNT = sizeof DETENT_EVENTS / sizeof DETENT_EVENTS[0];

int dragged_to = -1; // the detent the press in progress selected last

// The detent whose box holds the height y (boxes include their top row); dragged beyond the
// slot, the end detent on that side; -1 between two boxes.
int detent_at(i32 y, bool dragging) {
    if (dragging && y < layout::DETENTS[0].y) return 0;
    const box_layout& last = layout::DETENTS[DETENT_COUNT - 1];
    if (dragging && y >= last.y + last.height) return DETENT_COUNT - 1;
    for (int k = 0; k < DETENT_COUNT; ++k)
        if (y >= layout::DETENTS[k].y && y < layout::DETENTS[k].y + layout::DETENTS[k].height)
            return k;
    return -1;
}

// A click selects the detent under the pointer; dragging on, each further detent the pointer
// reaches is selected once, whatever its distance from the slot sideways.
i32 HOST_CALL select_detent(mouse_position* position, u32 why) {
    const bool dragging = (why & MOUSE_DRAG) != 0;
    if (!dragging) dragged_to = -1;
    const int detent = detent_at(position->y, dragging);
    if (detent < 0 || detent == dragged_to) return 0;
    dragged_to = detent;
    host_send_event(DETENT_EVENTS[detent], 0);
    return 0;
}

constexpr mouse_rect detent_box(int k) {
    return mouse_child(layout::DETENTS[k],
                       {.flags = MOUSE_LEFT_CLICK | MOUSE_DRAG, .function = select_detent});
}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = help::FLAPS_LEVER},
    detent_box(0),
    detent_box(1),
    detent_box(2),
    detent_box(3),
    detent_box(4),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-Airbus-Flaplever5-v1s", elements, 40);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
