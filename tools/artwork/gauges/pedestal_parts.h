// What the pedestal levers have in common: the dark grey pedestal, the slots their handles slide
// in, captions written down an edge, and handle grips seen from above with their index lines.
#pragma once

#include "painter.h"

#include <initializer_list>
#include <string_view>

namespace artwork::pedestal {

constexpr colour SURFACE = colour::rgb(0x3A3F46); // what the handles are drawn over
constexpr colour RECESS = colour::rgb(0x111214);
constexpr colour MARKING = colour::rgb(0xE6E6E2);

// The pedestal surface, lighter at the top left, over the whole picture.
void draw_surface(painter& p);

// A slot `width` pixels wide centred on x, from `top` to `bottom`: a dark groove with a rim.
void draw_slot(painter& p, double x, double top, double bottom, double width);

// `text` one letter under the other, centred on x, the first letter at `top`.
void draw_caption_down(painter& p, std::string_view text, double x, double top, int em,
                       double pitch);

// A handle grip filling `grip`: a light grey top with a dark edge, a ridge across it at each of
// `ridges` and a white index line at `index_y`.
void draw_grip(painter& p, rect grip, double corner, std::initializer_list<double> ridges,
               double index_y);

} // namespace artwork::pedestal
