#include "image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// ---------------------------------------------------------------------------------------------
// Area averaging (box filter)

box_filter::box_filter(int source_size, int target_size, int first, int count)
    : source_size(source_size), target_size(target_size), first_target(first) {
    count = std::max(0, count);
    spans.resize(static_cast<std::size_t>(count));
    const double step = static_cast<double>(source_size) / target_size;
    for (int i = 0; i < count; ++i) {
        const int t = first + i;
        const double lo = t * step, hi = std::min<double>((t + 1) * step, source_size);
        span& out = spans[static_cast<std::size_t>(i)];
        out.source = static_cast<int>(lo);
        out.offset = static_cast<int>(weights.size());
        int total = 0;
        for (int s = out.source; s < hi; ++s) {
            const double share = (std::min<double>(s + 1, hi) - std::max<double>(s, lo)) / step;
            weights.push_back(static_cast<int>(share * 256 + 0.5));
            total += weights.back();
        }
        out.count = static_cast<int>(weights.size()) - out.offset;
        if (out.count > 0) weights.back() = std::max(0, weights.back() + 256 - total);
        for (int k = 0; k < out.count; ++k) out.total += weights[static_cast<std::size_t>(out.offset + k)];
    }
}

int box_filter::first_source() const { return spans.empty() ? 0 : spans.front().source; }

int box_filter::end_source() const {
    return spans.empty() ? 0 : spans.back().source + spans.back().count;
}

