// The background picture of a CRT display (picture 4096): the display's background colour with
// the colour strip in its bottom row. The CRT runtime reads the strip when the display starts:
// pixels 0 to 15 give the 16 colour slots the display draws with, pixel 16 a sample of the
// background. The strip's colours come out exactly (a background and 17 strip pixels are far
// fewer colours than the palette holds); black stays the see-through index 0.
//
//     constexpr artwork::crt_colours PFD_COLOURS{.slots = {...}, .background =
//     colour::rgb(0x000080)}; void draw_background(painter& p) { draw_crt_background(p,
//     PFD_COLOURS); }
//     ... {.id = 4096, .width = 256, .height = 256, .draw = draw_background} ...
#pragma once

#include "painter.h"

#include <array>

namespace artwork {

constexpr int COLOUR_STRIP_SLOTS = 16;

struct crt_colours {
    std::array<colour, COLOUR_STRIP_SLOTS> slots; // slot 0 first
    colour background;
};

// Fills the picture with the background and writes the strip into its bottom row.
void draw_crt_background(painter& p, const crt_colours& colours);

} // namespace artwork
