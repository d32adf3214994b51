// The attitude sphere: aircraft symbol, sky and ground turned by the bank and moved by the pitch,
// bank scale with pointer and slip mark, pitch ladder, and the flight director's two bars.
#include "pfd.h"

#include "runtime/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using platform::point;

// Draws the attitude sphere from pitch and bank around a fixed centre. Lines in colour 1 double as
// fill borders: wings and horizon go down first, ground and sky are flooded up to them, and scale,
// pointer, ladder and director bars are painted on top. One sphere value carries the centre,
// radius and bank; horizon, pointer and ladder go through its turn, while wings, bank scale and
// bars stay upright. pfd_draw_attitude opens the sphere clip and draw_pitch_ladder ends it.
constexpr double PIXELS_PER_DEGREE_OF_R = 0.04;     // pitch: r is 25 degrees
constexpr double FULL_SCALE = 0.007874015748031496; // 1/127
constexpr double COURSE_DEGREES_PER_DOT = 0.23640661938534277;

struct sphere {
    pfd_display& d;
    int cx, cy, r;
    double bank; // radians, counter-clockwise on the screen

    void turn(point& p) const { rotate_point(p, cx, cy, bank); }
};

void draw_wings(const sphere& s) {
    pfd_display& d = s.d;
    const int cx = s.cx, cy = s.cy, r = s.r;
    d.pen(1);
    d.brush(0);
    const point right[] = {{cx + r - 5, cy - 2},     {cx + r / 2, cy - 2},     {cx + r / 2, cy + 5},
                           {cx + r / 2 + 4, cy + 5}, {cx + r / 2 + 4, cy + 2}, {cx + r - 5, cy + 2},
                           {cx + r - 5, cy - 2}};
    d.polyline(right);
    d.fill_up_to(cx + r - 6, cy - 1, 1);
    const point left[] = {{cx - r + 5, cy - 2},     {cx - r / 2, cy - 2},     {cx - r / 2, cy + 5},
                          {cx - r / 2 - 4, cy + 5}, {cx - r / 2 - 4, cy + 2}, {cx - r + 5, cy + 2},
                          {cx - r + 5, cy - 2}};
    d.polyline(left);
    d.fill_up_to(cx - r + 6, cy - 1, 1);
}

void draw_sky_and_ground(const sphere& s) {
    pfd_display& d = s.d;
    const int cx = s.cx, cy = s.cy, r = s.r;
    // Nose down is positive pitch: 10 degrees puts the horizon 0.4r above the centre. The clamp
    // then holds it within cx of the centre.
    int h = cy - pfd_trunc(r * d.value(PITCH) * PIXELS_PER_DEGREE_OF_R);
    h = std::clamp(h, cy - cx, cy + cx);
    point a{cx + 2 * r, h}, b{cx - 2 * r, h}, ground{cx, h + 2}, sky{cx, h - 2};
    // The fill seeds 2 pixels either side are turned with the line, so each stays on its own side
    // at any bank.
    s.turn(a), s.turn(b), s.turn(ground), s.turn(sky);
    d.pen(1);
    const point horizon[] = {a, b};
    d.polyline(horizon);
    // A distant horizon can leave its seeds outside the clip, so once it is more than 2 pixels
    // away the centre serves as seed for the side that covers it.
    if (cy + 2 < h) sky = {cx, cy};    // the horizon lies below the centre
    if (cy - 2 > h) ground = {cx, cy}; // above it
    d.brush(2);
    d.fill_up_to(ground.x, ground.y, 1);
    d.brush(3);
    d.fill_up_to(sky.x, sky.y, 1);
}

// A tick between two points turned together, cumulatively.
struct tick_pair {
    point p, q;
    void turn(const sphere& s, double angle) {
        rotate_point(p, s.cx, s.cy, angle);
        rotate_point(q, s.cx, s.cy, angle);
    }
};

