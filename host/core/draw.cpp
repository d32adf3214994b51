#include "draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

constexpr int SAMPLES = 3; // per axis, for turned and scaled pictures

// Picture coordinates in fixed point: 32 fraction bits, so that stepping across a whole canvas
// row drifts by far less than the float arithmetic's own rounding.
using fixed = std::int64_t;
constexpr int FIXED_SHIFT = 32;
constexpr double FIXED_ONE = 4294967296.0;

fixed to_fixed(double v) {
    return static_cast<fixed>(std::llround(v * FIXED_ONE));
}

// Where the 3 x 3 samples of a canvas pixel fall, relative to its centre, in picture fixed
// point; and the corners of that grid, so one test tells whether all nine share a texture pixel.
struct sample_grid {
    fixed du[SAMPLES * SAMPLES], dv[SAMPLES * SAMPLES];
    fixed du_min = 0, du_max = 0, dv_min = 0, dv_max = 0;
    // For a grid less than a picture pixel across each way: sample i lies a column right of the
    // grid's top left corner when the corner's fraction of a picture pixel is above right_from[i],
    // a line down when it is above down_from[i] (32-bit fractions with the sign bit flipped, for
    // signed comparisons; the three lanes past the ninth are never passed).
    alignas(16) std::uint32_t right_from[12], down_from[12];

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
        // fraction + offset reaches a whole pixel when fraction > 2^32 - 1 - offset.
        auto from = [](fixed offset) {
            const fixed last = (fixed{1} << FIXED_SHIFT) - 1;
            return static_cast<std::uint32_t>(std::clamp<fixed>(last - offset, 0, last)) ^
                   0x80000000u;
        };
        for (int i = 0; i < 12; ++i) {
            right_from[i] = i < SAMPLES * SAMPLES ? from(du[i] - du_min) : 0x7FFFFFFFu;
            down_from[i] = i < SAMPLES * SAMPLES ? from(dv[i] - dv_min) : 0x7FFFFFFFu;
        }
    }
};

// The colours of a picture's pixels, 0x00RRGGBB, at fixed-point picture coordinates.
struct texture {
    const std::uint32_t* colours;
    const std::uint8_t* squares; // picture::same_colour_squares()
    std::size_t stride;
    fixed width, height; // fixed point

    explicit texture(const picture& p)
        : colours(p.colours()), squares(p.same_colour_squares()), stride(p.width()),
          width(static_cast<fixed>(p.width()) << FIXED_SHIFT),
          height(static_cast<fixed>(p.height()) << FIXED_SHIFT) {}
    bool inside(fixed u, fixed v) const { return u >= 0 && v >= 0 && u < width && v < height; }
    const std::uint32_t* row(fixed v) const {
        return colours + static_cast<std::size_t>(v >> FIXED_SHIFT) * stride;
    }
    static std::size_t column(fixed u) { return static_cast<std::size_t>(u >> FIXED_SHIFT); }
    std::uint32_t at(fixed u, fixed v) const { return row(v)[column(u)]; }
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
    if (x_lo > *first)
        *first = static_cast<int>(std::min<double>(std::floor(x_lo) - 1, *last + 1.0));
    if (x_hi < *last) *last = static_cast<int>(std::max<double>(std::ceil(x_hi) + 1, *first - 1.0));
}

// floor(a / b) and ceil(a / b) for b > 0.
fixed floor_div(fixed a, fixed b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}
fixed ceil_div(fixed a, fixed b) {
    return a / b + (a % b != 0 && a > 0 ? 1 : 0);
}

// A canvas row's pixel centres in picture fixed point: pixel k at (u + k * step_u, v + k * step_v),
// k counted from the row's first column, exactly as stepping from it adds up.
struct row_steps {
    fixed u, v, step_u, step_v;

    fixed u_at(int k) const { return u + k * step_u; }
    fixed v_at(int k) const { return v + k * step_v; }

