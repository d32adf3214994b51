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

// Rounded as std::llround rounds (halves away from zero), without its call where the whole
// part and the rest of the value are exact in a double.
fixed to_fixed(double v) {
    const double x = v * FIXED_ONE;
    if (!(std::fabs(x) < 0x1p52)) return static_cast<fixed>(std::llround(x));
    const auto whole = static_cast<fixed>(x);
    const double rest = x - static_cast<double>(whole);
    return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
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
    bool within_a_pixel() const {
        constexpr fixed ONE = fixed{1} << FIXED_SHIFT;
        return du_max - du_min < ONE && dv_max - dv_min < ONE;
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

    // Narrows [*k0, *k1] to the k where start + k * step >= bound (`at_least`) or <= bound; an
    // empty range stays one (*k1 = *k0 - 1 at least).
    static void keep_bound(fixed start, fixed step, fixed bound, bool at_least, int* k0, int* k1) {
        if (step == 0) {
            if (at_least ? start < bound : start > bound) *k1 = *k0 - 1;
            return;
        }
        if (step < 0) start = -start, step = -step, bound = -bound, at_least = !at_least;
        if (at_least)
            *k0 = static_cast<int>(
                std::max<fixed>(*k0, std::min<fixed>(ceil_div(bound - start, step), *k1 + 1)));
        else
            *k1 = static_cast<int>(
                std::min<fixed>(*k1, std::max<fixed>(floor_div(bound - start, step), *k0 - 1)));
    }
    // Narrows [*k0, *k1] to the k where lo <= start + k * step <= hi.
    static void keep_within(fixed start, fixed step, fixed lo, fixed hi, int* k0, int* k1) {
        keep_bound(start, step, lo, true, k0, k1);
        keep_bound(start, step, hi, false, k0, k1);
    }
    // The pixels whose centre lies within [lo_u, hi_u] x [lo_v, hi_v].
    void keep(fixed lo_u, fixed hi_u, fixed lo_v, fixed hi_v, int* k0, int* k1) const {
        keep_within(u, step_u, lo_u, hi_u, k0, k1);
        keep_within(v, step_v, lo_v, hi_v, k0, k1);
    }
    // The pixels whose nine samples all fall inside the picture: the grid's least sample at 0 or
    // more and its greatest below the picture's end, each way (du_min <= 0 <= du_max).
    void keep_grid_inside(const sample_grid& grid, const texture& tex, int* k0, int* k1) const {
        keep_bound(u + grid.du_min, step_u, 0, true, k0, k1);
        keep_bound(u + grid.du_max, step_u, tex.width - 1, false, k0, k1);
        keep_bound(v + grid.dv_min, step_v, 0, true, k0, k1);
        keep_bound(v + grid.dv_max, step_v, tex.height - 1, false, k0, k1);
    }
};

// n / hits for a channel's sum of up to nine samples and 1 to 9 hits: (n * RECIPROCALS[hits]) >>
// 20, a multiply where a division would be.
constexpr std::array<std::uint32_t, SAMPLES* SAMPLES + 1> RECIPROCALS = [] {
    std::array<std::uint32_t, SAMPLES * SAMPLES + 1> r{};
    for (std::uint32_t hits = 1; hits < r.size(); ++hits)
        r[hits] = ((1u << 20) + hits - 1) / hits;
    return r;
}();
constexpr bool reciprocals_divide() {
    for (std::uint32_t hits = 1; hits < RECIPROCALS.size(); ++hits)
        for (std::uint32_t n = 0; n <= 255 * SAMPLES * SAMPLES; ++n)
            if ((n * RECIPROCALS[hits]) >> 20 != n / hits) return false;
    return true;
}
static_assert(reciprocals_divide());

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
        const std::uint32_t by = RECIPROCALS[hits];
        const std::uint32_t colour =
            (((r * by) >> 20) << 16) | (((g * by) >> 20) << 8) | ((b * by) >> 20);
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

// The two by two picture pixels from the one a grid's top left corner falls on: for a grid less
// than a picture pixel across each way, its nine samples fall on them.
struct quad {
    std::uint32_t at, right, below, below_right;
};

// The nine samples of a pixel whose grid's top left corner lies at (left, top), over what the
// pixel holds, for a grid less than a picture pixel across each way: each of the four colours
// under it is added as many times as samples fall on it, which sums what sampling one by one
// sums.
void draw_quad(std::uint32_t& out, fixed left, fixed top, const sample_grid& grid, const quad& q,
               std::uint32_t cover) {
    const unsigned right = samples_past(static_cast<std::uint32_t>(left), grid.right_from);
    const unsigned down = samples_past(static_cast<std::uint32_t>(top), grid.down_from);
    constexpr unsigned ALL = (1u << (SAMPLES * SAMPLES)) - 1;
    sample_sum sum;
    sum.add(q.at, NINE_BIT_COUNTS[~right & ~down & ALL]);
    sum.add(q.right, NINE_BIT_COUNTS[right & ~down & ALL]);
    sum.add(q.below, NINE_BIT_COUNTS[~right & down & ALL]);
    sum.add(q.below_right, NINE_BIT_COUNTS[right & down]);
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

// The square of one colour from the picture pixel under a grid's top left corner (left, top)
// (picture::same_colour_squares()), and whether the grid's box lies within it.
struct colour_square {
    fixed column, line;
    std::size_t at; // the pixel's index in the picture
    fixed right_end, bottom_end;

    colour_square(const texture& tex, fixed left, fixed top)
        : column(left >> FIXED_SHIFT), line(top >> FIXED_SHIFT),
          at(static_cast<std::size_t>(line) * tex.stride + static_cast<std::size_t>(column)),
          right_end((column + tex.squares[at]) << FIXED_SHIFT),
          bottom_end((line + tex.squares[at]) << FIXED_SHIFT) {}
    bool holds(fixed left, fixed top, fixed span_u, fixed span_v) const {
        return left + span_u < right_end && top + span_v < bottom_end;
    }
    // The same for a box whose corner need not lie in the square's first pixel.
    bool holds_anywhere(fixed left, fixed top, fixed span_u, fixed span_v) const {
        return left >= column << FIXED_SHIFT && top >= line << FIXED_SHIFT &&
               holds(left, top, span_u, span_v);
    }
};

// The further steps (at most `most`) along which a box's edges, `low` and `low + span`, stay
// within [start, end) on one axis: the leading edge leaves first.
fixed steps_within(fixed low, fixed span, fixed step, fixed start, fixed end, fixed most) {
    fixed room = 0, by = 0;
    if (step > 0) room = end - 1 - (low + span), by = step;
    if (step < 0) room = low - start, by = -step;
    if (step == 0) return most;
    // Most boxes leave at the next step: they need no division.
    return room < by ? 0 : std::min(most, room / by);
}

// The pixels from k on (at most k1) whose grid's box, its top left corner at (left, top) for
// pixel k, lies within the square `square` holding pixel k's box: each is the square's colour
// whole (or left alone when it is black). How many pixels that is. The run ends where a box
// edge, stepped along the row, first leaves the square.
int fill_square_run(std::uint32_t* out, const row_steps& row, fixed span_u, fixed span_v,
                    const texture& tex, const colour_square& square, int k, int k1, fixed left,
                    fixed top, std::uint32_t cover) {
    fixed more = steps_within(left, span_u, row.step_u, square.column << FIXED_SHIFT,
                              square.right_end, k1 - k);
    more =
        steps_within(top, span_v, row.step_v, square.line << FIXED_SHIFT, square.bottom_end, more);
    const std::uint32_t c = tex.colours[square.at];
    const int count = static_cast<int>(more) + 1;
    if (c != 0) fill_pixels(out + k, count, c | cover);
    return count;
}

// Pixels k0..k1 of a row whose grid spans less than a picture pixel each way and whose samples
// all fall inside the picture: the nine samples fall on the two by two picture pixels from the
// one under the grid's top left corner. Runs within a square of one colour are filled whole; a
// pixel whose four picture pixels share a colour takes it whole (or is left alone when it is
// black); the others add each colour as many times as samples fall on it. The grid's top left
// corner is stepped along the row, held in locals, as the stores to the canvas could alias them.
void draw_small_grid(std::uint32_t* out, const row_steps& row, const sample_grid& grid,
                     const texture& tex, int k0, int k1, std::uint32_t cover) {
    const fixed span_u = grid.du_max - grid.du_min, span_v = grid.dv_max - grid.dv_min;
    const fixed step_u = row.step_u, step_v = row.step_v;
    const std::uint32_t* const colours = tex.colours;
    const std::size_t stride = tex.stride;
    fixed left = row.u_at(k0) + grid.du_min, top = row.v_at(k0) + grid.dv_min;
    for (int k = k0; k <= k1; ++k, left += step_u, top += step_v) {
        const colour_square square(tex, left, top);
        if (square.holds(left, top, span_u, span_v)) {
            // Most runs of a grid this small are one pixel long: no call for them.
            if (k == k1 || !square.holds_anywhere(left + step_u, top + step_v, span_u, span_v)) {
                if (const std::uint32_t c = colours[square.at]; c != 0) out[k] = c | cover;
                continue;
            }
            const int run =
                fill_square_run(out, row, span_u, span_v, tex, square, k, k1, left, top, cover);
            k += run - 1, left += (run - 1) * step_u, top += (run - 1) * step_v;
            continue;
        }
        const std::uint32_t* corner = colours + square.at;
        const auto right =
            static_cast<std::size_t>(((left + span_u) >> FIXED_SHIFT) - square.column);
        const auto down =
            static_cast<std::size_t>(((top + span_v) >> FIXED_SHIFT) - square.line) * stride;
        const quad q{corner[0], corner[right], corner[down], corner[down + right]};
        if (q.right == q.at && q.below == q.at && q.below_right == q.at) {
            if (q.at != 0) out[k] = q.at | cover;
            continue;
        }
        draw_quad(out[k], left, top, grid, q, cover);
    }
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
        const colour_square square(tex, left, top);
        if (square.holds(left, top, span_u, span_v)) {
            const int run =
                fill_square_run(out, row, span_u, span_v, tex, square, k, k1, left, top, cover);
            k += run - 1, left += (run - 1) * row.step_u, top += (run - 1) * row.step_v;
            continue;
        }
        const std::uint32_t* corner = tex.colours + square.at;
        const auto right =
            static_cast<std::size_t>(((left + span_u) >> FIXED_SHIFT) - square.column);
        const auto down = static_cast<std::size_t>(((top + span_v) >> FIXED_SHIFT) - square.line);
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
    draw_small_grid(out, row, grid, tex, k0, k1, cover);
}

// Pixels k0..k1 of a row near the picture's edges: samples outside the picture add nothing, as
// black ones. A grid less than a picture pixel across each way takes the two by two picture
// pixels under it, those outside the picture black; a larger one tests each sample.
void draw_edge(std::uint32_t* out, const row_steps& row, const sample_grid& grid,
               const texture& tex, int k0, int k1, std::uint32_t cover) {
    if (grid.within_a_pixel()) {
        const fixed columns = tex.width >> FIXED_SHIFT, lines = tex.height >> FIXED_SHIFT;
        auto colour = [&](fixed column, fixed line) -> std::uint32_t {
            if (column < 0 || line < 0 || column >= columns || line >= lines) return 0;
            return tex.colours[static_cast<std::size_t>(line) * tex.stride +
                               static_cast<std::size_t>(column)];
        };
        fixed left = row.u_at(k0) + grid.du_min, top = row.v_at(k0) + grid.dv_min;
        for (int k = k0; k <= k1; ++k, left += row.step_u, top += row.step_v) {
            const fixed column = left >> FIXED_SHIFT, line = top >> FIXED_SHIFT;
            const quad q{colour(column, line), colour(column + 1, line), colour(column, line + 1),
                         colour(column + 1, line + 1)};
            draw_quad(out[k], left, top, grid, q, cover);
        }
        return;
    }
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
            if (opaque || row[0] != 0) fill_pixels(out + x0 + u0, u1 - u0, row[0]);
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
