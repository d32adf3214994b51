// Turned and scaled pictures draw exactly the pixels of the plain reference drawing below: every
// sample of every pixel tested and fetched one by one. Compared for a table of placements (turns,
// scales, pivots, windows of 8- and 16-bit masks, pictures partly or wholly off the canvas) over a
// patterned canvas, so that partial coverage blends show; and for the standby attitude indicator
// drawn by the host at a table of attitudes. And plain pictures laid on the canvas.
#include "core/compositor.h"
#include "core/draw.h"
#include "core/panel.h"

#include "runtime/vocabulary/tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using host::image;
using host::picture;
using host::placement;
using host::window;

// The reference: the host's drawing of turned pictures in its plain form. The same canvas rows
// and columns (the same cut of a pixel's margin), picture coordinates stepping across each row
// in 32.32 fixed point from the row's first column; every pixel through the window's test, and all
// nine samples of it tested and fetched one by one. A pixel takes the average of its non-black
// samples inside the picture, weighted by how many of the nine they are.
namespace reference {

constexpr int SAMPLES = 3;
using fixed = std::int64_t;
constexpr int FIXED_SHIFT = 32;
constexpr double FIXED_ONE = 4294967296.0;

fixed to_fixed(double v) {
    return static_cast<fixed>(std::llround(v * FIXED_ONE));
}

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

void draw_transformed(image& canvas, const picture& pic, const placement& at,
                      const window* inside) {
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
    double u00, v00, u10, v10, u01, v01;
    at.to_picture(0, 0, &u00, &v00);
    at.to_picture(1, 0, &u10, &v10);
    at.to_picture(0, 1, &u01, &v01);
    const double du_dx = u10 - u00, dv_dx = v10 - v00, du_dy = u01 - u00, dv_dy = v01 - v00;
    const double margin =
        0.75 * (std::fabs(du_dx) + std::fabs(du_dy) + std::fabs(dv_dx) + std::fabs(dv_dy));
    fixed du[SAMPLES * SAMPLES], dv[SAMPLES * SAMPLES];
    for (int sy = 0; sy < SAMPLES; ++sy)
        for (int sx = 0; sx < SAMPLES; ++sx) {
            const double ox = (sx + 0.5) / SAMPLES - 0.5, oy = (sy + 0.5) / SAMPLES - 0.5;
            du[sy * SAMPLES + sx] = to_fixed(ox * du_dx + oy * du_dy);
            dv[sy * SAMPLES + sx] = to_fixed(ox * dv_dx + oy * dv_dy);
        }
    const fixed width = static_cast<fixed>(pic.width()) << FIXED_SHIFT;
    const fixed height = static_cast<fixed>(pic.height()) << FIXED_SHIFT;
    const fixed step_u = to_fixed(du_dx), step_v = to_fixed(dv_dx);
    // A pixel whose centre maps farther than the margin outside the picture's box has no sample in
    // it; the columns above are widened by one each way and this test makes the exact cut.
    const fixed margin_f = to_fixed(margin);
    const fixed lo_u = (static_cast<fixed>(box.left) << FIXED_SHIFT) - margin_f,
                lo_v = (static_cast<fixed>(box.top) << FIXED_SHIFT) - margin_f,
                hi_u = (static_cast<fixed>(box.right) << FIXED_SHIFT) + margin_f,
                hi_v = (static_cast<fixed>(box.bottom) << FIXED_SHIFT) + margin_f;
    for (int y = y0; y <= y1; ++y) {
        const double row_u = u00 + (y + 0.5) * du_dy + 0.5 * du_dx;
        const double row_v = v00 + (y + 0.5) * dv_dy + 0.5 * dv_dx;
        int first = x0, last = x1;
        narrow_columns(row_u, du_dx, left - margin, right + margin, &first, &last);
        narrow_columns(row_v, dv_dx, top - margin, bottom + margin, &first, &last);
        if (first > last) continue;
        fixed cu = to_fixed(row_u + first * du_dx), cv = to_fixed(row_v + first * dv_dx);
        for (int x = first; x <= last; ++x, cu += step_u, cv += step_v) {
            if (cu < lo_u || cv < lo_v || cu > hi_u || cv > hi_v) continue;
            if (inside != nullptr && !inside->lets_through(x, y)) continue;
            unsigned r = 0, g = 0, b = 0, hits = 0;
            for (int i = 0; i < SAMPLES * SAMPLES; ++i) {
                const fixed u = cu + du[i], v = cv + dv[i];
                if (u < 0 || v < 0 || u >= width || v >= height) continue;
                const std::uint32_t c =
                    pic.rgb(static_cast<u32>(u >> FIXED_SHIFT), static_cast<u32>(v >> FIXED_SHIFT));
                if (c == 0) continue;
                r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
                ++hits;
            }
            if (hits == 0) continue;
            const std::uint32_t colour = ((r / hits) << 16) | ((g / hits) << 8) | (b / hits);
            canvas.at(x, y) =
                host::blend(canvas.at(x, y), colour, hits * 255 / (SAMPLES * SAMPLES));
        }
    }
}

} // namespace reference

