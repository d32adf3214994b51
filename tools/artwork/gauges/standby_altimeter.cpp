// Standby altimeter: a matt black dial with the digits 0 to 9 round the rim (one turn is 1000
// feet), the altitude window in the upper half, the reference window below the centre between the
// MB and IN HG labels, ALT beneath; an orange selected-altitude marker and a white pointer.
#include "registry.h"

#include "gauges/standby_altimeter/layout.h"

#include <string>

namespace {

using namespace artwork;

// The needles turn about the dial centre pixel; its centre in picture space.
constexpr point CENTRE{layout::DIAL_CENTRE.x + 0.5, layout::DIAL_CENTRE.y + 0.5};

constexpr colour FACE = colour::rgb(0x161617);
constexpr colour MARKING = colour::rgb(0xEDEDEA);
constexpr colour WINDOW = colour::rgb(0x0A0A0A);

// String boxes: the altitude text (drawn on the face's window) and the reference text (which
// fills its own box).
constexpr rect ALTITUDE_BOX = rect_of(layout::ALTITUDE_BOX);
constexpr rect REFERENCE_BOX = rect_of(layout::REFERENCE_BOX);

constexpr double RING_OUTER = 73, FACE_RADIUS = 69.5;
constexpr double TICK_OUTER = 67, MAJOR_INNER = 56, MINOR_INNER = 62;
constexpr double DIGIT_RADIUS = 47;

// The direction the pointer shows `feet` in, as the gauge's angle callback turns it.
double dial_degrees(double feet) {
    return layout::dial_angle(feet);
}

void draw_case(painter& p) {
    p.fill(paint::linear({0, 0}, colour::rgb(0x3A3C40), {147, 149}, colour::rgb(0x1E1F22)));
    p.fill_circle(CENTRE, RING_OUTER + 1, colour::rgb(0x0C0C0D));
    p.fill_ring(CENTRE, FACE_RADIUS, RING_OUTER,
                paint::linear({15, 15}, colour::rgb(0xB4B6BA), {130, 130}, colour::rgb(0x4A4C50)));
    p.fill_circle(CENTRE, FACE_RADIUS,
                  paint::radial(CENTRE + point{-10, -12}, 90, colour::rgb(0x1F1F21), FACE));
}

void draw_scale(painter& p) {
    for (int feet = 0; feet < 1000; feet += 20) {
        bool major = feet % 100 == 0;
        p.draw_radial_tick(CENTRE, dial_degrees(feet), major ? MAJOR_INNER : MINOR_INNER,
                           TICK_OUTER, major ? 2.4 : 1.2, MARKING);
    }
    const text_style digits{.family = "Arial", .weight = 700, .em = 12};
    for (int digit = 0; digit <= 9; ++digit)
        p.draw_text(std::to_string(digit), polar(CENTRE, DIGIT_RADIUS, dial_degrees(digit * 100.0)),
                    digits, text_align::centre, MARKING);
}

void draw_window_frame(painter& p, rect box) {
    p.fill_rounded_rect(box.inflated(2.2), 2.5, colour::rgb(0x060606));
    p.stroke_rounded_rect(box.inflated(1.4), 2, 1.3,
                          paint::linear({box.left, box.top}, colour::rgb(0x55575B),
                                        {box.left, box.bottom}, colour::rgb(0x7A7C80)));
    p.fill_rect(box, WINDOW);
}

void draw_labels(painter& p) {
    const text_style label{.family = "Arial", .weight = 700, .em = 8};
    p.draw_text("MB", {40, CENTRE.y}, label, text_align::centre, MARKING);
    p.draw_text("IN HG", {104, CENTRE.y}, label, text_align::centre, MARKING);
    p.draw_text("ALT", {CENTRE.x, 109}, label, text_align::centre, MARKING);
}

void draw_face(painter& p) {
    draw_case(p);
    draw_scale(p);
    draw_window_frame(p, ALTITUDE_BOX);
    draw_window_frame(p, REFERENCE_BOX);
    draw_labels(p);
}

// Turned like a needle about a point 50 pixels to its left: an orange wedge on the rim, its point
// towards the centre.
void draw_selected_marker(painter& p) {
    const point wedge[] = {{0.4, 6.0}, {10.6, 0.4}, {10.6, 11.6}};
    p.fill_polygon(wedge, colour::rgb(0x7A3600));
    const point lit[] = {{2.2, 6.0}, {9.7, 1.9}, {9.7, 10.1}};
    p.fill_polygon(lit,
                   paint::linear({2, 6}, colour::rgb(0xFFA030), {10, 6}, colour::rgb(0xE87000)));
}

// Turns about pixel (6, 6) and points along +x: a white blade with a short counterweight tail.
void draw_pointer(painter& p) {
    constexpr point PIVOT{6.5, 6.5};
    const point blade[] = {{1.0, 4.9}, {10, 4.3}, {52, 5.6}, {58.6, 6.5},
                           {52, 7.4},  {10, 8.7}, {1.0, 8.1}};
    p.fill_polygon(blade, colour::rgb(0x202022));
    const point inner[] = {{1.6, 5.4}, {10, 4.9}, {52, 6.0}, {57.4, 6.5},
                           {52, 7.0},  {10, 8.1}, {1.6, 7.6}};
    p.fill_polygon(inner, MARKING);
    p.fill_circle(PIVOT, 4.2, colour::rgb(0x8E8E90));
    p.fill_circle(
        PIVOT, 3.3,
        paint::radial(PIVOT + point{-1, -1}, 4, colour::rgb(0x505054), colour::rgb(0x1C1C1E)));
}

const registration pictures{"standby_altimeter",
                            {
                                picture(layout::FACE, draw_face),
                                picture(layout::SELECTED_MARKER, draw_selected_marker, FACE),
                                picture(layout::POINTER, draw_pointer, FACE),
                            }};

} // namespace
