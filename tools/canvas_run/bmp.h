// Pictures as BMP files: 8 bits per pixel with a 256-entry colour table, or 16 bits 5-5-5.
// Written by canvas-run and by the GDI reference program, read by the golden comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scene {

struct picture {
    int width = 0, height = 0, bits = 8;
    std::vector<std::uint8_t> pixels; // top row first, width * bits / 8 bytes per row
    unsigned palette[256] = {};       // 0x00RRGGBB, 8-bit pictures only

    // The value of a pixel: palette index or 5-5-5 colour.
    unsigned value(int x, int y) const;
    // Its colour, 0x00RRGGBB (5-5-5 colours widened to 8 bits per channel).
    unsigned colour(int x, int y) const;
};

bool write_bmp(const std::string& path, const picture& image, std::string* error);
bool read_bmp(const std::string& path, picture* image, std::string* error);

} // namespace scene
