// Throttle quadrant: the two thrust levers in their slots between the two pitch trim wheels, each
// wheel with its trim scale. The wheels and scales scroll with the elevator trim, the levers follow
// the throttles, and dragging in a lever's slot sets that engine's throttle, reverse included.
#include "gauges/trim_wheel/layout.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/tokens.h"

namespace {

constexpr i32 FULL_THRUST = 16384;
constexpr i32 FULL_REVERSE = -4096;

// Min and max are reversed: the strips scroll the other way round from the trim value.
constexpr moving_element trim_strip(const picture_layout& strip, gauge_point at) {
    return {.header = element_header_of(
                ELEMENT_MOVING,
                {.resource_id = strip.id, .position = at, .image_flags = IMAGE_FLAGS_MOVING}),
            .y = {.var = {.token = token::ELEVATOR_TRIM}, .min = 16383, .max = -16383}};
}

moving_element left_scale = trim_strip(layout::LEFT_SCALE, layout::LEFT_SCALE_AT);
moving_element right_scale = trim_strip(layout::RIGHT_SCALE, layout::RIGHT_SCALE_AT);
moving_element left_wheel = trim_strip(layout::LEFT_WHEEL, layout::LEFT_WHEEL_AT);
moving_element right_wheel = trim_strip(layout::RIGHT_WHEEL, layout::RIGHT_WHEEL_AT);

// Full thrust raises a handle above its idle place by the lever travel.
constexpr slider_element thrust_lever(const picture_layout& handle, i32 x, u32 throttle) {
    return {.header = element_header_of(ELEMENT_SLIDER, {.resource_id = handle.id,
                                                         .position = {x, layout::LEVER_IDLE_Y},
                                                         .image_flags = IMAGE_FLAGS_SLIDER}),
            .y = {.var = {.token = throttle}, .scale = -layout::LEVER_TRAVEL / FULL_THRUST}};
}

slider_element lever_1 = thrust_lever(layout::LEVER_1, layout::LEVER_1_X, token::THROTTLE_1);
slider_element lever_2 = thrust_lever(layout::LEVER_2, layout::LEVER_2_X, token::THROTTLE_2);

element_header* pedestal_children[] = {&left_scale.header,
                                       &right_scale.header,
                                       &left_wheel.header,
                                       &right_wheel.header,
                                       &lever_1.header,
                                       &lever_2.header,
                                       nullptr};

static_element pedestal = static_picture({.resource_id = layout::PEDESTAL.id,
                                          .image_flags = IMAGE_FLAGS_PLAIN,
                                          .children = pedestal_children});

element_header* elements[] = {&pedestal.header, nullptr};

// Idle lies at three quarters of the pedestal's height: above it the forward range, below it
// the reverse range.
void set_throttle_from_pointer(u32 event, const mouse_position& position) {
    const picture_record* picture = frame_root_picture();
    if (picture == nullptr) return;
    double idle = 0.75 * picture->height;
    i32 d = static_cast<i32>(idle) - position.y;
    i32 p = static_cast<i32>(d * FULL_THRUST / idle);
    if (p < FULL_REVERSE) p = FULL_REVERSE;
    if (p > FULL_THRUST) p = FULL_THRUST;
    host_send_event(event, p);
}

i32 HOST_CALL set_throttle_1(mouse_position* position, u32) {
    set_throttle_from_pointer(event::THROTTLE_1_SET, *position);
    return 0;
}

i32 HOST_CALL set_throttle_2(mouse_position* position, u32) {
    set_throttle_from_pointer(event::THROTTLE_2_SET, *position);
    return 0;
}

// The slots act only while the pointer moves with the button held: a bare click does nothing.
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    mouse_region(layout::QUADRANT, CURSOR_NONE, help::THROTTLE_QUADRANT),
    mouse_child(layout::LEVER_1_SLOT, {.flags = MOUSE_DRAG, .function = set_throttle_1}),
    mouse_child(layout::LEVER_2_SLOT, {.flags = MOUSE_DRAG, .function = set_throttle_2}),
    {.type = MOUSE_END},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-A320-Trimw", elements, 100);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
