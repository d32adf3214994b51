// Flight director switch: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BACKGROUND{1000, 100, 90}; // all black: only the knob shows
constexpr picture_layout KNOB{2000, 44, 44, 3};     // upper left, straight up, upper right
constexpr gauge_point KNOB_AT{24, 34};

// One box per knob position, in the order of the positions.
constexpr box_layout POSITION_BOXES[] = {{9, 22, 28, 26}, {37, 12, 28, 21}, {65, 22, 28, 26}};

} // namespace layout
