// Standby airspeed indicator: the dial face with its scale, windows and knob; the speed index
// marker; the airspeed pointer; the maximum-speed pointer. A matt black face with white marks and
// numerals inside a thin metal ring, on a dark instrument case.
#include "registry.h"

#include "gauges/standby_airspeed/layout.h"

#include "runtime/needle_scale.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace artwork;

// The needles turn about the dial centre pixel; its centre in picture space.
constexpr point CENTRE{layout::DIAL_CENTRE.x + 0.5, layout::DIAL_CENTRE.y + 0.5};

// The needle direction for a speed, as the host derives it from the gauge's calibration table.
double scale_degrees(double knots) {
    auto table = layout::SPEED_SCALE;
    needle_scale_angles(table.data(), table.size(), layout::DIAL_CENTRE);
    return needle_scale_direction(table.data(), table.size(), knots);
}

constexpr colour FACE = colour::rgb(0x171718);
constexpr colour MARKING = colour::rgb(0xEDEDEA);
constexpr colour WINDOW = colour::rgb(0x0A0A0A);
constexpr colour WINDOW_FRAME = colour::rgb(0x7A7C80);

// String boxes of the Mach and airspeed windows.
constexpr rect MACH_BOX = rect_of(layout::MACH_BOX);
constexpr rect AIRSPEED_BOX = rect_of(layout::AIRSPEED_BOX);
// The speed-select knob, centred on its two mouse boxes.
constexpr point KNOB{double(layout::KNOB_UP.x), layout::KNOB_UP.y + layout::KNOB_UP.height / 2.0};
constexpr double KNOB_RADIUS = 11.5;

constexpr double FACE_RADIUS = 86.5;
constexpr double RING_OUTER = 90.5;
constexpr double MAJOR_INNER = 70, MINOR_INNER = 76, TICK_OUTER = 85;
constexpr double NUMERAL_RADIUS = 60;

constexpr int NUMERALS[] = {60, 80, 100, 120, 140, 160, 180, 200, 250, 300, 350, 400};

bool is_major(int knots) {
    return knots <= 200 ? knots % 20 == 0 : knots % 50 == 0;
}

void draw_case(painter& p) {
    p.fill(paint::linear({0, 0}, colour::rgb(0x3A3C40), {181, 181}, colour::rgb(0x1E1F22)));
    for (point screw : {point{12, 12}, point{169, 12}, point{169, 169}}) {
        p.fill_circle(screw, 5.5, colour::rgb(0x101011));
        p.fill_circle(screw, 4.5,
                      paint::radial(screw + point{-1.5, -1.5}, 6, colour::rgb(0x8A8C90),
                                    colour::rgb(0x3A3B3E)));
        p.draw_line(polar(screw, 3.6, 225), polar(screw, 3.6, 45), 1.2, line_cap::butt,
                    colour::rgb(0x1A1A1C));
    }
}

void draw_ring(painter& p) {
    p.fill_circle(CENTRE, RING_OUTER, colour::rgb(0x0C0C0D));
    p.fill_ring(CENTRE, FACE_RADIUS, RING_OUTER - 0.8,
                paint::linear({20, 20}, colour::rgb(0xB4B6BA), {160, 160}, colour::rgb(0x4A4C50)));
    p.fill_circle(CENTRE, FACE_RADIUS,
                  paint::radial(CENTRE + point{-12, -14}, 100, colour::rgb(0x1E1E20), FACE));
}

void draw_scale(painter& p) {
    for (int knots = 60; knots <= 450; knots += 10) {
        bool major = is_major(knots);
        p.draw_radial_tick(CENTRE, scale_degrees(knots), major ? MAJOR_INNER : MINOR_INNER,
                           TICK_OUTER, major ? 2.2 : 1.3, MARKING);
    }
    text_style style{.family = "Liberation Sans Narrow", .weight = 700, .em = 12};
    for (int knots : NUMERALS)
        p.draw_text(std::to_string(knots), polar(CENTRE, NUMERAL_RADIUS, scale_degrees(knots)),
                    style, text_align::centre, MARKING);
}

void draw_window(painter& p, rect box) {
    p.fill_rounded_rect(box.inflated(2), 2.5, colour::rgb(0x060606));
    p.stroke_rounded_rect(box.inflated(1.4), 2, 1.4,
                          paint::linear({box.left, box.top}, colour::rgb(0x55575B),
                                        {box.left, box.bottom}, WINDOW_FRAME));
    p.fill_rect(box, WINDOW);
}

