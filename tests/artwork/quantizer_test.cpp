#include "painter.h"
#include "quantizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using namespace artwork;

constexpr colour BACKDROP = colour::rgb(0x202020);

int channel(std::uint32_t rgb, int c) {
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

TEST(Quantizer, UntouchedPixelsAreIndexZeroAndEntryZeroIsBlack) {
    canvas drawn(20, 10);
    painter(drawn).fill_rect(rect::sized(10, 0, 10, 10), colour::rgb(0x4080C0));
    indexed_picture q = quantize(drawn, BACKDROP);
    EXPECT_EQ(q.palette[0], 0u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            if (x < 10) {
                EXPECT_EQ(q.index(x, y), 0);
            } else {
                EXPECT_NE(q.index(x, y), 0);
                EXPECT_EQ(q.rgb(x, y), 0x4080C0u);
            }
        }
}

// Black and near-black drawn on purpose must not turn see-through.
TEST(Quantizer, BlackShapePixelsBecomeADarkNonBlackEntry) {
    canvas drawn(12, 4);
    painter p(drawn);
    p.fill_rect(rect::sized(0, 0, 4, 4), colour::rgb(0x000000));
    p.fill_rect(rect::sized(4, 0, 4, 4), colour::rgb(0x030201));
    p.fill_rect(rect::sized(8, 0, 4, 4), colour::rgb(0x400000));
    indexed_picture q = quantize(drawn, colour::rgb(0x000000));
    for (int x = 0; x < 12; ++x) {
        SCOPED_TRACE(x);
        ASSERT_NE(q.index(x, 1), 0);
        EXPECT_NE(q.rgb(x, 1), 0u);
    }
    EXPECT_EQ(q.rgb(0, 1), DARKEST_SHAPE_RGB);
    EXPECT_EQ(q.rgb(5, 1), DARKEST_SHAPE_RGB);
    EXPECT_EQ(q.rgb(9, 1), 0x400000u);
}

// Pixels less than half covered drop out; the rest are laid over the backdrop.
TEST(Quantizer, EdgePixelsFollowCoverage) {
    canvas drawn(3, 1);
    drawn.blend(0, 0, colour::rgb(0xFFFFFF), 0.25f);
    drawn.blend(1, 0, colour::rgb(0xFFFFFF), 0.75f);
    drawn.blend(2, 0, colour::rgb(0xFFFFFF), 1.0f);
    indexed_picture q = quantize(drawn, colour::rgb(0x000000));
    EXPECT_EQ(q.index(0, 0), 0);
    EXPECT_EQ(q.rgb(1, 0), 0xBFBFBFu); // three quarters of white over black
    EXPECT_EQ(q.rgb(2, 0), 0xFFFFFFu);
}

// A gradient of thousands of colours: at most 255 shape entries, none black, and every pixel close
// to what was drawn.
TEST(Quantizer, ManyColoursMapToNearbyEntries) {
    canvas drawn(128, 128);
    painter p(drawn);
    p.fill(paint::linear({0, 0}, colour::rgb(0x000000), {128, 0}, colour::rgb(0xFF0000)));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            drawn.blend(x, y, colour{0, y / 127.0f, x / 127.0f}, 0.5f);
    indexed_picture q = quantize(drawn, BACKDROP);

    std::set<std::uint32_t> distinct;
    for (int i = 1; i < 256; ++i)
        EXPECT_NE(q.palette[i], 0u) << i;
    int worst = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            ASSERT_NE(q.index(x, y), 0);
            colour c = drawn.over(x, y, BACKDROP);
            int drawn_rgb[3] = {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                                int(c.b * 255 + 0.5f)};
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(channel(q.rgb(x, y), k) - drawn_rgb[k]));
            distinct.insert(q.rgb(x, y));
        }
    EXPECT_GT(distinct.size(), 200u); // the palette is put to use
    EXPECT_LE(worst, 16);
}

// A fixed table stays as given: pixels take its nearest non-black entry, untouched ones index 0,
// and a table's unused (black) entries are never chosen for a dark shape.
TEST(Quantizer, AFixedTableKeepsItsEntriesAndMapsToTheNearest) {
    std::array<std::uint32_t, 256> table{};
    table[3] = 0x000080; // navy
    table[7] = 0xFF8000; // orange
    canvas drawn(9, 1);
    painter p(drawn);
    p.fill_rect(rect::sized(0, 0, 3, 1), colour::rgb(0xF07010));
    p.fill_rect(rect::sized(3, 0, 3, 1), colour::rgb(0x000000));
    indexed_picture q = quantize_to_palette(drawn, BACKDROP, table);
    EXPECT_EQ(q.palette, table);
    EXPECT_EQ(q.index(1, 0), 7);
    EXPECT_EQ(q.index(4, 0), 3);
    EXPECT_EQ(q.index(7, 0), 0);
}

} // namespace
