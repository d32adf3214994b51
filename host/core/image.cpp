#include "image.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

bool png_write(const std::string& path, const image& picture, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (picture.width <= 0 || picture.height <= 0) return fail("empty picture");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) return fail("cannot write " + path + ": " + std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        return fail("out of memory");
    }
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        const int why = errno; // a write that failed (a full disk) left its reason
        png_destroy_write_struct(&png, &info);
        return fail("cannot write " + path + ": " + std::strerror(why));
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
    // A full disk shows only when the buffered bytes go out: at the flush and at the close.
    const bool flushed = std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0;
    const int flush_error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!flushed || !closed)
        return fail("cannot write " + path + ": " + std::strerror(flushed ? errno : flush_error));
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
        // The rounding's error made good by the last weights, so that they add up to 256.
        for (int k = static_cast<int>(weights.size()) - 1, excess = total - 256;
             k >= out.offset && excess != 0; --k) {
            const int change =
                excess > 0 ? std::min(excess, weights[static_cast<std::size_t>(k)]) : excess;
            weights[static_cast<std::size_t>(k)] -= change;
            excess -= change;
        }
        for (int k = 0; k < out.count; ++k)
            out.total += weights[static_cast<std::size_t>(out.offset + k)];
    }
}

compact_picture::compact_picture(const image& picture)
    : width(picture.width), height(picture.height) {
    std::vector<std::uint32_t> seen; // sorted
    for (std::uint32_t c : picture.pixels) {
        auto at = std::lower_bound(seen.begin(), seen.end(), c);
        if (at != seen.end() && *at == c) continue;
        if (seen.size() == 256) {
            whole_ = picture;
            return;
        }
        seen.insert(at, c);
    }
    colours_ = std::move(seen);
    indices_.resize(picture.pixels.size());
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        indices_[i] = static_cast<std::uint8_t>(
            std::lower_bound(colours_.begin(), colours_.end(), picture.pixels[i]) -
            colours_.begin());
}

std::uint32_t compact_picture::at(int x, int y) const {
    if (indices_.empty()) return whole_.at(x, y);
    return colours_[indices_[static_cast<std::size_t>(y) * width + x]];
}

void compact_picture::copy_region(const platform::rect& r, image& out) const {
    out = image(r.width(), r.height());
    for (int y = 0; y < out.height; ++y) {
        std::uint32_t* to = out.row(y);
        if (indices_.empty()) {
            std::copy_n(whole_.row(r.top + y) + r.left, out.width, to);
            continue;
        }
        const std::uint8_t* from = indices_.data() + static_cast<std::size_t>(r.top + y) * width;
        for (int x = 0; x < out.width; ++x)
            to[x] = colours_[from[r.left + x]];
    }
}

int box_filter::first_source() const {
    return spans.empty() ? 0 : spans.front().source;
}

int box_filter::end_source() const {
    return spans.empty() ? 0 : spans.back().source + spans.back().count;
}

void box_filter::part(int first, int count, box_filter& out) const {
    out.source_size = source_size;
    out.target_size = target_size;
    out.first_target = first;
    const int from = std::clamp(first - first_target, 0, static_cast<int>(spans.size()));
    const int to = std::clamp(from + std::max(0, count), from, static_cast<int>(spans.size()));
    out.spans.assign(spans.begin() + from, spans.begin() + to);
    out.weights.clear();
    for (span& s : out.spans) {
        const auto weights_of = weights.begin() + s.offset;
        s.offset = static_cast<int>(out.weights.size());
        out.weights.insert(out.weights.end(), weights_of, weights_of + s.count);
    }
}

