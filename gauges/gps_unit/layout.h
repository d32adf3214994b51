// GPS unit: what the gauge and its artwork share. The screen picture, the boxes of its twelve
// strings and the boxes of its keys, in pixels of the screen picture.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout SCREEN{101, 256, 262}; // green on black, the captions and keys
constexpr u32 SCREEN_RGB = 0x080808;            // 0x00RRGGBB: the strings' background too

// Strings, in the order of the element tree.
constexpr box_layout LEG_NUMBER{48, 29, 85, 22};
constexpr box_layout LEG_IDENT{163, 29, 85, 22};
constexpr box_layout LEG_NAME{10, 49, 235, 24};
constexpr box_layout WAYPOINT_LON{60, 93, 187, 22};
constexpr box_layout WAYPOINT_LAT{60, 72, 187, 22};
constexpr box_layout HEADING{55, 121, 51, 22};
constexpr box_layout ETA{160, 121, 85, 22};
constexpr box_layout DISTANCE{125, 151, 121, 22};
constexpr box_layout AIRCRAFT_LON{60, 192, 187, 22};
constexpr box_layout AIRCRAFT_LAT{60, 172, 187, 22};
constexpr box_layout STATUS{78, 225, 122, 22};
constexpr box_layout END_MODE{216, 225, 30, 22};

// Keys: the mouse areas over the captions the pilot clicks.
constexpr box_layout STATUS_KEY{12, 230, 60, 20};
constexpr box_layout HEADING_KEY{12, 122, 33, 20};
constexpr box_layout ETA_KEY{116, 122, 33, 20};
constexpr box_layout END_MODE_KEY{216, 225, 30, 22};
constexpr box_layout LEG_KEY{12, 28, 34, 20};
constexpr box_layout FORMAT_KEY{12, 180, 40, 25};      // the lower Lat:
constexpr box_layout NEXT_LEG_KEY{12, 67, 40, 25};     // the upper Lat:
constexpr box_layout PREVIOUS_LEG_KEY{12, 91, 40, 25}; // the upper Long:
constexpr box_layout TITLE_KEY{50, 5, 150, 20};

} // namespace layout
