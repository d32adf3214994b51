// The drawing objects behind the handles of canvas.h, and the process-wide handle table.
#pragma once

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

struct brush_object {
    brush_kind kind = brush_kind::solid;
    int hatch = 0;
    colour_ref colour = 0;
    // Whether the brush paints (x, y) in its colour; false for a hatch's gaps.
    bool paints(int x, int y) const;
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