namespace {

// The covered colour of one target pixel from its sums over a whole target pixel (2^16 in all):
// coverage (0..255) in the top byte over 0x00RRGGBB.
std::uint32_t covered(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t opaque) {
    if (opaque == 0) return 0;
    if (opaque == 65536) { // the common case: no division
        return 0xFF000000u | (std::min<std::uint32_t>(255, (r + 32768) >> 16) << 16) |
               (std::min<std::uint32_t>(255, (g + 32768) >> 16) << 8) |
               std::min<std::uint32_t>(255, (b + 32768) >> 16);
    }
    auto channel = [&](std::uint32_t sum) {
        return std::min<std::uint32_t>(255, (sum + opaque / 2) / opaque);
    };
    const std::uint32_t coverage = std::min<std::uint32_t>(255, (255 * opaque + 32768) / 65536);
    return (coverage << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// The sums of the passes, kept from call to call. Across: for each source row and target column,
// two words of 16-bit halves, blue and red times weight in one, green times weight and the opaque
// weight in the other (halves 2x and 2x + 1 of a row); a target pixel's weights add up to 256, so
// each half holds at most 255 x 256, and three columns spare follow the last row. Down: the same
// halves summed for a target row in 32 bits.
struct sum_planes {
    std::vector<std::uint16_t> blue_red, green_opaque;
    std::vector<std::uint32_t> row_blue_red, row_green_opaque;
    void hold(std::size_t across, std::size_t row) {
        if (blue_red.size() < 2 * across)
            blue_red.resize(2 * across), green_opaque.resize(2 * across);
        if (row_blue_red.size() < 2 * row)
            row_blue_red.resize(2 * row), row_green_opaque.resize(2 * row);
    }
};

// The filter's spans as `taps` weights each, the spans with fewer padded with weights of 0, so
// that summing a column takes no branch on its length. Weights lie tap by tap: weight[i * n + x],
// n the columns rounded up to four; the columns past the filter's weigh 0 and read its last
// column's pixels, so that four columns at a time reach the end. Each weight lies in both 16-bit
// halves of its word, as the sums of two channels side by side take it.
struct fixed_taps {
    int taps = 1;
    int columns = 0;                   // the filter's target pixels
    std::vector<int> source;           // per target pixel, n of them
    std::vector<std::uint32_t> weight; // `taps` rows of n, k * 0x10001
};

void make_taps(const box_filter& filter, fixed_taps& out) {
    out.taps = 1;
    for (const box_filter::span& span : filter.spans)
        out.taps = std::max(out.taps, span.count);
    out.columns = static_cast<int>(filter.spans.size());
    const std::size_t n = (filter.spans.size() + 3) / 4 * 4;
    out.source.resize(n);
    out.weight.assign(n * static_cast<std::size_t>(out.taps), 0);
    // A span shorter than the rest starts earlier where it would reach past the filter's last
    // source pixel, so that its padded taps read pixels of the line too.
    const int last_start = filter.end_source() - out.taps;
    for (std::size_t x = 0; x < filter.spans.size(); ++x) {
        const box_filter::span& span = filter.spans[x];
        const int start = std::max(filter.first_source(), std::min(span.source, last_start));
        out.source[x] = start;
        for (int i = 0; i < span.count; ++i)
            out.weight[static_cast<std::size_t>(span.source - start + i) * n + x] =
                static_cast<std::uint32_t>(
                    filter.weights[static_cast<std::size_t>(span.offset + i)]) *
                0x10001u;
    }
    std::fill(out.source.begin() + out.columns, out.source.end(),
              out.columns == 0 ? 0 : out.source[static_cast<std::size_t>(out.columns) - 1]);
}

// Columns [from, taps.columns) of one source row summed across, one column at a time.
void sum_across_columns(const std::uint32_t* line, const fixed_taps& taps, bool see_through,
                        int from, std::uint16_t* blue_red, std::uint16_t* green_opaque) {
    const int w = static_cast<int>(taps.source.size());
    for (int x = from; x < taps.columns; ++x) {
        const std::uint32_t* pixels = line + taps.source[static_cast<std::size_t>(x)];
        std::uint32_t rb = 0, g = 0, opaque = 0; // red and blue in the two halves of one word
        for (int i = 0; i < taps.taps; ++i) {
            const std::uint32_t c = pixels[i];
            const std::uint32_t weight = taps.weight[static_cast<std::size_t>(i * w + x)] & 0xFFFF;
            const std::uint32_t k = see_through && c == 0 ? 0 : weight;
            rb += (c & 0xFF00FF) * k;
            g += ((c >> 8) & 0xFF) * k;
            opaque += k;
        }
        blue_red[2 * x] = static_cast<std::uint16_t>(rb),
                     blue_red[2 * x + 1] = static_cast<std::uint16_t>(rb >> 16);
        green_opaque[2 * x] = static_cast<std::uint16_t>(g),
                         green_opaque[2 * x + 1] = static_cast<std::uint16_t>(opaque);
    }
}

#if defined(__SSE2__)
// The 16-bit halves of four pixels times their weights, added to the sums (see sum_across).
void add_four_weighted(__m128i c, __m128i k, bool see_through, __m128i& rb, __m128i& go) {
    const __m128i zero = _mm_setzero_si128(), low_bytes = _mm_set1_epi32(0x00FF00FF),
                  green_one = _mm_set1_epi32(0x00010000), byte = _mm_set1_epi32(0xFF);
    if (see_through) k = _mm_andnot_si128(_mm_cmpeq_epi32(c, zero), k);
    rb = _mm_add_epi16(rb, _mm_mullo_epi16(_mm_and_si128(c, low_bytes), k));
    const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 8), byte), green_one);
    go = _mm_add_epi16(go, _mm_mullo_epi16(g, k));
}

