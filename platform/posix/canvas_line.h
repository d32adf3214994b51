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
    // Calls visit(k, pixel) for the steps [first, last), stepping the error term from step first.
    template <typename Visit> void walk(int first, int last, Visit visit) const {
        if (first >= last) return;
        point p = at(first);
        // The error term (bias included) before step `first`; the minor axis steps when it is > 0.
        const long long along_x = x_major_ ? p.x - from_.x : p.y - from_.y;
        const long long across = x_major_ ? p.y - from_.y : p.x - from_.x;
        long long e = 2LL * minor_ - major_ + bias_ + 2LL * minor_ * (along_x * major_inc_) -
                      2LL * major_ * (across * minor_inc_);
        int& major_axis = x_major_ ? p.x : p.y;
        int& minor_axis = x_major_ ? p.y : p.x;
        for (int k = first; k < last; ++k) {
            visit(k, p);
            if (e > 0) {
                minor_axis += minor_inc_;
                e += 2LL * minor_ - 2LL * major_;
            } else {
                e += 2LL * minor_;
            }
            major_axis += major_inc_;
        }
    }

private:
    point from_;
    int major_ = 0, minor_ = 0; // lengths along the axes
    int major_inc_ = 1, minor_inc_ = 1;
    bool x_major_ = true;
    int bias_ = 0; // 1 where a tie steps the minor axis early
};

} // namespace platform
