// Joystick switch: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BUTTON{1000, 50, 50}; // arrow grey, CAPT green
constexpr picture_layout INDICATOR{1003, 50,
                                   50}; // arrow green, CAPT grey: over the button while on
constexpr gauge_point INDICATOR_AT{0, 0};
constexpr box_layout CLICK_BOX{10, 15, 30, 30}; // inside the key's frame

} // namespace layout
