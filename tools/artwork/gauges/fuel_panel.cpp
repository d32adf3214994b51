// Fuel panel: eight push buttons in a row, five for the first fuel selector and three for the
// second, each under the legend of its selector value. The selected button lights green, or
// orange for OFF.
#include "overhead_parts.h"
#include "registry.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

struct button {
    double x;
    const char* legend;
};
// Selector 1: values 0 OFF, 1 ALL, 2 LEFT, 6 CENTER, 3 RIGHT; selector 2: 2 LEFT, 0 OFF, 1 ALL.
constexpr button BUTTONS[] = {{3, "OFF"},    {33, "ALL"},  {68, "LEFT"},  {113, "CTR"},
                              {158, "RIGHT"}, {195, "LEFT"}, {224, "OFF"}, {253, "ALL"}};
constexpr double KEY_Y = 30, KEY_SIZE = 23;
constexpr double DIVIDER_X = 188.5;

rect key_of(const button& b) { return {b.x, KEY_Y, KEY_SIZE, KEY_SIZE}; }

void draw_background(painter& p) {
    draw_panel(p);
    draw_legend(p, "ENG 1 FUEL", {(3 + 181) / 2.0, 8});
    draw_legend(p, "ENG 2 FUEL", {(195 + 276) / 2.0, 8});
    p.draw_line({DIVIDER_X, 4}, {DIVIDER_X, 61}, 1.0, line_cap::butt, LEGEND);
    for (const button& b : BUTTONS) {
        draw_legend(p, b.legend, {key_of(b).centre().x, 22}, 6);
        draw_key(p, key_of(b));
    }
}

void draw_overlay(painter& p) {
    for (const button& b : BUTTONS) draw_key_outline(p, key_of(b));
}

void draw_dark(painter& p) { draw_lens(p, "", false, LIGHT_GREEN); }
void draw_green(painter& p) { draw_lens(p, "", true, LIGHT_GREEN); }
void draw_orange(painter& p) { draw_lens(p, "", true, LIGHT_ORANGE); }

const registration pictures{
    "fuel_panel",
    {
        {.id = 4096, .width = 279, .height = 65, .draw = draw_background},
        {.id = 5376, .width = 279, .height = 65, .draw = draw_overlay, .backdrop = PANEL},
        {.id = 8192, .width = 23, .height = 17, .draw = draw_dark, .backdrop = KEY_FACE},
        {.id = 8195, .width = 23, .height = 17, .draw = draw_green, .backdrop = KEY_FACE},
        {.id = 8198, .width = 23, .height = 17, .draw = draw_orange, .backdrop = KEY_FACE},
    }};

} // namespace
