// Cabin signs panel: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BACKGROUND{4096, 150, 65};
// All black, at CAPTION_GROUP_AT: it carries the cabin captions outside the gauge's own picture.
constexpr picture_layout CAPTION_GROUP{8192, 113, 49};
constexpr picture_layout LEFT_SWITCH{12288, 26, 54, 2};        // NO SMOKING: lever up, lever down
constexpr picture_layout SEAT_BELT_CAPTION{16384, 96, 14, 2};  // blank, lit
constexpr picture_layout RIGHT_SWITCH{20480, 26, 54, 2};       // SEAT BELTS: lever up, lever down
constexpr picture_layout NO_SMOKING_CAPTION{24576, 96, 14, 2}; // blank, lit

constexpr gauge_point LEFT_SWITCH_AT{22, 10};
constexpr gauge_point RIGHT_SWITCH_AT{103, 10};
constexpr gauge_point CAPTION_GROUP_AT{669, 1094};
constexpr gauge_point SEAT_BELT_CAPTION_AT{675, 1085};
constexpr gauge_point NO_SMOKING_CAPTION_AT{675, 1110};

// The mouse region over both switches, and each switch's box relative to it.
constexpr box_layout SWITCH_REGION{20, 11, 111, 50};
constexpr box_layout LEFT_SWITCH_BOX{0, 0, 30, 50};
constexpr box_layout RIGHT_SWITCH_BOX{81, 0, 30, 50};

} // namespace layout
