// Exterior lights panel: three lever switches in round openings on the grey panel, each under its
// legend, with the OFF (up) and ON (down) legends between them.
#include "overhead_parts.h"
#include "registry.h"

#include "gauges/lights_panel/layout.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

constexpr point LEVER_CENTRE{13, 27}; // in the switch picture
// The openings lie round the levers of the switch pictures.
constexpr double OPENING_Y = layout::SWITCHES[0].y + LEVER_CENTRE.y;
constexpr double OPENING_X[] = {layout::SWITCHES[0].x + LEVER_CENTRE.x,
                                layout::SWITCHES[1].x + LEVER_CENTRE.x,
                                layout::SWITCHES[2].x + LEVER_CENTRE.x};
constexpr const char* LEGENDS[] = {"STROBE", "BEACON", "LAND"};
constexpr double GAP_X[] = {46, 104}; // between the switches

void draw_background(painter& p) {
    draw_panel(p);
    draw_legend(p, "EXT LT", {75, 5});
    for (int i = 0; i < 3; ++i) {
        draw_legend(p, LEGENDS[i], {OPENING_X[i], 17}, NARROW_LEGEND_FACE);
        draw_opening(p, {OPENING_X[i], OPENING_Y}, 10);
    }
    for (double x : GAP_X) {
        draw_legend(p, "OFF", {x, 34});
        draw_legend(p, "ON", {x, 64});
    }
}

void draw_up(painter& p) {
    draw_lever(p, LEVER_CENTRE, -1, 16);
}
void draw_down(painter& p) {
    draw_lever(p, LEVER_CENTRE, 1, 16);
}

const registration pictures{"lights_panel",
                            {
                                picture(layout::BACKGROUND, draw_background),
                                picture(layout::SWITCH, 0, draw_up),
                                picture(layout::SWITCH, 1, draw_down),
                            }};

} // namespace
