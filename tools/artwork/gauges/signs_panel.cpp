// Cabin signs panel: black, with the NO SMOKING and SEAT BELTS lever switches in round openings;
// the cabin captions in green, lit while their switch is down.
#include "overhead_parts.h"
#include "registry.h"

#include "gauges/signs_panel/layout.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

constexpr point LEVER_CENTRE{13, 27}; // in the switch picture
// The openings lie round the levers of the switch pictures.
const point LEFT_OPENING = point_of(layout::LEFT_SWITCH_AT) + LEVER_CENTRE;
const point RIGHT_OPENING = point_of(layout::RIGHT_SWITCH_AT) + LEVER_CENTRE;
constexpr double OPENING_RADIUS = 10;

constexpr colour CAPTION_GREEN = colour::rgb(0x28D848);

void draw_background(painter& p) {
    p.fill(colour::rgb(0x000000));
    draw_opening(p, LEFT_OPENING, OPENING_RADIUS);
    draw_opening(p, RIGHT_OPENING, OPENING_RADIUS);
    draw_legend(p, "NO SMOKING", {LEFT_OPENING.x, 6});
    draw_legend(p, "SEAT BELTS", {RIGHT_OPENING.x, 6});
    // Lever up is off, lever down on.
    draw_legend(p, "OFF", {75.5, 22});
    draw_legend(p, "ON", {75.5, 52});
}

template <int DIRECTION> void draw_switch(painter& p) {
    draw_lever(p, LEVER_CENTRE, DIRECTION, 16);
}

void draw_nothing(painter&) {}

template <const char* TEXT> void draw_caption(painter& p) {
    p.draw_text(TEXT, p.bounds().centre(), {.family = "Arial", .weight = 700, .em = 10},
                text_align::centre, CAPTION_GREEN);
}

constexpr char SEAT_BELTS[] = "SEAT BELTS";
constexpr char NO_SMOKING[] = "NO SMOKING";

const registration pictures{"signs_panel",
                            {
                                picture(layout::BACKGROUND, draw_background),
                                picture(layout::CAPTION_GROUP, draw_nothing),
                                picture(layout::LEFT_SWITCH, 0, draw_switch<-1>),
                                picture(layout::LEFT_SWITCH, 1, draw_switch<1>),
                                picture(layout::SEAT_BELT_CAPTION, 0, draw_nothing),
                                picture(layout::SEAT_BELT_CAPTION, 1, draw_caption<SEAT_BELTS>),
                                picture(layout::RIGHT_SWITCH, 0, draw_switch<-1>),
                                picture(layout::RIGHT_SWITCH, 1, draw_switch<1>),
                                picture(layout::NO_SMOKING_CAPTION, 0, draw_nothing),
                                picture(layout::NO_SMOKING_CAPTION, 1, draw_caption<NO_SMOKING>),
                            }};

} // namespace