void draw_windows(painter& p) {
    draw_window(p, MACH_BOX);
    draw_window(p, AIRSPEED_BOX);
    // The Mach digits are hundredths: the decimal point is printed on the face, on their baseline.
    p.fill_circle({MACH_BOX.left - 4.5, MACH_BOX.top + 15.5}, 1.6, MARKING);
    p.draw_text("IAS", {CENTRE.x, 46}, {.family = "Arial", .weight = 700, .em = 11},
                text_align::centre, MARKING);
}

// A knurled knob seen from the front: a ridged rim round a domed cap.
void draw_knob(painter& p) {
    p.fill_circle(KNOB + point{0.8, 1.2}, KNOB_RADIUS + 1, colour::rgb(0x0A0A0B));
    p.fill_circle(KNOB, KNOB_RADIUS, colour::rgb(0x151618));
    constexpr int RIDGES = 30;
    for (int i = 0; i < RIDGES; ++i) {
        double a = i * 360.0 / RIDGES;
        p.fill_arc(KNOB, KNOB_RADIUS - 2.6, KNOB_RADIUS - 0.3, a, a + 360.0 / RIDGES / 2,
                   paint::linear(KNOB + point{-8, -8}, colour::rgb(0xB4B6BA), KNOB + point{8, 8},
                                 colour::rgb(0x505257)));
    }
    p.fill_circle(
        KNOB, KNOB_RADIUS - 3,
        paint::radial(KNOB + point{-3, -3.5}, 11, colour::rgb(0x55575C), colour::rgb(0x1C1D20)));
}

void draw_face(painter& p) {
    draw_case(p);
    draw_ring(p);
    draw_scale(p);
    draw_windows(p);
    draw_knob(p);
}

// Turned like a needle about a point 65 pixels to its left (the dial centre): a triangle on the
// rim pointing in towards the centre.
void draw_index_marker(painter& p) {
    const point outline[] = {{0.3, 6.5}, {10.8, 1.1}, {10.8, 11.9}};
    p.fill_polygon(outline, colour::rgb(0x8A3E00));
    const point inside[] = {{1.9, 6.5}, {10.0, 2.4}, {10.0, 10.6}};
    p.fill_polygon(
        inside, paint::linear({2, 6.5}, colour::rgb(0xFF9A1E), {10, 6.5}, colour::rgb(0xF07800)));
}

// Both pointers turn about pixel (6, 6) and point along +x; they share one hub.
constexpr point PIVOT{6.5, 6.5};

void draw_hub(painter& p) {
    p.fill_circle(PIVOT, 4.4, colour::rgb(0x9A9A9C));
    p.fill_circle(PIVOT, 3.6,
                  paint::radial(PIVOT + point{-1.2, -1.2}, 4.5, colour::rgb(0x5A5A5E),
                                colour::rgb(0x202022)));
}

// A long blade tapering to a blunt point at tip_x, a short tail behind the pivot, and the hub.
void draw_needle(painter& p, double tip_x, double root_half_width, double tip_half_width,
                 const paint& fill) {
    const point tail[] = {{0.6, 5.1}, {6.5, 4.6}, {6.5, 8.4}, {0.6, 7.9}};
    p.fill_polygon(tail, fill);
    const point blade[] = {{6.5, PIVOT.y - root_half_width},
                           {tip_x - 3, PIVOT.y - tip_half_width},
                           {tip_x, PIVOT.y - 0.5},
                           {tip_x, PIVOT.y + 0.5},
                           {tip_x - 3, PIVOT.y + tip_half_width},
                           {6.5, PIVOT.y + root_half_width}};
    p.fill_polygon(blade, fill);
    draw_hub(p);
}

void draw_airspeed_pointer(painter& p) {
    draw_needle(p, 80, 2.2, 1.0, MARKING);
}

void draw_max_speed_pointer(painter& p) {
    draw_needle(p, 79, 2.3, 1.3,
                paint::stripes(colour::rgb(0xE01A1A), colour::rgb(0xF2F2F2), 3.5, 45));
}

const registration pictures{"standby_airspeed",
                            {
                                picture(layout::FACE, draw_face),
                                picture(layout::SPEED_INDEX, draw_index_marker, FACE),
                                picture(layout::AIRSPEED_POINTER, draw_airspeed_pointer, FACE),
                                picture(layout::MAX_SPEED_POINTER, draw_max_speed_pointer, FACE),
                            }};

} // namespace
