#include "draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace host {
namespace {

constexpr int SAMPLES = 3; // per axis, for turned and scaled pictures

// Picture coordinates in fixed point: 32 fraction bits, so that stepping across a whole canvas
// row drifts by far less than the float arithmetic's own rounding.
using fixed = std::int64_t;
constexpr int FIXED_SHIFT = 32;
constexpr double FIXED_ONE = 4294967296.0;

fixed to_fixed(double v) { return static_cast<fixed>(std::llround(v * FIXED_ONE)); }

// Where the 3 x 3 samples of a canvas pixel fall, relative to its centre, in picture fixed
// point; and the corners of that grid, so one test tells whether all nine share a texture pixel.
struct sample_grid {
    fixed du[SAMPLES * SAMPLES], dv[SAMPLES * SAMPLES];
    fixed du_min = 0, du_max = 0, dv_min = 0, dv_max = 0;

    sample_grid(double du_dx, double du_dy, double dv_dx, double dv_dy) {
        for (int sy = 0; sy < SAMPLES; ++sy) {
            const double oy = (sy + 0.5) / SAMPLES - 0.5;
            for (int sx = 0; sx < SAMPLES; ++sx) {
                const double ox = (sx + 0.5) / SAMPLES - 0.5;
                const int i = sy * SAMPLES + sx;
                du[i] = to_fixed(ox * du_dx + oy * du_dy);
                dv[i] = to_fixed(ox * dv_dx + oy * dv_dy);
                du_min = std::min(du_min, du[i]), du_max = std::max(du_max, du[i]);
                dv_min = std::min(dv_min, dv[i]), dv_max = std::max(dv_max, dv[i]);
            }
        }
    }
};

// The colours of a picture's pixels, 0x00RRGGBB, at fixed-point picture coordinates.
struct texture {
    const std::uint32_t* colours;
    std::size_t stride;
    fixed width, height; // fixed point

    explicit texture(const picture& p)
        : colours(p.colours()), stride(p.width()), width(static_cast<fixed>(p.width()) << FIXED_SHIFT),
          height(static_cast<fixed>(p.height()) << FIXED_SHIFT) {}
    bool inside(fixed u, fixed v) const { return u >= 0 && v >= 0 && u < width && v < height; }
    std::uint32_t at(fixed u, fixed v) const {
        return colours[static_cast<std::size_t>(v >> FIXED_SHIFT) * stride + static_cast<std::size_t>(u >> FIXED_SHIFT)];
    }
};

// The canvas columns [*first, *last] of a row where a + x * step stays within [lo, hi]; an empty
// range when it never does. Widened by a pixel each way: the exact test is made per pixel.
void narrow_columns(double a, double step, double lo, double hi, int* first, int* last) {
    if (step == 0) {
        if (a < lo || a > hi) *last = *first - 1;
        return;
    }
    double x_lo = (lo - a) / step, x_hi = (hi - a) / step;
    if (x_lo > x_hi) std::swap(x_lo, x_hi);
    if (x_lo > *first) *first = static_cast<int>(std::min<double>(std::floor(x_lo) - 1, *last + 1.0));
    if (x_hi < *last) *last = static_cast<int>(std::max<double>(std::ceil(x_hi) + 1, *first - 1.0));
}

} // namespace

void blit(image& canvas, const picture& pic, int x0, int y0, bool opaque) {
    const int w = static_cast<int>(pic.width()), h = static_cast<int>(pic.height());
    const int u0 = std::max(0, -x0), u1 = std::min(w, canvas.width - x0);
    const int v0 = std::max(0, -y0), v1 = std::min(h, canvas.height - y0);
    if (u0 >= u1) return;
    const std::uint32_t* colours = pic.current_colours();
    for (int v = v0; v < v1; ++v) {
        std::uint32_t* out = canvas.row(y0 + v);
        const std::uint32_t* row = colours + static_cast<std::size_t>(v) * static_cast<std::size_t>(w);
        if (opaque) {
            std::memcpy(out + x0 + u0, row + u0, static_cast<std::size_t>(u1 - u0) * sizeof *row);
            continue;
        }
        for (int u = u0; u < u1; ++u)
            if (row[u] != 0) out[x0 + u] = row[u];
    }
}

