// Fuel panel: eight push buttons in a row, five for the first fuel selector and three for the
// second, each under the legend of its selector value. The selected button lights green, or
// orange for OFF.
#include "overhead_parts.h"
#include "registry.h"

#include "gauges/fuel_panel/layout.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

// Pairs a key's box with its legend, so that the faces, legends and outlines all come from one
// table and stay aligned.
struct button {
    box_layout key;
    const char* legend;
};
// The two groups differ in order: the first runs OFF, ALL, LEFT, CTR, RIGHT, the second LEFT, OFF,
// ALL. A position in one group therefore says nothing about the other.
constexpr button BUTTONS[] = {{layout::KEY_1_OFF, "OFF"},     {layout::KEY_1_ALL, "ALL"},
                              {layout::KEY_1_LEFT, "LEFT"},   {layout::KEY_1_CENTRE, "CTR"},
                              {layout::KEY_1_RIGHT, "RIGHT"}, {layout::KEY_2_LEFT, "LEFT"},
                              {layout::KEY_2_OFF, "OFF"},     {layout::KEY_2_ALL, "ALL"}};
constexpr double DIVIDER_X = 188.5;

rect key_of(const button& b) {
    return rect_of(b.key);
}

void draw_background(painter& p) {
    draw_panel(p);
    // Each title is centred over its group's span: (3 + 181) / 2 = 92 here and (195 + 276) / 2 =
    // 235.5 below.
    draw_legend(p, "ENG 1 FUEL", {(3 + 181) / 2.0, 8});
    draw_legend(p, "ENG 2 FUEL", {(195 + 276) / 2.0, 8});
    p.draw_line({DIVIDER_X, 4}, {DIVIDER_X, 61}, 1.0, line_cap::butt, LEGEND);
    for (const button& b : BUTTONS) {
        draw_legend(p, b.legend, {key_of(b).centre().x, 22});
        draw_key(p, key_of(b));
    }
}

void draw_overlay(painter& p) {
    for (const button& b : BUTTONS)
        draw_key_outline(p, key_of(b));
}

void draw_dark(painter& p) {
    draw_lens(p, "", false, LIGHT_GREEN);
}
void draw_green(painter& p) {
    draw_lens(p, "", true, LIGHT_GREEN);
}
void draw_orange(painter& p) {
    draw_lens(p, "", true, LIGHT_ORANGE);
}

// The LIGHT index picks the state: 0 dark, 1 green, 2 orange.
const registration pictures{"fuel_panel",
                            {
                                picture(layout::BACKGROUND, draw_background),
                                picture(layout::OVERLAY, draw_overlay, PANEL),
                                picture(layout::LIGHT, 0, draw_dark, KEY_FACE),
                                picture(layout::LIGHT, 1, draw_green, KEY_FACE),
                                picture(layout::LIGHT, 2, draw_orange, KEY_FACE),
                            }};

} // namespace
