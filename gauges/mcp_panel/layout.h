// Layout of the autopilot control panel, read by the gauge and by its artwork: picture ids and
// sizes, and the boxes of its windows, knobs, buttons and lights in gauge pixels (707 x 108).
//
// From left to right: the course selector with its NAV and B/C buttons; the display controls of
// the navigation display (five item buttons, the mode and range selectors, two push buttons); the
// flight control unit (speed, heading, AP1/AP2/A/THR, altitude, vertical speed, with the hold
// buttons under the knobs and the APPR and LOC buttons under the vertical-speed knob).
#pragma once

namespace mcp_layout {

struct box {
    int x, y, w, h;
};
struct spot {
    int x, y;
};

// Pictures.
constexpr int WIDTH = 707, HEIGHT = 108;
constexpr int BACKGROUND = 4096;    // the panel with its windows, knobs and buttons
constexpr int OVERLAY = 5376;       // the lit legends (gone with failure 1)
constexpr int LIGHT = 8208;         // button light: 0 on (green), 1 off, 2 armed (cyan)
constexpr int LIGHT_W = 25, LIGHT_H = 7;
constexpr int YAW_DAMPER_LIGHT = 12288; // annunciator: 0 on, 1 off
constexpr int YAW_DAMPER_W = 24, YAW_DAMPER_H = 16;
constexpr int SELECTOR = 9472;      // selector knob, pictures 0..5 pointing at SELECTOR_ANGLES
constexpr int SELECTOR_SIZE = 40;
constexpr int PUSH_LIGHT = 8192;    // push button light: 0 off, 1 on
constexpr int PUSH_LIGHT_W = 32, PUSH_LIGHT_H = 20;

// Where selector picture k points, degrees clockwise from +x: left, upper left, up, upper
// right, right, lower right.
constexpr double SELECTOR_ANGLES[6] = {180, 225, 270, 315, 0, 45};

// Digit windows: the string boxes.
constexpr box COURSE_WINDOW = {37, 15, 30, 18};
constexpr box SPEED_WINDOW = {315, 14, 30, 16};
constexpr box HEADING_WINDOW = {387, 14, 30, 16};
constexpr box ALTITUDE_WINDOW = {542, 14, 50, 16};
constexpr box VS_WINDOW = {620, 14, 50, 16};

// Knobs: the increasing and decreasing halves (the vertical-speed knob: upper, push, lower).
constexpr box COURSE_UP = {49, 47, 18, 29}, COURSE_DOWN = {31, 47, 18, 29};
constexpr box SPEED_UP = {330, 42, 18, 29}, SPEED_DOWN = {312, 42, 18, 29};
constexpr box HEADING_UP = {402, 42, 18, 29}, HEADING_DOWN = {384, 42, 18, 29};
constexpr box ALTITUDE_UP = {565, 42, 18, 29}, ALTITUDE_DOWN = {547, 42, 18, 29};
constexpr box VS_UP = {633, 22, 34, 20}, VS_PUSH = {633, 44, 34, 15}, VS_DOWN = {633, 62, 34, 20};
constexpr box RANGE_UP = {222, 42, 33, 29}, RANGE_DOWN = {189, 42, 18, 29};

// Buttons.
constexpr box SPD_MACH_BUTTON = {279, 37, 16, 16};
constexpr box AP1_BUTTON = {453, 55, 29, 21};
constexpr box AP2_BUTTON = {492, 55, 29, 21};
constexpr box ATHR_BUTTON = {473, 82, 29, 21};
constexpr box YAW_DAMPER_BUTTON = {479, 36, 16, 16};
constexpr box HDG_BUTTON = {388, 88, 29, 17};
constexpr box ALT_BUTTON = {550, 86, 29, 17};
constexpr box SPD_BUTTON = {299, 87, 29, 17};
constexpr box MACH_BUTTON = {333, 87, 29, 17};
constexpr box NAV_BUTTON = {19, 85, 29, 17};
constexpr box BC_BUTTON = {53, 85, 29, 17};
constexpr box APPR_BUTTON = {618, 86, 29, 17};
constexpr box LOC_BUTTON = {655, 86, 29, 17};
constexpr box ITEM_BUTTONS[5] = {{102, 11, 27, 16}, {133, 11, 27, 16}, {163, 11, 27, 16},
                                 {194, 11, 27, 16}, {224, 11, 27, 16}};
constexpr box PUSH_LEFT = {102, 80, 68, 28}, PUSH_RIGHT = {189, 80, 68, 28};

// The display-mode selector's five positions, in the order of SELECTOR_ANGLES.
constexpr box MODE_POSITIONS[5] = {{97, 49, 21, 16}, {100, 35, 23, 13}, {124, 29, 22, 15},
                                   {147, 35, 25, 15}, {151, 51, 27, 14}};

// Lights (icon positions).
constexpr spot AP1_LIGHT = {455, 56}, ATHR_LIGHT = {475, 83}, AP2_LIGHT = {495, 56};
constexpr spot HDG_LIGHT = {390, 88}, ALT_LIGHT = {553, 86};
constexpr spot SPD_LIGHT = {301, 87}, MACH_LIGHT = {336, 87};
constexpr spot APPR_LIGHT = {621, 86}, LOC_LIGHT = {657, 86};
constexpr spot NAV_LIGHT = {21, 85}, BC_LIGHT = {56, 85};
constexpr spot YAW_DAMPER_SPOT = {495, 12};
constexpr spot ITEM_LIGHTS[5] = {{104, 11}, {135, 11}, {166, 11}, {196, 11}, {226, 11}};
constexpr spot MODE_SELECTOR = {115, 36}, RANGE_SELECTOR = {202, 36};
constexpr spot PUSH_LIGHT_LEFT = {120, 84}, PUSH_LIGHT_RIGHT = {207, 84};

} // namespace mcp_layout
