// Pictures the host loads from a module's bitmap resources, in the pixel format and row pitch the
// host is set to (the CRT displays are tested against padded pitches and 16-bit 5-5-5 pictures).
#pragma once

#include "runtime/gauge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct picture_format {
    u32 bytes_per_pixel = 1; // 1: 8-bit palette; 2: 16-bit 5-5-5
    u32 pitch_padding = 0;   // bytes added to each row beyond its 4-byte-aligned length
};

inline std::uint16_t rgb_to_555(std::uint32_t rgb) {
    return static_cast<std::uint16_t>((((rgb >> 19) & 0x1F) << 10) | (((rgb >> 11) & 0x1F) << 5) |
                                      ((rgb >> 3) & 0x1F));
}
inline std::uint32_t rgb_from_555(std::uint16_t v) {
    auto expand = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
    return (expand((v >> 10) & 0x1F) << 16) | (expand((v >> 5) & 0x1F) << 8) | expand(v & 0x1F);
}

// A loaded picture: its record (read by gauges), its pixels and its palette.
struct picture {
    picture_record record{};
    std::vector<std::uint8_t> pixels;
    std::array<std::uint32_t, 256> palette{}; // 0x00RRGGBB

    u32 width() const { return record.width; }
    u32 height() const { return record.height; }
    // The colour of a pixel as 0x00RRGGBB.
    std::uint32_t rgb(u32 x, u32 y) const {
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * record.pitch;
        if (record.bytes_per_pixel == 1) return palette[row[x]];
        std::uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        return rgb_from_555(v);
    }
    // Pure black is see-through in child pictures.
    bool see_through(u32 x, u32 y) const { return rgb(x, y) == 0; }

    // Every pixel as 0x00RRGGBB, row after row without padding, made on first use: for the
    // pictures only the host reads (needles' and sprites' textures), which never change.
    const std::uint32_t* colours() const {
        if (colours_.empty()) make_colours();
        return colours_.data();
    }
    // The same for a picture the gauge may write into: made again when its pixels changed.
    const std::uint32_t* current_colours() const {
        if (colours_.empty() || colours_from_.size() != pixels.size())
            make_colours();
        else if (colours_from_ != pixels)
            make_changed_colours();
        return colours_.data();
    }

    // Row y of current_colours(), of its pixels only the pieces that changed made again.
    const std::uint32_t* current_row_colours(u32 y) const {
        if (colours_.empty() || colours_from_.size() != pixels.size()) make_colours();
        const std::size_t at = static_cast<std::size_t>(y) * record.pitch;
        const std::size_t length = static_cast<std::size_t>(width()) * record.bytes_per_pixel;
        if (std::memcmp(pixels.data() + at, colours_from_.data() + at, length) != 0)
            make_changed_row_colours(y);
        return colours_.data() + static_cast<std::size_t>(y) * width();
    }
    // Whether all of row y is one colour, as current_row_colours(y) last made it.
    bool row_of_one_colour(u32 y) const { return one_colour_rows_[y] != 0; }

    // The box of the pixels that are not pure black, of a picture that never changes (as
    // colours()); empty for an all-black picture.
    struct box {
        u32 left = 0, top = 0, right = 0, bottom = 0;
    };
    const box& opaque_box() const {
        if (!box_made_) {
            const std::uint32_t* c = colours();
            box b{width(), height(), 0, 0};
            for (u32 y = 0; y < height(); ++y)
                for (u32 x = 0; x < width(); ++x)
                    if (c[static_cast<std::size_t>(y) * width() + x] != 0)
                        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                             std::max(b.bottom, y + 1)};
            opaque_box_ = b.right > b.left ? b : box{};
            box_made_ = true;
        }
        return opaque_box_;
    }

    // For each pixel, the side (at most 255) of the largest square of pixels from it right and
    // down that all share its colour, of a picture that never changes (as colours()).
    const std::uint8_t* same_colour_squares() const {
        if (squares_.empty()) make_squares();
        return squares_.data();
    }