// A colour of the test palette: 0 is black (see-through), the others differ in every channel.
std::uint32_t palette_colour(unsigned index) {
    if (index == 0) return 0;
    return ((index * 97u + 31u) & 0xFF) << 16 | ((index * 57u + 200u) & 0xFF) << 8 |
           ((index * 13u + 5u) & 0xFF);
}

// A picture of palette indices, 8-bit or 16-bit 5-5-5 with padded rows.
std::unique_ptr<picture> make_picture(u32 w, u32 h, u32 bytes_per_pixel,
                                      const std::function<unsigned(u32, u32)>& index) {
    auto p = std::make_unique<picture>();
    for (unsigned i = 0; i < 256; ++i)
        p->palette[i] = palette_colour(i);
    const u32 pitch = (w * bytes_per_pixel + 3) / 4 * 4 + (bytes_per_pixel == 2 ? 4 : 0);
    p->record = {.bytes_per_pixel = bytes_per_pixel,
                 .width = w,
                 .height = h,
                 .pitch = pitch,
                 .size = pitch * h};
    p->pixels.assign(static_cast<std::size_t>(pitch) * h, 0);
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            std::uint8_t* at =
                p->pixels.data() + static_cast<std::size_t>(y) * pitch + x * bytes_per_pixel;
            if (bytes_per_pixel == 1) {
                *at = static_cast<std::uint8_t>(index(x, y));
            } else {
                const std::uint16_t v = host::rgb_to_555(palette_colour(index(x, y)));
                at[0] = static_cast<std::uint8_t>(v), at[1] = static_cast<std::uint8_t>(v >> 8);
            }
        }
    p->record.pixels = p->pixels.data();
    p->record.palette = p->palette.data();
    return p;
}

// A card of coloured blocks, one-pixel details and black holes, within a black border (so its
// box of pixels that are not black is smaller than the picture).
const picture& card() {
    static const auto p = make_picture(64, 48, 1, [](u32 x, u32 y) -> unsigned {
        if (x < 3 || y < 2 || x >= 61 || y >= 45) return 0;
        if ((x * 7 + y * 3) % 23 == 0) return 0;
        if (x == 31 || y == 20) return 250;
        return 1 + (x / 5 + (y / 4) * 13) % 200;
    });
    return *p;
}

// Large blocks of one colour (the drawing steps across their squares whole), a black
// block among them and a one-pixel line through them.
const picture& blocks() {
    static const auto p = make_picture(300, 280, 1, [](u32 x, u32 y) -> unsigned {
        if (x == 150) return 250;
        if (x >= 40 && x < 70 && y >= 30 && y < 60) return 0;
        return 1 + (x / 280) + (y / 37) * 3;
    });
    return *p;
}

// A thin needle with a round tail, all else black.
const picture& needle() {
    static const auto p = make_picture(9, 60, 1, [](u32 x, u32 y) -> unsigned {
        const int dx = static_cast<int>(x) - 4, dy = static_cast<int>(y) - 50;
        if (dx * dx + dy * dy <= 12) return 77;
        return x >= 3 && x <= 5 && y < 50 ? 120 + y % 3 : 0;
    });
    return *p;
}

