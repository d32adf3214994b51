// Heater panel: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BACKGROUND{4096, 82, 65}; // two grey push buttons
constexpr picture_layout OVERLAY{5376, 82, 65};    // the white key outlines
constexpr picture_layout LIGHT{8192, 23, 17, 3};   // dark, ON in green, FAULT in orange

// The two keys, left and right: each light lies at its key's corner, each key is its mouse area.
constexpr box_layout KEYS[] = {{9, 30, 23, 23}, {49, 30, 23, 23}};

} // namespace layout
