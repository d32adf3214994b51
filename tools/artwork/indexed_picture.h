// A finished 8-bit picture: 256 palette entries and one index per pixel. Entry 0 is pure black,
// the see-through colour of child pictures; no other entry is pure black.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace artwork {

struct indexed_picture {
    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> palette{}; // 0x00RRGGBB
    std::vector<std::uint8_t> indices;        // row by row, top row first

    std::uint8_t index(int x, int y) const { return indices[std::size_t(y) * width + x]; }
    std::uint32_t rgb(int x, int y) const { return palette[index(x, y)]; }
};

} // namespace artwork
