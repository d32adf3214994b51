// GPS switch: the push button captioned GPS with its indicator strip, and the strip lit green.
#include "toggle_switch_parts.h"

namespace {

void draw_button(artwork::painter& p) { artwork::toggle::draw_strip_button(p, "GPS"); }

const artwork::registration pictures{"gps_switch", artwork::toggle::strip_button_pictures(draw_button)};

} // namespace
