// Flap lever: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout SLOT{1000, 59, 172}; // the FLAPS slot with its detent marks
constexpr picture_layout HANDLE{1003, 50, 30};
constexpr gauge_point HANDLE_AT{3, 0}; // retracted; the handle moves straight down
constexpr double HANDLE_TRAVEL = 150;  // pixels over the lever's range

// The five detent boxes, up to full; the first starts above the gauge, so only its lower half
// can be reached.
constexpr box_layout DETENTS[] = {
    {0, -21, 60, 42}, {0, 21, 60, 42}, {0, 64, 60, 42}, {0, 106, 60, 42}, {0, 149, 60, 42}};

} // namespace layout
