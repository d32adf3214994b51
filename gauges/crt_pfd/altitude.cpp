// The altitude tape with the selected-altitude bug, the ground and decision height at low
// height, the radio height, the selected altitude, the pointer box with rolling digits, the
// vertical speed scale and needle; and the barometric setting below them.
#include "pfd.h"
#include "rolling_digits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using platform::point;

// Draws the altitude tape inside a clip, then the readouts, pointer box and vertical speed outside
// it. The current altitude stays at cy and the scale slides past it, with H pixels standing for
// 1200 feet. The helpers take their edges from one tape value, rebuilt from the display's geometry
// for every drawing. Later parts paint over earlier ones, so the order of calls is also the
// stacking order.
constexpr double METRES_TO_FEET = 3.280839895013123;
constexpr double METRES_PER_UNIT = 0.00390625;                 // ground elevation is in 1/256 metre
constexpr double PIXELS_PER_FOOT_OF_H = 0.0008333333333333334; // 1/1200
constexpr double VS_MARK_STEP = 0.2617993877991667;            // 15 degrees
constexpr double VS_DEGREES_PER_FOOT_PER_MINUTE = 0.014925373134328358; // 1/67
constexpr double VS_NEEDLE_LIMIT = 1.570796326795;

struct tape {
    pfd_display& d;
    int L, T, R, B;
};

void draw_ticks(const tape& t) {
    pfd_display& d = t.d;
    const int H = d.g.H, cy = d.g.cy;
    platform::canvas& c = d.canvas();
    d.pen(1);
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BASELINE);
    c.select(d.scale_font);
    d.text_colour(1);
    const int tens = pfd_trunc(d.value(ALTITUDE) * 0.1);
    // Works in tens of feet: at 11834 feet tens is 1183, the remainder 3 puts the 11800 tick
    // 3H/120 below cy, and v starts at 1120, the 11200 tick. Below sea level the remainder is
    // negative, so the zero tick comes out above cy.
    const int base = cy + ((tens % 10) * H) / 120;
    int v = (tens / 10) * 10 - 60;
    // Ticks are H/12 apart, 100 feet. One more is drawn above than below because base can sit up
    // to 90 feet under the centre.
    for (int k = -6; k <= 7; ++k, v += 10) {
        const int y = base - (H * k) / 12;
        d.line({t.L, y}, {t.L + 3, y});
        if ((v / 10) % 2 != 0) continue;
        char label[24];
        std::snprintf(label, sizeof label, "%02d0", v); // 11800 feet reads 11800, 400 reads 400
        d.text(t.R - 1, y + 3, label);
    }
}

void draw_selected_altitude_bug(const tape& t) {
    pfd_display& d = t.d;
    d.pen(8);
    d.canvas().select(d.null_brush);
    const long long feet = pfd_trunc(d.value(SELECTED_ALTITUDE) - d.value(ALTITUDE));
    // A selection 300 feet higher gives H/4 above cy. Beyond the tape the bug parks at its end and
    // still shows which way the selection lies.
    const int b = std::clamp(static_cast<int>(d.g.cy - feet * d.g.H / 1200), t.T, t.B);
    d.canvas().rectangle(t.L - 3, b - 6, t.L + 3, b);
    d.canvas().rectangle(t.L - 3, b - 1, t.L + 3, b + 5);
}

// Height above the ground in the display's unit (feet, metres with unit system 2), and the
// factor from feet to that unit.
struct low_height {
    // Lets limits given in feet be compared with h: 2500 feet becomes 762 with unit system 2.
    double k;
    int h;
};
low_height height_above_ground(const pfd_display& d) {
    const double metres = d.value(ALTITUDE_MSL) - d.value(GROUND_ELEVATION) * METRES_PER_UNIT;
    if (d.value(UNIT_SYSTEM) == 2) return {0.3048, pfd_trunc(metres)};
    return {1, pfd_trunc(metres * METRES_TO_FEET)}; // every other unit system reads feet
}