// Two taps (every filter that enlarges): each column's two pixels side by side in one load, the
// four columns' first and second pixels then gathered by one shuffle each.
int sum_across_two_taps(const std::uint32_t* line, const fixed_taps& taps, bool see_through,
                        std::uint16_t* blue_red, std::uint16_t* green_opaque) {
    const int w = static_cast<int>(taps.source.size());
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const int* s = &taps.source[static_cast<std::size_t>(x)];
        auto pair = [&](int i) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + s[i]));
        };
        const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
        const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
        const __m128i first = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i second = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
        __m128i rb = _mm_setzero_si128(), go = _mm_setzero_si128();
        add_four_weighted(first,
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                              &taps.weight[static_cast<std::size_t>(x)])),
                          see_through, rb, go);
        add_four_weighted(second,
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                              &taps.weight[static_cast<std::size_t>(w + x)])),
                          see_through, rb, go);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue_red + 2 * x), rb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green_opaque + 2 * x), go);
    }
    return x;
}
#endif

// One source row summed across into the target's columns: with SSE2, four columns at a time
// (each 0x00RRGGBB pixel taken as the 16-bit halves blue, red and green, 1; times the weight in
// both halves, the products fit 16 bits), the columns past the filter's written too (the next
// row's sums, written after, or the planes' spare); without, one at a time.
void sum_across(const std::uint32_t* line, const fixed_taps& taps, bool see_through,
                std::uint16_t* blue_red, std::uint16_t* green_opaque) {
    int x = 0;
#if defined(__SSE2__)
    if (taps.taps == 2) x = sum_across_two_taps(line, taps, see_through, blue_red, green_opaque);
    const int w = static_cast<int>(taps.source.size());
    for (; x + 4 <= w; x += 4) {
        const int* s = &taps.source[static_cast<std::size_t>(x)];
        __m128i rb = _mm_setzero_si128(), go = _mm_setzero_si128();
        for (int i = 0; i < taps.taps; ++i) {
            const __m128i c =
                _mm_set_epi32(static_cast<int>(line[s[3] + i]), static_cast<int>(line[s[2] + i]),
                              static_cast<int>(line[s[1] + i]), static_cast<int>(line[s[0] + i]));
            add_four_weighted(c,
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                  &taps.weight[static_cast<std::size_t>(i * w + x)])),
                              see_through, rb, go);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue_red + 2 * x), rb);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green_opaque + 2 * x), go);
    }
#endif
    sum_across_columns(line, taps, see_through, x, blue_red, green_opaque);
}

