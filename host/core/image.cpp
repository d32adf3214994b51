#include "image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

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
// The source pixels one target pixel covers along an axis, with their shares in 1/256 (adding up
// to exactly 256, so a whole target pixel weighs 65536).
struct box_span {
    int first = 0;
    std::vector<int> weights;
};

std::vector<box_span> box_spans(int source_size, int target_size) {
    std::vector<box_span> spans(static_cast<std::size_t>(target_size));
    const double step = static_cast<double>(source_size) / target_size;
    for (int t = 0; t < target_size; ++t) {
        const double lo = t * step, hi = std::min<double>((t + 1) * step, source_size);
        box_span& span = spans[static_cast<std::size_t>(t)];
        span.first = static_cast<int>(lo);
        for (int s = span.first; s < hi; ++s) {
            double share = (std::min<double>(s + 1, hi) - std::max<double>(s, lo)) / step;
            span.weights.push_back(static_cast<int>(share * 256 + 0.5));
        }
        int total = 0;
        for (int weight : span.weights) total += weight;
        if (!span.weights.empty()) span.weights.back() = std::max(0, span.weights.back() + 256 - total);
    }
    return spans;
}

void scale_box(const image& source, image& target, int x0, int y0, int w, int h, bool see_through) {
    if (w <= 0 || h <= 0 || source.width <= 0 || source.height <= 0) return;
    if (w == source.width && h == source.height) {
        for (int y = std::max(0, -y0); y < h && y0 + y < target.height; ++y)
            for (int x = std::max(0, -x0); x < w && x0 + x < target.width; ++x)
                if (!see_through || source.at(x, y) != 0) target.at(x0 + x, y0 + y) = source.at(x, y);
        return;
    }
    const std::vector<box_span> columns = box_spans(source.width, w);
    const std::vector<box_span> rows = box_spans(source.height, h);
    for (int y = std::max(0, -y0); y < h && y0 + y < target.height; ++y) {
        const box_span& row = rows[static_cast<std::size_t>(y)];
        for (int x = std::max(0, -x0); x < w && x0 + x < target.width; ++x) {
            const box_span& column = columns[static_cast<std::size_t>(x)];
            std::uint32_t r = 0, g = 0, b = 0, opaque = 0, area = 0;
            for (std::size_t j = 0; j < row.weights.size(); ++j) {
                const std::uint32_t* line = &source.pixels[static_cast<std::size_t>(row.first + static_cast<int>(j)) *
                                                           static_cast<std::size_t>(source.width)];
                for (std::size_t i = 0; i < column.weights.size(); ++i) {
                    const std::uint32_t weight = static_cast<std::uint32_t>(row.weights[j] * column.weights[i]);
                    area += weight;
                    const std::uint32_t c = line[column.first + static_cast<int>(i)];
                    if (see_through && c == 0) continue;
                    r += ((c >> 16) & 0xFF) * weight;
                    g += ((c >> 8) & 0xFF) * weight;
                    b += (c & 0xFF) * weight;
                    opaque += weight;
                }
            }
            if (opaque == 0) continue;
            std::uint32_t colour;
            unsigned coverage = 255;
            if (opaque == 65536 && area == 65536) { // the common case: no division
                colour = (std::min<std::uint32_t>(255, (r + 32768) >> 16) << 16) |
                         (std::min<std::uint32_t>(255, (g + 32768) >> 16) << 8) |
                         std::min<std::uint32_t>(255, (b + 32768) >> 16);
            } else {
                auto channel = [&](std::uint32_t sum) {
                    return std::min<std::uint32_t>(255, (sum + opaque / 2) / opaque);
                };
                colour = (channel(r) << 16) | (channel(g) << 8) | channel(b);
                coverage = area == 0 ? 255 : static_cast<unsigned>((255ull * opaque + area / 2) / area);
            }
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
