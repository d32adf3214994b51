// Fuel panel: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BACKGROUND{4096, 279, 65}; // eight grey push buttons in a row
constexpr picture_layout OVERLAY{5376, 279, 65};    // the white key outlines
constexpr picture_layout LIGHT{8192, 23, 17, 3};    // dark, green, orange

// A button's key: its light lies at the key's corner, and the key is its mouse area.
constexpr box_layout key_at(i32 x) {
    return {x, 30, 23, 23};
}

// Selector 1: values 0 OFF, 1 ALL, 2 LEFT, 6 CENTRE, 3 RIGHT; selector 2: 2 LEFT, 0 OFF, 1 ALL.
constexpr box_layout KEY_1_OFF = key_at(3), KEY_1_ALL = key_at(33), KEY_1_LEFT = key_at(68),
                     KEY_1_CENTRE = key_at(113), KEY_1_RIGHT = key_at(158);
constexpr box_layout KEY_2_LEFT = key_at(195), KEY_2_OFF = key_at(224), KEY_2_ALL = key_at(253);

} // namespace layout
