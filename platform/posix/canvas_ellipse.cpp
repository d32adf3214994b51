#include "canvas_ellipse.h"

#include <cstdint>

namespace platform {
namespace {

// The error terms of the walk over one quadrant of an ellipse width x height.
struct ellipse_walk {
    std::int64_t a, b, a_step, b_step, dx, dy, err;
    ellipse_walk(int width, int height)
        : a(width - 1), b(height - 1), a_step(8 * a * a), b_step(8 * b * b),
          dx(4 * b * b * (1 - a)), dy(4 * a * a * (1 + b % 2)), err(dx + dy + a * a * (b % 2)) {}
    // One step: whether x moves (toward the middle) and whether y moves (away from the middle).
    void step(bool* moves_x, bool* moves_y) {
        std::int64_t e2 = 2 * err;
        *moves_x = e2 >= dx;
        *moves_y = e2 <= dy;
        if (*moves_x) err += dx += b_step;
        if (*moves_y) err += dy += a_step;
    }
};

// The first quadrant, as offsets from the middle pixel: from (width - 1 - width / 2, 0) on the
// horizontal radius to (0, height - 1 - height / 2) on the vertical one, y counted upwards.
std::vector<point> first_quadrant(int width, int height) {
    ellipse_walk walk(width, height);
    std::vector<point> points;
    point p{width - 1, height / 2};
    while (p.x >= width / 2) {
        points.push_back({p.x - width / 2, p.y - height / 2});
        bool moves_x, moves_y;
        walk.step(&moves_x, &moves_y);
        if (moves_x) p.x--;
        if (moves_y) p.y++;
    }
    return points;
}

// Where a radial (x, y upwards, from the centre) meets the outline, as an index into the four
// quadrants walked counter-clockwise from the right.
int radial_index(const std::vector<point>& q, int x, int y) {
    const int count = static_cast<int>(q.size());
    auto at = [&](int i) { return q[static_cast<std::size_t>(i)]; };
    std::int64_t X = x, Y = y;
    int i = 0;
    if (y >= 0 && x >= 0) {
        while (i < count && !(at(i).x * Y <= at(i).y * X))
            ++i;
        return i;
    }
    if (y >= 0) {
        while (i < count && !(at(i).x * Y < at(i).y * -X))
            ++i;
        return 2 * count - i;
    }
    if (x >= 0) {
        while (i < count && !(at(i).x * -Y <= at(i).y * X))
            ++i;
        return 4 * count - i;
    }
    while (i < count && !(at(i).x * -Y < at(i).y * -X))
        ++i;
    return 2 * count + i;
}

} // namespace

std::vector<int> ellipse_row_insets(int width, int height) {
    std::vector<int> inset(static_cast<std::size_t>(height), 0);
    ellipse_walk walk(width, height);
    int x = 0, y = height / 2;
    while (x <= width / 2) {
        bool moves_x, moves_y;
        walk.step(&moves_x, &moves_y);
        if (moves_x) x++;
        if (moves_y) {
            y++;
            if (y < height) inset[static_cast<std::size_t>(y)] = x;
        }
    }
    return inset;
}

std::vector<point> arc_pixels(const rect& box, point start, point end) {
    const std::int64_t wide = std::int64_t{box.right} - box.left,
                       high = std::int64_t{box.bottom} - box.top;
    if (wide <= 0 || high <= 0 || wide > ELLIPSE_SIZE_MAX || high > ELLIPSE_SIZE_MAX) return {};
    const int width = static_cast<int>(wide), height = static_cast<int>(high);
    std::vector<point> q = first_quadrant(width, height);
    const int count = static_cast<int>(q.size());
    if (count == 0) return {};

    // Radials from the box's centre pixel (halves rounded down), y upwards.
    const int cx = static_cast<int>((std::int64_t{box.left} + box.right) / 2);
    const int cy = static_cast<int>((std::int64_t{box.top} + box.bottom) / 2);
    // A radial, y upwards, keeps its direction when halved to a length the products of
    // radial_index can hold.
    auto radial = [&](point p) {
        constexpr std::int64_t LIMIT = std::int64_t{ELLIPSE_SIZE_MAX} * 4;
        std::int64_t x = std::int64_t{p.x} - cx, y = std::int64_t{cy} - p.y;
        while (x > LIMIT || x < -LIMIT || y > LIMIT || y < -LIMIT) {
            x /= 2;
            y /= 2;
        }
        return point{static_cast<int>(x), static_cast<int>(y)};
    };
    const point s = radial(start), e = radial(end);
    int from = radial_index(q, s.x, s.y);
    int to = radial_index(q, e.x, e.y);
    if (to <= from) to += 4 * count;

    const int right_x = box.left + width / 2, left_x = box.right - 1 - width / 2;
    const int upper_y = box.bottom - 1 - height / 2, lower_y = box.top + height / 2;
    std::vector<point> pixels;
    pixels.reserve(static_cast<std::size_t>(to - from));
    for (int i = from; i < to; ++i) {
        const int k = i % count;
        const point forward = q[static_cast<std::size_t>(k)];
        const point backward = q[static_cast<std::size_t>(count - 1 - k)];
        switch ((i / count) % 4) {
        case 0:
            pixels.push_back({right_x + forward.x, upper_y - forward.y});
            break;
        case 1:
            pixels.push_back({left_x - backward.x, upper_y - backward.y});
            break;
        case 2:
            pixels.push_back({left_x - forward.x, lower_y + forward.y});
            break;
        default:
            pixels.push_back({right_x + backward.x, lower_y + backward.y});
            break;
        }
    }
    return pixels;
}

} // namespace platform
