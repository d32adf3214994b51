// Barometric setting knob: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout AREA{4096, 50, 25}; // all black: the knob is printed on the panel

// The knob's region, its left half lowering the setting and its right half raising it.
constexpr box_layout KNOB{0, 0, 50, 25};
constexpr box_layout LOWER_HALF{0, 0, 25, 25};
constexpr box_layout RAISE_HALF{25, 0, 25, 25};

} // namespace layout