    // Narrows [*k0, *k1] to the k where lo <= start + k * step <= hi.
    static void keep_within(fixed start, fixed step, fixed lo, fixed hi, int* k0, int* k1) {
        if (step == 0) {
            if (start < lo || start > hi) *k1 = *k0 - 1;
            return;
        }
        if (step < 0) start = -start, step = -step, lo = -lo, hi = -hi, std::swap(lo, hi);
        const fixed from = ceil_div(lo - start, step), to = floor_div(hi - start, step);
        *k0 = static_cast<int>(std::max<fixed>(*k0, std::min<fixed>(from, *k1 + 1)));
        *k1 = static_cast<int>(std::min<fixed>(*k1, std::max<fixed>(to, *k0 - 1)));
    }
    // The pixels whose centre lies within [lo_u, hi_u] x [lo_v, hi_v].
    void keep(fixed lo_u, fixed hi_u, fixed lo_v, fixed hi_v, int* k0, int* k1) const {
        keep_within(u, step_u, lo_u, hi_u, k0, k1);
        keep_within(v, step_v, lo_v, hi_v, k0, k1);
    }
    // The pixels whose nine samples all fall inside the picture.
    void keep_grid_inside(const sample_grid& grid, const texture& tex, int* k0, int* k1) const {
        keep_within(u + grid.du_min, step_u, 0, tex.width - 1, k0, k1);
        keep_within(u + grid.du_max, step_u, 0, tex.width - 1, k0, k1);
        keep_within(v + grid.dv_min, step_v, 0, tex.height - 1, k0, k1);
        keep_within(v + grid.dv_max, step_v, 0, tex.height - 1, k0, k1);
    }
};

// The sum of a pixel's samples and the count of those that are not black: red and blue side by
// side in one word (red from bit 16, blue from bit 0: nine samples of 255 stay within 16 bits),
// green in another. Black samples add nothing.
struct sample_sum {
    std::uint32_t red_blue = 0, green = 0;
    unsigned hits = 0;

    void add(std::uint32_t c) {
        red_blue += c & 0xFF00FF, green += c & 0xFF00;
        hits += c != 0;
    }
    void add(std::uint32_t c, unsigned times) {
        red_blue += (c & 0xFF00FF) * times, green += (c & 0xFF00) * times;
        hits += c != 0 ? times : 0;
    }
    // The samples' average colour over `base`, weighted by how many of the nine they are; `cover`
    // is 0xFF000000 on a covered canvas (coverage in the top byte), 0 on a plain one.
    std::uint32_t over(std::uint32_t base, std::uint32_t cover) const {
        const std::uint32_t r = red_blue >> 16, g = green >> 8, b = red_blue & 0xFFFF;
        if (hits == SAMPLES * SAMPLES) return ((r / 9) << 16) | ((g / 9) << 8) | (b / 9) | cover;
        const std::uint32_t colour = ((r / hits) << 16) | ((g / hits) << 8) | (b / hits);
        const unsigned coverage = hits * 255 / (SAMPLES * SAMPLES);
        return cover != 0 ? covered_over(base, colour, coverage) : blend(base, colour, coverage);
    }
};

// The nine samples of the pixel centred at (u, v), over what the pixel holds.
void draw_samples(std::uint32_t& out, fixed u, fixed v, const sample_grid& grid, const texture& tex,
                  std::uint32_t cover) {
    sample_sum sum;
    for (int i = 0; i < SAMPLES * SAMPLES; ++i)
        sum.add(tex.at(u + grid.du[i], v + grid.dv[i]));
    if (sum.hits != 0) out = sum.over(out, cover);
}

// The samples among the nine (bit i for sample i) whose corner fraction lies above their
// threshold.
unsigned samples_past(std::uint32_t fraction, const std::uint32_t* from) {
#if defined(__SSE2__)
    const __m128i f = _mm_set1_epi32(static_cast<int>(fraction ^ 0x80000000u));
    auto four = [&](int at) {
        const __m128i past =
            _mm_cmpgt_epi32(f, _mm_load_si128(reinterpret_cast<const __m128i*>(from + at)));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(past)));
    };
    return four(0) | four(4) << 4 | four(8) << 8;
