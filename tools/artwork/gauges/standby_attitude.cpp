// Standby attitude indicator: a square black case with a round bezel, the horizon card (blue sky,
// brown ground, white horizon line and pitch marks) seen through the face opening, the bank scale
// ring turning with it, a fixed bank index at the top and the yellow miniature aircraft in front.
//
// The host turns each sprite about the centre of the square its 256-pixel texture would cover at
// the element position, centres the sprite's window (its mask) there, and draws a texture scale
// of s as 1/s gauge pixels per texture pixel. The bank ring turns about (154, 156), and the face
// opening and the aircraft share that centre. The card turns about (158, 154); at pitch 0 its
// horizon runs through the aircraft.
#include "registry.h"

#include "gauges/standby_attitude/layout.h"

#include <cmath>

namespace {

using namespace artwork;

// Gauge pixels.
constexpr point CENTRE{154, 156};      // face opening, bank ring, miniature aircraft
constexpr point CARD_CENTRE{158, 154}; // where the card's pivot texel lands
constexpr point RING_WINDOW{26, 31};   // top-left corner of the bank ring's window (picture 3003)
constexpr double OPENING = 100;        // radius of the face opening
constexpr double BEZEL = 112;

// Texture pixels: the card's pivot and scale, the ring's pivot and scale.
constexpr point CARD_PIVOT{layout::CARD_PIVOT.x, layout::CARD_PIVOT.y};
constexpr double CARD_SCALE = layout::CARD_SCALE;
constexpr point RING_PIVOT{layout::RING_PIVOT.x, layout::RING_PIVOT.y};
constexpr double RING_SCALE = layout::RING_SCALE;

constexpr colour CASE_LIGHT = colour::rgb(0x34363A);
constexpr colour CASE_DARK = colour::rgb(0x1A1B1D);
constexpr colour INTERIOR = colour::rgb(0x202124); // the case behind the card
constexpr colour SKY = colour::rgb(0x2B5C97);
constexpr colour GROUND = colour::rgb(0x6A4322);
constexpr colour MARKING = colour::rgb(0xF0F0EC);
constexpr colour AIRCRAFT = colour::rgb(0xF4C21C);
constexpr colour OUTLINE = colour::rgb(0x0A0A0A);

// The parts of the case are drawn in gauge pixels into the face (origin 0, 0) and into the bank
// ring's mask (origin at its window), so that the two meet without a seam.
struct gauge_space {
    point origin;
    point at(point gauge) const { return gauge - origin; }
    point at(double x, double y) const { return at(point{x, y}); }
};

paint case_paint(const gauge_space& g) {
    return paint::linear(g.at(0, 0), CASE_LIGHT, g.at(302, 302), CASE_DARK);
}

void draw_bezel(painter& p, const gauge_space& g) {
    point c = g.at(CENTRE);
    p.fill_ring(c, BEZEL, BEZEL + 2, colour::rgb(0x0C0C0D));
    p.fill_ring(
        c, OPENING + 3, BEZEL,
        paint::linear(g.at(60, 50), colour::rgb(0x9C9EA2), g.at(250, 260), colour::rgb(0x3E4044)));
    p.fill_ring(c, OPENING, OPENING + 3, colour::rgb(0x121213));
    // The fixed bank index at the top, pointing down at the ring's pointer.
    const point index[] = {g.at(CENTRE.x, CENTRE.y - OPENING - 0.5),
                           g.at(CENTRE.x - 5, CENTRE.y - OPENING - 9),
                           g.at(CENTRE.x + 5, CENTRE.y - OPENING - 9)};
    p.fill_polygon(index, AIRCRAFT);
}

// The caging knob at the lower right of the case.
void draw_knob(painter& p, const gauge_space& g) {
    point k = g.at(266, 266);
    p.fill_circle(k + point{1, 1.5}, 13, colour::rgb(0x0A0A0B));
    p.fill_circle(k, 12, colour::rgb(0x151618));
    for (int i = 0; i < 24; ++i)
        p.fill_arc(k, 9.5, 11.6, i * 15.0, i * 15.0 + 7.5,
                   paint::linear(k + point{-9, -9}, colour::rgb(0xA8AAAE), k + point{9, 9},
                                 colour::rgb(0x45474B)));
    p.fill_circle(
        k, 9, paint::radial(k + point{-3, -3}, 11, colour::rgb(0x505257), colour::rgb(0x1A1B1E)));
}

// Two wing bars bent down at their inner ends and a centre square, yellow with a dark edge.
void draw_aircraft(painter& p, const gauge_space& g) {
    point c = g.at(CENTRE);
    for (double side : {-1.0, 1.0}) {
        const point wing[] = {c + point{side * 64, -2.5}, c + point{side * 22, -2.5},
                              c + point{side * 22, 9},    c + point{side * 27, 9},
                              c + point{side * 27, 2.5},  c + point{side * 64, 2.5}};
        const point edge[] = {c + point{side * 65.2, -3.7}, c + point{side * 20.8, -3.7},
                              c + point{side * 20.8, 10.2}, c + point{side * 28.2, 10.2},
                              c + point{side * 28.2, 3.7},  c + point{side * 65.2, 3.7}};
        p.fill_polygon(edge, OUTLINE);
        p.fill_polygon(wing, AIRCRAFT);
    }
    p.fill_rect(rect::sized(c.x - 4.2, c.y - 4.2, 8.4, 8.4), OUTLINE);
    p.fill_rect(rect::sized(c.x - 3, c.y - 3, 6, 6), AIRCRAFT);
}

// Picture 1000: the whole case; the card covers its opening.
void draw_face(painter& p) {
    const gauge_space g{{0, 0}};
    p.fill_rounded_rect(rect::sized(0, 0, 302, 302), 14, case_paint(g));
    for (point screw : {point{17, 17}, point{285, 17}, point{17, 285}, point{285, 285}}) {
        p.fill_circle(screw, 7, colour::rgb(0x0E0E0F));
        p.fill_circle(
            screw, 6,
            paint::radial(screw + point{-2, -2}, 8, colour::rgb(0x8A8C90), colour::rgb(0x3A3B3E)));
        p.draw_line(polar(screw, 4.8, 225), polar(screw, 4.8, 45), 1.5, line_cap::butt,
                    colour::rgb(0x1A1A1C));
    }
    p.fill_circle(CENTRE, OPENING, INTERIOR);
    draw_bezel(p, g);
    draw_knob(p, g);
    draw_aircraft(p, g);
}

// Picture 3003, the bank ring's mask: the case front round the opening and the aircraft, on black.
void draw_case_front(painter& p) {
    const gauge_space g{RING_WINDOW};
    p.fill_ring(g.at(CENTRE), OPENING, 400, case_paint(g));
    draw_bezel(p, g);
    draw_knob(p, g);
    draw_aircraft(p, g);
}

// Picture 2000: a texture pixel for every 1/0.45 gauge pixels. The horizon lies where the aircraft
// sees it at pitch 0; the card moves 2 gauge pixels a degree, so the pitch marks (every 5 degrees,
// the tens longer) are 0.9 texture pixels a degree apart, nose-down pitch below the horizon.
void draw_card(painter& p) {
    const double horizon = CARD_PIVOT.y + (CENTRE.y - CARD_CENTRE.y) * CARD_SCALE;
    const double middle = CARD_PIVOT.x + (CENTRE.x - CARD_CENTRE.x) * CARD_SCALE;
    p.fill_rect(rect::sized(0, 0, 256, horizon), SKY);
    p.fill_rect(rect::sized(0, horizon, 256, 256 - horizon), GROUND);
    p.draw_line({0, horizon}, {256, horizon}, 1.4, line_cap::butt, MARKING);
    const double per_degree = layout::CARD_PIXELS_PER_DEGREE * CARD_SCALE;
    for (int degrees = 5; degrees <= 40; degrees += 5) {
        double half = (degrees % 10 == 0 ? 22 : 10) * CARD_SCALE;
        for (double side : {-1.0, 1.0}) {
            double y = horizon + side * degrees * per_degree;
            p.draw_line({middle - half, y}, {middle + half, y}, 1.1, line_cap::butt, MARKING);
        }
    }
}

// Picture 3000: the bank scale, marks at 10, 20, 30, 45, 60 and 90 degrees each way and a pointer
// at the top, just inside the opening; see-through elsewhere.
void draw_bank_ring(painter& p) {
    const point c = RING_PIVOT;
    auto texels = [](double gauge_pixels) { return gauge_pixels * RING_SCALE; };
    struct mark {
        double degrees, inner;
    };
    const mark marks[] = {{10, 91}, {20, 91}, {30, 85}, {45, 91}, {60, 85}, {90, 85}};
    for (const mark& m : marks)
        for (double side : {-1.0, 1.0})
            p.draw_radial_tick(c, 270 + side * m.degrees, texels(m.inner), texels(OPENING + 1), 2.2,
                               MARKING);
    const point pointer[] = {polar(c, texels(OPENING - 1), 270),
                             polar(c, texels(OPENING - 12), 266),
                             polar(c, texels(OPENING - 12), 274)};
    p.fill_polygon(pointer, MARKING);
}

// Picture 2003, the card's mask: all black, the whole window shows the card.
void draw_nothing(painter&) {}

const registration pictures{"standby_attitude",
                            {
                                picture(layout::FACE, draw_face),
                                picture(layout::CARD, draw_card),
                                picture(layout::CARD_MASK, draw_nothing),
                                picture(layout::RING, draw_bank_ring, SKY),
                                picture(layout::RING_MASK, draw_case_front, SKY),
                            }};

} // namespace
