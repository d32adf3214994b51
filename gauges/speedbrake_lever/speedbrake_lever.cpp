// Speedbrake lever: a handle in a vertical slot that follows the spoiler position. Pressing or
// dragging in the slot sets the spoilers to the position under the pointer, unless the aircraft
// had no spoilers when the gauge was initialized; three boxes beside the slot send fixed spoiler
// events.
#include "gauges/speedbrake_lever/layout.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/tokens.h"

namespace {

constexpr i32 SPOILERS_FULL = 16383;

// Bound and read once in initialize.
module_var spoilers_available = {.token = token::SPOILERS_AVAILABLE};

// The handle moves down over the spoilers' range.
slider_element handle = {
    .header = element_header_of(ELEMENT_SLIDER, {.resource_id = layout::HANDLE.id,
                                                 .position = layout::HANDLE_AT,
                                                 .image_flags = IMAGE_FLAGS_SLIDER}),
    .y = {.var = {.token = token::SPOILERS}, .scale = layout::HANDLE_TRAVEL / SPOILERS_FULL}};

element_header* slot_children[] = {&handle.header, nullptr};

static_element slot = static_picture(
    {.resource_id = layout::SLOT.id, .image_flags = IMAGE_FLAGS_CLEAR, .children = slot_children});

element_header* elements[] = {&slot.header, nullptr};

// The slot's height is the whole spoiler range: the top is retracted, the bottom full.
i32 HOST_CALL set_spoilers_from_pointer(mouse_position* position, u32) {
    if (spoilers_available.value.real == 0) return 0;
    const picture_record* picture = frame_root_picture();
    if (picture == nullptr || picture->height == 0) return 0;
    i32 p = static_cast<i32>(position->y * SPOILERS_FULL / static_cast<double>(picture->height));
    if (p < 0) p = 0;
    if (p > SPOILERS_FULL) p = SPOILERS_FULL;
    host_send_event(event::SPOILERS_SET, p);
    return 0;
}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = help::SPOILERS},
    mouse_child(layout::SLOT_BOX,
                {.flags = MOUSE_LEFT_CLICK | MOUSE_DRAG, .function = set_spoilers_from_pointer}),
    mouse_child(layout::RETRACT_BOX, {.cursor = CURSOR_DRAG_UP, .event_id = event::SPOILERS_OFF}),
    mouse_child(layout::ARM_BOX, {.cursor = CURSOR_DRAG_DOWN, .event_id = event::SPOILERS_ARM}),
    mouse_child(layout::FULL_BOX, {.cursor = CURSOR_DRAG_DOWN, .event_id = event::SPOILERS_ON}),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

u32 HOST_CALL initialize_speedbrake() {
    host_var_bind(&spoilers_available);
    host_var_read(&spoilers_available);
    return host_elements_initialize(frame_root());
}

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-A320-Speedbrake-v2s", elements, 40,
                                            {.initialize = initialize_speedbrake});

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