void draw_bank_scale(const sphere& s) {
    pfd_display& d = s.d;
    const int cx = s.cx, cy = s.cy, r = s.r;
    d.pen(1);
    const tick_pair top{{cx, cy - r}, {cx, cy - r + 5}};
    tick_pair t = top;
    // Turns are measured from where the tick stands, so going from 30 left to 30 right takes 60.
    // The aircraft's bank is not applied: the scale stays fixed and the pointer moves along it.
    t.turn(s, 0.5235987755983333); // 30 degrees left
    d.line(t.p, t.q);
    t.turn(s, -1.0471975511966667); // 30 degrees right
    d.line(t.p, t.q);
    t = top;
    d.line(t.p, t.q);
    for (int i = 0; i < 2; ++i) { // 6 and 12 degrees right
        t.turn(s, -0.10471975511966666);
        d.line({t.p.x + 1, t.p.y}, t.q);
    }
    t = top;
    for (int i = 0; i < 2; ++i) { // 6 and 12 degrees left
        t.turn(s, 0.10471975511966666);
        d.line({t.p.x - 1, t.p.y}, t.q);
    }
    tick_pair long_tick{{cx, cy - r - 5}, {cx, cy - r + 5}};
    long_tick.turn(s, -0.3490658503988889); // 20 degrees right
    d.line(long_tick.p, long_tick.q);
    long_tick.turn(s, 0.6981317007977778); // 20 degrees left
    d.line(long_tick.p, long_tick.q);
}

void draw_bank_pointer(const sphere& s) {
    pfd_display& d = s.d;
    const int cx = s.cx, cy = s.cy, r = s.r;
    // Ten units of slip shift the mark by one pixel: 57 gives 5, and less than 10 either way
    // leaves it centred.
    const int slip = pfd_trunc(d.value(SLIP)) / 10;
    point pointer[] = {
        {cx, cy - r + 5}, {cx + 3, cy - r + 10}, {cx - 3, cy - r + 10}, {cx, cy - r + 5}};
    point mark[] = {{cx + 3 + slip, cy - r + 11},
                    {cx - 3 + slip, cy - r + 11},
                    {cx - 3 + slip, cy - r + 14},
                    {cx + 3 + slip, cy - r + 14},
                    {cx + 3 + slip, cy - r + 11}};
    for (point& p : pointer)
        s.turn(p);
    for (point& p : mark)
        s.turn(p);
    d.pen(1);
    d.polyline(pointer);
    d.pen(4);
    d.polyline(mark);
}

// A rung: two points turned together, the line from the first to a pixel short of the second.
void draw_rung(const sphere& s, int y, int half_width) {
    point a{s.cx + half_width, y}, b{s.cx - half_width, y};
    s.turn(a), s.turn(b);
    s.d.line(a, {b.x - 1, b.y});
}

void draw_pitch_ladder(const sphere& s) {
    pfd_display& d = s.d;
    const int cx = s.cx, cy = s.cy, r = s.r, H = d.g.H;
    const int h0 = cy - pfd_trunc(r * d.value(PITCH) * PIXELS_PER_DEGREE_OF_R);
    platform::canvas& c = d.canvas();
    c.select(d.label_font);
    d.text_colour(1);
    c.set_text_align(platform::ALIGN_CENTRE | platform::ALIGN_BASELINE);
    // Ends the sphere clip opened by pfd_draw_attitude. The ladder's own clip starts 15 pixels
    // below the sphere's top, clear of the upright pointer and slip mark, which reach down to 14.
    d.unclip();
    d.clip(CLIP_LADDER, [&] {
        return platform::create_round_rect_region(cx - r, cy - r + 15, cx + r, H, 3 * r / 2,
                                                  3 * r / 2);
    });
    c.exclude_clip(cx - r, cy + r - 3, cx + r, H);
    d.pen(1);
    for (int k = -2; k <= 2; ++k) { // 10 degrees
        // 2r/5 is 10 degrees at 0.04r per degree; k above 0 is nose up.
        const int y = h0 - (2 * k * r) / 5;
        draw_rung(s, y, r / 2);
        if (k == 0) continue;
        char label[16];
        std::snprintf(label, sizeof label, "%2d", std::abs(k) * 10);
        point right{cx + r / 2 + 5, y + 3}, left{cx - r / 2 - 5, y + 3};
        s.turn(right), s.turn(left);
        d.text(right.x, right.y, label);
        d.text(left.x, left.y, label);
    }
    // Gives 5, 15 and 25 degrees either side of the horizon.
    for (int k = -2; k <= 3; ++k)
        draw_rung(s, h0 + (2 * k * r) / 5 - r / 5, r / 4); // 5 degrees
    for (int k = -4; k <= 5; ++k)
        draw_rung(s, h0 + (k * r) / 5 - r / 10, r / 8); // 2.5 degrees
    d.unclip();
}

// Whole part, plus one when the fraction exceeds a half.
int round_up_half(double v) {
    const int whole = pfd_trunc(v);
    return v - whole > 0.5 ? whole + 1 : whole;
}

