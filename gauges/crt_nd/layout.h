// What the navigation display and its artwork agree on: the size of its three pictures, the
// colour table they share and the colour strip of picture 4096.
//
// The surface takes its palette from picture 4096 and its pixels are copied into the icon's two
// pictures, so all three carry the same colour table. Every colour the display draws is an entry
// of it: the 16 slot colours, the red of the database error text and the blue, yellow and white
// of the marker letters. Entry 0 is black, the display's background and its see-through colour.
#pragma once

#include "runtime/layout.h"

#include <array>
#include <cstdint>

namespace layout {

constexpr picture_layout BACKGROUND{4096, 256, 256}; // black, with the colour strip
constexpr picture_layout SCREEN{8192, 256, 256, 2};  // the start-up picture, then the surface
// The primary flight display's width: the two displays are one size, on pictures of one size.
constexpr u32 WIDTH_MM = 89;

// Palette indices of the colour table.
enum palette_index : std::uint8_t {
    SEE_THROUGH = 0, // black: the background, and what the host does not draw of the icon
    GREEN = 1,
    WHITE = 2,
    CYAN = 3,
    MAGENTA = 4,
    RED = 5,
    ORANGE = 6,
    YELLOW = 7,
    GREY = 8,
    BLUE = 9,
    PALETTE_USED = 10,
};

// 0x00RRGGBB; the entries after PALETTE_USED stay black and are never used.
constexpr std::array<std::uint32_t, 256> palette() {
    std::array<std::uint32_t, 256> p{};
    p[GREEN] = 0x00FF00;
    p[WHITE] = 0xFFFFFF;
    p[CYAN] = 0x00FFFF;
    p[MAGENTA] = 0xFF00FF;
    p[RED] = 0xFF0000;
    p[ORANGE] = 0xFF8000;
    p[YELLOW] = 0xFFFF00;
    p[GREY] = 0x808080;
    p[BLUE] = 0x0000FF;
    return p;
}
inline constexpr std::array<std::uint32_t, 256> PALETTE = palette();

// Palette entry of colour strip pixel i, i = 0 ... 15 (the colour slots), and of pixel 16 (the
// background sample).
inline constexpr std::array<palette_index, 17> COLOUR_STRIP = {
    GREEN,       // 0 lubber line, heading figure, intersections, north arrow
    WHITE,       // 1 range ring, compass card, wind
    GREEN,       // 2 aircraft symbol
    CYAN,        // 3 VOR-file stations, course pointer, NAV1 labels
    MAGENTA,     // 4 deviation bar or cross
    WHITE,       // 5 deviation dots
    MAGENTA,     // 6 glideslope diamond
    WHITE,       // 7 glideslope scale
    MAGENTA,     // 8 ILS symbols and frequency
    CYAN,        // 9 DME and KT
    RED,         // 10 selected-heading marker, scan mark
    CYAN,        // 11 TO/FROM triangle
    ORANGE,      // 12 NDBs, ADF needle and labels
    YELLOW,      // 13 VOR2 needle and labels
    GREY,        // 14 half-range ring (dotted), range figure
    WHITE,       // 15 airports
    SEE_THROUGH, // background sample: black
};

} // namespace layout
