// Points and rectangles in pixels, x to the right and y downwards: the one geometry of the
// project. A rectangle holds its left and top edges and leaves out its right and bottom ones (the
// rule of GDI's rectangles), so its width is right - left. Whole pixels (int: the canvas, the
// host, layouts and tests); fractions (double) where the artwork paints with antialiasing, where
// pixel (i, j) covers the square [i, i + 1) x [j, j + 1).
#pragma once

namespace platform {

template <typename T> struct basic_point {
    T x{}, y{};

    friend constexpr basic_point operator+(basic_point a, basic_point b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr basic_point operator-(basic_point a, basic_point b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr basic_point operator*(basic_point a, T k) { return {a.x * k, a.y * k}; }
    friend constexpr bool operator==(const basic_point&, const basic_point&) = default;
};

template <typename T> struct basic_rect {
    T left{}, top{}, right{}, bottom{};

    // The rectangle of `width` x `height` whose top left corner is (x, y).
    static constexpr basic_rect sized(T x, T y, T width, T height) {
        return {x, y, x + width, y + height};
    }

    constexpr T width() const { return right - left; }
    constexpr T height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(T x, T y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool contains(basic_point<T> p) const { return contains(p.x, p.y); }
    constexpr basic_point<T> top_left() const { return {left, top}; }
    constexpr basic_point<T> centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Grown by `d` on every side (shrunk for a negative d).
    constexpr basic_rect inflated(T d) const { return {left - d, top - d, right + d, bottom + d}; }
    // The part that both cover (empty when they do not meet).
    constexpr basic_rect intersected(const basic_rect& o) const {
        return {left > o.left ? left : o.left, top > o.top ? top : o.top,
                right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    }
    friend constexpr bool operator==(const basic_rect&, const basic_rect&) = default;
};

using point = basic_point<int>;
using rect = basic_rect<int>;

} // namespace platform
