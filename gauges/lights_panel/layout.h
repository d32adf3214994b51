// Exterior lights panel: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BACKGROUND{4096, 150, 78}; // three round switch openings
constexpr picture_layout SWITCH{8192, 26, 54, 2};   // lever up, lever down

// The switches, left to right (strobe, beacon, landing lights): each picture lies on its box,
// and the box is its mouse area.
constexpr box_layout SWITCHES[] = {{4, 22, 26, 54}, {62, 22, 26, 54}, {120, 22, 26, 54}};

} // namespace layout
