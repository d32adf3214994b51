// Avionics master switch: a push button with an indicator strip that shows green while on. Each
// click sends the avionics master switch event with the new state.
#include "gauges/avionics_switch/layout.h"
#include "gauges/avionics_switch/toggle_switch.h" // the design the toggle switches share
#include "runtime/vocabulary/events.h"

namespace {

constexpr toggle_switch_row AVIONICS = {.name = "Korvan-AIRBUS-AV-Switch-2k-v1s",
                                        .button_id = layout::BUTTON.id,
                                        .indicator_id = layout::INDICATOR.id,
                                        .indicator_at = layout::INDICATOR_AT,
                                        .click_box = layout::CLICK_BOX,
                                        .event = event::AVIONICS_MASTER_SET,
                                        .sends_state = true};

using avionics = toggle_switch<AVIONICS>;

} // namespace

gauge_header module_gauge = toggle_switch_header(AVIONICS, avionics::elements);
const gauge_frame module_frame = {.rects = avionics::rects, .vars = nullptr};
