// Throttle quadrant with the pitch trim wheels: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout PEDESTAL{4096, 361, 327};

// The moving strips: each strip's picture, then its mask (id + 3), whose size is the window the
// strip shows through at the element's position.
constexpr picture_layout LEFT_SCALE{8192, 32, 1470}, LEFT_SCALE_MASK{8195, 29, 204};
constexpr picture_layout RIGHT_SCALE{12288, 32, 1470}, RIGHT_SCALE_MASK{12291, 29, 204};
constexpr picture_layout LEFT_WHEEL{16384, 20, 7500}, LEFT_WHEEL_MASK{16387, 20, 290};
constexpr picture_layout RIGHT_WHEEL{20480, 20, 7500}, RIGHT_WHEEL_MASK{20483, 20, 290};
constexpr gauge_point LEFT_SCALE_AT{54, 64}, RIGHT_SCALE_AT{278, 64};
constexpr gauge_point LEFT_WHEEL_AT{13, 21}, RIGHT_WHEEL_AT{328, 21};

// The thrust lever handles: at LEVER_IDLE_Y for idle, LEVER_TRAVEL pixels higher at full thrust.
constexpr picture_layout LEVER_1{24579, 63, 45}, LEVER_2{28675, 63, 45};
constexpr i32 LEVER_1_X = 113, LEVER_2_X = 181;
constexpr i32 LEVER_IDLE_Y = 176;
constexpr double LEVER_TRAVEL = 160;

// The mouse region over the quadrant, and the slots in which dragging sets a throttle.
constexpr box_layout QUADRANT{0, 0, 361, 327};
constexpr box_layout LEVER_1_SLOT{112, 20, 60, 258}, LEVER_2_SLOT{188, 20, 60, 258};

} // namespace layout
