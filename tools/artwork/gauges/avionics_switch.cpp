// Avionics master switch: the push button with its indicator strip, and the strip lit green.
#include "registry.h"
#include "toggle_switch_parts.h"

namespace {

using namespace artwork;

void draw_button(painter& p) { toggle::draw_strip_button(p, ""); }

const registration pictures{
    "avionics_switch",
    {
        {.id = 1000, .width = 50, .height = 50, .draw = draw_button},
        {.id = 1003, .width = 20, .height = 20, .draw = toggle::draw_lit_strip,
         .backdrop = overhead::LENS_DARK},
    }};

} // namespace