#else
    unsigned past = 0;
    for (int i = 0; i < SAMPLES * SAMPLES; ++i)
        past |= static_cast<unsigned>(static_cast<std::int32_t>(fraction ^ 0x80000000u) >
                                      static_cast<std::int32_t>(from[i]))
                << i;
    return past;
#endif
}

// How many of nine bits are set, for each nine-bit value.
constexpr std::array<std::uint8_t, 512> NINE_BIT_COUNTS = [] {
    std::array<std::uint8_t, 512> counts{};
    for (unsigned v = 0; v < 512; ++v)
        for (unsigned b = v; b != 0; b &= b - 1)
            ++counts[v];
    return counts;
}();

// The nine samples of the pixel centred at (u, v), over what the pixel holds, for a grid less
// than a picture pixel across each way: they fall on the two by two picture pixels from the one
// its top left corner falls on, so each of the four colours is added as many times as samples
// fall on it, which sums what sampling one by one sums.
void draw_quad(std::uint32_t& out, fixed u, fixed v, const sample_grid& grid, const texture& tex,
               std::uint32_t cover) {
    const fixed left = u + grid.du_min, top = v + grid.dv_min;
    const unsigned right = samples_past(static_cast<std::uint32_t>(left), grid.right_from);
    const unsigned down = samples_past(static_cast<std::uint32_t>(top), grid.down_from);
    const std::uint32_t* corner = tex.row(top) + texture::column(left);
    const std::size_t across = right != 0, below = down != 0 ? tex.stride : 0;
    constexpr unsigned ALL = (1u << (SAMPLES * SAMPLES)) - 1;
    sample_sum sum;
    sum.add(corner[0], NINE_BIT_COUNTS[~right & ~down & ALL]);
    sum.add(corner[across], NINE_BIT_COUNTS[right & ~down & ALL]);
    sum.add(corner[below], NINE_BIT_COUNTS[~right & down & ALL]);
    sum.add(corner[below + across], NINE_BIT_COUNTS[right & down]);
    if (sum.hits != 0) out = sum.over(out, cover);
}

// count pixels of one colour: with SSE2 four at a time.
void fill_pixels(std::uint32_t* out, int count, std::uint32_t colour) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four);
#endif
    for (; x < count; ++x)
        out[x] = colour;
}

// The pixels from k on (at most k1) whose grid's box lies within the square of one colour from
// the picture pixel under its top left corner (left, top), whole runs at a time: each is that
// colour whole (or left alone when it is black). How many pixels that is (0: not even pixel k).
// The run ends where a box edge, stepped along the row, first leaves the square.
int fill_square_run(std::uint32_t* out, const row_steps& row, fixed span_u, fixed span_v,
                    const texture& tex, int k, int k1, fixed left, fixed top, std::uint32_t cover) {
    const fixed column = left >> FIXED_SHIFT, line = top >> FIXED_SHIFT;
    const std::size_t at =
        static_cast<std::size_t>(line) * tex.stride + static_cast<std::size_t>(column);
    const fixed side = tex.squares[at];
    const fixed right_end = (column + side) << FIXED_SHIFT;
    const fixed bottom_end = (line + side) << FIXED_SHIFT;
    if (left + span_u >= right_end || top + span_v >= bottom_end) return 0;
    // The further steps along which the box's edges stay within [start, end): the leading edge
    // leaves first.
    auto steps_within = [](fixed low, fixed span, fixed step, fixed start, fixed end, fixed most) {
        if (step > 0) return std::min(most, (end - 1 - (low + span)) / step);
        if (step < 0) return std::min(most, (low - start) / -step);
        return most;
    };
    fixed more = steps_within(left, span_u, row.step_u, column << FIXED_SHIFT, right_end, k1 - k);
    more = steps_within(top, span_v, row.step_v, line << FIXED_SHIFT, bottom_end, more);
    const std::uint32_t c = tex.colours[at];
    const int count = static_cast<int>(more) + 1;
    if (c != 0) fill_pixels(out + k, count, c | cover);
    return count;
}

