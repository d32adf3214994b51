// A picture being drawn: premultiplied RGB and coverage per pixel, all 0..1. A pixel no shape has
// touched has coverage 0; such pixels become the see-through black of the finished picture.
#pragma once

#include "colour.h"

#include <vector>

namespace artwork {

class canvas {
public:
    canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Lays `c` over pixel (x, y), covering `coverage` (0..1) of it. Pixels outside are ignored.
    void blend(int x, int y, colour c, float coverage);

    // How much of the pixel is covered, 0..1.
    float coverage(int x, int y) const { return at(x, y).a; }
    // The pixel's colour laid over `backdrop`: what a partly covered edge pixel should look like
    // where the picture is expected to sit.
    colour over(int x, int y, colour backdrop) const;

private:
    struct pixel {
        float r = 0, g = 0, b = 0, a = 0;
    };
    const pixel& at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }

    int width_;
    int height_;
    std::vector<pixel> pixels_;
};

} // namespace artwork
