// GPS switch: a push button captioned GPS with an indicator strip that shows green while on. Each
// click sends the GPS switch event with the new state.
#include "gauges/avionics_switch/toggle_switch.h" // the design the toggle switches share
#include "gauges/gps_switch/layout.h"
#include "runtime/vocabulary/events.h"

namespace {

constexpr toggle_switch_row GPS = {.name = "Korvan-Airbus-GPS-Switch-v1s",
                                   .button_id = layout::BUTTON.id,
                                   .indicator_id = layout::INDICATOR.id,
                                   .indicator_at = layout::INDICATOR_AT,
                                   .click_box = layout::CLICK_BOX,
                                   .event = event::GPS_SWITCH,
                                   .sends_state = true};

using gps = toggle_switch<GPS>;

} // namespace

gauge_header module_gauge = toggle_switch_header(GPS, gps::elements);
const gauge_frame module_frame = {.rects = gps::rects, .vars = nullptr};