// to[x] += k * from[x] (or = on the first step): the down pass's one step, eight sums at a time
// where the processor has SSE2 (16-bit products widened to 32 bits).
void add_weighted(std::uint32_t* to, const std::uint16_t* from, std::uint16_t k, int n,
                  bool first) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i weight = _mm_set1_epi16(static_cast<short>(k));
    for (; x + 8 <= n; x += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i low = _mm_mullo_epi16(v, weight), high = _mm_mulhi_epu16(v, weight);
        __m128i* out = reinterpret_cast<__m128i*>(to + x);
        __m128i sum0 = _mm_unpacklo_epi16(low, high), sum1 = _mm_unpackhi_epi16(low, high);
        if (!first) {
            sum0 = _mm_add_epi32(sum0, _mm_loadu_si128(out));
            sum1 = _mm_add_epi32(sum1, _mm_loadu_si128(out + 1));
        }
        _mm_storeu_si128(out, sum0);
        _mm_storeu_si128(out + 1, sum1);
    }
#endif
    for (; x < n; ++x)
        to[x] = (first ? 0 : to[x]) + static_cast<std::uint32_t>(from[x]) * k;
}

// The same for a target row over two source rows (the most a row spans scaling up), in one pass:
// to = a * ka + b * kb.
void add_two_weighted(std::uint32_t* to, const std::uint16_t* a, std::uint16_t ka,
                      const std::uint16_t* b, std::uint16_t kb, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i weight_a = _mm_set1_epi16(static_cast<short>(ka)),
                  weight_b = _mm_set1_epi16(static_cast<short>(kb));
    for (; x + 8 <= n; x += 8) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i low_a = _mm_mullo_epi16(va, weight_a), high_a = _mm_mulhi_epu16(va, weight_a);
        const __m128i low_b = _mm_mullo_epi16(vb, weight_b), high_b = _mm_mulhi_epu16(vb, weight_b);
        __m128i* out = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(out, _mm_add_epi32(_mm_unpacklo_epi16(low_a, high_a),
                                            _mm_unpacklo_epi16(low_b, high_b)));
        _mm_storeu_si128(out + 1, _mm_add_epi32(_mm_unpackhi_epi16(low_a, high_a),
                                                _mm_unpackhi_epi16(low_b, high_b)));
    }
#endif
    for (; x < n; ++x)
        to[x] = static_cast<std::uint32_t>(a[x]) * ka + static_cast<std::uint32_t>(b[x]) * kb;
}

// A target row's pixels from its sums: with SSE2 four at a time as if wholly covered (no
// division; the halves blue, red and green, 255 laid side by side are the pixels' bytes), the
// pixels not wholly covered made good one at a time.
void finish_row(const std::uint32_t* blue_red, const std::uint32_t* green_opaque, std::uint32_t* to,
                int w) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i half = _mm_set1_epi32(32768), green_lanes = _mm_set1_epi32(0x0000FFFF),
                  alpha_lanes = _mm_set1_epi32(0x00FF0000),
                  opaque_lanes = _mm_set_epi32(-1, 0, -1, 0),
                  whole = _mm_set_epi32(65536, 0, 65536, 0);
    for (; x + 4 <= w; x += 4) {
        const __m128i br0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blue_red + 2 * x));
        const __m128i br1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blue_red + 2 * x + 4));
        const __m128i go0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(green_opaque + 2 * x));
        const __m128i go1 =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(green_opaque + 2 * x + 4));
        const __m128i br = _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(br0, half), 16),
                                           _mm_srli_epi32(_mm_add_epi32(br1, half), 16));
        __m128i ga = _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(go0, half), 16),
                                     _mm_srli_epi32(_mm_add_epi32(go1, half), 16));
        ga = _mm_or_si128(_mm_and_si128(ga, green_lanes), alpha_lanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(br, _mm_slli_epi16(ga, 8)));
        const __m128i opaque0 = _mm_and_si128(go0, opaque_lanes),
                      opaque1 = _mm_and_si128(go1, opaque_lanes);
        const int wholly = _mm_movemask_epi8(_mm_cmpeq_epi32(opaque0, whole)) &
                           _mm_movemask_epi8(_mm_cmpeq_epi32(opaque1, whole));
        if (wholly == 0xFFFF) continue;
        // Four see-through pixels (a display's black): nothing covered.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi32(opaque0, _mm_setzero_si128())) &
             _mm_movemask_epi8(_mm_cmpeq_epi32(opaque1, _mm_setzero_si128()))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_setzero_si128());
            continue;
        }
        for (int i = x; i < x + 4; ++i)
            if (green_opaque[2 * i + 1] != 65536)
                to[i] = covered(blue_red[2 * i + 1], green_opaque[2 * i], blue_red[2 * i],
                                green_opaque[2 * i + 1]);
    }
