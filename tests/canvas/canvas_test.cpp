// The canvas: arithmetic, objects, regions, colour matching, fonts and the line steps.
#include "canvas_line.h"
#include "platform/canvas.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// The product needs more than 32 bits: 46341 * 46341 is 2147488281, just over INT_MAX, and half of
// it rounds up to 1073744141. A zero divisor and a result that does not fit give -1, and so does
// INT_MIN / 1. Since -1 is also an ordinary result, callers cannot tell the two apart by value.
TEST(mul_div, rounds_half_away_from_zero) {
    struct mul_div_case {
        int a, b, c, expected;
    };
    const mul_div_case cases[] = {
        {1, 96, 14, 7},
        {256, 1, 23, 11},
        {256, 1, 18, 14},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {-5, -1, 2, 3},
        {5, 1, -2, -3},
        {-3, 1, 2, -2},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, -3, 1},
        {7, 1, 0, -1},
        {INT_MAX, 2, 1, -1},
        {INT_MIN, 1, 1, -1},
        {-INT_MAX, 1, 1, -INT_MAX},
        {640, -32, 10000, -2},
        {640, -866, 10000, -55},
        {46341, 46341, 2, 1073744141},
    };
    for (const mul_div_case& c : cases)
        EXPECT_EQ(mul_div(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

// The closed form of the line steps against Bresenham's loop, with the octant's tie rule.
TEST(line_steps, closed_form_matches_the_stepping_loop) {
    // Covers all eight octants, the axes, the diagonals and the line of no length, which has no
    // steps.
    for (int dx = -13; dx <= 13; ++dx)
        for (int dy = -13; dy <= 13; ++dy) {
            line_steps steps({3, -2}, {3 + dx, -2 + dy});
            const int adx = std::abs(dx), ady = std::abs(dy);
            const bool x_major = adx > ady || (adx == ady && ((dx > 0) == (dy > 0)) == (dy > 0));
            const int major = std::max(adx, ady), minor = std::min(adx, ady);
            // One step for each move along the longer axis; the end point is not among them.
            ASSERT_EQ(steps.count(), major);
            // Ties step the minor axis early in octants 3, 5, 6 and 8.
            int oct = dy > 0 ? (dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3))
                             : (dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7));
            // A bias of 1 turns "error above 0" into "error at least 0", which decides ties. For
            // (2, 1), octant 1, the error starts at 0 and the first move is along x only, to (4,
            // -2). For (-2, -1), octant 5, the same 0 moves both axes, to (2, -3).
            const int bias = (oct == 3 || oct == 5 || oct == 6 || oct == 8) ? 1 : 0;
            // An exact diagonal may count as either kind, since both axes then move on every step.
            const bool xm = oct == 1 || oct == 4 || oct == 5 || oct == 8;
            (void)x_major;
            int err = 2 * minor - major, x = 3, y = -2;
            for (int k = 0; k < major; ++k) {
                // Compared before moving, so step 0 is the start point.
                ASSERT_EQ(steps.at(k), (point{x, y})) << dx << ", " << dy << " step " << k;
                bool step_minor = err + bias > 0;
                err += step_minor ? 2 * minor - 2 * major : 2 * minor;
                if (xm) {
                    x += dx < 0 ? -1 : 1;
                    if (step_minor) y += dy < 0 ? -1 : 1;
                } else {
                    y += dy < 0 ? -1 : 1;
                    if (step_minor) x += dx < 0 ? -1 : 1;
                }
            }
        }
}

// `first` is included and `last` is not, as the `last - 1` below shows. The first line moves one
// pixel in x per step from -100, so it is inside from step 100 up to, but not including, step 164.
// The second runs upwards from y 200 and enters at row 63, at step 137.
TEST(line_steps, steps_within_bounds_cover_exactly_the_visible_steps) {
    line_steps steps({-100, 5}, {300, 40});
    int first, last;
    steps.steps_within({0, 0, 64, 64}, &first, &last);
    EXPECT_EQ(steps.at(first).x, 0);
    EXPECT_EQ(steps.at(last - 1).x, 63);
    line_steps backwards({10, 200}, {12, -50});
    backwards.steps_within({0, 0, 64, 64}, &first, &last);
    EXPECT_EQ(backwards.at(first).y, 63);
    EXPECT_EQ(backwards.at(last - 1).y, 0);
}

