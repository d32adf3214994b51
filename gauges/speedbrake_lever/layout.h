// Speedbrake lever: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout SLOT{1000, 64, 180}; // the slot: its height is the spoilers' whole range
constexpr picture_layout HANDLE{1003, 60, 36};
constexpr gauge_point HANDLE_AT{3, 0}; // retracted; the handle moves straight down
constexpr double HANDLE_TRAVEL = 160;  // pixels over the spoilers' range

// Pressing or dragging in the slot sets the spoilers; the three boxes beside it send fixed events.
constexpr box_layout SLOT_BOX{0, 0, 60, 180};
constexpr box_layout RETRACT_BOX{65, 0, 24, 22};
constexpr box_layout ARM_BOX{65, 45, 24, 22};
constexpr box_layout FULL_BOX{65, 158, 24, 22};

} // namespace layout