#endif
    for (; x < w; ++x)
        to[x] = covered(blue_red[2 * x + 1], green_opaque[2 * x], blue_red[2 * x],
                        green_opaque[2 * x + 1]);
}

} // namespace

image scale_piece(const image& source, const box_filter& columns, const box_filter& rows,
                  bool see_through, platform::point origin) {
    image piece;
    scale_piece_into(piece, source, columns, rows, see_through, origin);
    return piece;
}

namespace {

// The area average of `source` by the two filters, row by row: rows.row(y) gives where target row
// y's covered pixels go, and rows.done(y) takes them.
template <typename Rows>
void scale_rows(const image& source, const box_filter& columns, const box_filter& rows,
                bool see_through, platform::point origin, Rows&& out) {
    const int w = static_cast<int>(columns.spans.size()), h = static_cast<int>(rows.spans.size());
    if (w == 0 || h == 0) return;
    const bool whole_source = origin == platform::point{} && columns.source_size == source.width &&
                              rows.source_size == source.height;
    if (whole_source && columns.source_size == columns.target_size &&
        rows.source_size == rows.target_size) {
        // Scale 1: whole rows, black marked see-through.
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* from = source.row(rows.first_target + y) + columns.first_target;
            std::uint32_t* to = out.row(y);
            for (int x = 0; x < w; ++x)
                to[x] = see_through && from[x] == 0 ? 0 : 0xFF000000u | from[x];
            out.done(y);
        }
        return;
    }
    // Across first: each source row the rows' spans use, summed into the target's columns.
    const int first_row = rows.first_source(), row_count = rows.end_source() - first_row;
    const std::size_t stride = 2 * static_cast<std::size_t>(w); // halves per row
    thread_local sum_planes sums;
    sums.hold(static_cast<std::size_t>(row_count) * static_cast<std::size_t>(w) + 3,
              static_cast<std::size_t>(w));
    thread_local fixed_taps taps;
    make_taps(columns, taps);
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
                for (int x = std::max(0, origin.x);
                     x < std::min(columns.end_source(), origin.x + source.width); ++x)
                    black_line[static_cast<std::size_t>(x)] = source.at(x - origin.x, y);
            line = black_line.data();
        }
        const std::size_t base = static_cast<std::size_t>(j) * stride;
        sum_across(line, taps, see_through, &sums.blue_red[base], &sums.green_opaque[base]);
    }
    // Then down: each target row from the summed source rows its span covers.
    std::uint32_t* blue_red = sums.row_blue_red.data();
    std::uint32_t* green_opaque = sums.row_green_opaque.data();
    const int halves = static_cast<int>(stride);
    for (int y = 0; y < h; ++y) {
        const box_filter::span& row = rows.spans[static_cast<std::size_t>(y)];
        if (row.count == 0) std::fill_n(green_opaque, stride, 0u);
        if (row.count == 2) {
            const auto ka =
                static_cast<std::uint16_t>(rows.weights[static_cast<std::size_t>(row.offset)]);
            const auto kb =
                static_cast<std::uint16_t>(rows.weights[static_cast<std::size_t>(row.offset + 1)]);
            const std::size_t base = static_cast<std::size_t>(row.source - first_row) * stride;
            add_two_weighted(blue_red, &sums.blue_red[base], ka, &sums.blue_red[base + stride], kb,
                             halves);
            add_two_weighted(green_opaque, &sums.green_opaque[base], ka,
                             &sums.green_opaque[base + stride], kb, halves);
        }
        for (int j = 0; j < row.count && row.count != 2; ++j) {
            const auto k =
                static_cast<std::uint16_t>(rows.weights[static_cast<std::size_t>(row.offset + j)]);
            const std::size_t base = static_cast<std::size_t>(row.source + j - first_row) * stride;
            add_weighted(blue_red, &sums.blue_red[base], k, halves, j == 0);
            add_weighted(green_opaque, &sums.green_opaque[base], k, halves, j == 0);
        }
        finish_row(blue_red, green_opaque, out.row(y), w);
        out.done(y);
    }
}

} // namespace

