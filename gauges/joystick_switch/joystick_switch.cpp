// Joystick switch: a push button with a grey arrow over a green CAPT caption; while on, an overlay
// turns the arrow green and the caption grey. Every click sends the joystick event with 0,
// whatever the state.
#include "gauges/avionics_switch/toggle_switch.h" // the design the toggle switches share
#include "gauges/joystick_switch/layout.h"
#include "runtime/vocabulary/events.h"

namespace {

constexpr toggle_switch_row JOYSTICK = {.name = "Korvan-Airbus-Joystick-Switch-v1s",
                                        .button_id = layout::BUTTON.id,
                                        .indicator_id = layout::INDICATOR.id,
                                        .indicator_at = layout::INDICATOR_AT,
                                        .click_box = layout::CLICK_BOX,
                                        .event = event::JOYSTICK_SWITCH,
                                        .sends_state = false};

using joystick = toggle_switch<JOYSTICK>;

} // namespace

gauge_header module_gauge = toggle_switch_header(JOYSTICK, joystick::elements);
const gauge_frame module_frame = {.rects = joystick::rects, .vars = nullptr};
