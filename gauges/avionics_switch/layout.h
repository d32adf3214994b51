// Avionics master switch (and the GPS switch, laid out alike): what the gauges and their artwork
// share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BUTTON{1000, 50, 50};    // the push button with its strip unlit
constexpr picture_layout INDICATOR{1003, 20, 20}; // the strip lit, over the button while on
constexpr gauge_point INDICATOR_AT{14, 14};
constexpr box_layout CLICK_BOX{14, 14, 20, 30}; // the key's face

} // namespace layout