// Masks: a grey frame around a round see-through window, with a notch of frame reaching in and a
// see-through slot along the right edge.
unsigned mask_index(u32 x, u32 y, u32 w, u32 h) {
    const double dx = x - (w - 1) / 2.0, dy = y - (h - 1) / 2.0, r = std::min(w, h) / 2.0 - 2;
    if (x >= w / 2 - 1 && x <= w / 2 + 1 && y < h / 3) return 5;
    if (x + 3 >= w && y > h / 4 && y < h * 3 / 4) return 0;
    return dx * dx + dy * dy <= r * r ? 0 : 5 + (x + y) % 3;
}
const picture& mask8() {
    static const auto p =
        make_picture(40, 36, 1, [](u32 x, u32 y) { return mask_index(x, y, 40, 36); });
    return *p;
}
// The same window whose see-through part takes two black palette entries.
const picture& mask8_two_blacks() {
    static const auto p = [] {
        auto m = make_picture(40, 36, 1, [](u32 x, u32 y) {
            return mask_index(x, y, 40, 36) == 0 && x % 7 < 3 ? 9u : mask_index(x, y, 40, 36);
        });
        m->palette[9] = 0;
        return m;
    }();
    return *p;
}
const picture& mask16() {
    static const auto p =
        make_picture(33, 41, 2, [](u32 x, u32 y) { return mask_index(x, y, 33, 41); });
    return *p;
}

// A canvas that is not flat, so that every blend of partial coverage shows.
image patterned_canvas(int w, int h) {
    image canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            canvas.at(x, y) = static_cast<std::uint32_t>((x * 3) & 0xFF) << 16 |
                              static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 |
                              static_cast<std::uint32_t>((x + y) & 0xFF);
    return canvas;
}

// Every pixel of two canvases of one size: how many differ, and by how much at most in a channel.
struct difference {
    int pixels = 0, largest = 0, first_x = -1, first_y = -1;
};
difference compare(const image& a, const image& b) {
    difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint32_t p = a.at(x, y), q = b.at(x, y);
            if (p == q) continue;
            if (d.pixels++ == 0) d.first_x = x, d.first_y = y;
            for (int shift = 0; shift <= 16; shift += 8)
                d.largest = std::max(d.largest, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                                         static_cast<int>((q >> shift) & 0xFF)));
        }
    return d;
}
int changed_pixels(const image& a, const image& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}
std::string describe(const difference& d) {
    std::ostringstream out;
    out << d.pixels << " pixels differ, by up to " << d.largest << " in a channel; the first at ("
        << d.first_x << ", " << d.first_y << ")";
    return out.str();
}

enum class mask_kind { none, eight_bit, eight_bit_two_blacks, sixteen_bit };

struct placement_case {
    const char* name;
    const picture& (*pic)();
    double cx, cy, px, py, degrees, scale_x, scale_y;
    mask_kind mask;
    int window_x, window_y;
    bool drawn; // whether anything lands on the canvas
};

const placement_case placement_cases[] = {
    // name                   picture  cx     cy    px    py    turn    scale x, y    window drawn
    {"plain", card, 48, 40, 32, 24, 0, 1, 1, mask_kind::none, 0, 0, true},
    {"half_pixel_shift", card, 48.5, 39.5, 32, 24, 0, 1, 1, mask_kind::none, 0, 0, true},
    {"turned_30", card, 48, 40, 32, 24, 30, 1, 1, mask_kind::none, 0, 0, true},
    {"quarter_turn", card, 48, 40, 32, 24, 90, 1, 1, mask_kind::none, 0, 0, true},
    {"half_turn", card, 48.25, 40.75, 20, 11, 180, 1, 1, mask_kind::none, 0, 0, true},
    {"enlarged_turned", card, 48, 40, 32, 24, -137, 2.22, 2.22, mask_kind::none, 0, 0, true},
    {"reduced_turned", card, 48, 40, 32, 24, 12, 0.45, 0.45, mask_kind::none, 0, 0, true},
    {"stretched", card, 45, 38, 10, 30, 200, 1.7, 0.6, mask_kind::none, 0, 0, true},
    {"hair_turn", card, 48, 40, 32, 24, 0.01, 1.3, 1.3, mask_kind::none, 0, 0, true},
    {"diagonal_enlarged", card, 48, 40, 32, 24, 45, 3, 3, mask_kind::none, 0, 0, true},
    {"off_left_top", card, -10, -6, 32, 24, 17, 1.2, 1.2, mask_kind::none, 0, 0, true},
    {"off_right_bottom", card, 100, 77, 40, 30, -70, 1.1, 0.9, mask_kind::none, 0, 0, true},
    {"off_canvas", card, -200, 40, 32, 24, 10, 1, 1, mask_kind::none, 0, 0, false},
    {"window_8bit", card, 40, 36, 30, 22, 25, 2.22, 2.22, mask_kind::eight_bit, 20, 18, true},
    {"window_16bit", card, 40, 36, 30, 22, -60, 1.05, 1.05, mask_kind::sixteen_bit, 24, 16, true},
    {"window_off_canvas", card, 10, 8, 30, 22, 140, 1.5, 1.5, mask_kind::eight_bit, -12, -9, true},
    {"window_two_blacks", card, 40, 36, 30, 22, 33, 1.9, 1.9, mask_kind::eight_bit_two_blacks, 20,
     18, true},
    {"window_reduced", card, 40, 36, 30, 22, -8, 0.45, 0.45, mask_kind::eight_bit, 20, 18, true},
    {"blocks_enlarged", blocks, 48, 40, 150, 140, 7.5, 1.4, 1.3, mask_kind::none, 0, 0, true},
    {"blocks_reduced", blocks, 48, 40, 150, 140, -161, 0.6, 0.7, mask_kind::none, 0, 0, true},
    {"blocks_window", blocks, 40, 36, 150, 140, 95, 1.2, 1.2, mask_kind::eight_bit, 20, 18, true},
    {"needle_north", needle, 48.5, 40.5, 4.5, 50.5, 0, 1, 1, mask_kind::none, 0, 0, true},
    {"needle_turned", needle, 48.5, 40.5, 4.5, 50.5, 123.4, 1, 1, mask_kind::none, 0, 0, true},
};

