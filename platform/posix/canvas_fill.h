// The area of a border flood fill: the 4-connected pixels around a seed for which `inside` holds.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

struct fill_span {
    int y, left, right; // right outside
};

// Scanline fill: each seed grows into the whole run of its row; the rows above and below are
// searched for new seeds only under that run, so the area never leaks through diagonal gaps.
template <typename Inside>
std::vector<fill_span> flood_spans(int seed_x, int seed_y, int width, int height, Inside inside) {
    std::vector<fill_span> spans;
    if (seed_x < 0 || seed_y < 0 || seed_x >= width || seed_y >= height) return spans;
    std::vector<std::uint8_t> done(static_cast<std::size_t>(width) * height, 0);
    auto open = [&](int x, int y) {
        return !done[static_cast<std::size_t>(y) * width + x] && inside(x, y);
    };
    std::vector<std::pair<int, int>> seeds{{seed_x, seed_y}};
    while (!seeds.empty()) {
        auto [x, y] = seeds.back();
        seeds.pop_back();
        if (!open(x, y)) continue;
        int left = x, right = x + 1;
        while (left > 0 && open(left - 1, y)) --left;
        while (right < width && open(right, y)) ++right;
        for (int i = left; i < right; ++i) done[static_cast<std::size_t>(y) * width + i] = 1;
        spans.push_back({y, left, right});
        for (int row : {y - 1, y + 1}) {
            if (row < 0 || row >= height) continue;
            for (int i = left; i < right; ++i) {
                if (!open(i, row)) continue;
                seeds.emplace_back(i, row);
                while (i + 1 < right && open(i + 1, row)) ++i; // one seed per run
            }
        }
    }
    return spans;
}

} // namespace platform
