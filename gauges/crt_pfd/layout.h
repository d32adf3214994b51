// The primary flight display's pictures, read by the gauge and by its artwork: picture sizes and
// the one colour table of the background and the two icon pictures (the display copies its
// surface, whose palette is the background's, into the icon pictures), with the colour strip.
#pragma once

#include "runtime/layout.h"

#include <array>
#include <cstdint>

namespace layout {

constexpr picture_layout BACKGROUND{4096, 256, 256}; // the background colour and the strip
constexpr picture_layout SCREEN{8192, 256, 256, 2};  // the icon's pictures 8192 and 8195
constexpr u32 WIDTH_MM = 89;

// The colours, in a namespace of their own: the artwork program holds every display's layout,
// and the navigation display names its colours alike.
namespace pfd_colours {

// Palette indices of the colour table.
enum palette_index : std::uint8_t {
    SEE_THROUGH = 0, // black: the background shows there
    GREY = 1,
    WHITE = 2,
    DARK_RED = 3,
    DARK_CYAN = 4,
    RED = 5,
    MAGENTA = 6,
    YELLOW = 7,
    GREEN = 8,
    ORANGE = 9,
    NAVY = 10,
    DARK_GREY = 11, // start-up picture only
    PALETTE_USED = 12,
};

// 0x00RRGGBB; the entries after PALETTE_USED stay black and are never used.
constexpr std::array<std::uint32_t, 256> make_palette() {
    std::array<std::uint32_t, 256> p{};
    p[GREY] = 0x808080;
    p[WHITE] = 0xFFFFFF;
    p[DARK_RED] = 0x800000;
    p[DARK_CYAN] = 0x008080;
    p[RED] = 0xFF0000;
    p[MAGENTA] = 0xFF00FF;
    p[YELLOW] = 0xFFFF00;
    p[GREEN] = 0x00FF00;
    p[ORANGE] = 0xFF8000;
    p[NAVY] = 0x000080;
    p[DARK_GREY] = 0x404040;
    return p;
}
constexpr std::array<std::uint32_t, 256> PALETTE = make_palette();

// The colour strip: pixels 0 to 15 of the background's bottom row give the 16 colour slots,
// pixel 16 samples the background colour.
constexpr std::array<palette_index, 17> COLOUR_STRIP = {
    GREY,      // 0 tape backgrounds, aircraft symbol, vertical speed scale, heading arc
    WHITE,     // 1 lines, scales, texts
    DARK_RED,  // 2 ground
    DARK_CYAN, // 3 sky
    WHITE,     // 4 slip indicator
    RED,       // 5 heading bug
    RED,       // 6 speed limit marks, take-off speeds
    MAGENTA,   // 7 flight-director bars
    MAGENTA,   // 8 selected altitude
    MAGENTA,   // 9 selected speed
    YELLOW,    // 10 barometric setting
    GREEN,     // 11 engaged modes
    WHITE,     // 12 armed modes
    ORANGE,    // 13 flight director
    GREEN,     // 14 decision height
    ORANGE,    // 15 ground hatch
    NAVY,      // 16 the background
};

} // namespace pfd_colours
} // namespace layout
