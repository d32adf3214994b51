// What the navigation display and its artwork agree on: the size of its three pictures, the
// colour table they share and the colour strip of picture 4096.
//
// The surface takes its palette from picture 4096 and its pixels are copied into the icon's two
// pictures, so all three carry the same colour table. Every colour the display draws is an entry
// of it: the 16 slot colours, the red of the database error text and the blue, yellow and white
// of the marker letters. Entry 0 is black, the display's background and its see-through colour.
#pragma once

#include "runtime/layout.h"

#include <cstdint>

namespace layout {

constexpr picture_layout BACKGROUND{4096, 256, 256}; // black, with the colour strip
constexpr picture_layout SCREEN{8192, 256, 256, 2};   // the start-up picture, then the surface

// 0x00RRGGBB, in palette order from entry 0.
constexpr std::uint32_t PALETTE[] = {
    0x000000, // 0 black: background, see-through
    0x00FF00, // 1 green
    0xFFFFFF, // 2 white
    0x00FFFF, // 3 cyan
    0xFF00FF, // 4 magenta
    0xFF0000, // 5 red
    0xFF8000, // 6 orange
    0xFFFF00, // 7 yellow
    0x808080, // 8 grey
    0x0000FF, // 9 blue
};
constexpr int PALETTE_SIZE = sizeof PALETTE / sizeof PALETTE[0];

// Palette entry of colour strip pixel i, i = 0 ... 15 (the colour slots), and of pixel 16 (the
// background sample).
constexpr std::uint8_t COLOUR_STRIP[17] = {
    1, // 0 green
    2, // 1 white
    1, // 2 green
    3, // 3 cyan
    4, // 4 magenta
    2, // 5 white
    4, // 6 magenta
    2, // 7 white
    4, // 8 magenta
    3, // 9 cyan
    5, // 10 red
    3, // 11 cyan
    6, // 12 orange
    7, // 13 yellow
    8, // 14 grey
    2, // 15 white
    0, // background sample: black
};

} // namespace layout
