// GPS switch: the push button captioned GPS with its indicator strip, and the strip lit green.
#include "toggle_switch_parts.h"

#include "gauges/gps_switch/layout.h"

namespace {

void draw_button(artwork::painter& p) {
    artwork::toggle::draw_strip_button(p, "GPS", layout::INDICATOR_AT);
}

const artwork::registration pictures{
    "gps_switch",
    artwork::toggle::strip_button_pictures(layout::BUTTON, layout::INDICATOR, draw_button)};

} // namespace
