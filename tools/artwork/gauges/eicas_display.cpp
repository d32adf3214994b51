// Engine display: the upper ECAM of the A320. A dark screen with the N1 and EGT dials of both
// engines (white arcs and marks, red arcs at the end), digit boxes, white captions with cyan units,
// N2 and fuel flow, CL and FOB at the top right, the slat/flap pictures, the memo area with the
// permanent green APU AVAIL, and the PARK BRK caption.
#include "registry.h"

#include "gauges/eicas_display/layout.h"

#include "runtime/needle_scale.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using namespace artwork;

constexpr colour SCREEN = colour::rgb(0x05070A);
constexpr colour SCREEN_EDGE = colour::rgb(0x2A2E34);
constexpr colour WHITE = colour::rgb(0xE8E8E8);
constexpr colour GREY = colour::rgb(0x8C9096);
constexpr colour CYAN = colour::rgb(0x1EC8E6);
constexpr colour GREEN = colour::rgb(0x18C018);
constexpr colour RED = colour::rgb(0xE01818);

const text_style CAPTION{.family = "Arial", .weight = 700, .em = 10};
const text_style UNIT{.family = "Arial", .weight = 400, .em = 9};
const text_style DIAL_NUMBER{.family = "Arial", .weight = 700, .em = 8};
const text_style MEMO{.family = "Arial", .weight = 700, .em = 11};

// A dial as the gauge's layout sets it (the needle turns about its turning point and points at
// each table point when it shows that point's raw value), with the arc the artwork draws.
struct dial {
    const layout::dial_layout& layout;
    double radius;     // of the white arc
    double full_scale; // raw value of the mark "10"
};

// Pixel centre of the turning point, as the host places the needle.
point centre_of(const dial& d) {
    return point_of(d.layout.turning_point) + point{0.5, 0.5};
}

// The needle direction for a raw value, as the host derives it from the table.
double dial_degrees(const dial& d, double raw) {
    auto table = d.layout.scale;
    needle_scale_angles(table.data(), table.size(), d.layout.turning_point);
    return needle_scale_direction(table.data(), table.size(), raw);
}

// N1: 16384 is 100 %. EGT: 19.05 per degree C.
const dial N1_DIALS[] = {{layout::N1_DIALS[0], 30, 16384}, {layout::N1_DIALS[1], 30, 16384}};
const dial EGT_DIALS[] = {{layout::EGT_DIALS[0], 28, 1000 * 19.05},
                          {layout::EGT_DIALS[1], 28, 1000 * 19.05}};

// Digit boxes of the N1 and EGT strings.
constexpr rect N1_BOXES[] = {rect_of(layout::N1_BOXES[0]), rect_of(layout::N1_BOXES[1])};
constexpr rect EGT_BOXES[] = {rect_of(layout::EGT_BOXES[0]), rect_of(layout::EGT_BOXES[1])};

// Between the two engines.
constexpr double MIDDLE_X = 90;
// The memo area below the engine part.
constexpr double MEMO_LINE_Y = 164.5;

// The white arc from 0 to the mark "10", the red arc on to the end of the scale, and the marks
// with the numbers 5 and 10 (the N1 dials also mark 0; its number would sit in the digit box).
void draw_dial(painter& p, const dial& d, bool mark_zero) {
    point c = centre_of(d);
    double start = dial_degrees(d, 0);
    double full = dial_degrees(d, d.full_scale);
    double end = dial_degrees(d, d.layout.scale[2].value);
    p.stroke_arc(c, d.radius, 1.6, start, full, WHITE);
    p.stroke_arc(c, d.radius, 3.0, full, end, RED);
    struct mark {
        double fraction;
        const char* number;
    };
    const mark marks[] = {{0.0, ""}, {0.5, "5"}, {1.0, "10"}};
    for (const mark& m : marks) {
        if (m.fraction == 0 && !mark_zero) continue;
        double a = dial_degrees(d, m.fraction * d.full_scale);
        p.draw_radial_tick(c, a, d.radius - 5, d.radius + 0.8, 1.6, WHITE);
        p.draw_text(m.number, polar(c, d.radius - 11.5, a), DIAL_NUMBER, text_align::centre, WHITE);
    }
    // The needle's hub.
    p.fill_circle(c, 1.8, GREY);
}

void draw_digit_box(painter& p, rect box) {
    p.stroke_rounded_rect(box.inflated(0.5), 1, 1.0, GREY);
}

void draw_caption(painter& p, const char* caption, const char* unit, double y) {
    p.draw_text(caption, {MIDDLE_X, y}, CAPTION, text_align::centre, WHITE);
    p.draw_text(unit, {MIDDLE_X, y + 11}, UNIT, text_align::centre, CYAN);
}

void draw_engine_part(painter& p) {
    for (const dial& d : N1_DIALS)
        draw_dial(p, d, true);
    for (const dial& d : EGT_DIALS)
        draw_dial(p, d, false);
    for (rect box : N1_BOXES)
        draw_digit_box(p, box);
    for (rect box : EGT_BOXES)
        draw_digit_box(p, box);
    draw_caption(p, "N1", "%", 38);
    draw_caption(p, "EGT",
                 "\xB0"
                 "C",
                 88);
    draw_caption(p, "N2", "%", 117);
    draw_caption(p, "F.F", "KG/M", 143);
}

