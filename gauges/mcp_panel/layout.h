// Autopilot control panel: what the gauge and its artwork share (gauge pixels, 707 x 108).
//
// From left to right: the course selector with its NAV and B/C buttons; the display controls of
// the navigation display (five item buttons, the mode and range selectors, two push buttons); the
// flight control unit (speed, heading, AP1/AP2/A/THR, altitude, vertical speed, with the hold
// buttons under the knobs and the APPR and LOC buttons under the vertical-speed knob).
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout BACKGROUND{4096, 707, 108}; // plates, windows, knobs and keys
constexpr picture_layout OVERLAY{5376, 707, 108};    // the lit legends (gone with failure 1)
constexpr picture_layout LIGHT{8208, 25, 7, 3}; // a key's light bar: on (green), off, armed (cyan)
constexpr picture_layout YAW_DAMPER_LIGHT{12288, 24, 16, 2}; // annunciator: on, off
constexpr picture_layout SELECTOR{9472, 40, 40, 6}; // selector knob pointing at SELECTOR_ANGLES[k]
constexpr picture_layout PUSH_LIGHT{8192, 32, 20, 2}; // push button light: off, on

// Where selector picture k points, degrees clockwise from +x: left, upper left, up, upper
// right, right, lower right.
constexpr double SELECTOR_ANGLES[6] = {180, 225, 270, 315, 0, 45};

// Digit windows: the string boxes, and the regions that carry their help texts.
constexpr box_layout COURSE_WINDOW{37, 15, 30, 18}, COURSE_REGION{30, 10, 49, 28};
constexpr box_layout SPEED_WINDOW{315, 14, 30, 16}, SPEED_REGION{315, 5, 48, 28};
constexpr box_layout HEADING_WINDOW{387, 14, 30, 16}, HEADING_REGION{386, 5, 47, 28};
constexpr box_layout ALTITUDE_WINDOW{542, 14, 50, 16}, ALTITUDE_REGION{534, 5, 65, 28};
constexpr box_layout VS_WINDOW{620, 14, 50, 16}, VS_REGION{620, 5, 59, 28};

// Knobs: the increasing and decreasing halves (the vertical-speed knob: upper, push, lower).
constexpr box_layout COURSE_UP{49, 47, 18, 29}, COURSE_DOWN{31, 47, 18, 29};
constexpr box_layout SPEED_UP{330, 42, 18, 29}, SPEED_DOWN{312, 42, 18, 29};
constexpr box_layout HEADING_UP{402, 42, 18, 29}, HEADING_DOWN{384, 42, 18, 29};
constexpr box_layout ALTITUDE_UP{565, 42, 18, 29}, ALTITUDE_DOWN{547, 42, 18, 29};
constexpr box_layout VS_UP{633, 22, 34, 20}, VS_PUSH{633, 44, 34, 15}, VS_DOWN{633, 62, 34, 20};
constexpr box_layout RANGE_UP{222, 42, 33, 29}, RANGE_DOWN{189, 42, 18, 29};

// Buttons.
constexpr box_layout SPD_MACH_BUTTON{279, 37, 16, 16};
constexpr box_layout AP1_BUTTON{453, 55, 29, 21};
constexpr box_layout AP2_BUTTON{492, 55, 29, 21};
constexpr box_layout ATHR_BUTTON{473, 82, 29, 21};
constexpr box_layout YAW_DAMPER_BUTTON{479, 36, 16, 16};
constexpr box_layout HDG_BUTTON{388, 88, 29, 17};
constexpr box_layout ALT_BUTTON{550, 86, 29, 17};
constexpr box_layout SPD_BUTTON{299, 87, 29, 17};
constexpr box_layout MACH_BUTTON{333, 87, 29, 17};
constexpr box_layout NAV_BUTTON{19, 85, 29, 17};
constexpr box_layout BC_BUTTON{53, 85, 29, 17};
constexpr box_layout APPR_BUTTON{618, 86, 29, 17};
constexpr box_layout LOC_BUTTON{655, 86, 29, 17};
constexpr box_layout ITEM_BUTTONS[5] = {
    {102, 11, 27, 16}, {133, 11, 27, 16}, {163, 11, 27, 16}, {194, 11, 27, 16}, {224, 11, 27, 16}};
constexpr box_layout PUSH_LEFT{102, 80, 68, 28}, PUSH_RIGHT{189, 80, 68, 28};

// The display-mode selector's five positions, in the order of SELECTOR_ANGLES.
constexpr box_layout MODE_POSITIONS[5] = {
    {97, 49, 21, 16}, {100, 35, 23, 13}, {124, 29, 22, 15}, {147, 35, 25, 15}, {151, 51, 27, 14}};

// Lights (icon positions).
constexpr gauge_point AP1_LIGHT{455, 56}, ATHR_LIGHT{475, 83}, AP2_LIGHT{495, 56};
constexpr gauge_point HDG_LIGHT{390, 88}, ALT_LIGHT{553, 86};
constexpr gauge_point SPD_LIGHT{301, 87}, MACH_LIGHT{336, 87};
constexpr gauge_point APPR_LIGHT{621, 86}, LOC_LIGHT{657, 86};
constexpr gauge_point NAV_LIGHT{21, 85}, BC_LIGHT{56, 85};
constexpr gauge_point YAW_DAMPER_SPOT{495, 12};
constexpr gauge_point ITEM_LIGHTS[5] = {{104, 11}, {135, 11}, {166, 11}, {196, 11}, {226, 11}};
constexpr gauge_point MODE_SELECTOR{115, 36}, RANGE_SELECTOR{202, 36};
constexpr gauge_point PUSH_LIGHT_LEFT{120, 84}, PUSH_LIGHT_RIGHT{207, 84};

} // namespace layout
