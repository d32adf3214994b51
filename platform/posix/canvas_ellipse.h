// Ellipse outlines as GDI rasterises them (the midpoint walk of Alois Zingl's ellipse algorithm).
#pragma once

#include "platform/canvas.h"

#include <vector>

namespace platform {

// The largest ellipse, in pixels either way, that the walk's 64-bit error terms can hold (they
// grow with the cube of the size); larger arcs draw nothing and larger corner ellipses are cut
// to it.
constexpr int ELLIPSE_SIZE_MAX = 1 << 19;

// For an ellipse `width` x `height` pixels (at most ELLIPSE_SIZE_MAX), the inset from the sides of
// each row from the middle row (height / 2) down to the last; entries above the middle are 0.
std::vector<int> ellipse_row_insets(int width, int height);

// The outline pixels of an arc of the ellipse in `box` (right and bottom outside), in drawing
// order, counter-clockwise on the screen from the start radial to the end radial; the whole
// outline when the radials coincide. `start` and `end` are the radials' outer points. Nothing for
// a box larger than ELLIPSE_SIZE_MAX.
std::vector<point> arc_pixels(const rect& box, point start, point end);

} // namespace platform
