// An RGB picture the host draws into (0x00RRGGBB per pixel), and PNG output.
#pragma once

#include "platform/geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    image() = default;
    image(int w, int h, std::uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
    void fill(std::uint32_t colour) { pixels.assign(pixels.size(), colour); }
};

// A picture kept small: its colours once and a byte a pixel when it has at most 256 of them (a
// panel's 8-bit window pictures), else its pixels whole. It gives any part of itself as colours.
class compact_picture {
public:
    explicit compact_picture(const image& picture);
    int width = 0, height = 0;
    std::uint32_t at(int x, int y) const;
    // The pixels of `r` (within the picture) into `out`, made r's size.
    void copy_region(const platform::rect& r, image& out) const;

private:
    std::vector<std::uint32_t> colours_;
    std::vector<std::uint8_t> indices_; // row by row; empty when the picture is kept whole
    image whole_;
};

// The rows of a picture kept elsewhere (a window's surface, 0x00RRGGBB per pixel), or of an image:
// rows `pitch` pixels apart.
struct pixel_rows {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    std::ptrdiff_t pitch = 0;

    pixel_rows() = default;
    pixel_rows(std::uint32_t* pixels, int width, int height, std::ptrdiff_t pitch)
        : pixels(pixels), width(width), height(height), pitch(pitch) {}
    pixel_rows(image& picture) // NOLINT: an image is its rows
        : pixels(picture.pixels.data()), width(picture.width), height(picture.height),
          pitch(picture.width) {}
    std::uint32_t* row(int y) const { return pixels + y * pitch; }
    bool operator==(const pixel_rows&) const = default;
};

// Mixes `colour` over `base` with coverage 0..255.
inline std::uint32_t blend(std::uint32_t base, std::uint32_t colour, unsigned coverage) {
    if (coverage >= 255) return colour;
    if (coverage == 0) return base;
    auto mix = [&](int shift) {
        unsigned b = (base >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
        return ((c * coverage + b * (255 - coverage) + 127) / 255) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

// Mixes `colour` with coverage 0..255 over a covered pixel (its coverage in the top byte over
// 0x00RRGGBB, as scale_piece gives them): the covered pixel of the two, one over the other.
inline std::uint32_t covered_over(std::uint32_t base, std::uint32_t colour, unsigned coverage) {
    const unsigned under = base >> 24;
    if (coverage >= 255 || under == 0) return colour | (std::min(coverage, 255u) << 24);
    if (coverage == 0) return base;
    if (under == 255) return blend(base, colour, coverage) | 0xFF000000u;
    // Both in part: the colours weighted by what each covers of the pixel.
    const unsigned below = under * (255 - coverage), total = coverage * 255 + below;
    auto mix = [&](int shift) {
        const unsigned b = (base >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
        return ((c * coverage * 255 + b * below + total / 2) / total) << shift;
    };
    return (((total + 127) / 255) << 24) | mix(16) | mix(8) | mix(0);
}

// 0x00BBGGRR (the gauges' colour form) to 0x00RRGGBB.
inline std::uint32_t rgb_from_bgr(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Writes an 8-bit RGB PNG; false (with *error) on failure.
bool png_write(const std::string& path, const image& picture, std::string* error);

// Area averaging (box filter) along one axis from source_size pixels to target_size, for the
// `count` target pixels from `first` on (only those, however large the target): the source
// pixels each covers with their shares in 1/256, adding up to 256 for a whole target pixel.
// Scaling down it averages what each target pixel covers; scaling up it is the sharpest filter
// that does not ring: each source pixel becomes a block and only the target pixel on a seam mixes
// the two, so edges and small legends stay one pixel sharp at any ratio.
struct box_filter {
    struct span {
        int source = 0; // first source pixel
        int count = 0;  // source pixels
        int offset = 0; // of their weights in `weights`
        int total = 0;  // of their weights
    };
    int source_size = 0, target_size = 0, first_target = 0;
    std::vector<span> spans; // one per target pixel
    std::vector<int> weights;

    box_filter() = default;
    box_filter(int source_size, int target_size, int first, int count);
    int first_source() const; // the source pixels the spans use: [first_source, end_source)
    int end_source() const;
    // The filter of `count` of its target pixels from `first` on, into `out` (whose storage is
    // reused): the same spans and weights as a filter made for them alone.
    void part(int first, int count, box_filter& out) const;
};

// The part of `source` scaled by the two filters: one pixel per target pixel of theirs, with its
// coverage (0..255) in the top byte over 0x00RRGGBB. The filters' weights are applied separably,
// across then down, in integer arithmetic. With `see_through`, pure black source pixels cover
// nothing, and a target pixel partly over black is covered in part. The filters' source pixel
// (s, t) is pixel (s - origin.x, t - origin.y) of `source`; those outside it are black.
image scale_piece(const image& source, const box_filter& columns, const box_filter& rows,
                  bool see_through, platform::point origin = {});
// The same into `piece`, whose pixels (kept from call to call) are all written.
void scale_piece_into(image& piece, const image& source, const box_filter& columns,
                      const box_filter& rows, bool see_through, platform::point origin = {});

// A picture ready to lay over another: its covered pixels (coverage in the top byte over
// 0x00RRGGBB, as scale_piece gives them), and the runs of each row that it covers, whole (copied)
// or in part (mixed).
struct piece {
    struct run {
        int y = 0, x = 0, length = 0;
        bool whole = false;
    };
    image covered;
    std::vector<run> runs; // row by row, left to right

    // Replaces the pixels from (x0, y0) on with `source` scaled by the two filters (as
    // scale_piece scales it); find_runs after for the rows it changed.
    void scale_in(const image& source, const box_filter& columns, const box_filter& rows,
                  bool see_through, int x0, int y0);
    void find_runs(int top, int bottom);
};

// The first x from `x` on where bytes[x] is not `value` (or w).
int skip_same(const std::uint8_t* bytes, int x, int w, std::uint8_t value);

// The piece of a picture from scale_piece.
piece piece_of(const image& covered);

// Lays a piece with its top left corner at (x0, y0) of `target`, within `clip`: whole runs are
// copied, partly covering ones mixed.
void lay_piece(const piece& p, pixel_rows target, int x0, int y0, const platform::rect& clip);

// Copies `source` with its top left corner at (x0, y0) of `target`, within `clip`, row by row.
void copy_rect(const image& source, pixel_rows target, int x0, int y0, const platform::rect& clip);

void fill_rect(pixel_rows target, const platform::rect& r, std::uint32_t colour);

// Scales `source` into the rectangle (x, y, w, h) of `target` by area averaging (box filter).
void image_scale_into(const image& source, image& target, int x, int y, int w, int h);

// Scales `source` into (x, y, w, h) of `target` by area averaging, with pure black see-through:
// black source pixels leave the target as it is, partly black target pixels are mixed.
void image_scale_over(const image& source, image& target, int x, int y, int w, int h);

} // namespace host
