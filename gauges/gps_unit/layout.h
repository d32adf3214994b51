// The GPS unit's layout, read by the gauge and by its artwork: the screen picture, the boxes of
// its twelve strings and the boxes of its keys, in pixels of the screen picture.
#pragma once

namespace gps_layout {

struct box {
    int x, y, width, height;
};

constexpr int SCREEN_ID = 101;
constexpr int SCREEN_WIDTH = 256;
constexpr int SCREEN_HEIGHT = 262;
constexpr unsigned SCREEN_RGB = 0x080808; // the strings' background

// Strings, in the order of the element tree.
constexpr box LEG_NUMBER{48, 29, 85, 22};
constexpr box LEG_IDENT{163, 29, 85, 22};
constexpr box LEG_NAME{10, 49, 235, 24};
constexpr box WAYPOINT_LON{60, 93, 187, 22};
constexpr box WAYPOINT_LAT{60, 72, 187, 22};
constexpr box HEADING{55, 121, 51, 22};
constexpr box ETA{160, 121, 85, 22};
constexpr box DISTANCE{125, 151, 121, 22};
constexpr box AIRCRAFT_LON{60, 192, 187, 22};
constexpr box AIRCRAFT_LAT{60, 172, 187, 22};
constexpr box STATUS{78, 225, 122, 22};
constexpr box END_MODE{216, 225, 30, 22};

// Keys: the captions the pilot clicks.
constexpr box STATUS_KEY{12, 230, 60, 20};
constexpr box HEADING_KEY{12, 122, 33, 20};
constexpr box ETA_KEY{116, 122, 33, 20};
constexpr box END_MODE_KEY{216, 225, 30, 22};
constexpr box LEG_KEY{12, 28, 34, 20};
constexpr box FORMAT_KEY{12, 180, 40, 25};      // the lower Lat:
constexpr box NEXT_LEG_KEY{12, 67, 40, 25};     // the upper Lat:
constexpr box PREVIOUS_LEG_KEY{12, 91, 40, 25}; // the upper Long:
constexpr box TITLE_KEY{50, 5, 150, 20};

} // namespace gps_layout