// A 32 x 32 surface in system memory with the canvas that draws on it. A test calls make() before
// anything else, because `c` is null until then. `c` is a plain pointer obtained from `target`,
// which the fixture holds for the whole test.
struct canvas_fixture : testing::Test {
    std::shared_ptr<draw_device> device;
    std::shared_ptr<surface> target;
    canvas* c = nullptr;
    void make(int bits, std::initializer_list<palette_entry> colours = {}) {
        ASSERT_EQ(draw_device::create(&device), SURFACE_OK);
        ASSERT_EQ(device->set_cooperative_level(nullptr, COOPERATIVE_NORMAL), SURFACE_OK);
        surface_description d;
        d.flags = SURFACE_DESC_CAPS | SURFACE_DESC_WIDTH | SURFACE_DESC_HEIGHT |
                  SURFACE_DESC_PIXEL_FORMAT;
        d.width = d.height = 32;
        d.caps = SURFACE_CAPS_OFFSCREEN_PLAIN | SURFACE_CAPS_SYSTEM_MEMORY;
        d.format =
            bits == 8
                ? pixel_format{PIXEL_FORMAT_PALETTE_INDEXED_8 | PIXEL_FORMAT_RGB, 8, 0, 0, 0, 0}
                : pixel_format{PIXEL_FORMAT_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0};
        ASSERT_EQ(device->create_surface(d, &target), SURFACE_OK);
        if (bits == 8) {
            // Entries beyond the listed colours stay black, so a palette has many equal black
            // entries after the given ones.
            std::array<palette_entry, 256> entries{};
            int i = 0;
            for (palette_entry e : colours)
                entries[static_cast<std::size_t>(i++)] = e;
            std::shared_ptr<palette> p;
            ASSERT_EQ(device->create_palette(PALETTE_8BIT, entries, &p), SURFACE_OK);
            ASSERT_EQ(target->set_palette(p), SURFACE_OK);
        }
        ASSERT_EQ(target->get_context(&c), SURFACE_OK);
    }
};

TEST_F(canvas_fixture, colours_map_to_the_nearest_palette_entry_first_of_equals) {
    make(8, {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {128, 128, 128, 0}});
    // Red is in the table at 1 and 3, and the lower index has to win. The same goes for (10, 10,
    // 10) further down: entry 0 is chosen over the black entries that fill the table from 5 on.
    EXPECT_EQ(c->pixel_value(rgb(255, 0, 0)), 1u);
    EXPECT_EQ(c->pixel_value(rgb(200, 30, 0)), 1u);
    EXPECT_EQ(c->pixel_value(rgb(100, 140, 120)), 4u);
    EXPECT_EQ(c->pixel_value(rgb(10, 10, 10)), 0u);
    EXPECT_EQ(c->pixel_value(rgb(0, 250, 60)), 2u);
}

TEST_F(canvas_fixture, colours_on_16_bit_surfaces_keep_five_bits_a_channel) {
    make(16);
    EXPECT_EQ(c->pixel_value(rgb(255, 255, 255)), 0x7FFFu);
    // The low three bits are dropped, not rounded: 128 becomes 16 and 7 becomes 0, where rounding
    // to the nearest of 31 levels would make it 1.
    EXPECT_EQ(c->pixel_value(rgb(255, 128, 7)), (31u << 10) | (16u << 5) | 0u);
    EXPECT_EQ(c->pixel_value(rgb(8, 0, 200)), (1u << 10) | 25u);
}

TEST_F(canvas_fixture, invalid_handles_leave_the_selection_alone) {
    make(16);
    pen_handle red = create_pen(PEN_SOLID, 1, rgb(255, 0, 0));
    // select() returns the handle it replaces, and a fresh canvas holds the stock black pen.
    EXPECT_EQ(c->select(red), stock_pen(STOCK_BLACK_PEN));
    // An empty handle and an unknown number both give an empty handle back. The red line drawn
    // next shows that the earlier pen is still in place.
    EXPECT_FALSE(c->select(pen_handle{}));
    EXPECT_FALSE(c->select(pen_handle{12345678}));
    c->move_to(0, 0);
    c->line_to(4, 0);
    EXPECT_EQ(target->load(3, 0), c->pixel_value(rgb(255, 0, 0)));
    // Takes the red pen out of the canvas before it is deleted.
    c->select(stock_pen(STOCK_BLACK_PEN));
    EXPECT_TRUE(delete_object(red));
}

// A deleted pen that is still selected keeps drawing until the canvas lets go of it; its
// handle is gone at once. Stock objects cannot be deleted.
TEST_F(canvas_fixture, deleting_a_selected_object_is_safe) {
    make(16);
    pen_handle green = create_pen(PEN_SOLID, 1, rgb(0, 255, 0));
    c->select(green);
    EXPECT_TRUE(delete_object(green));
    EXPECT_FALSE(delete_object(green));
    c->move_to(0, 1);
    c->line_to(3, 1);
    EXPECT_EQ(target->load(2, 1), c->pixel_value(rgb(0, 255, 0)));
    EXPECT_FALSE(c->select(green));
    // Deleting a stock object reports success but does nothing: the next line can still select the
    // brush.
    EXPECT_TRUE(delete_object(stock_brush(STOCK_NULL_BRUSH)));
    EXPECT_TRUE(c->select(stock_brush(STOCK_NULL_BRUSH)));
    EXPECT_FALSE(delete_object(brush_handle{green.id})); // a pen's number is not a brush
}