// The lateral bar asks for a bank of 20 degrees toward the target, scaled by the arc tangent of
// the heading error.
int lateral_bar_from_error(const sphere& s, int e) {
    // Takes the short way round: heading 5 with 355 selected gives 350, which becomes -10, a left
    // turn.
    const int theta = e > 180 ? e - 360 : (e < -180 ? 360 - std::abs(e) : e);
    const double t = std::atan(theta * RADIANS_PER_DEGREE);
    const double bank = s.d.value(BANK);
    // Left bank is positive. A target to the right with wings level moves the bar t * r to the
    // right, and it returns to the centre once the bank reaches 20 degrees right, where bank + 20
    // is 0.
    if (theta > 0) return s.cx + pfd_trunc(t * (bank + 20) * s.r * 0.05);
    return s.cx - pfd_trunc(t * (bank - 20) * s.r * 0.05);
}

void draw_flight_director(const sphere& s) {
    pfd_display& d = s.d;
    const int cx = s.cx, cy = s.cy, r = s.r;
    const int mode = d.fd_mode;
    if (mode != 1 && mode != 2) return;
    d.pen(7);
    const u32 status = static_cast<u32>(d.integer(NAV1_STATUS));
    bool lateral = true;
    int x = cx;
    if (mode == 1) {
        x = lateral_bar_from_error(s, round_up_half(d.value(SELECTED_HEADING)) -
                                          round_up_half(d.value(HEADING)));
    } else if (status & NAV1_NO_SIGNAL) {
        // Without a signal the bar is left out instead of being centred, which would read as on
        // course.
        lateral = false;
    } else if (status & NAV1_LOCALIZER) {
        x = cx + pfd_trunc(r * d.value(NAV1_DEVIATION) * FULL_SCALE);
    } else {
        // The deviation shifts the course to an intercept heading: course 90 with deviation 127
        // asks for 120.
        const int e = round_up_half(d.value(NAV1_COURSE)) +
                      round_half_away(d.value(NAV1_DEVIATION) * COURSE_DEGREES_PER_DOT) -
                      round_up_half(d.value(HEADING));
        x = lateral_bar_from_error(s, e);
    }
    if (lateral) {
        if (x > cx + r) x = cx + r - 1;
        if (x < cx - r) x = cx - r;
        d.line({x, cy - r + 10}, {x, cy + r - 10});
    }
    int y;
    if (mode == 2 && d.on(GS_AVAILABLE)) {
        y = cy + pfd_trunc(r * d.value(GS_DEVIATION) * FULL_SCALE);
    } else {
        const double error = (d.value(SELECTED_ALTITUDE) - d.value(ALTITUDE)) * RADIANS_PER_DEGREE;
        // With no vertical speed selected the gain is 2r/pi; the arc tangent stays under pi/2, so
        // the bar moves by r at most.
        const int gain =
            d.value(SELECTED_VS) == 0
                ? pfd_trunc(2 * r * 0.3183098861837697)
                : pfd_trunc(d.value(SELECTED_VS) - d.value(VERTICAL_SPEED) * d.vs_factor) / 100;
        y = cy - pfd_trunc(std::atan(error) * gain);
    }
    if (y > cy + r) y = cy + r - 1;
    if (y < cy - r) y = cy - r;
    d.line({cx - r + 10, y}, {cx + r - 10, y});
}

} // namespace

void pfd_draw_attitude(pfd_display& d) {
    const sphere s{d, d.g.cx, d.g.cy, d.g.r, d.value(BANK) * -RADIANS_PER_DEGREE};
    draw_wings(s);
    const pfd_rect& a = d.g.attitude_area;
    d.clip(CLIP_SPHERE, [&] {
        return platform::create_round_rect_region(a.left, a.top, a.right, a.bottom, 15, 15);
    });
    // Must precede the centre mark, whose outline in colour 1 would enclose a fill seed at the
    // centre.
    draw_sky_and_ground(s);
    d.brush(0);
    d.pen(1);
    d.canvas().rectangle(s.cx - 1, s.cy - 1, s.cx + 2, s.cy + 2); // centre mark
    draw_bank_scale(s);
    draw_bank_pointer(s);
    draw_pitch_ladder(s);
    // Runs after the ladder has released its clip; the bars stay within the radius by their own
    // limits.
    draw_flight_director(s);
}
