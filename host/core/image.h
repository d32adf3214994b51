// An RGB picture the host draws into (0x00RRGGBB per pixel), and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    image() = default;
    image(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void fill(std::uint32_t colour) { pixels.assign(pixels.size(), colour); }
};

// Mixes `colour` over `base` with coverage 0..255.
inline std::uint32_t blend(std::uint32_t base, std::uint32_t colour, unsigned coverage) {
    if (coverage >= 255) return colour;
    if (coverage == 0) return base;
    auto mix = [&](int shift) {
        unsigned b = (base >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
        return ((c * coverage + b * (255 - coverage) + 127) / 255) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

// 0x00BBGGRR (the gauges' colour form) to 0x00RRGGBB.
inline std::uint32_t rgb_from_bgr(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Writes an 8-bit RGB PNG; false (with *error) on failure.
bool png_write(const std::string& path, const image& picture, std::string* error);

// Scales `source` into the rectangle (x, y, w, h) of `target` by area averaging (box filter).
void image_scale_into(const image& source, image& target, int x, int y, int w, int h);

// Scales `source` into (x, y, w, h) of `target` by area averaging, with pure black see-through:
// black source pixels leave the target as it is, partly black target pixels are mixed.
void image_scale_over(const image& source, image& target, int x, int y, int w, int h);

} // namespace host
