// What the avionics master and GPS switches look like: a square push button of the overhead
// style on the grey panel, with an indicator strip across the top of its face.
#pragma once

#include "overhead_parts.h"
#include "registry.h"

#include <vector>

namespace artwork::toggle {

// The key (bezel and face) within the 50 x 50 button picture; the click box is its face.
constexpr rect KEY = rect::sized(12.5, 12.5, 23, 33);
// The strip within the indicator picture (20 x 20).
constexpr rect STRIP = rect::sized(2, 3, 16, 5);

// The button with its strip unlit where the indicator lies over it, and `caption` (may be empty)
// in white on the face below it.
void draw_strip_button(painter& p, const char* caption, gauge_point indicator_at);
// The indicator picture: the strip lit green, the rest see-through.
void draw_lit_strip(painter& p);
// The two pictures of a strip button: the button drawn by `draw_button`, and the lit strip.
std::vector<picture_plan> strip_button_pictures(const picture_layout& button,
                                                const picture_layout& indicator,
                                                void (*draw_button)(painter&));

} // namespace artwork::toggle