// Pixels k.. k1 of a row whose grid spans less than a picture pixel each way, as long as the
// four picture pixels its corners fall on share one colour: each such pixel is that colour whole
// (or left alone when it is black). The first pixel whose corners differ (or k1 + 1). The grid's
// top left corner is stepped along the row, and the other corners lie in the same picture pixel
// or the next one right or down; held in locals, as the stores to the canvas could alias them.
int fill_uniform(std::uint32_t* out, const row_steps& row, const sample_grid& grid,
                 const texture& tex, int k, int k1, std::uint32_t cover) {
    const fixed span_u = grid.du_max - grid.du_min, span_v = grid.dv_max - grid.dv_min;
    const fixed step_u = row.step_u, step_v = row.step_v;
    const std::uint32_t* const colours = tex.colours;
    const std::size_t stride = tex.stride;
    fixed left = row.u_at(k) + grid.du_min, top = row.v_at(k) + grid.dv_min;
    for (; k <= k1; ++k, left += step_u, top += step_v) {
        if (const int run =
                fill_square_run(out, row, span_u, span_v, tex, k, k1, left, top, cover)) {
            k += run - 1, left += (run - 1) * step_u, top += (run - 1) * step_v;
            continue;
        }
        const fixed column = left >> FIXED_SHIFT, line = top >> FIXED_SHIFT;
        const std::uint32_t* corner =
            colours + static_cast<std::size_t>(line) * stride + static_cast<std::size_t>(column);
        const std::size_t right =
            static_cast<std::size_t>(((left + span_u) >> FIXED_SHIFT) - column);
        const std::size_t down =
            static_cast<std::size_t>(((top + span_v) >> FIXED_SHIFT) - line) * stride;
        const std::uint32_t c = corner[0];
        if (corner[right] != c || corner[down] != c || corner[down + right] != c) break;
        if (c != 0) out[k] = c | cover;
    }
    return k;
}

// Pixels k.. k1 of a row whose grid spans less than two picture pixels each way, as long as the
// picture pixels its box falls on (at most three by three) share one colour: each such pixel is
// that colour whole (or left alone when it is black). The first pixel where they differ (or
// k1 + 1).
int fill_uniform_block(std::uint32_t* out, const row_steps& row, const sample_grid& grid,
                       const texture& tex, int k, int k1, std::uint32_t cover) {
    const fixed span_u = grid.du_max - grid.du_min, span_v = grid.dv_max - grid.dv_min;
    const std::size_t stride = tex.stride;
    fixed left = row.u_at(k) + grid.du_min, top = row.v_at(k) + grid.dv_min;
    for (; k <= k1; ++k, left += row.step_u, top += row.step_v) {
        if (const int run =
                fill_square_run(out, row, span_u, span_v, tex, k, k1, left, top, cover)) {
            k += run - 1, left += (run - 1) * row.step_u, top += (run - 1) * row.step_v;
            continue;
        }
        const fixed column = left >> FIXED_SHIFT, line = top >> FIXED_SHIFT;
        const std::uint32_t* corner = tex.colours + static_cast<std::size_t>(line) * stride +
                                      static_cast<std::size_t>(column);
        const auto right = static_cast<std::size_t>(((left + span_u) >> FIXED_SHIFT) - column);
        const auto down = static_cast<std::size_t>(((top + span_v) >> FIXED_SHIFT) - line);
        const std::uint32_t c = corner[0];
        for (std::size_t j = 0; j <= down; ++j)
            for (std::size_t i = 0; i <= right; ++i)
                if (corner[j * stride + i] != c) return k;
        if (c != 0) out[k] = c | cover;
    }
    return k;
}

