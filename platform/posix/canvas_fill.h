// The area of a border flood fill: the 4-connected pixels around a seed for which `inside` holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

struct fill_span {
    int y, left, right; // right outside
};

// Scanline fill: each seed grows into the whole run of its row; the rows above and below are
// searched for new seeds only under that run, so the area never leaks through diagonal gaps.
// `row_open(y, open)` sets open[x] (width bytes) to 1 for the pixels of row y that may be filled
// and to 0 for the others; it is asked once per row the fill reaches, so a small area costs
// little on a large surface. Filled pixels are closed as they are taken.
template <typename RowOpen>
std::vector<fill_span> flood_spans(int seed_x, int seed_y, int width, int height,
                                   RowOpen row_open) {
    std::vector<fill_span> spans;
    if (seed_x < 0 || seed_y < 0 || seed_x >= width || seed_y >= height) return spans;
    std::unique_ptr<std::uint8_t[]> open(
        new std::uint8_t[static_cast<std::size_t>(width) * height]);
    std::vector<std::uint8_t> ready(static_cast<std::size_t>(height), 0);
    auto row = [&](int y) {
        std::uint8_t* r = open.get() + static_cast<std::size_t>(y) * width;
        if (!ready[static_cast<std::size_t>(y)]) {
            row_open(y, r);
            ready[static_cast<std::size_t>(y)] = 1;
        }
        return r;
    };
    std::vector<std::pair<int, int>> seeds{{seed_x, seed_y}};
    while (!seeds.empty()) {
        auto [x, y] = seeds.back();
        seeds.pop_back();
        std::uint8_t* r = row(y);
        if (!r[x]) continue;
        // Open bytes are 1 and closed ones 0, so runs are found a block at a time.
        int left = x;
        while (left > 0 && r[left - 1])
            --left;
        const void* closed = std::memchr(r + x, 0, static_cast<std::size_t>(width - x));
        const int right = closed != nullptr
                              ? static_cast<int>(static_cast<const std::uint8_t*>(closed) - r)
                              : width;
        std::fill(r + left, r + right, std::uint8_t{0});
        spans.push_back({y, left, right});
        for (int next : {y - 1, y + 1}) {
            if (next < 0 || next >= height) continue;
            const std::uint8_t* n = row(next);
            const std::uint8_t* end = n + right;
            for (const std::uint8_t* p = n + left; p < end;) {
                p = static_cast<const std::uint8_t*>(
                    std::memchr(p, 1, static_cast<std::size_t>(end - p)));
                if (p == nullptr) break;
                seeds.emplace_back(static_cast<int>(p - n), next); // one seed per run
                const void* gap = std::memchr(p, 0, static_cast<std::size_t>(end - p));
                p = gap != nullptr ? static_cast<const std::uint8_t*>(gap) : end;
            }
        }
    }
    return spans;
}

} // namespace platform
