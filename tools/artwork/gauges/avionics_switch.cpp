// Avionics master switch: the push button with its indicator strip, and the strip lit green.
#include "toggle_switch_parts.h"

#include "gauges/avionics_switch/layout.h"

namespace {

void draw_button(artwork::painter& p) {
    artwork::toggle::draw_strip_button(p, "", layout::INDICATOR_AT);
}

const artwork::registration pictures{
    "avionics_switch",
    artwork::toggle::strip_button_pictures(layout::BUTTON, layout::INDICATOR, draw_button)};

} // namespace
