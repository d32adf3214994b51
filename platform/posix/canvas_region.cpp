#include "canvas_region.h"

#include "canvas_ellipse.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

rect ordered(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

region::region(const rect& area) {
    if (!area.empty()) rects_.push_back(area);
}

// GDI's rounded rectangle covers one pixel less at the right and the bottom than its rectangle.
// Each corner row is cut where the ellipse's outline runs, so the region is one rectangle per
// row of the corner ellipses plus one for the straight middle part.
region region::round_rect(int left, int top, int right, int bottom, int ellipse_width,
                          int ellipse_height) {
    rect box = ordered(left, top, right, bottom);
    if (box.empty()) return region();
    box.right--;
    box.bottom--;
    auto corner = [](std::int64_t side, int ellipse) {
        std::int64_t size =
            std::min({side, std::abs(std::int64_t{ellipse}), std::int64_t{ELLIPSE_SIZE_MAX}});
        return static_cast<int>(size);
    };
    int width = corner(std::int64_t{box.right} - box.left, ellipse_width);
    int height = corner(std::int64_t{box.bottom} - box.top, ellipse_height);
    if (width < 2 || height < 2) return region(box);

    // One row per row of the corner ellipses; the rows above the ellipses' middle mirror the
    // rows below it, and the middle row stretches over the straight part of the sides.
    std::vector<int> inset = ellipse_row_insets(width, height);
    const int half = height / 2;
    region result;
    for (int i = 0; i < height; ++i) {
        int cut = inset[static_cast<std::size_t>(i < half ? height - 1 - i : i)];
        int y = i < half ? box.top + i : box.bottom - height + i;
        rect line{box.left + cut, y, box.right - cut, y + 1};
        if (i == half) line.top = box.top + half;
        if (!line.empty()) result.rects_.push_back(line);
    }
    return result;
}

bool region::contains(int x, int y) const {
    for (const rect& r : rects_)
        if (r.contains(x, y)) return true;
    return false;
}

int region::kind() const {
    if (rects_.empty()) return REGION_NULL;
    return rects_.size() == 1 ? REGION_SIMPLE : REGION_COMPLEX;
}

rect region::bounds() const {
    if (rects_.empty()) return {};
    rect b = rects_.front();
    for (const rect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void region::subtract(const rect& cut) {
    if (cut.empty()) return;
    std::vector<rect> kept;
    for (const rect& r : rects_) {
        if (cut.left >= r.right || cut.right <= r.left || cut.top >= r.bottom ||
            cut.bottom <= r.top) {
            kept.push_back(r);
            continue;
        }
        // Up to four pieces: above, below, and left and right of the cut within its rows.
        int top = std::max(r.top, cut.top), bottom = std::min(r.bottom, cut.bottom);
        if (r.top < top) kept.push_back({r.left, r.top, r.right, top});
        if (r.left < cut.left) kept.push_back({r.left, top, cut.left, bottom});
        if (cut.right < r.right) kept.push_back({cut.right, top, r.right, bottom});
        if (bottom < r.bottom) kept.push_back({r.left, bottom, r.right, r.bottom});
    }
    rects_ = std::move(kept);
}

void region::intersect(const rect& area) {
    std::vector<rect> kept;
    for (const rect& r : rects_) {
        rect piece{std::max(r.left, area.left), std::max(r.top, area.top),
                   std::min(r.right, area.right), std::min(r.bottom, area.bottom)};
        if (!piece.empty()) kept.push_back(piece);
    }
    rects_ = std::move(kept);
}

} // namespace platform