class TurnedPicture : public testing::TestWithParam<placement_case> {};

TEST_P(TurnedPicture, DrawsTheReferencePixels) {
    const placement_case& c = GetParam();
    const double a = c.degrees * M_PI / 180.0;
    const placement at{c.cx, c.cy, c.px, c.py, std::cos(a), std::sin(a), c.scale_x, c.scale_y};
    const picture& mask = c.mask == mask_kind::sixteen_bit            ? mask16()
                          : c.mask == mask_kind::eight_bit_two_blacks ? mask8_two_blacks()
                                                                      : mask8();
    const window inside{&mask, c.window_x, c.window_y};
    const window* in = c.mask == mask_kind::none ? nullptr : &inside;
    const image background = patterned_canvas(96, 80);
    image drawn = background, expected = background;
    host::draw_transformed(drawn, c.pic(), at, in);
    reference::draw_transformed(expected, c.pic(), at, in);
    const difference d = compare(drawn, expected);
    EXPECT_EQ(d.pixels, 0) << describe(d);
    if (c.drawn)
        EXPECT_GT(changed_pixels(expected, background), 20);
    else
        EXPECT_EQ(changed_pixels(expected, background), 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, TurnedPicture, testing::ValuesIn(placement_cases),
                         [](const testing::TestParamInfo<placement_case>& info) {
                             return std::string(info.param.name);
                         });

// A needle at every angle around the dial in steps that are not a divisor of a turn.
TEST(TurnedNeedle, DrawsTheReferencePixelsAllRound) {
    const image background = patterned_canvas(72, 72);
    for (double degrees = -180; degrees < 540; degrees += 6.7) {
        const double a = degrees * M_PI / 180.0;
        const placement at{36.5, 36.5, 4.5, 50.5, std::cos(a), std::sin(a), 1, 1};
        image drawn = background, expected = background;
        host::draw_transformed(drawn, needle(), at);
        reference::draw_transformed(expected, needle(), at, nullptr);
        const difference d = compare(drawn, expected);
        EXPECT_EQ(d.pixels, 0) << degrees << " degrees: " << describe(d);
    }
}

// A bar whose pixels are opaque up to the picture's edges (so samples past them count as black
// next to coloured ones), at angles all round, at sub-pixel places and at scales where the grid
// spans less than a picture pixel, about one, and more.
const picture& bar() {
    static const auto p =
        make_picture(29, 2, 1, [](u32 x, u32 y) -> unsigned { return x < 20 ? 30 + y : 200; });
    return *p;
}

TEST(TurnedBar, DrawsTheReferencePixelsAllRound) {
    const image background = patterned_canvas(48, 48);
    for (const double scale : {0.8, 1.0, 1.45})
        for (double degrees = -3; degrees < 363; degrees += 7.3) {
            const double a = degrees * M_PI / 180.0;
            const double shift = degrees / 1000;
            const placement at{24.3 + shift, 23.8 - shift, 14.5,  1,
                               std::cos(a),  std::sin(a),  scale, scale};
            image drawn = background, expected = background;
            host::draw_transformed(drawn, bar(), at);
            reference::draw_transformed(expected, bar(), at, nullptr);
            const difference d = compare(drawn, expected);
            EXPECT_EQ(d.pixels, 0) << degrees << " degrees at " << scale << ": " << describe(d);
            EXPECT_GT(changed_pixels(expected, background), 20) << degrees << " degrees";
        }
}

// A plain picture laid on the canvas: every pixel copied, or only those that are not black, at
// places on, across and beyond the canvas's edges.
TEST(PlainPicture, CopiesThePixelsItShould) {
    const image background = patterned_canvas(50, 40);
    const picture& pic = card();
    const int places[][2] = {{0, 0},  {-5, -3}, {-30, 10}, {10, -20},
                             {-3, 4}, {7, 2},   {60, 0},   {0, -48}};
    for (const auto& [x0, y0] : places)
        for (const bool opaque : {false, true}) {
            image drawn = background, expected = background;
            host::blit(drawn, pic, x0, y0, opaque);
            for (int y = 0; y < expected.height; ++y)
                for (int x = 0; x < expected.width; ++x) {
                    const int u = x - x0, v = y - y0;
                    if (u < 0 || v < 0 || u >= static_cast<int>(pic.width()) ||
                        v >= static_cast<int>(pic.height()))
                        continue;
                    const std::uint32_t c = pic.rgb(static_cast<u32>(u), static_cast<u32>(v));
                    if (opaque || c != 0) expected.at(x, y) = c;
                }
            const difference d = compare(drawn, expected);
            EXPECT_EQ(d.pixels, 0)
                << "at " << x0 << ", " << y0 << (opaque ? " opaque: " : ": ") << describe(d);
        }
}

// The standby attitude indicator as the host draws it: its face, then the card through its mask
// and the ring through its own, each placed as its sprite places it.
class StandbyAttitude : public testing::Test {
protected:
    host::panel host{PANEL_SIM};
    host::gauge_instance* gauge = nullptr;
    void SetUp() override {
        gauge = &host.load("standby_attitude");
        host.install(*gauge);
        ASSERT_TRUE(host.take_problems().empty());
        ASSERT_EQ(gauge->elements.size(), 3u);
    }
    // Sprite n drawn by the reference, and its mask over it.
    void draw_sprite(image& canvas, int n) {
        const host::element_state& sprite = *gauge->element(n);
        const picture& texture = *sprite.pictures[0];
        const picture& mask = *sprite.pictures[1];
        const auto& s = *reinterpret_cast<const sprite_element*>(sprite.element);
        const double a = sprite.sprite_angle * M_PI / 180.0, cos_a = std::cos(a),
                     sin_a = std::sin(a);
        const double cx = s.header.position.x + texture.width() / 2.0,
                     cy = s.header.position.y + texture.height() / 2.0;
        const placement at{cx + sprite.offset_x * cos_a - sprite.offset_y * sin_a,
                           cy + sprite.offset_x * sin_a + sprite.offset_y * cos_a,
                           static_cast<double>(s.header.pivot.x),
                           static_cast<double>(s.header.pivot.y),
                           cos_a,
                           sin_a,
                           1.0 / s.texture_scale_x,
                           1.0 / s.texture_scale_y};
        const window inside{
            &mask,
            s.header.position.x +
                (static_cast<int>(texture.width()) - static_cast<int>(mask.width())) / 2,
            s.header.position.y +
                (static_cast<int>(texture.height()) - static_cast<int>(mask.height())) / 2};
        reference::draw_transformed(canvas, texture, at, &inside);
        host::blit(canvas, mask, inside.x, inside.y, false);
    }
};

TEST_F(StandbyAttitude, DrawsTheReferencePixelsAtEveryAttitude) {
    const double attitudes[][2] = {{0, 0},    {5, 0},   {-10, 25},   {20, -45},
                                   {-43, 90}, {8, 180}, {1.3, -7.7}, {30, 133}};
    for (const auto& [pitch, bank] : attitudes) {
        host.vars().set_number(token::PITCH, pitch);
        host.vars().set_number(token::BANK, bank);
        host.frame();
        image expected(gauge->gauge_width(), gauge->gauge_height());
        host::blit(expected, *gauge->element(0)->pictures[0], 0, 0, true);
        const image face = expected;
        draw_sprite(expected, 1);
        draw_sprite(expected, 2);
        const difference d = compare(host.compositor().picture(*gauge), expected);
        EXPECT_EQ(d.pixels, 0) << "pitch " << pitch << ", bank " << bank << ": " << describe(d);
        EXPECT_GT(changed_pixels(expected, face), 30000) << "pitch " << pitch << ", bank " << bank;
    }
}

} // namespace
