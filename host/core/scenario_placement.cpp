// Scenario expectations on where the host places moving pictures: the offsets of sliders, moving
// pictures and sprites, the turn of sprites, and colours that must or must not show in an area.
#include "scenario.h"

#include "compositor.h"

#include <cmath>
#include <cstdlib>

namespace host {
namespace {

void expect_offset(scenario_context& c, const scenario_args& a) {
    // expect offset NAME N X Y [TOLERANCE]
    c.need(a, 4, 5);
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1], {ELEMENT_SLIDER, ELEMENT_MOVING, ELEMENT_SPRITE});
    double x = c.number(a[2], "x"), y = c.number(a[3], "y");
    double tolerance = a.size() == 5 ? c.number(a[4], "tolerance") : 0.01;
    if (std::fabs(e.offset_x - x) > tolerance || std::fabs(e.offset_y - y) > tolerance) {
        char message[200];
        std::snprintf(message, sizeof message,
                      "element %s of %s is moved by %.3f %.3f, expected %s %s", a[1].text.c_str(),
                      g.name.c_str(), e.offset_x, e.offset_y, a[2].text.c_str(), a[3].text.c_str());
        c.fail(message);
    }
}

void expect_turn(scenario_context& c, const scenario_args& a) {
    // expect turn NAME N DEGREES [TOLERANCE]: a sprite turned clockwise on screen
    c.need(a, 3, 4);
    gauge_instance& g = c.gauge(a[0].text);
    element_state& e = c.element(g, a[1], {ELEMENT_SPRITE});
    double want = c.number(a[2], "angle");
    double tolerance = a.size() == 4 ? c.number(a[3], "tolerance") : 0.01;
    if (std::fabs(e.sprite_angle - want) > tolerance) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "sprite %s of %s is turned by %.3f degrees, expected %s", a[1].text.c_str(),
                      g.name.c_str(), e.sprite_angle, a[2].text.c_str());
        c.fail(message);
    }
}

// The first pixel, row by row, of the disc NAME CX CY RADIUS that has the colour R G B
// [TOLERANCE]; false when none has.
bool colour_in_disc(scenario_context& c, const scenario_args& a, long* found_x, long* found_y) {
    c.need(a, 7, 8);
    gauge_instance& g = c.gauge(a[0].text);
    const image& canvas = c.host.compositor().picture(g);
    long cx = c.integer(a[1], "x"), cy = c.integer(a[2], "y");
    long radius = c.integer(a[3], "radius", 0, PANEL_COORDINATE_MAX);
    long r = c.integer(a[4], "red", 0, 255), gr = c.integer(a[5], "green", 0, 255),
         b = c.integer(a[6], "blue", 0, 255);
    long tolerance = a.size() == 8 ? c.integer(a[7], "tolerance", 0, 255) : 0;
    for (long y = cy - radius; y <= cy + radius; ++y) {
        for (long x = cx - radius; x <= cx + radius; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            if (!canvas.contains(static_cast<int>(x), static_cast<int>(y)))
                c.fail("the disc reaches outside " + g.name);
            std::uint32_t have = canvas.at(static_cast<int>(x), static_cast<int>(y));
            long hr = (have >> 16) & 0xFF, hg = (have >> 8) & 0xFF, hb = have & 0xFF;
            if (std::labs(hr - r) <= tolerance && std::labs(hg - gr) <= tolerance &&
                std::labs(hb - b) <= tolerance) {
                *found_x = x;
                *found_y = y;
                return true;
            }
        }
    }
    return false;
}

void expect_no_colour(scenario_context& c, const scenario_args& a) {
    // expect no-colour NAME CX CY RADIUS R G B [TOLERANCE]: no pixel of the disc has the colour
    long x = 0, y = 0;
    if (colour_in_disc(c, a, &x, &y)) {
        char message[160];
        std::snprintf(message, sizeof message, "pixel %ld %ld of %s is %s %s %s", x, y,
                      a[0].text.c_str(), a[4].text.c_str(), a[5].text.c_str(), a[6].text.c_str());
        c.fail(message);
    }
}

void expect_colour(scenario_context& c, const scenario_args& a) {
    // expect colour NAME CX CY RADIUS R G B [TOLERANCE]: some pixel of the disc has the colour
    long x = 0, y = 0;
    if (!colour_in_disc(c, a, &x, &y))
        c.fail("no pixel within " + a[3].text + " of " + a[1].text + " " + a[2].text + " of " +
               a[0].text + " is " + a[4].text + " " + a[5].text + " " + a[6].text);
}

} // namespace

void add_placement_commands(scenario_registry& r) {
    r.add({"expect offset", "expect offset NAME N X Y [TOLERANCE]", expect_offset});
    r.add({"expect turn", "expect turn NAME N DEGREES [TOLERANCE]", expect_turn});
    r.add({"expect no-colour", "expect no-colour NAME CX CY RADIUS R G B [TOLERANCE]",
           expect_no_colour});
    r.add({"expect colour", "expect colour NAME CX CY RADIUS R G B [TOLERANCE]", expect_colour});
}

} // namespace host