// CL beside its percentage box (layout::CL_BOX), FOB: beside its box (layout::FOB_BOX).
void draw_top_right(painter& p) {
    p.draw_text("CL", {184, 20}, CAPTION, text_align::left, CYAN);
    p.draw_text("%", {234, 47}, UNIT, text_align::left, CYAN);
    p.draw_text("FOB:", {172, 79}, CAPTION, text_align::left, WHITE);
    p.draw_text("KG", {245, 79}, UNIT, text_align::left, CYAN);
}

void draw_memo_area(painter& p) {
    p.draw_line({4, MEMO_LINE_Y}, {262, MEMO_LINE_Y}, 1.2, line_cap::butt, WHITE);
    p.draw_line({170.5, MEMO_LINE_Y + 6}, {170.5, 244}, 1.2, line_cap::butt, WHITE);
    p.draw_text("APU AVAIL", {216.5, 233}, MEMO, text_align::centre, GREEN);
}

void draw_background(painter& p) {
    p.fill(SCREEN);
    p.stroke_rounded_rect(rect::sized(0.5, 0.5, 265, 248), 4, 1.0, SCREEN_EDGE);
    draw_engine_part(p);
    draw_top_right(p);
    draw_memo_area(p);
}

// Turns about its left end, pixel (0, 0).
void draw_needle(painter& p) {
    p.fill(WHITE);
}

void draw_nothing(painter&) {}

void draw_park_brake(painter& p) {
    p.draw_text("PARK BRK", {39.5, 7.5}, MEMO, text_align::centre, GREEN);
}

// The slat/flap picture: the wing in the middle, the slat positions down to the left and the flap
// positions down to the right, S, F and FLAP in white; the position drawn out in green with its
// number below.
constexpr point SLAT_ROOT{30, 12};
constexpr point FLAP_ROOT{51, 12};
constexpr point SLAT_STEP{-7, 4};
constexpr point FLAP_STEP{6, 4};
constexpr int SLAT_STOPS = 3;
constexpr int FLAP_STOPS = 4;

struct flap_setting {
    int slat; // slat stop 0..3
    int flap; // flap stop 0..4
    const char* name;
};
constexpr flap_setting SETTINGS[] = {
    {0, 0, ""}, {1, 1, "1"}, {2, 2, "2"}, {2, 3, "3"}, {3, 4, "FULL"},
};

void draw_flap_frame(painter& p) {
    const point wing[] = {{SLAT_ROOT.x, 9}, {FLAP_ROOT.x, 9}, {FLAP_ROOT.x, 14}, {SLAT_ROOT.x, 14}};
    p.fill_polygon(wing, WHITE);
    for (int k = 1; k <= SLAT_STOPS; ++k)
        p.fill_circle(SLAT_ROOT + SLAT_STEP * k + point{0, 2}, 1.2, WHITE);
    for (int k = 1; k <= FLAP_STOPS; ++k)
        p.fill_circle(FLAP_ROOT + FLAP_STEP * k + point{0, 2}, 1.2, WHITE);
    p.draw_text("S", {7, 36}, CAPTION, text_align::centre, WHITE);
    p.draw_text("F", {75, 36}, CAPTION, text_align::centre, WHITE);
    p.draw_text("FLAP", {40.5, 31}, CAPTION, text_align::centre, WHITE);
}

// The slat or flap drawn out from the wing to its stop.
void draw_surface(painter& p, point root, point step, int stop) {
    if (stop == 0) return;
    point tip = root + step * stop + point{0, 2};
    p.draw_line(root + point{0, 2}, tip, 3.0, line_cap::round, GREEN);
}

template <int SETTING> void draw_flaps(painter& p) {
    const flap_setting& s = SETTINGS[SETTING];
    draw_flap_frame(p);
    draw_surface(p, SLAT_ROOT, SLAT_STEP, s.slat);
    draw_surface(p, FLAP_ROOT, FLAP_STEP, s.flap);
    p.draw_text(s.name, {40.5, 45}, MEMO, text_align::centre, GREEN);
}

const registration pictures{"eicas_display",
                            {
                                picture(layout::BACKGROUND, draw_background),
                                picture(layout::NEEDLE, draw_needle, SCREEN),
                                picture(layout::PARK_BRAKE, 0, draw_nothing, SCREEN),
                                picture(layout::PARK_BRAKE, 1, draw_park_brake, SCREEN),
                                picture(layout::FLAPS, 0, draw_flaps<0>, SCREEN),
                                picture(layout::FLAPS, 1, draw_flaps<1>, SCREEN),
                                picture(layout::FLAPS, 2, draw_flaps<2>, SCREEN),
                                picture(layout::FLAPS, 3, draw_flaps<3>, SCREEN),
                                picture(layout::FLAPS, 4, draw_flaps<4>, SCREEN),
                            }};

} // namespace
