// A point in picture space, in the project's one geometry (platform/geometry.h) with fractional
// coordinates: x to the right, y downwards, in pixels. Pixel (i, j) covers the square
// [i, i + 1) x [j, j + 1), so its centre is (i + 0.5, j + 0.5).
#pragma once

#include "platform/geometry.h"

#include <cmath>
#include <numbers>

namespace artwork {

using point = platform::basic_point<double>;

constexpr double dot(point a, point b) {
    return a.x * b.x + a.y * b.y;
}
inline double length(point p) {
    return std::hypot(p.x, p.y);
}

// The point `radius` away from `centre` in the direction `degrees`, measured clockwise on screen
// from +x (the way the host turns needles).
inline point polar(point centre, double radius, double degrees) {
    double a = degrees * std::numbers::pi / 180.0;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

} // namespace artwork
