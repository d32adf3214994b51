// The speed tape: ticks and labels moving behind a fixed pointer box with rolling digits, red
// limit marks for the maximum and stall speeds of the flap detent, take-off speeds on the ground,
// the selected-speed bug and figure, and the Mach number.
#include "pfd.h"
#include "rolling_digits.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Paints the speed display from back to front: background, ticks, limit marks and bug inside a
// clip region, then the figures outside it and the digit box over its middle. One tape value,
// built for each redraw, carries the edges and the airspeed to the steps, which select the pens,
// fonts and alignment they need. Speeds become rows at H / 150 pixels a knot, so the picture's
// height spans 150 knots around the current speed.
constexpr double MACH_PER_UNIT = 4.8828125e-05; // 1/20480

struct flap_detent {
    int max_index;   // into max_speed; -1: flaps up, the maximum comes from token 63
    int stall_index; // into stall_speed
};

// Strictly greater than each threshold, in detent order 40, 30, 25, 15, 10, 05, 02, 01.
flap_detent detent_of(double flaps) {
    if (flaps == 0) return {-1, 8};
    constexpr double THRESHOLDS[] = {16000, 14000, 12000, 10000, 8000, 6000, 4000, 2000};
    for (int i = 0; i < 8; ++i)
        if (flaps > THRESHOLDS[i]) return {i, i};
    // Settings above 0 up to 2000 land here: 1500 takes the maximum speed of detent 01 but the
    // stall speed of detent 00.
    return {7, 8};
}

int maximum_speed(const pfd_display& d, const flap_detent& detent) {
    // With flaps up the limit comes from the simulator in 1/128 knot, not from the configuration;
    // 44800 gives 350.
    if (detent.max_index < 0) return pfd_trunc(d.value(MAX_SPEED)) / 128;
    return d.config->max_speed[detent.max_index];
}

struct tape {
    pfd_display& d;
    int L, T, R, B;
    double s; // indicated airspeed
    // The product is 64-bit because a configured speed can be as large as an i32 holds. With H =
    // 256 at 130 knots, 135 knots lies 256 * 5 / 150 = 8 rows above the centre.
    int y_of(int knots) const {
        // knots above the current speed, H / 150 pixels a knot
        const long long above =
            static_cast<long long>(d.g.H) * (static_cast<long long>(knots) - pfd_trunc(s)) / 150;
        return d.g.cy - pfd_trunc(static_cast<double>(above));
    }
};

void draw_ticks(const tape& t) {
    pfd_display& d = t.d;
    const int H = d.g.H;
    platform::canvas& c = d.canvas();
    d.pen(1);
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BASELINE);
    c.select(d.scale_font);
    d.text_colour(1);
    const int tens = pfd_trunc(t.s * 0.1);
    const int units = pfd_trunc(t.s) - 10 * tens;
    // The row of the ten at or below the speed: at 137 knots with H = 256, 130 sits 7 * 256 / 150
    // = 11 rows under the centre.
    const int base = d.g.cy + (units * H) / 150;
    for (int k = -60; k <= 70; k += 10) {
        // Leaves out ticks for speeds below zero.
        if (k + t.s < 0) continue;
        const int y = base - (H * k) / 150;
        d.line({t.R - 1, y}, {t.R - 4, y});
        const int v = k + 10 * tens;
        // Odd tens get a tick without a label, so figures stand 20 knots apart.
        if ((v / 10) % 2 != 0) continue;
        char label[16];
        std::snprintf(label, sizeof label, "%3d", v);
        d.text(t.R - 4, y + 3, label);
    }
}

void draw_limits(const tape& t) {
    pfd_display& d = t.d;
    const int H = d.g.H, step = H / 15;
    platform::canvas& c = d.canvas();
    const flap_detent detent = detent_of(d.value(FLAPS));
    d.pen(6);
    d.brush(6);
    // A column of marks every 10 knots from the maximum speed upwards; marks below the picture
    // draw nothing and are stepped over at once.
    int y = t.y_of(maximum_speed(d, detent));
    // Moves by whole steps, so the marks keep their 10-knot phase: with H = 256 and step 17, row
    // 300 becomes 266. The step > 0 tests prevent a division by zero and an endless loop when H is
    // below 15.
    if (step > 0 && y > H) y -= (y - H) / step * step;
    for (; step > 0 && y >= 1; y -= step)
        c.rectangle(t.R, y - 3, t.R + 3, y);
    y = t.y_of(d.config->stall_speed[detent.stall_index]);
    // On the ground the take-off speeds replace the stall marks, placed from the stall speed's
    // row: V2 one step above, VR one below, V1 two below.
    if (d.on(ON_GROUND)) {
        c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BASELINE);
        c.select(d.scale_font);
        d.text_colour(6);
        d.text(t.R + 3, y + H / 15, "VR");
        d.text(t.R + 3, y + (2 * H) / 15, "V1");
        d.text(t.R + 3, y - H / 15, "V2");
        return;
    }
    // The stall marks run downwards, so a start above the picture is advanced by whole steps, for
    // example from -100 to -15.
    if (step > 0 && y < 0) y += (-y) / step * step;
    for (; step > 0 && y < H; y += step)
        c.rectangle(t.R, y - 3, t.R + 3, y);
}

