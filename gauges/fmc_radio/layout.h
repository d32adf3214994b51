// The radio and clock panel's layout, read by the gauge and by its artwork: picture ids and size,
// the screen, and the keys around it.
#pragma once

namespace fmc_radio {

struct box {
    int x, y, width, height;
};

constexpr int PICTURE_PANEL = 4096;   // grey frame, black screen, the keys
constexpr int PICTURE_LEGENDS = 5376; // key legends and outlines in green, black elsewhere
constexpr int PANEL_WIDTH = 233;
constexpr int PANEL_HEIGHT = 185;

// The screen behind the six text rows.
constexpr box SCREEN{29, 4, 174, 150};

// Line-select keys: one pair per screen row (NAV1, NAV2, ADF, COM, XPDR, clock).
constexpr int KEY_WIDTH = 23;
constexpr int KEY_HEIGHT = 15;
constexpr int LEFT_KEY_X = 5;
constexpr int RIGHT_KEY_X = 205;
constexpr int ROW_KEY_Y[6] = {10, 35, 60, 85, 110, 135};

// The five keys below the screen, left to right.
constexpr int LOWER_KEY_Y = 157;
constexpr int NEXT_KEY_X = 41;      // ■ next field
constexpr int CLEAR_KEY_X = 73;     // ▼ clear
constexpr int SWAP_KEY_X = 105;     // ◄► swap
constexpr int INCREASE_KEY_X = 137; // +
constexpr int DECREASE_KEY_X = 169; // −

constexpr box left_key(int row) {
    return {LEFT_KEY_X, ROW_KEY_Y[row], KEY_WIDTH, KEY_HEIGHT};
}
constexpr box right_key(int row) {
    return {RIGHT_KEY_X, ROW_KEY_Y[row], KEY_WIDTH, KEY_HEIGHT};
}
constexpr box lower_key(int x) {
    return {x, LOWER_KEY_Y, KEY_WIDTH, KEY_HEIGHT};
}

} // namespace fmc_radio