void draw_low_height(const tape& t) {
    pfd_display& d = t.d;
    const int H = d.g.H, cy = d.g.cy, rh = d.g.readout_h;
    platform::canvas& c = d.canvas();
    const low_height lh = height_above_ground(d);
    // Shown under 2500 feet above the ground, in the air, and not while climbing at 100 or more.
    const bool low =
        lh.k * 2500 > lh.h && d.value(VERTICAL_SPEED) * d.vs_factor < 100 && !d.on(ON_GROUND);
    if (!low) return;
    d.pen(15);
    c.select(d.hatch_brush);
    c.rectangle(t.L, static_cast<int>(cy + static_cast<long long>(lh.h) * H / 1200), t.R, H);
    d.pen(14);
    // The decision height is in feet, so k brings it to the unit of h. The line meets cy when h
    // equals the decision height; in feet, h 500 with a decision height of 200 puts it H/4 below.
    const int y =
        cy + pfd_trunc((lh.h - d.config->decision_height * lh.k) * H * PIXELS_PER_FOOT_OF_H);
    const point mark[] = {{t.R, y}, {t.L, y}, {t.L - 3, y - 5}, {t.L - 3, y + 5}, {t.L, y}};
    d.polyline(mark);
    d.pen(0);
    d.brush(0);
    c.rectangle(t.L + 3, t.T, t.R, t.T + rh + 2);
    d.pen(1);
    c.select(d.null_brush);
    c.rectangle(t.L + 3, t.T, t.R, t.T + rh + 2);
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_TOP);
    c.select(d.readout_font);
    d.text_colour(1);
    char text[16];
    std::snprintf(text, sizeof text, "%d", lh.h);
    d.text(t.R - 1, t.T, text);
}

void draw_selected_altitude(const tape& t) {
    pfd_display& d = t.d;
    platform::canvas& c = d.canvas();
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BOTTOM);
    c.select(d.readout_font);
    d.text_colour(8);
    char text[16];
    std::snprintf(text, sizeof text, "%d", pfd_trunc(d.value(SELECTED_ALTITUDE)));
    d.text(t.R, t.T - 1, text);
    c.set_text_align(platform::ALIGN_LEFT | platform::ALIGN_BOTTOM);
    // Number and unit are aligned to opposite sides of t.R, so the unit stays put when the number
    // of digits changes.
    d.text(t.R + 1, t.T - 1, d.value(UNIT_SYSTEM) != 2 ? " ft" : " m");
}

void draw_altitude_box(const tape& t) {
    pfd_display& d = t.d;
    const int f = d.g.f, cy = d.g.cy, rh = d.g.readout_h, R = t.R;
    platform::canvas& c = d.canvas();
    d.pen(1);
    const point box[] = {{R + 8, cy - rh}, {f + 8, cy - rh}, {f + 8, cy - 3},  {f + 5, cy},
                         {f + 8, cy + 3},  {f + 8, cy + rh}, {R + 8, cy + rh}, {R + 8, cy - rh}};
    d.polyline(box);
    c.select(d.black_pen);
    c.select(d.black_brush);
    c.rectangle(f + 9, cy - rh + 1, R + 8, cy + rh); // see-through inside the white outline
    d.clip(CLIP_ALTITUDE_FIGURE,
           [&] { return platform::create_rect_region(f + 8, cy - rh + 4, R + 8, cy + rh - 3); });

    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BASELINE);
    c.select(d.readout_font);
    d.text_colour(1);
    char s[24];
    // Padding to five characters keeps the index n - 3 - place at zero or above in the loop below.
    std::snprintf(s, sizeof s, "%05d", pfd_trunc(d.value(ALTITUDE)));
    const std::size_t n = std::strlen(s);
    const int units = s[n - 1] >= '0' && s[n - 1] <= '9' ? s[n - 1] - '0' : 0;
    s[n - 1] = '0';
    // Ten feet roll the group by 1.5 rh. 11834 has units 4, so off is 12rh/20 and the group 30 has
    // 40 and 20 as neighbours.
    int off = (units * rh * 3) / 20;
    // The tens digit and its 0 roll as one group.
    const char tens = s[n - 2];
    const char group[] = {tens, '0', '\0'}, above[] = {next_digit(tens), '0', '\0'},
               below[] = {previous_digit(tens), '0', '\0'};
    draw_drum(d, R + 8, cy, off, group, above, below);
    // Hundreds, thousands, ten-thousands right to left; the last two sit 2 pixels further left.
    int x = R + 8 - rh / 2 - 1;
    for (std::size_t place = 0; place < 3; ++place) {
        const std::size_t i = n - 3 - place;
        x -= rh / 2 + 1;
        // A digit rolls with the group only while every digit to its right, from the tens up, is
        // 9. At 11896 the hundreds turn too, but their 8 stops the thousands, and off then stays 0
        // for the rest.
        if (s[i + 1] != '9') off = 0;
        draw_digit_drum(d, place == 0 ? x : x - 2, cy, off, s[i]);
    }
    d.unclip();
}