void draw_transformed(image& canvas, const picture& pic, const placement& at, const window* inside) {
    // Only the picture's box of pixels that are not black can cover a canvas pixel: samples
    // elsewhere are see-through.
    const picture::box& box = pic.opaque_box();
    if (box.right <= box.left) return;
    const double left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    double corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
    for (auto& c : corners) {
        double x, y;
        at.to_canvas(c[0], c[1], &x, &y);
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    if (!(min_x < canvas.width && min_y < canvas.height && max_x >= 0 && max_y >= 0)) return;
    int x0 = static_cast<int>(std::floor(std::max(min_x, 0.0)));
    int y0 = static_cast<int>(std::floor(std::max(min_y, 0.0)));
    int x1 = static_cast<int>(std::ceil(std::min<double>(max_x, canvas.width - 1)));
    int y1 = static_cast<int>(std::ceil(std::min<double>(max_y, canvas.height - 1)));
    if (inside != nullptr) {
        x0 = std::max(x0, inside->x), y0 = std::max(y0, inside->y);
        x1 = std::min(x1, inside->x + static_cast<int>(inside->mask->width()) - 1);
        y1 = std::min(y1, inside->y + static_cast<int>(inside->mask->height()) - 1);
    }
    // The placement is affine: step picture coordinates across the canvas instead of mapping
    // every sample afresh.
    double u00, v00, u10, v10, u01, v01;
    at.to_picture(0, 0, &u00, &v00);
    at.to_picture(1, 0, &u10, &v10);
    at.to_picture(0, 1, &u01, &v01);
    const double du_dx = u10 - u00, dv_dx = v10 - v00, du_dy = u01 - u00, dv_dy = v01 - v00;
    // A canvas pixel whose centre maps farther than this outside the picture has no sample in it.
    const double margin = 0.75 * (std::fabs(du_dx) + std::fabs(du_dy) + std::fabs(dv_dx) + std::fabs(dv_dy));
    const fixed margin_f = to_fixed(margin);
    const fixed lo_u = (static_cast<fixed>(box.left) << FIXED_SHIFT) - margin_f,
                lo_v = (static_cast<fixed>(box.top) << FIXED_SHIFT) - margin_f,
                hi_u = (static_cast<fixed>(box.right) << FIXED_SHIFT) + margin_f,
                hi_v = (static_cast<fixed>(box.bottom) << FIXED_SHIFT) + margin_f;
    const sample_grid grid(du_dx, du_dy, dv_dx, dv_dy);
    const texture tex(pic);
    const fixed step_u = to_fixed(du_dx), step_v = to_fixed(dv_dx);
    for (int y = y0; y <= y1; ++y) {
        // The row's first pixel centre, in picture coordinates.
        const double row_u = u00 + (y + 0.5) * du_dy + 0.5 * du_dx;
        const double row_v = v00 + (y + 0.5) * dv_dy + 0.5 * dv_dx;
        int first = x0, last = x1;
        narrow_columns(row_u, du_dx, left - margin, right + margin, &first, &last);
        narrow_columns(row_v, dv_dx, top - margin, bottom + margin, &first, &last);
        if (first > last) continue;
        fixed cu = to_fixed(row_u + first * du_dx), cv = to_fixed(row_v + first * dv_dx);
        std::uint32_t* out = &canvas.at(0, y);
        // The window's row: its 8-bit pixels straight, other formats through the picture.
        const picture* mask = inside != nullptr ? inside->mask : nullptr;
        const std::uint8_t* mask_row =
            mask != nullptr && mask->record.bytes_per_pixel == 1
                ? mask->pixels.data() + static_cast<std::size_t>(y - inside->y) * mask->record.pitch
                : nullptr;
        for (int x = first; x <= last; ++x, cu += step_u, cv += step_v) {
            if (cu < lo_u || cv < lo_v || cu > hi_u || cv > hi_v) continue;
            if (mask_row != nullptr ? mask->palette[mask_row[x - inside->x]] != 0
                                    : mask != nullptr && !inside->lets_through(x, y))
                continue;
            // All nine samples on one texture pixel: that pixel, whole.
            const fixed u_min = cu + grid.du_min, v_min = cv + grid.dv_min;
            const fixed u_max = cu + grid.du_max, v_max = cv + grid.dv_max;
            if ((u_min >> FIXED_SHIFT) == (u_max >> FIXED_SHIFT) &&
                (v_min >> FIXED_SHIFT) == (v_max >> FIXED_SHIFT) && tex.inside(u_min, v_min) &&
                tex.inside(u_max, v_max)) {
                const std::uint32_t c = tex.at(u_min, v_min);
                if (c != 0) out[x] = c;
                continue;
            }
            unsigned r = 0, g = 0, b = 0, hits = 0;
            const bool all_inside = tex.inside(u_min, v_min) && tex.inside(u_max, v_max);
            for (int i = 0; i < SAMPLES * SAMPLES; ++i) {
                const fixed u = cu + grid.du[i], v = cv + grid.dv[i];
                if (!all_inside && !tex.inside(u, v)) continue;
                const std::uint32_t c = tex.at(u, v);
                if (c == 0) continue;
                r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
                ++hits;
            }
            if (hits == 0) continue;
            std::uint32_t colour = ((r / hits) << 16) | ((g / hits) << 8) | (b / hits);
            out[x] = blend(out[x], colour, hits * 255 / (SAMPLES * SAMPLES));
        }
    }
}

void fill_rect(image& canvas, int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(canvas.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x0 + w); ++x) canvas.at(x, y) = colour;
}

} // namespace host
