// The display's layout from the icon picture's size, in integers.
#include "pfd.h"

#include "platform/canvas.h"

#include <algorithm>
#include <cstdio>

// Derives every area and base measure of the display from the icon picture's size, and supplies
// the number conversion and canvas helpers the drawings share. The speed column ends at left, the
// altitude and barometric column starts at f, and the modes and heading areas fill the strip
// between them above and below the sphere. A 256-pixel width gives cx 108, r 64, left 39 and f
// 175.
pfd_geometry pfd_compute_layout(int W, int H) {
    pfd_geometry g;
    g.W = W;
    g.H = H;
    g.cx = W * 17 / 40;
    g.cy = H / 2;
    g.r = W * 5 / 20;
    g.f = g.cx + g.r + W / 39 - 3;
    g.scale_h = platform::mul_div(W, 1, 23);
    g.readout_h = platform::mul_div(W, 1, 18);
    const int left = g.cx - g.r - 5;
    g.whole = {0, 0, W, H};
    g.attitude_area = {g.cx - g.r, g.cy - g.r, g.cx + g.r + 1, g.cy + g.r + 1};
    g.speed_area = {0, 0, left, H};
    g.altitude_area = {g.f, 0, W, H - g.readout_h - 3};
    g.baro_area = {g.f, H - g.readout_h - 3, W, H};
    g.modes_area = {left, 0, g.f, g.cy - g.r};
    g.heading_area = {left, g.cy + g.r + 1, g.f, H};
    return g;
}

int pfd_trunc(double v) {
    if (!(v == v)) return 0;          // not a number
    constexpr double LIMIT = 1 << 24; // far beyond the picture, with room for the sums built on it
    // The clamp has to precede the cast, because converting an out-of-range double to int is
    // undefined.
    return static_cast<int>(std::clamp(v, -LIMIT, LIMIT));
}

void pfd_display::text(int x, int y, const char* s) const {
    canvas().text_out(x, y, s, static_cast<int>(std::char_traits<char>::length(s)));
}

void pfd_display::line(platform::point a, platform::point b) const {
    canvas().move_to(a.x, a.y);
    canvas().line_to(b.x, b.y);
}

void pfd_display::fill_up_to(int x, int y, int border_slot) const {
    canvas().flood_fill(x, y, crt->slot_colour[border_slot], platform::FLOOD_FILL_BORDER);
}
