// Engine start panel: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BACKGROUND{4096, 146, 78};
constexpr picture_layout OVERLAY{5376, 146, 78};  // the white key outlines
constexpr picture_layout SWITCH{8192, 26, 43, 3}; // lever at the top, at the bottom, in the middle
constexpr picture_layout START{8208, 35, 30, 2};  // dark, lit
constexpr picture_layout STOP{8224, 35, 30, 2};   // dark, lit
// Engine numbers 1 to 4, each dark and lit; the panel shows the first two.
constexpr picture_layout ENGINE_NUMBERS[] = {
    {8448, 8, 12, 2}, {8464, 8, 12, 2}, {8480, 8, 12, 2}, {8496, 8, 12, 2}};

// Engines 1 and 2: the well the switch picture lies on, and the engine-number key (its mouse
// area) with the number picture on it.
constexpr box_layout WELLS[] = {{5, 30, 26, 43}, {66, 30, 26, 43}};
constexpr box_layout NUMBER_KEYS[] = {{7, 16, 22, 13}, {68, 16, 22, 13}};
constexpr gauge_point ENGINE_NUMBER_AT[] = {{14, 16}, {75, 16}};
// A switch's mouse areas: the well's thirds below its top 13 pixels, k = 0 top to 2 bottom.
constexpr box_layout switch_third(const box_layout& well, i32 k) {
    return {well.x, well.y + 13 + 10 * k, well.width, 10};
}

// The buttons are their own mouse areas.
constexpr box_layout STOP_KEY{108, 3, 35, 30};
constexpr box_layout START_KEY{108, 43, 35, 30};

} // namespace layout