// Pixels k0..k1 of a row whose samples all fall inside the picture: no sample needs a test.
// When the grid spans less than a picture pixel each way, its nine samples fall within the two
// by two picture pixels its corners fall on; where those four share one colour, so do the
// samples.
void draw_inner(std::uint32_t* out, const row_steps& row, const sample_grid& grid,
                const texture& tex, int k0, int k1, std::uint32_t cover) {
    const fixed span_u = grid.du_max - grid.du_min, span_v = grid.dv_max - grid.dv_min;
    fixed u = row.u_at(k0), v = row.v_at(k0);
    constexpr fixed ONE = fixed{1} << FIXED_SHIFT;
    if (span_u >= 2 * ONE || span_v >= 2 * ONE) {
        for (int k = k0; k <= k1; ++k, u += row.step_u, v += row.step_v)
            draw_samples(out[k], u, v, grid, tex, cover);
        return;
    }
    if (span_u >= ONE || span_v >= ONE) {
        // Samples one by one only where the picture pixels under the grid differ.
        for (int k = k0; k <= k1; ++k) {
            k = fill_uniform_block(out, row, grid, tex, k, k1, cover);
            if (k > k1) break;
            draw_samples(out[k], row.u_at(k), row.v_at(k), grid, tex, cover);
        }
        return;
    }
    // The pixels whose four corner pixels share a colour, up to the first that needs its samples.
    for (int k = k0; k <= k1; ++k) {
        k = fill_uniform(out, row, grid, tex, k, k1, cover);
        if (k > k1) break;
        draw_quad(out[k], row.u_at(k), row.v_at(k), grid, tex, cover);
    }
}

// Pixels k0..k1 of a row near the picture's edges: each sample tested for lying inside it.
void draw_edge(std::uint32_t* out, const row_steps& row, const sample_grid& grid,
               const texture& tex, int k0, int k1, std::uint32_t cover) {
    fixed u = row.u_at(k0), v = row.v_at(k0);
    for (int k = k0; k <= k1; ++k, u += row.step_u, v += row.step_v) {
        sample_sum sum;
        for (int i = 0; i < SAMPLES * SAMPLES; ++i) {
            const fixed su = u + grid.du[i], sv = v + grid.dv[i];
            if (tex.inside(su, sv)) sum.add(tex.at(su, sv));
        }
        if (sum.hits != 0) out[k] = sum.over(out[k], cover);
    }
}

// The runs of a window's rows where it lets the picture through: an 8-bit window's pixels read
// straight against a table of its see-through palette entries, other formats through the picture.
class see_through_runs {
public:
    explicit see_through_runs(const window& inside) : inside_(inside) {
        const picture& mask = *inside.mask;
        if (mask.record.bytes_per_pixel != 1) return;
        eight_bit_ = true;
        int clear_entries = 0;
        for (std::size_t i = 0; i < clear_.size(); ++i) {
            clear_[i] = mask.palette[i] == 0;
            if (clear_[i]) ++clear_entries, only_clear_ = static_cast<int>(i);
        }
        if (clear_entries != 1) only_clear_ = -1;
    }

    // Calls draw(from, to) for each run of columns from..to within [x0, x1] of canvas row y.
    template <typename Draw> void each(int y, int x0, int x1, Draw draw) const {
        if (eight_bit_) {
            const picture& mask = *inside_.mask;
            const std::uint8_t* row =
                mask.pixels.data() + static_cast<std::size_t>(y - inside_.y) * mask.record.pitch;
            const int end = x1 - inside_.x + 1;
            for (int x = x0 - inside_.x; x < end;) {
                int from = x;
                if (only_clear_ >= 0) {
                    // One see-through entry: the runs found a byte value at a time.
                    const auto clear = static_cast<std::uint8_t>(only_clear_);
                    const void* found =
                        std::memchr(row + x, clear, static_cast<std::size_t>(end - x));
                    from = x = found
                                   ? static_cast<int>(static_cast<const std::uint8_t*>(found) - row)
                                   : end;
                    x = skip_same(row, x, end, clear);
                } else {
                    while (x < end && !clear_[row[x]])
                        ++x;
                    from = x;
                    while (x < end && clear_[row[x]])
                        ++x;
                }
                if (from < x) draw(from + inside_.x, x - 1 + inside_.x);
            }
            return;
        }
        for (int x = x0; x <= x1;) {
            while (x <= x1 && !inside_.lets_through(x, y))
                ++x;
            const int from = x;
            while (x <= x1 && inside_.lets_through(x, y))
                ++x;
            if (from < x) draw(from, x - 1);
        }
    }

private:
    const window& inside_;
    bool eight_bit_ = false;
    std::array<bool, 256> clear_{}; // 8-bit: the palette entries that are black
    int only_clear_ = -1;           // 8-bit: the one black entry (-1: none or several)
};

