// Throttle quadrant: the two thrust levers in their slots between the two pitch trim wheels, each
// wheel with its trim scale. The wheels and scales scroll with the elevator trim, the levers follow
// the throttles, and dragging in a lever's slot sets that engine's throttle, reverse included.
#include "runtime/elements.h"
#include "runtime/tokens.h"
#include "runtime/events.h"

namespace {

constexpr i32 FULL_THRUST = 16384;
constexpr i32 FULL_REVERSE = -4096;

// Min and max are reversed: the strips scroll the other way round from the trim value.
#define TRIM_STRIP(picture, left, top)                                                          \
    {.header = element_header_of(ELEMENT_MOVING, {.resource_id = picture, .position = {left, top}, \
                                                  .image_flags = IMAGE_FLAGS_MOVING}),          \
     .y = {.var = {.token = token::ELEVATOR_TRIM}, .min = 16383, .max = -16383}}

moving_element left_scale = TRIM_STRIP(8192, 54, 64);
moving_element right_scale = TRIM_STRIP(12288, 278, 64);
moving_element left_wheel = TRIM_STRIP(16384, 13, 21);
moving_element right_wheel = TRIM_STRIP(20480, 328, 21);

// Full thrust raises a handle 160 pixels above its idle place at y 176.
#define THRUST_LEVER(picture, left, throttle)                                                   \
    {.header = element_header_of(ELEMENT_SLIDER, {.resource_id = picture, .position = {left, 176}, \
                                                  .image_flags = IMAGE_FLAGS_SLIDER}),          \
     .y = {.var = {.token = throttle}, .scale = -0.009765625}} // -10/1024

slider_element lever_1 = THRUST_LEVER(24579, 113, token::THROTTLE_1);
slider_element lever_2 = THRUST_LEVER(28675, 181, token::THROTTLE_2);

element_header* pedestal_children[] = {&left_scale.header, &right_scale.header,
                                       &left_wheel.header, &right_wheel.header,
                                       &lever_1.header,    &lever_2.header,
                                       nullptr};

static_element pedestal = static_picture(
    {.resource_id = 4096, .image_flags = IMAGE_FLAGS_PLAIN, .children = pedestal_children});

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
    {.type = MOUSE_REGION, .x = 0, .y = 0, .width = 361, .height = 327, .cursor = CURSOR_NONE,
     .help_id = 42024},
    {.type = MOUSE_CHILD, .x = 112, .y = 20, .width = 60, .height = 258, .cursor = CURSOR_HAND,
     .flags = MOUSE_DRAG, .function = set_throttle_1},
    {.type = MOUSE_CHILD, .x = 188, .y = 20, .width = 60, .height = 258, .cursor = CURSOR_HAND,
     .flags = MOUSE_DRAG, .function = set_throttle_2},
    {.type = MOUSE_END},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-A320-Trimw", elements, 100);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
