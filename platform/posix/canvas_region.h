// A region: a set of pixels kept as non-overlapping rectangles.
#pragma once

#include "platform/canvas.h"

#include <vector>

namespace platform {

class region {
public:
    region() = default;
    explicit region(const rect& area);
    // A rectangle whose corners are cut by ellipses of the given size.
    static region round_rect(int left, int top, int right, int bottom, int ellipse_width,
                             int ellipse_height);

    const std::vector<rect>& rects() const { return rects_; }
    bool contains(int x, int y) const;
    int kind() const; // REGION_NULL, REGION_SIMPLE or REGION_COMPLEX
    rect bounds() const;

    void subtract(const rect& area);
    void intersect(const rect& area);

private:
    std::vector<rect> rects_;
};

// The rectangle with its corners in order (left <= right, top <= bottom).
rect ordered(int left, int top, int right, int bottom);

} // namespace platform