#if defined(__SSE2__)
// Four pixels of copy_not_black.
void copy_four_not_black(std::uint32_t* to, const std::uint32_t* from) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i black = _mm_cmpeq_epi32(c, _mm_setzero_si128());
    const int mask = _mm_movemask_epi8(black);
    if (mask == 0xFFFF) return;
    __m128i* out = reinterpret_cast<__m128i*>(to);
    if (mask != 0) {
        const __m128i kept = _mm_and_si128(black, _mm_loadu_si128(out));
        _mm_storeu_si128(out, _mm_or_si128(kept, c));
    } else {
        _mm_storeu_si128(out, c);
    }
}
#endif

// Copies the pixels that are not black: with SSE2 four at a time, each black source pixel
// keeping the target's.
void copy_not_black(std::uint32_t* to, const std::uint32_t* from, int count) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4)
        copy_four_not_black(to + x, from + x);
#endif
    for (; x < count; ++x)
        if (from[x] != 0) to[x] = from[x];
}

// The same for an 8-bit picture's row whose one black palette entry is `black`, told from its
// palette indexes sixteen at a time: a run of black pixels costs no read of colours or target.
void copy_not_black(std::uint32_t* to, const std::uint32_t* from, const std::uint8_t* indexes,
                    std::uint8_t black, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i black16 = _mm_set1_epi8(static_cast<char>(black));
    for (; x + 16 <= count; x += 16) {
        const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indexes + x));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(i, black16));
        if (mask == 0xFFFF) continue;
        if (mask == 0) {
            std::memcpy(to + x, from + x, 16 * sizeof *from);
            continue;
        }
        for (int k = 0; k < 16; k += 4)
            copy_four_not_black(to + x + k, from + x + k);
    }
#endif
    copy_not_black(to + x, from + x, count - x);
}

// `count` pixels set to one colour: with SSE2 four at a time.
void fill_row(std::uint32_t* to, std::uint32_t colour, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), c);
#endif
    for (; x < count; ++x)
        to[x] = colour;
}

// The one palette entry of an 8-bit picture that is black: -1 when none or several are.
int only_black_entry(const picture& pic) {
    int found = -1;
    for (int k = 0; k < 256; ++k)
        if (pic.palette[static_cast<std::size_t>(k)] == 0) {
            if (found >= 0) return -1;
            found = k;
        }
    return found;
}

} // namespace

