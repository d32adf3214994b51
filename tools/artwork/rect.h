// An axis-aligned rectangle in picture space (see point.h for the pixel convention).
#pragma once

#include "point.h"

namespace artwork {

struct rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    point centre() const { return {x + width / 2, y + height / 2}; }
    bool contains(point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    // The rectangle grown by `d` on every side (shrunk for negative d).
    rect inflated(double d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
};

} // namespace artwork