TEST_F(canvas_fixture, clip_regions_are_copied_and_rectangles_taken_out) {
    make(16);
    // The region covers 2 to 9 both ways; its right and bottom edges at 10 are left out.
    region_handle r = create_rect_region(10, 10, 2, 2); // corners in any order
    EXPECT_TRUE(point_in_region(r, 2, 2));
    EXPECT_FALSE(point_in_region(r, 10, 5));
    EXPECT_EQ(c->select_clip(r), REGION_SIMPLE);
    // The canvas clips by its own copy, so the region can go before anything is drawn.
    EXPECT_TRUE(delete_object(r));
    // The hole lies wholly inside the square, so what remains is no longer a single rectangle.
    EXPECT_EQ(c->exclude_clip(4, 4, 6, 6), REGION_COMPLEX);
    c->select(stock_brush(STOCK_WHITE_BRUSH));
    // Without an outline only the white fill reaches the surface, so every pixel in the clip has
    // one expected value, 0x7FFF.
    c->select(stock_pen(STOCK_NULL_PEN));
    c->rectangle(0, 0, 32, 32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inside =
                x >= 2 && x < 10 && y >= 2 && y < 10 && !(x >= 4 && x < 6 && y >= 4 && y < 6);
            EXPECT_EQ(target->load(x, y), inside ? 0x7FFFu : 0u) << x << ", " << y;
        }
    EXPECT_EQ(c->select_clip(region_handle{999999}), REGION_ERROR);
    // An empty handle is a valid request, unlike the unknown number above it, which is an error.
    EXPECT_EQ(c->select_clip({}), REGION_SIMPLE);
}

TEST(round_rect_region, corners_are_cut_and_right_and_bottom_left_out) {
    // The region stops one pixel short of what a plain rectangle of these corners would cover:
    // column 18 is the last one inside and column 19 is out, and the same holds for the rows.
    region_handle r = create_round_rect_region(0, 0, 20, 20, 8, 8);
    EXPECT_FALSE(point_in_region(r, 0, 0));
    EXPECT_TRUE(point_in_region(r, 10, 0));
    EXPECT_TRUE(point_in_region(r, 0, 10));
    EXPECT_TRUE(point_in_region(r, 18, 10));
    EXPECT_FALSE(point_in_region(r, 19, 10));
    EXPECT_FALSE(point_in_region(r, 10, 19));
    EXPECT_FALSE(point_in_region(r, 18, 18));
    delete_object(r);
    region_handle small = create_round_rect_region(0, 0, 6, 6, 1, 1); // too small to round
    EXPECT_TRUE(point_in_region(small, 0, 0));
    EXPECT_FALSE(point_in_region(small, 5, 5));
    delete_object(small);
}

// Sizes whose ellipse walk would overflow 64 bits give a bounded result, not a sanitizer report
// or an endless walk: an arc too large draws nothing and says so, a corner ellipse is cut.
TEST_F(canvas_fixture, huge_arcs_and_round_regions_stay_bounded) {
    make(8, {{0, 0, 0, 0}, {255, 255, 255, 0}});
    // At two million pixels across, the arc is refused with false rather than walked.
    ASSERT_TRUE(c->arc(-1000000, -1000000, 1000000, 1000000, 0, 0, 0, 0) == false);
    EXPECT_FALSE(c->arc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0, INT_MIN, 5));
    EXPECT_TRUE(c->arc(2, 2, 30, 30, 16, 0, 16, 0)); // an ordinary circle still draws
    region_handle r =
        create_round_rect_region(-1000000, -1000000, 1000000, 1000000, 2000000, 2000000);
    EXPECT_TRUE(point_in_region(r, 0, 0));
    EXPECT_FALSE(point_in_region(r, -999999, -999999)); // the corner is cut
    delete_object(r);
    // The corner size INT_MIN has no positive counterpart in an int, and the width from INT_MIN to
    // INT_MAX does not fit in one either, so both need wider arithmetic.
    region_handle widest =
        create_round_rect_region(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    EXPECT_TRUE(point_in_region(widest, 0, 0));
    delete_object(widest);
}

