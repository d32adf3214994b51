// The area of a border flood fill: the 4-connected pixels around a seed for which `inside` holds.
#pragma once

#include <functional>
#include <vector>

namespace platform {

struct fill_span {
    int y, left, right; // right outside
};

std::vector<fill_span> flood_spans(int seed_x, int seed_y, int width, int height,
                                   const std::function<bool(int, int)>& inside);

} // namespace platform