void blit(image& canvas, const picture& pic, int x0, int y0, bool opaque) {
    const int w = static_cast<int>(pic.width()), h = static_cast<int>(pic.height());
    const int u0 = std::max(0, -x0), u1 = std::min(w, canvas.width - x0);
    const int v0 = std::max(0, -y0), v1 = std::min(h, canvas.height - y0);
    if (u0 >= u1) return;
    int black = -2; // an 8-bit picture's one black palette entry, looked for when first needed
    for (int v = v0; v < v1; ++v) {
        std::uint32_t* out = canvas.row(y0 + v);
        const std::uint32_t* row = pic.current_row_colours(static_cast<u32>(v));
        if (pic.row_of_one_colour(static_cast<u32>(v))) {
            // Filled without reading the row's colours; black is see-through unless opaque.
            if (opaque || row[0] != 0) fill_row(out + x0 + u0, row[0], u1 - u0);
            continue;
        }
        if (opaque) {
            std::memcpy(out + x0 + u0, row + u0, static_cast<std::size_t>(u1 - u0) * sizeof *row);
            continue;
        }
        if (black == -2) black = pic.record.bytes_per_pixel == 1 ? only_black_entry(pic) : -1;
        if (black >= 0)
            copy_not_black(out + x0 + u0, row + u0,
                           pic.pixels.data() + static_cast<std::size_t>(v) * pic.record.pitch + u0,
                           static_cast<std::uint8_t>(black), u1 - u0);
        else
            copy_not_black(out + x0 + u0, row + u0, u1 - u0);
    }
}

void draw_transformed(image& canvas, const picture& pic, const placement& at, const window* inside,
                      bool covered) {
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
    const double margin =
        0.75 * (std::fabs(du_dx) + std::fabs(du_dy) + std::fabs(dv_dx) + std::fabs(dv_dy));
    const fixed margin_f = to_fixed(margin);
    const fixed lo_u = (static_cast<fixed>(box.left) << FIXED_SHIFT) - margin_f,
                lo_v = (static_cast<fixed>(box.top) << FIXED_SHIFT) - margin_f,
                hi_u = (static_cast<fixed>(box.right) << FIXED_SHIFT) + margin_f,
                hi_v = (static_cast<fixed>(box.bottom) << FIXED_SHIFT) + margin_f;
    const sample_grid grid(du_dx, du_dy, dv_dx, dv_dy);
    const texture tex(pic);
    const fixed step_u = to_fixed(du_dx), step_v = to_fixed(dv_dx);
    const std::uint32_t cover = covered ? 0xFF000000u : 0;
    std::optional<see_through_runs> runs;
    if (inside != nullptr) runs.emplace(*inside);
    for (int y = y0; y <= y1; ++y) {
        // The row's first pixel centre, in picture coordinates.
        const double row_u = u00 + (y + 0.5) * du_dy + 0.5 * du_dx;
        const double row_v = v00 + (y + 0.5) * dv_dy + 0.5 * dv_dx;
        int first = x0, last = x1;
        narrow_columns(row_u, du_dx, left - margin, right + margin, &first, &last);
        narrow_columns(row_v, dv_dx, top - margin, bottom + margin, &first, &last);
        if (first > last) continue;
        // Pixel k of the row, counted from `first`, has its centre at (u + k * step_u, v + k *
        // step_v): the columns within the margin, and among them those whose nine samples all
        // fall inside the picture, are solved for once per row.
        row_steps row{to_fixed(row_u + first * du_dx), to_fixed(row_v + first * dv_dx), step_u,
                      step_v};
        int k0 = std::max(0, x0 - first), k1 = std::min(last, x1) - first;
        row.keep(lo_u, hi_u, lo_v, hi_v, &k0, &k1);
        if (k0 > k1) continue;
        int all_in0 = k0, all_in1 = k1;
        row.keep_grid_inside(grid, tex, &all_in0, &all_in1);
        std::uint32_t* out = canvas.row(y) + first;
        auto draw_columns = [&](int from, int to) {
            draw_edge(out, row, grid, tex, from, std::min(to, all_in0 - 1), cover);
            draw_inner(out, row, grid, tex, std::max(from, all_in0), std::min(to, all_in1), cover);
            draw_edge(out, row, grid, tex, std::max(from, all_in1 + 1), to, cover);
        };
        if (inside == nullptr)
            draw_columns(k0, k1);
        else
            runs->each(y, first + k0, first + k1,
                       [&](int from, int to) { draw_columns(from - first, to - first); });
    }
}

void fill_rect(image& canvas, int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(canvas.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x0 + w); ++x)
            canvas.at(x, y) = colour;
}

} // namespace host
