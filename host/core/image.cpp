#include "image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace host {

bool png_write(const std::string& path, const image& picture, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (picture.width <= 0 || picture.height <= 0) return fail("empty picture");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return fail("out of memory");
    }
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("PNG write failed for " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t c = picture.at(x, y);
            row[3 * x] = static_cast<png_byte>(c >> 16);
            row[3 * x + 1] = static_cast<png_byte>(c >> 8);
            row[3 * x + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

namespace {

// Area averaging (box filter) of `source` into (x0, y0, w, h) of `target`. With `see_through`,
// pure black source pixels leave the target as it is and partly black target pixels are mixed.
void scale_box(const image& source, image& target, int x0, int y0, int w, int h, bool see_through) {
    if (w <= 0 || h <= 0 || source.width <= 0 || source.height <= 0) return;
    if (w == source.width && h == source.height) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((!see_through || source.at(x, y) != 0) && target.contains(x0 + x, y0 + y))
                    target.at(x0 + x, y0 + y) = source.at(x, y);
        return;
    }
    const double sx = static_cast<double>(source.width) / w;
    const double sy = static_cast<double>(source.height) / h;
    for (int y = std::max(0, -y0); y < h && y0 + y < target.height; ++y) {
        const double top = y * sy, bottom = std::min<double>((y + 1) * sy, source.height);
        for (int x = std::max(0, -x0); x < w && x0 + x < target.width; ++x) {
            const double left = x * sx, right = std::min<double>((x + 1) * sx, source.width);
            double r = 0, g = 0, b = 0, opaque = 0, area = 0;
            for (int v = static_cast<int>(top); v < bottom; ++v) {
                double wy = std::min<double>(v + 1, bottom) - std::max<double>(v, top);
                for (int u = static_cast<int>(left); u < right; ++u) {
                    double weight = wy * (std::min<double>(u + 1, right) - std::max<double>(u, left));
                    if (weight <= 0) continue;
                    area += weight;
                    std::uint32_t c = source.at(u, v);
                    if (see_through && c == 0) continue;
                    r += ((c >> 16) & 0xFF) * weight;
                    g += ((c >> 8) & 0xFF) * weight;
                    b += (c & 0xFF) * weight;
                    opaque += weight;
                }
            }
            if (opaque <= 0) continue;
            auto channel = [&](double sum) {
                return static_cast<std::uint32_t>(std::lround(std::clamp(sum / opaque, 0.0, 255.0)));
            };
            std::uint32_t colour = (channel(r) << 16) | (channel(g) << 8) | channel(b);
            auto coverage = static_cast<unsigned>(std::lround(255.0 * opaque / area));
            std::uint32_t& out = target.at(x0 + x, y0 + y);
            out = blend(out, colour, coverage);
        }
    }
}

} // namespace

void image_scale_into(const image& source, image& target, int x0, int y0, int w, int h) {
    scale_box(source, target, x0, y0, w, h, false);
}

void image_scale_over(const image& source, image& target, int x0, int y0, int w, int h) {
    scale_box(source, target, x0, y0, w, h, true);
}

} // namespace host
