// Exterior lights panel: three lever switches in round openings on the grey panel, each under its
// legend, with the OFF (up) and ON (down) legends between them.
#include "overhead_parts.h"
#include "registry.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

// Centres of the switch pictures (26 x 54 at x 4, 62 and 120, y 22).
constexpr double OPENING_Y = 49;
constexpr double OPENING_X[] = {17, 75, 133};
constexpr const char* LEGENDS[] = {"STROBE", "BEACON", "LAND"};
constexpr double GAP_X[] = {46, 104}; // between the switches
constexpr point LEVER_CENTRE{13, 27}; // in the switch picture

void draw_background(painter& p) {
    draw_panel(p);
    draw_legend(p, "EXT LT", {75, 6});
    for (int i = 0; i < 3; ++i) {
        draw_legend(p, LEGENDS[i], {OPENING_X[i], 16}, 6);
        draw_opening(p, {OPENING_X[i], OPENING_Y}, 10);
    }
    for (double x : GAP_X) {
        draw_legend(p, "OFF", {x, 34}, 6);
        draw_legend(p, "ON", {x, 64}, 6);
    }
}

void draw_up(painter& p) { draw_lever(p, LEVER_CENTRE, -1, 16); }
void draw_down(painter& p) { draw_lever(p, LEVER_CENTRE, 1, 16); }

const registration pictures{
    "lights_panel",
    {
        {.id = 4096, .width = 150, .height = 78, .draw = draw_background},
        {.id = 8192, .width = 26, .height = 54, .draw = draw_up},
        {.id = 8195, .width = 26, .height = 54, .draw = draw_down},
    }};

} // namespace
