// A point in picture space: x to the right, y downwards, in pixels. Pixel (i, j) covers the square
// [i, i + 1) x [j, j + 1), so its centre is (i + 0.5, j + 0.5).
#pragma once

#include <cmath>
#include <numbers>

namespace artwork {

struct point {
    double x = 0;
    double y = 0;

    friend point operator+(point a, point b) { return {a.x + b.x, a.y + b.y}; }
    friend point operator-(point a, point b) { return {a.x - b.x, a.y - b.y}; }
    friend point operator*(point a, double k) { return {a.x * k, a.y * k}; }
    friend double dot(point a, point b) { return a.x * b.x + a.y * b.y; }
    double length() const { return std::hypot(x, y); }
};

// The point `radius` away from `centre` in the direction `degrees`, measured clockwise on screen
// from +x (the way the host turns needles).
inline point polar(point centre, double radius, double degrees) {
    double a = degrees * std::numbers::pi / 180.0;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

} // namespace artwork
