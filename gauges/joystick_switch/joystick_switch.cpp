// Joystick switch: a push button with a grey arrow over a green CAPT caption; while on, an overlay
// turns the arrow green and the caption grey. Every click sends the joystick event with 0,
// whatever the state.
#include "gauges/avionics_switch/toggle_switch.h" // the design the toggle switches share
#include "runtime/events.h"

namespace {

constexpr toggle_switch_row JOYSTICK = {
    .name = "Korvan-Airbus-Joystick-Switch-v1s",
    .indicator_at = {0, 0},
    .click_box = {10, 15, 30, 30},
    .event = event::JOYSTICK_SWITCH,
    .sends_state = false};

using joystick = toggle_switch<JOYSTICK>;

} // namespace

gauge_header module_gauge = toggle_switch_header(JOYSTICK, joystick::elements);
const gauge_frame module_frame = {.rects = joystick::rects, .vars = nullptr};