// "Arial" is Liberation Sans with GDI's ascent and descent, and the advance widths GDI gives
// (measured with the GDI reference at these heights).
TEST(fonts, arial_has_the_metrics_gdi_reports) {
    struct font_case {
        int height, ascent, descent, cmd_width;
    };
    for (font_case f : {font_case{9, 8, 2, 22}, {11, 10, 2, 25}, {14, 13, 3, 32}}) {
        std::shared_ptr<draw_device> device;
        ASSERT_EQ(draw_device::create(&device), SURFACE_OK);
        surface s(64, 32, 2);
        canvas c(s);
        // A height of 9 gives a cell of 10 rows, ascent 8 plus descent 2: the cell is taller than
        // the number asked for.
        font_handle font = create_font({-f.height, 0, 1, 0x31, "Arial"});
        ASSERT_TRUE(font);
        c.select(font);
        c.set_text_colour(rgb(255, 255, 255));
        c.set_background_colour(rgb(0, 0, 255));
        c.set_text_align(ALIGN_LEFT | ALIGN_TOP);
        c.text_out(1, 1, "CMD", 3); // opaque: the cell shows as blue
        // Both end up one past the last coloured pixel. The text starts at (1, 1), so taking 1 off
        // gives the size of the cell: 22 by 10 for height 9.
        int right = 0, bottom = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                if (s.load(x, y) != 0)
                    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
        EXPECT_EQ(right - 1, f.cmd_width) << f.height;
        EXPECT_EQ(bottom - 1, f.ascent + f.descent) << f.height;
        EXPECT_TRUE(delete_object(font));
    }
}

TEST(fonts, baseline_bottom_and_top_codes_place_the_cell) {
    surface s(64, 64, 2);
    canvas c(s);
    font_handle font = create_font({-9, 0, 1, 0x31, "Arial"});
    c.select(font);
    c.set_background_colour(rgb(0, 0, 255));
    struct align_case {
        unsigned align;
        int top;
    };
    // The text is placed at y 30 with a cell of 8 rows above the baseline and 2 below. Its top is
    // therefore row 30 for top, 30 - 8 = 22 for baseline and 30 - 10 = 20 for bottom.
    for (align_case a : {align_case{ALIGN_TOP, 30}, {ALIGN_BASELINE, 22}, {ALIGN_BOTTOM, 20}}) {
        // Wipes the text of the previous case, whose pixels would otherwise count towards this
        // one's top row.
        s.fill(nullptr, 0, FILL_COLOUR);
        c.set_text_align(a.align | ALIGN_RIGHT);
        c.text_out(40, 30, "M", 1);
        int top = 64, right = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (s.load(x, y) != 0) top = std::min(top, y), right = std::max(right, x + 1);
        EXPECT_EQ(top, a.top) << a.align;
        // With right alignment the cell ends just before x 40, so column 39 is its last.
        EXPECT_EQ(right, 40) << a.align;
    }
    c.select(stock_pen(STOCK_BLACK_PEN));
    delete_object(font);
}

// The pixels "ALT 0123456789" leaves on a fresh 128 x 24 surface in a new font of `height`.
std::vector<std::uint32_t> text_pixels(int height) {
    surface s(128, 24, 2);
    canvas c(s);
    font_handle font = create_font({-height, 0, 1, 0x31, "Arial"});
    // The canvas's first font is kept so that it can be selected again below, which makes the
    // canvas let go of the new font before that is deleted.
    const font_handle first = c.select(font);
    c.set_text_colour(rgb(255, 255, 255));
    // Only the glyphs leave pixels, so the comparison is of letter shapes and not of cell
    // backgrounds.
    c.set_background_mode(BACKGROUND_TRANSPARENT);
    c.text_out(2, 2, "ALT 0123456789", 14);
    c.select(first);
    delete_object(font);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 128; ++x)
            pixels.push_back(s.load(x, y));
    return pixels;
}

// Fonts of one face and size share their glyphs, made by whichever font asks first: two threads
// drawing with new fonts of a size never used before draw what one thread draws alone, and so
// does a font of that size made again after more sizes than the canvas keeps came and went.
TEST(fonts, fonts_of_one_size_share_their_glyphs_across_threads) {
    // Each thread writes only its own element, and both are joined before either is read. Height
    // 17 must stay unused by the other tests in this program, or the glyphs could already exist
    // when the threads start.
    std::vector<std::uint32_t> drawn[2];
    std::thread first([&] { drawn[0] = text_pixels(17); });
    std::thread second([&] { drawn[1] = text_pixels(17); });
    first.join();
    second.join();
    const std::vector<std::uint32_t> alone = text_pixels(17);
    // Rules out an all-blank surface, which would make the comparisons below pass without any text
    // drawn.
    EXPECT_NE(std::count(alone.begin(), alone.end(), 0u), static_cast<long>(alone.size()));
    EXPECT_EQ(drawn[0], alone);
    EXPECT_EQ(drawn[1], alone);
    // Goes through 40 other sizes to push the glyphs of height 17 out, so that the last check has
    // to make them anew.
    for (int height = 30; height < 70; ++height)
        text_pixels(height);
    EXPECT_EQ(text_pixels(17), alone);
}

} // namespace
