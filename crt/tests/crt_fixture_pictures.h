// The pictures of the CRT test fixtures: one colour table for all three pictures, the colour
// strip in the bottom row of picture 4096, and the DIB form the module resources take.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace crt_fixture {

constexpr int SIZE = 32;            // pictures are SIZE x SIZE
constexpr unsigned FIRST_SLOT = 20; // strip pixel i is palette index FIRST_SLOT + i
constexpr unsigned BACKGROUND = 5;  // strip pixel 16 and the rest of picture 4096
constexpr unsigned STARTUP = 7;     // the icon pictures' start-up content

// 0x00RRGGBB of each palette entry.
inline std::uint32_t entry_colour(unsigned i) {
    if (i == BACKGROUND) return 0x000080; // navy
    if (i == STARTUP) return 0x00FF00;
    if (i >= FIRST_SLOT && i < FIRST_SLOT + 16) {
        unsigned k = i - FIRST_SLOT;
        return ((40 + 13 * k) << 16) | ((250 - 11 * k) << 8) | (3 + 15 * k);
    }
    return i == 0 ? 0 : 0x010101 * (i % 7); // dark greys far from the others
}
// The colour of slot k as the gauges name colours, 0x00BBGGRR.
inline std::uint32_t slot_bgr(unsigned k) {
    std::uint32_t rgb = entry_colour(FIRST_SLOT + k);
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
}

// An 8-bit DIB (no file header), stored bottom-up: `pixel(x, y)` with y = 0 the top row.
template <typename Pixel> std::vector<unsigned char> dib(Pixel pixel) {
    std::vector<unsigned char> out(40 + 1024 + SIZE * SIZE, 0);
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(at + i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, SIZE);
    put32(8, SIZE);
    out[12] = 1;
    out[14] = 8;
    put32(20, SIZE * SIZE);
    put32(32, 256);
    for (unsigned i = 0; i < 256; ++i)
        put32(40 + 4 * static_cast<int>(i), entry_colour(i));
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            out[static_cast<std::size_t>(40 + 1024 + (SIZE - 1 - y) * SIZE + x)] =
                static_cast<unsigned char>(pixel(x, y));
    return out;
}

// Picture 4096: background everywhere, the strip in its bottom row.
inline std::vector<unsigned char> background_dib() {
    return dib([](int x, int y) {
        if (y == SIZE - 1 && x < 16) return FIRST_SLOT + static_cast<unsigned>(x);
        return BACKGROUND;
    });
}

inline std::vector<unsigned char> startup_dib() {
    return dib([](int, int) { return STARTUP; });
}

} // namespace crt_fixture