void draw_vertical_speed(const tape& t) {
    pfd_display& d = t.d;
    const int W = d.g.W, cy = d.g.cy, r = d.g.r, rh = d.g.readout_h, R = t.R;
    platform::canvas& c = d.canvas();
    d.pen(0);
    const point band[] = {{R + 3, cy - r},   {R + 3, cy - rh - 6}, {R + 11, cy - rh},
                          {R + 11, cy + rh}, {R + 3, cy + rh + 6}, {R + 3, cy + r},
                          {R + 13, cy + r},  {R + 13 + r / 2, cy}, {R + 13, cy - r},
                          {R + 3, cy - r}};
    d.polyline(band);
    d.brush(0);
    d.fill_up_to(W - 3, cy, 0);

    d.pen(1);
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BASELINE);
    c.select(d.scale_font);
    d.text_colour(1);
    // start lies level with the pivot, so turning it moves its height by r - 3 times the sine of
    // the angle. Marks and needle use just that height, which packs the scale closer toward high
    // speeds.
    const point pivot{R + 13 + r / 2, cy}, start{pivot.x - r + 3, cy};
    d.line({R + 13, cy}, {R + 11, cy});
    for (double direction : {-1.0, 1.0}) { // climb marks above, descent marks below
        point a = start;
        for (int i = 0; i <= 5; ++i) {
            if (i == 4) continue; // no mark at 75 - 15 degrees: 15, 30, 45, 60 and 75
            rotate_point(a, pivot.x, pivot.y, direction * VS_MARK_STEP);
            d.line({R + 13, a.y}, {R + 11, a.y});
            if (i == 1) d.text(R + 11, a.y + d.g.scale_h / 2, "2");
            if (i == 5) d.text(R + 11, a.y + d.g.scale_h / 2, "6");
        }
    }
    double a =
        d.value(VERTICAL_SPEED) * d.vs_factor * VS_DEGREES_PER_FOOT_PER_MINUTE * RADIANS_PER_DEGREE;
    // The limit is 90 degrees, or 6030 feet per minute. Past it the tip's height would fall back
    // toward the centre and show a lower speed.
    a = std::clamp(a, -VS_NEEDLE_LIMIT, VS_NEEDLE_LIMIT);
    point tip = start;
    rotate_point(tip, pivot.x, pivot.y, -a);
    d.line(pivot, {R + 13, tip.y});
}

tape altitude_tape(pfd_display& d) {
    const int rh = d.g.readout_h;
    return {d, d.g.f + 3, rh + 3, d.g.W / 5 + d.g.r + d.g.cx, d.g.H - rh - 3};
}

} // namespace

void pfd_draw_altitude(pfd_display& d) {
    const tape t = altitude_tape(d);
    d.pen(0);
    d.brush(0);
    d.canvas().rectangle(t.L, t.T, t.R, t.B);
    // The clip starts at f, 3 pixels left of the tape, to leave room for the bug and the decision
    // height mark.
    d.clip(CLIP_ALTITUDE_TAPE, [&] { return platform::create_rect_region(d.g.f, t.T, t.R, t.B); });
    draw_ticks(t);
    draw_selected_altitude_bug(t);
    draw_low_height(t);
    d.unclip();
    draw_selected_altitude(t);
    draw_altitude_box(t);
    draw_vertical_speed(t);
}

void pfd_draw_baro(pfd_display& d) {
    // Needed for t.R, which lines the setting up with the selected altitude.
    const tape t = altitude_tape(d);
    platform::canvas& c = d.canvas();
    const int y = d.g.baro_area.top + 1;
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_TOP);
    c.select(d.readout_font);
    d.text_colour(10);
    char text[32];
    std::snprintf(text, sizeof text, "%0.2f", d.value(BARO));
    d.text(t.R, y, text);
    c.select(d.scale_font);
    c.set_text_align(platform::ALIGN_LEFT | platform::ALIGN_TOP);
    d.text(t.R, y, "IN");
}
