#include "canvas_line.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// Octants 1 to 8, counted from the +x axis toward +y (screen y grows downwards).
int octant(int dx, int dy) {
    if (dy > 0) {
        if (dx > 0) return dx > dy ? 1 : 2;
        return -dx > dy ? 4 : 3;
    }
    if (dx < 0) return -dx > -dy ? 5 : 6;
    return dx > -dy ? 8 : 7;
}

std::int64_t ceil_div(std::int64_t n, std::int64_t d) { // d > 0
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

} // namespace

line_steps::line_steps(point from, point to) : from_(from) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int o = octant(dx, dy);
    x_major_ = o == 1 || o == 4 || o == 5 || o == 8;
    bias_ = (o == 3 || o == 5 || o == 6 || o == 8) ? 1 : 0;
    const int adx = std::abs(dx), ady = std::abs(dy);
    major_ = x_major_ ? adx : ady;
    minor_ = x_major_ ? ady : adx;
    const int x_inc = dx < 0 ? -1 : 1, y_inc = dy < 0 ? -1 : 1;
    major_inc_ = x_major_ ? x_inc : y_inc;
    minor_inc_ = x_major_ ? y_inc : x_inc;
}

// Bresenham's error term after k steps gives the minor offset in closed form: the minor axis
// has stepped ceil((2 minor k - major + bias) / (2 major)) times.
point line_steps::at(int k) const {
    const std::int64_t m =
        ceil_div(2 * std::int64_t(minor_) * k - major_ + bias_, 2 * std::int64_t(major_));
    const int along = major_inc_ * k, across = minor_inc_ * static_cast<int>(m);
    return x_major_ ? point{from_.x + along, from_.y + across}
                    : point{from_.x + across, from_.y + along};
}

void line_steps::steps_within(const rect& bounds, int* first, int* last) const {
    const int start = x_major_ ? from_.x : from_.y;
    const int low = x_major_ ? bounds.left : bounds.top;
    const int high = (x_major_ ? bounds.right : bounds.bottom) - 1;
    // Major coordinate at step k: start + major_inc_ * k.
    long long k0, k1;
    if (major_inc_ > 0) {
        k0 = static_cast<long long>(low) - start;
        k1 = static_cast<long long>(high) - start;
    } else {
        k0 = static_cast<long long>(start) - high;
        k1 = static_cast<long long>(start) - low;
    }
    *first = static_cast<int>(std::clamp<long long>(k0, 0, major_));
    *last = static_cast<int>(std::clamp<long long>(k1 + 1, 0, major_));
    if (*last < *first) *last = *first;
}

} // namespace platform