void scale_piece_into(image& piece, const image& source, const box_filter& columns,
                      const box_filter& rows, bool see_through, platform::point origin) {
    // Every pixel is written: a picture kept from an earlier call is not cleared first.
    piece.width = static_cast<int>(columns.spans.size());
    piece.height = static_cast<int>(rows.spans.size());
    piece.pixels.resize(static_cast<std::size_t>(piece.width) *
                        static_cast<std::size_t>(piece.height));
    struct into_picture {
        image& picture;
        std::uint32_t* row(int y) { return picture.row(y); }
        void done(int) {}
    };
    scale_rows(source, columns, rows, see_through, origin, into_picture{piece});
}

void piece::scale_in(const image& source, const box_filter& columns, const box_filter& rows,
                     bool see_through, int x0, int y0) {
    struct into_piece {
        image& covered;
        int x0, y0;
        std::uint32_t* row(int y) { return covered.row(y0 + y) + x0; }
        void done(int) {}
    };
    scale_rows(source, columns, rows, see_through, {}, into_piece{covered, x0, y0});
}

// Sixteen bytes at a time with SSE2 (the first that differs found from the compare's mask),
// else eight.
int skip_same(const std::uint8_t* cover, int x, int w, std::uint8_t value) {
#if defined(__SSE2__)
    const __m128i all16 = _mm_set1_epi8(static_cast<char>(value));
    for (; x + 16 <= w; x += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + x));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, all16)));
        if (same != 0xFFFF) return x + std::countr_one(same);
    }
#endif
    const std::uint64_t all = 0x0101010101010101ull * value;
    for (; x + 8 <= w; x += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, cover + x, sizeof eight);
        if (eight != all) break;
    }
    while (x < w && cover[x] == value)
        ++x;
    return x;
}

namespace {

// The first x from `x` on where covered[x] is not wholly covered (`whole`) or not uncovered (or
// w): with SSE2 sixteen pixels at a time, their coverage bytes ANDed (whole) or ORed together.
int skip_coverage(const std::uint32_t* covered, int x, int w, bool whole) {
    const std::uint32_t top = whole ? 0xFF000000u : 0;
#if defined(__SSE2__)
    const __m128i coverage = _mm_set1_epi32(static_cast<int>(0xFF000000u)),
                  wanted = _mm_set1_epi32(static_cast<int>(top));
    auto load = [&](int at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(covered + at));
    };
    for (; x + 16 <= w; x += 16) {
        const __m128i a = load(x), b = load(x + 4), c = load(x + 8), d = load(x + 12);
        const __m128i all = whole ? _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))
                                  : _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, coverage), wanted)) != 0xFFFF)
            break;
    }
#endif
    while (x < w && (covered[x] & 0xFF000000u) == top)
        ++x;
    return x;
}

} // namespace

void piece::find_runs(int top, int bottom) {
    bottom = std::min(bottom, covered.height);
    auto row_at = [&](int y) {
        return std::lower_bound(runs.begin(), runs.end(), y,
                                [](const run& r, int row) { return r.y < row; });
    };
    thread_local std::vector<run> found;
    found.clear();
    const int w = covered.width;
    for (int y = std::max(0, top); y < bottom; ++y) {
        const std::uint32_t* row = covered.row(y);
        for (int x = 0; x < w;) {
            const unsigned cover = row[x] >> 24;
            if (cover == 0) {
                x = skip_coverage(row, x, w, false);
                continue;
            }
            // A run of whole cover, or of partial cover.
            const bool whole = cover == 255;
            const int start = x;
            if (whole)
                x = skip_coverage(row, x, w, true);
            else
                while (x < w && (row[x] >> 24) != 0 && (row[x] >> 24) != 255)
                    ++x;
            found.push_back({y, start, x - start, whole});
        }
    }
    // The runs of those rows replaced, the runs after them moved once (not at all when as many).
    const auto first = row_at(top) - runs.begin(), last = row_at(bottom) - runs.begin();
    const auto count = static_cast<std::ptrdiff_t>(found.size());
    if (count > last - first)
        runs.insert(runs.begin() + last, static_cast<std::size_t>(count - (last - first)), run{});
    else
        runs.erase(runs.begin() + first + count, runs.begin() + last);
    std::copy(found.begin(), found.end(), runs.begin() + first);
}

