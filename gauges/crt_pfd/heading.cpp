// The heading arc below the sphere: the visible cap of a compass card turning with the heading,
// the fixed heading pointer and the selected-heading bug.
#include "pfd.h"

#include <cmath>
#include <cstdio>

namespace {

using platform::point;

// The point at `radius` on the card, `degrees` counter-clockwise from +x (90 is the top).
point on_card(int cx, int C, double degrees, int radius) {
    const double g = degrees * RADIANS_PER_DEGREE;
    return {cx + pfd_trunc(std::cos(g) * radius), C - pfd_trunc(std::sin(g) * radius)};
}

} // namespace

void pfd_draw_heading(pfd_display& d) {
    const int W = d.g.W, H = d.g.H, cx = d.g.cx;
    const int a = (3 * W) / 10, C = H + (2 * a) / 3, t = C - a;
    platform::canvas& c = d.canvas();
    d.pen(1);
    const point pointer[] = {{cx - 3, t - 5}, {cx, t - 2}, {cx + 3, t - 5}, {cx - 3, t - 5}};
    d.polyline(pointer);

    d.pen(0);
    c.arc(cx - a, t, cx + a, C + a, cx + a, C, cx + a, C);
    d.brush(0);
    d.fill_up_to(cx, t + 2, 0);

    d.pen(1);
    c.select(d.label_font);
    d.text_colour(1);
    c.set_text_align(platform::ALIGN_CENTRE | platform::ALIGN_BASELINE);
    const double h = d.value(HEADING);
    const int H10 = pfd_trunc(h) / 10;
    for (int m = 40; m <= 130; m += 10) {
        const double g = m + h - 10 * H10;
        d.line(on_card(cx, C, g, a), on_card(cx, C, g, a - 4));
        int n = H10 - m / 10 + 9;
        if (H10 - m / 10 < -9) n += 36;
        if (n >= 36) n -= 36;
        if (n % 3 == 0) {
            char label[16];
            std::snprintf(label, sizeof label, "%d", n);
            const point at = on_card(cx, C, g, a - 6);
            d.text(at.x, at.y + 4, label);
        }
        d.line(on_card(cx, C, g + 5, a), on_card(cx, C, g + 5, a - 2));
    }

    d.pen(5);
    point bug[] = {{cx - 3, t - 3}, {cx - 3, t + 2}, {cx, t + 5}, {cx + 3, t + 2}, {cx + 3, t - 4}};
    const double turn = (h - d.value(SELECTED_HEADING)) * RADIANS_PER_DEGREE;
    for (point& p : bug)
        rotate_point(p, cx, C, turn);
    d.polyline(bug);
}