void draw_selected_speed(const tape& t) {
    pfd_display& d = t.d;
    const int cy = d.g.cy, H = d.g.H;
    d.pen(9);
    d.canvas().select(d.null_brush);
    int b = cy - static_cast<int>(static_cast<long long>(pfd_trunc(d.value(SELECTED_SPEED) - t.s)) *
                                  H / 150);
    // A selected speed off the tape leaves the bug at the tape's end, half of it still inside the
    // clip.
    b = std::clamp(b, t.T, t.B);
    d.canvas().rectangle(t.R - 3, b - 3, t.R + 3, b + 3);
}

void draw_figures(const tape& t) {
    pfd_display& d = t.d;
    platform::canvas& c = d.canvas();
    char text[32];
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BOTTOM);
    c.select(d.readout_font);
    d.text_colour(9);
    std::snprintf(text, sizeof text, "%d", pfd_trunc(d.value(SELECTED_SPEED)));
    d.text(t.R, t.T - 1, text);
    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_TOP);
    d.text_colour(1);
    std::snprintf(text, sizeof text, "%.2f", d.value(MACH) * MACH_PER_UNIT);
    text[0] = 'M'; // 0.78 shows as M.78
    d.text(t.R + 2, t.B + 2, text);
}

void draw_readout(const tape& t) {
    pfd_display& d = t.d;
    const int H = d.g.H, rh = d.g.readout_h, x1 = d.g.cx - d.g.r - 12, mid = H / 2;
    platform::canvas& c = d.canvas();
    d.pen(1);
    const platform::point box[] = {{0, mid - rh}, {x1, mid - rh}, {x1, mid - 3}, {x1 + 3, mid},
                                   {x1, mid + 3}, {x1, mid + rh}, {-1, mid + rh}};
    d.polyline(box);
    c.select(d.black_pen);
    c.select(d.black_brush);
    c.rectangle(0, mid - rh + 1, x1, mid + rh); // see-through inside the white outline
    d.clip(CLIP_SPEED_FIGURE,
           [&] { return platform::create_rect_region(0, mid - rh + 4, x1, mid + rh - 3); });

    c.set_text_align(platform::ALIGN_RIGHT | platform::ALIGN_BASELINE);
    c.select(d.readout_font);
    d.text_colour(1);
    char digits[16], fraction[16];
    std::snprintf(digits, sizeof digits, "%03d", pfd_trunc(t.s));
    std::snprintf(fraction, sizeof fraction, "%.2f", t.s - pfd_trunc(t.s));
    // A negative speed puts the point at index 2 ("-0.50"), which counts as no roll.
    const int tenths = fraction[2] >= '0' && fraction[2] <= '9' ? fraction[2] - '0' : 0;
    // A full roll is 1.5 readout heights, the spacing of the drum's digits; 5 tenths at rh = 14
    // give 10 pixels.
    int off = (tenths * rh * 3) / 20;
    int x = x1;
    for (int i = 2; i >= 0; --i) {
        // A digit rolls only while all digits to its right are 9: 199.5 moves all three, 129.5
        // only the last two.
        if (i < 2 && digits[i + 1] != '9') off = 0;
        draw_digit_drum(d, x, mid, off, digits[i]);
        x -= rh / 2 + 1;
    }
    d.unclip();
}

} // namespace

void pfd_draw_speed(pfd_display& d) {
    const int rh = d.g.readout_h;
    const tape t{d, 2, rh + 3, d.g.cx - d.g.r - 8, d.g.H - (rh + 3), d.value(AIRSPEED)};
    d.pen(0);
    d.brush(0);
    d.canvas().rectangle(t.L, t.T, t.R, t.B);
    // The region is made on first use and kept, so later redraws reuse those edges. It reaches 3
    // pixels past the tape to take in the limit marks.
    d.clip(CLIP_SPEED_TAPE, [&] { return platform::create_rect_region(t.L, t.T, t.R + 3, t.B); });
    draw_ticks(t);
    draw_limits(t);
    draw_selected_speed(t);
    // The figures lie above and below the tape, so the clip must be lifted before they are drawn.
    d.unclip();
    draw_figures(t);
    draw_readout(t);
}
