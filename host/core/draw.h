// Drawing primitives of the renderer, in a gauge's own pixel space: plain pictures, turned and
// scaled pictures (sampled 3x3 per pixel, so needles and sprites have smooth edges), windows and
// filled boxes. Pure black in a child picture is see-through.
#pragma once

#include "image.h"
#include "picture.h"

#include <cstdint>

namespace host {

// Copies a picture with its top-left corner at (x0, y0); `opaque` copies black too.
void blit(image& canvas, const picture& pic, int x0, int y0, bool opaque);

// Maps a canvas point to a picture point: the inverse of the element's placement.
struct placement {
    double cx, cy;       // canvas point the picture's pivot lands on
    double px, py;       // pivot in picture pixels
    double cos_a, sin_a; // turn, clockwise on screen
    double scale_x, scale_y;
    // The view the canvas shows of the gauge: gauge point (x, y) placed as above lands on canvas
    // point (x * view_x - view_left, y * view_y - view_top). The gauge's own pixels by default; a
    // piece of the screen for a gauge drawn straight at the screen's scale.
    double view_x = 1, view_y = 1, view_left = 0, view_top = 0;

    void to_picture(double x, double y, double* u, double* v) const {
        x = (x + view_left) / view_x, y = (y + view_top) / view_y;
        double dx = x - cx, dy = y - cy;
        // inverse turn, then inverse scale
        double rx = dx * cos_a + dy * sin_a;
        double ry = -dx * sin_a + dy * cos_a;
        *u = px + rx / scale_x;
        *v = py + ry / scale_y;
    }
    void to_canvas(double u, double v, double* x, double* y) const {
        double sx = (u - px) * scale_x, sy = (v - py) * scale_y;
        *x = (cx + sx * cos_a - sy * sin_a) * view_x - view_left;
        *y = (cy + sx * sin_a + sy * cos_a) * view_y - view_top;
    }
};

// A sprite's or moving picture's window: its mask picture, unturned. The picture shows through
// the mask's black pixels; the mask's other pixels are drawn over it.
struct window {
    const picture* mask;
    int x, y;

    bool lets_through(int cx, int cy) const {
        return mask->see_through(static_cast<u32>(cx - x), static_cast<u32>(cy - y));
    }
};

// Draws a picture turned and scaled, inside a window when one is given. A `covered` canvas holds
// each pixel's coverage in its top byte (as scale_piece gives them): what the picture covers is
// mixed over it and covered.
void draw_transformed(image& canvas, const picture& pic, const placement& at,
                      const window* inside = nullptr, bool covered = false);

void fill_rect(image& canvas, int x0, int y0, int w, int h, std::uint32_t colour);

} // namespace host