piece piece_of(const image& covered) {
    piece result;
    result.covered = covered;
    result.find_runs(0, covered.height);
    return result;
}

namespace {

// Covered pixels copied without their coverage: with SSE2 four at a time.
void copy_colours(const std::uint32_t* from, std::uint32_t* to, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i colour_bytes = _mm_set1_epi32(0xFFFFFF);
    auto copy4 = [&](int at) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                         _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)),
                                       colour_bytes));
    };
    for (; x + 16 <= count; x += 16)
        copy4(x), copy4(x + 4), copy4(x + 8), copy4(x + 12);
    for (; x + 4 <= count; x += 4)
        copy4(x);
#endif
    for (; x < count; ++x)
        to[x] = from[x] & 0xFFFFFF;
}

} // namespace

void lay_piece(const piece& p, pixel_rows target, int x0, int y0, const platform::rect& clip) {
    const platform::rect bounds = clip.intersected({0, 0, target.width, target.height});
    auto first = std::lower_bound(p.runs.begin(), p.runs.end(), bounds.top - y0,
                                  [](const piece::run& r, int row) { return r.y < row; });
    for (auto it = first; it != p.runs.end(); ++it) {
        const piece::run& run = *it;
        const int y = y0 + run.y;
        if (y >= bounds.bottom) break;
        const int left = std::max(x0 + run.x, bounds.left),
                  right = std::min(x0 + run.x + run.length, bounds.right);
        if (left >= right) continue;
        const std::uint32_t* from = p.covered.row(run.y) + (left - x0);
        std::uint32_t* to = target.row(y) + left;
        if (run.whole) {
            copy_colours(from, to, right - left);
            continue;
        }
        for (int x = 0; x < right - left; ++x)
            to[x] = blend(to[x], from[x] & 0xFFFFFF, from[x] >> 24);
    }
}

void copy_rect(const image& source, pixel_rows target, int x0, int y0, const platform::rect& clip) {
    const int left = std::max({x0, clip.left, 0}),
              right = std::min({x0 + source.width, clip.right, target.width});
    const int top = std::max({y0, clip.top, 0}),
              bottom = std::min({y0 + source.height, clip.bottom, target.height});
    if (left >= right) return;
    for (int y = top; y < bottom; ++y)
        std::memcpy(target.row(y) + left, source.row(y - y0) + (left - x0),
                    static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
}

void fill_rect(pixel_rows target, const platform::rect& r, std::uint32_t colour) {
    const int left = std::max(r.left, 0), right = std::min(r.right, target.width);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, target.height);
    if (left >= right || top >= bottom) return;
    // The first row filled, the others copied from it.
    std::fill(target.row(top) + left, target.row(top) + right, colour);
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(target.row(y) + left, target.row(top) + left,
                    static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
}

namespace {

// `source` scaled to w x h and laid at (x0, y0) of `target`; only the part inside `target` is
// scaled, so a placement far outside it costs nothing.
void scale_box(const image& source, image& target, int x0, int y0, int w, int h, bool see_through) {
    if (w <= 0 || h <= 0 || source.width <= 0 || source.height <= 0) return;
    const std::int64_t left = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x0));
    const std::int64_t top = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y0));
    const std::int64_t right =
        std::min<std::int64_t>(w, static_cast<std::int64_t>(target.width) - x0);
    const std::int64_t bottom =
        std::min<std::int64_t>(h, static_cast<std::int64_t>(target.height) - y0);
    if (left >= right || top >= bottom) return;
    const box_filter columns(source.width, w, static_cast<int>(left),
                             static_cast<int>(right - left));
    const box_filter rows(source.height, h, static_cast<int>(top), static_cast<int>(bottom - top));
    lay_piece(piece_of(scale_piece(source, columns, rows, see_through)), target,
              static_cast<int>(x0 + left), static_cast<int>(y0 + top),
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
