// The pixels of a line as GDI draws them: Bresenham steps along the major axis, with the tie
// rule that depends on the line's octant, the end point left out.
#pragma once

#include "platform/canvas.h"

namespace platform {

class line_steps {
public:
    line_steps(point from, point to);
    // Pixels drawn: one per step along the major axis; the end point is not one of them.
    int count() const { return major_; }
    // The pixel of step k (0 <= k < count()).
    point at(int k) const;
    // The steps [*first, *last) whose major coordinate lies within `bounds`.
    void steps_within(const rect& bounds, int* first, int* last) const;

private:
    point from_;
    int major_ = 0, minor_ = 0; // lengths along the axes
    int major_inc_ = 1, minor_inc_ = 1;
    bool x_major_ = true;
    int bias_ = 0; // 1 where a tie steps the minor axis early
};

} // namespace platform
