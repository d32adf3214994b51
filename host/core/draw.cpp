#include "draw.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr int SAMPLES = 3; // per axis, for turned and scaled pictures

} // namespace

void blit(image& canvas, const picture& pic, int x0, int y0, bool opaque) {
    for (u32 v = 0; v < pic.height(); ++v) {
        int y = y0 + static_cast<int>(v);
        if (y < 0 || y >= canvas.height) continue;
        for (u32 u = 0; u < pic.width(); ++u) {
            int x = x0 + static_cast<int>(u);
            if (x < 0 || x >= canvas.width) continue;
            std::uint32_t c = pic.rgb(u, v);
            if (!opaque && c == 0) continue;
            canvas.at(x, y) = c;
        }
    }
}

void draw_transformed(image& canvas, const picture& pic, const placement& at, const window* inside) {
    double corners[4][2] = {{0, 0}, {double(pic.width()), 0}, {0, double(pic.height())},
                            {double(pic.width()), double(pic.height())}};
    double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
    for (auto& c : corners) {
        double x, y;
        at.to_canvas(c[0], c[1], &x, &y);
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(min_x)));
    int y0 = std::max(0, static_cast<int>(std::floor(min_y)));
    int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(max_x)));
    int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(max_y)));
    if (inside != nullptr) {
        x0 = std::max(x0, inside->x), y0 = std::max(y0, inside->y);
        x1 = std::min(x1, inside->x + static_cast<int>(inside->mask->width()) - 1);
        y1 = std::min(y1, inside->y + static_cast<int>(inside->mask->height()) - 1);
    }
    const int w = static_cast<int>(pic.width()), h = static_cast<int>(pic.height());
    // The placement is affine: step picture coordinates across the canvas instead of mapping
    // every sample afresh.
    double u00, v00, u10, v10, u01, v01;
    at.to_picture(0, 0, &u00, &v00);
    at.to_picture(1, 0, &u10, &v10);
    at.to_picture(0, 1, &u01, &v01);
    const double du_dx = u10 - u00, dv_dx = v10 - v00, du_dy = u01 - u00, dv_dy = v01 - v00;
    // A canvas pixel whose centre maps farther than this outside the picture has no sample in it.
    const double margin = 0.75 * (std::fabs(du_dx) + std::fabs(du_dy) + std::fabs(dv_dx) + std::fabs(dv_dy));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double cu = u00 + (x + 0.5) * du_dx + (y + 0.5) * du_dy;
            const double cv = v00 + (x + 0.5) * dv_dx + (y + 0.5) * dv_dy;
            if (cu < -margin || cv < -margin || cu > w + margin || cv > h + margin) continue;
            if (inside != nullptr && !inside->lets_through(x, y)) continue;
            unsigned r = 0, g = 0, b = 0, hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                const double oy = (sy + 0.5) / SAMPLES - 0.5;
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double ox = (sx + 0.5) / SAMPLES - 0.5;
                    const double u = cu + ox * du_dx + oy * du_dy, v = cv + ox * dv_dx + oy * dv_dy;
                    if (u < 0 || v < 0 || u >= w || v >= h) continue;
                    std::uint32_t c = pic.rgb(static_cast<u32>(u), static_cast<u32>(v));
                    if (c == 0) continue;
                    r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
                    ++hits;
                }
            }
            if (hits == 0) continue;
            std::uint32_t colour = ((r / hits) << 16) | ((g / hits) << 8) | (b / hits);
            canvas.at(x, y) = blend(canvas.at(x, y), colour, hits * 255 / (SAMPLES * SAMPLES));
        }
    }
}

void fill_rect(image& canvas, int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(canvas.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x0 + w); ++x) canvas.at(x, y) = colour;
}

} // namespace host