namespace {

// The sums of one pass, one plane each: red, green and blue times weight over the opaque source
// pixels, and the opaque weight.
struct sum_planes {
    std::vector<std::uint32_t> r, g, b, opaque;
    // Room for n sums, kept from call to call: the passes write every sum they read.
    void hold(std::size_t n) {
        if (r.size() < n) r.resize(n), g.resize(n), b.resize(n), opaque.resize(n);
    }
};

// The covered colour of one target pixel from its sums: coverage (0..255) in the top byte over
// 0x00RRGGBB.
std::uint32_t covered(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t opaque, std::uint32_t area) {
    if (opaque == 0) return 0;
    if (opaque == 65536 && area == 65536) { // the common case: no division
        return 0xFF000000u | (std::min<std::uint32_t>(255, (r + 32768) >> 16) << 16) |
               (std::min<std::uint32_t>(255, (g + 32768) >> 16) << 8) |
               std::min<std::uint32_t>(255, (b + 32768) >> 16);
    }
    auto channel = [&](std::uint32_t sum) { return std::min<std::uint32_t>(255, (sum + opaque / 2) / opaque); };
    const std::uint32_t coverage =
        area == 0 ? 255 : static_cast<std::uint32_t>((255ull * opaque + area / 2) / area);
    return (coverage << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

} // namespace

image scale_piece(const image& source, const box_filter& columns, const box_filter& rows, bool see_through,
                  platform::point origin) {
    const int w = static_cast<int>(columns.spans.size()), h = static_cast<int>(rows.spans.size());
    image piece(w, h);
    if (w == 0 || h == 0) return piece;
    const bool whole_source = origin == platform::point{} && columns.source_size == source.width &&
                              rows.source_size == source.height;
    if (whole_source && columns.source_size == columns.target_size && rows.source_size == rows.target_size) {
        // Scale 1: whole rows, black marked see-through.
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* from = source.row(rows.first_target + y) + columns.first_target;
            std::uint32_t* to = piece.row(y);
            for (int x = 0; x < w; ++x)
                to[x] = see_through && from[x] == 0 ? 0 : 0xFF000000u | from[x];
        }
        return piece;
    }
    // Across first: each source row the rows' spans use, summed into the target's columns.
    const int first_row = rows.first_source(), row_count = rows.end_source() - first_row;
    const std::size_t stride = static_cast<std::size_t>(w);
    thread_local sum_planes across, down;
    across.hold(static_cast<std::size_t>(row_count) * stride);
    std::vector<std::uint32_t> black_line;
    for (int j = 0; j < row_count; ++j) {
        // Source pixels outside the picture are black.
        const int y = first_row + j - origin.y;
        const std::uint32_t* line = nullptr;
        if (y >= 0 && y < source.height && whole_source) {
            line = source.row(y);
        } else {
            black_line.assign(static_cast<std::size_t>(columns.end_source()), 0);
            if (y >= 0 && y < source.height)
                for (int x = std::max(0, origin.x); x < std::min(columns.end_source(), origin.x + source.width); ++x)
                    black_line[static_cast<std::size_t>(x)] = source.at(x - origin.x, y);
            line = black_line.data();
        }
        const std::size_t base = static_cast<std::size_t>(j) * stride;
        for (int x = 0; x < w; ++x) {
            const box_filter::span& column = columns.spans[static_cast<std::size_t>(x)];
            const int* weight = &columns.weights[static_cast<std::size_t>(column.offset)];
            std::uint32_t r = 0, g = 0, b = 0, opaque = 0;
            for (int i = 0; i < column.count; ++i) {
                const std::uint32_t c = line[column.source + i];
                const std::uint32_t k = see_through && c == 0 ? 0 : static_cast<std::uint32_t>(weight[i]);
                r += ((c >> 16) & 0xFF) * k, g += ((c >> 8) & 0xFF) * k, b += (c & 0xFF) * k;
                opaque += k;
            }
            across.r[base + x] = r, across.g[base + x] = g, across.b[base + x] = b, across.opaque[base + x] = opaque;
        }
    }
    // Then down: the target rows from the summed source rows.
    down.hold(stride);
    std::vector<std::uint32_t> column_total(stride);
    for (int x = 0; x < w; ++x)
        column_total[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(columns.spans[static_cast<std::size_t>(x)].total);
    for (int y = 0; y < h; ++y) {
        const box_filter::span& row = rows.spans[static_cast<std::size_t>(y)];
        std::uint32_t* dr = down.r.data();
        std::uint32_t* dg = down.g.data();
        std::uint32_t* db = down.b.data();
        std::uint32_t* dopaque = down.opaque.data();
        std::fill_n(dr, stride, 0u), std::fill_n(dg, stride, 0u), std::fill_n(db, stride, 0u);
        std::fill_n(dopaque, stride, 0u);
        for (int j = 0; j < row.count; ++j) {
            const std::uint32_t k = static_cast<std::uint32_t>(rows.weights[static_cast<std::size_t>(row.offset + j)]);
            const std::size_t base = static_cast<std::size_t>(row.source + j - first_row) * stride;
            const std::uint32_t* ar = across.r.data() + base;
            const std::uint32_t* ag = across.g.data() + base;
            const std::uint32_t* ab = across.b.data() + base;
            const std::uint32_t* aopaque = across.opaque.data() + base;
            for (int x = 0; x < w; ++x) {
                dr[x] += ar[x] * k, dg[x] += ag[x] * k, db[x] += ab[x] * k, dopaque[x] += aopaque[x] * k;
            }
        }
        std::uint32_t* to = piece.row(y);
        const std::uint32_t row_total = static_cast<std::uint32_t>(row.total);
        for (int x = 0; x < w; ++x)
            to[x] = covered(dr[x], dg[x], db[x], dopaque[x], row_total * column_total[static_cast<std::size_t>(x)]);
    }
    return piece;
}

void piece::find_runs(int top, int bottom) {
    bottom = std::min(bottom, colour.height);
    auto row_at = [&](int y) {
        return std::lower_bound(runs.begin(), runs.end(), y, [](const run& r, int row) { return r.y < row; });
    };
    std::vector<run> found;
    const int w = colour.width;
    for (int y = std::max(0, top); y < bottom; ++y) {
        const std::uint8_t* cover = &coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        for (int x = 0; x < w;) {
            if (cover[x] == 0) {
                ++x;
                continue;
            }
            // A run of whole cover, or of partial cover.
            const bool whole = cover[x] == 255;
            run r{y, x, 0, whole};
            while (x < w && cover[x] != 0 && (cover[x] == 255) == whole) ++x;
            r.length = x - r.x;
            found.push_back(r);
        }
    }
    const auto at = runs.erase(row_at(top), row_at(bottom));
    runs.insert(at, found.begin(), found.end());
}

void piece::put(const image& covered, int x0, int y0) {
    for (int y = 0; y < covered.height; ++y) {
        const std::uint32_t* from = covered.row(y);
        std::uint32_t* to = colour.row(y0 + y) + x0;
        std::uint8_t* cover = &coverage[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(colour.width) + x0];
        for (int x = 0; x < covered.width; ++x) {
            to[x] = from[x] & 0xFFFFFF;
            cover[x] = static_cast<std::uint8_t>(from[x] >> 24);
        }
    }
}

piece piece_of(const image& covered) {
    piece result;
    result.colour = image(covered.width, covered.height);
    result.coverage.assign(covered.pixels.size(), 0);
    result.put(covered, 0, 0);
    result.find_runs(0, covered.height);
    return result;
}

void lay_piece(const piece& p, image& target, int x0, int y0, const platform::rect& clip) {
    const platform::rect bounds = clip.intersected({0, 0, target.width, target.height});
    for (const piece::run& run : p.runs) {
        const int y = y0 + run.y;
        if (y < bounds.top) continue;
        if (y >= bounds.bottom) break;
        const int left = std::max(x0 + run.x, bounds.left), right = std::min(x0 + run.x + run.length, bounds.right);
        if (left >= right) continue;
        const std::uint32_t* from = p.colour.row(run.y) + (left - x0);
        std::uint32_t* to = target.row(y) + left;
        if (run.whole) {
            std::memcpy(to, from, static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint8_t* coverage =
            &p.coverage[static_cast<std::size_t>(run.y) * static_cast<std::size_t>(p.colour.width) + (left - x0)];
        for (int x = 0; x < right - left; ++x) to[x] = blend(to[x], from[x], coverage[x]);
    }
}

void copy_rect(const image& source, image& target, int x0, int y0, const platform::rect& clip) {
    const int left = std::max({x0, clip.left, 0}), right = std::min({x0 + source.width, clip.right, target.width});
    const int top = std::max({y0, clip.top, 0}), bottom = std::min({y0 + source.height, clip.bottom, target.height});
    if (left >= right) return;
    for (int y = top; y < bottom; ++y)
        std::memcpy(target.row(y) + left, source.row(y - y0) + (left - x0),
                    static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
}

void fill_rect(image& target, const platform::rect& r, std::uint32_t colour) {
    const int left = std::max(r.left, 0), right = std::min(r.right, target.width);
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, target.height); ++y)
        std::fill(target.row(y) + left, &target.at(0, y) + std::max(left, right), colour);
}

namespace {

// `source` scaled to w x h and laid at (x0, y0) of `target`; only the part inside `target` is
// scaled, so a placement far outside it costs nothing.
void scale_box(const image& source, image& target, int x0, int y0, int w, int h, bool see_through) {
    if (w <= 0 || h <= 0 || source.width <= 0 || source.height <= 0) return;
    const std::int64_t left = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x0));
    const std::int64_t top = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y0));
    const std::int64_t right = std::min<std::int64_t>(w, static_cast<std::int64_t>(target.width) - x0);
    const std::int64_t bottom = std::min<std::int64_t>(h, static_cast<std::int64_t>(target.height) - y0);
    if (left >= right || top >= bottom) return;
    const box_filter columns(source.width, w, static_cast<int>(left), static_cast<int>(right - left));
    const box_filter rows(source.height, h, static_cast<int>(top), static_cast<int>(bottom - top));
    lay_piece(piece_of(scale_piece(source, columns, rows, see_through)), target, static_cast<int>(x0 + left), static_cast<int>(y0 + top),
              platform::rect{0, 0, target.width, target.height});
}

} // namespace

void image_scale_into(const image& source, image& target, int x0, int y0, int w, int h) {
    scale_box(source, target, x0, y0, w, h, false);
}

void image_scale_over(const image& source, image& target, int x0, int y0, int w, int h) {
    scale_box(source, target, x0, y0, w, h, true);
}

} // namespace host
