// The drawing objects behind the handles of canvas.h, and the process-wide handle table.
#pragma once

#include <cstdint>

#include "canvas_region.h"
#include "platform/canvas.h"
#include "platform/font.h"

#include <memory>

namespace platform {

struct pen_object {
    int style = PEN_SOLID;
    colour_ref colour = 0;
};

enum class brush_kind { solid, hatch, null };

// Hatch patterns, 8 x 8 pixels from the surface origin; bit 0x80 is column 0.
inline constexpr std::uint8_t HATCH_ROWS[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // back diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

struct brush_object {
    brush_kind kind = brush_kind::solid;
    int hatch = 0;
    colour_ref colour = 0;
    // Whether the brush paints (x, y) in its colour; false for a hatch's gaps.
    bool paints(int x, int y) const {
        if (kind == brush_kind::solid) return true;
        if (kind == brush_kind::null) return false;
        return (HATCH_ROWS[hatch][y & 7] & (0x80 >> (x & 7))) != 0;
    }
};

struct font_object {
    std::unique_ptr<font> face;
    int ascent = 0;  // pixels above the baseline, as GDI reports them
    int descent = 0; // pixels below it
};

struct region_object {
    region shape;
};

std::shared_ptr<pen_object> find_object(pen_handle handle);
std::shared_ptr<brush_object> find_object(brush_handle handle);
std::shared_ptr<font_object> find_object(font_handle handle);
std::shared_ptr<region_object> find_object(region_handle handle);

} // namespace platform