private:
    mutable box opaque_box_;
    mutable bool box_made_ = false;
    mutable std::vector<std::uint8_t> squares_;
    void make_squares() const {
        const std::size_t w = width(), h = height();
        const std::uint32_t* c = colours();
        squares_.assign(w * h, 1);
        for (std::size_t y = h; y-- > 1;)
            for (std::size_t x = w; x-- > 1;) {
                const std::size_t at = (y - 1) * w + x - 1;
                if (c[at + 1] != c[at] || c[at + w] != c[at] || c[at + w + 1] != c[at]) continue;
                const int n =
                    1 + std::min({squares_[at + 1], squares_[at + w], squares_[at + w + 1]});
                squares_[at] = static_cast<std::uint8_t>(std::min(n, 255));
            }
    }
    void make_colours() const {
        colours_.resize(static_cast<std::size_t>(width()) * height());
        one_colour_rows_.resize(height());
        for (u32 y = 0; y < height(); ++y) {
            make_row_colours(y);
            note_one_colour(y);
        }
        colours_from_ = pixels;
    }
    // Only the rows whose pixels changed since the colours were made (a display redraws some).
    void make_changed_colours() const {
        for (u32 y = 0; y < height(); ++y)
            current_row_colours(y);
    }
    // Of row y, the pieces of PIECE pixels whose pixels changed since its colours were made (a
    // display's row changes in a few places).
    static constexpr u32 PIECE = 16;
    void make_changed_row_colours(u32 y) const {
        const std::size_t at = static_cast<std::size_t>(y) * record.pitch;
        const std::uint8_t* row = pixels.data() + at;
        std::uint8_t* from = colours_from_.data() + at;
        const std::size_t bytes = record.bytes_per_pixel;
        for (u32 x = 0; x < width(); x += PIECE) {
            const u32 n = std::min(PIECE, width() - x);
            if (same_bytes(row + x * bytes, from + x * bytes, n * bytes)) continue;
            make_row_colours(y, x, x + n);
            std::memcpy(from + x * bytes, row + x * bytes, n * bytes);
        }
        note_one_colour(y);
    }
    void note_one_colour(u32 y) const {
        const std::uint32_t* c = colours_.data() + static_cast<std::size_t>(y) * width();
        one_colour_rows_[y] =
            std::all_of(c, c + width(), [&](std::uint32_t v) { return v == c[0]; });
    }
    // Whole pieces (16 bytes of an 8-bit picture, 32 of a 16-bit one) compared inline.
    static bool same_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
        if (n == PIECE) return std::memcmp(a, b, PIECE) == 0;
        if (n == 2 * PIECE) return std::memcmp(a, b, 2 * PIECE) == 0;
        return std::memcmp(a, b, n) == 0;
    }
    void make_row_colours(u32 y, u32 left = 0, u32 right = ~0u) const {
        right = std::min(right, width());
        const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * record.pitch;
        std::uint32_t* out = colours_.data() + static_cast<std::size_t>(y) * width();
        if (record.bytes_per_pixel == 1) {
            for (u32 x = left; x < right; ++x)
                out[x] = palette[row[x]];
            return;
        }
        for (u32 x = left; x < right; ++x) {
            std::uint16_t v;
            std::memcpy(&v, row + 2 * x, 2);
            out[x] = rgb_from_555(v);
        }
    }
    mutable std::vector<std::uint32_t> colours_;
    mutable std::vector<std::uint8_t> colours_from_;    // the pixels colours_ was made from
    mutable std::vector<std::uint8_t> one_colour_rows_; // for each row, whether it is one colour
};

// Decodes an 8-bit DIB (info header, 256-entry colour table, pixels, bottom-up or top-down) into
// a picture of the given format. On failure returns nullptr and says why in *error.
std::unique_ptr<picture> picture_decode(const unsigned char* dib, std::size_t size,
                                        const picture_format& format, std::string* error);

// The picture scaled to width x height pixels (each at least 1), nearest pixel, in its own format
// and row padding. Its bottom row stays one row, taken from the bottom row alone: the CRT displays
// keep their colour strip there and hide it by copying one row over it.
std::unique_ptr<picture> picture_scaled(const picture& source, u32 width, u32 height,
                                        const picture_format& format);
// `to`'s pixels become `from`'s scaled to its size (picture_scaled); nothing when their formats
// differ.
void picture_show_scaled(const picture& from, picture& to, const picture_format& format);

// Writes an 8-bit picture as a BMP file (file header, info header, its 256-entry palette, rows
// bottom-up); false (with *error) for a 16-bit picture or a file that cannot be written.
bool picture_write_bmp(const picture& source, const std::string& path, std::string* error);

} // namespace host
