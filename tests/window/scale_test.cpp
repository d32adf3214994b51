// The composition's area averaging against its definition: every target pixel the sum, over the
// source pixels its box covers, of colour times the two axes' shares, rounded once. The fast
// separable passes must give exactly these pixels for every kind of scale.
#include "core/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using host::box_filter;
using host::image;

// The source pixel (s, t) as scale_piece sees it: (s - origin.x, t - origin.y) of the picture,
// black outside it.
std::uint32_t source_at(const image& source, platform::point origin, int s, int t) {
    const int x = s - origin.x, y = t - origin.y;
    return source.contains(x, y) ? source.at(x, y) : 0;
}

// One target pixel straight from the definition: coverage in the top byte over 0x00RRGGBB.
std::uint32_t reference_pixel(const image& source, const box_filter& columns,
                              const box_filter& rows, bool see_through, platform::point origin,
                              int x, int y) {
    const box_filter::span& column = columns.spans[static_cast<std::size_t>(x)];
    const box_filter::span& row = rows.spans[static_cast<std::size_t>(y)];
    std::uint64_t r = 0, g = 0, b = 0, opaque = 0;
    for (int j = 0; j < row.count; ++j)
        for (int i = 0; i < column.count; ++i) {
            const std::uint32_t c = source_at(source, origin, column.source + i, row.source + j);
            if (see_through && c == 0) continue;
            const std::uint64_t k =
                static_cast<std::uint64_t>(
                    columns.weights[static_cast<std::size_t>(column.offset + i)]) *
                static_cast<std::uint64_t>(rows.weights[static_cast<std::size_t>(row.offset + j)]);
            r += ((c >> 16) & 0xFF) * k, g += ((c >> 8) & 0xFF) * k, b += (c & 0xFF) * k;
            opaque += k;
        }
    if (opaque == 0) return 0;
    const std::uint64_t area =
        static_cast<std::uint64_t>(column.total) * static_cast<std::uint64_t>(row.total);
    auto channel = [&](std::uint64_t sum) {
        return std::min<std::uint64_t>(255, (sum + opaque / 2) / opaque);
    };
    const std::uint64_t coverage =
        area == 0 ? 255 : std::min<std::uint64_t>(255, (255 * opaque + area / 2) / area);
    return static_cast<std::uint32_t>((coverage << 24) | (channel(r) << 16) | (channel(g) << 8) |
                                      channel(b));
}

// A picture of random colours, a share of them pure black (see-through in a gauge), some in
// blocks as a display's black background.
image random_picture(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    image result(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            result.at(x, y) =
                random() % 5 == 0 || (x / 6 + y / 4) % 3 == 0 ? 0 : random() & 0xFFFFFF;
    return result;
}

struct scale_case {
    const char* what;
    int source_w, source_h; // the picture
    int full_w, full_h;     // the filters' source size (larger than the picture with an origin)
    int target_w, target_h;
    int first_x, count_x, first_y, count_y; // the target pixels scaled
    platform::point origin;
};

TEST(AreaAverage, SeparablePassesGiveThePixelsOfTheDefinition) {
    const scale_case cases[] = {
        {"scale 1", 40, 30, 40, 30, 40, 30, 0, 40, 0, 30, {}},
        {"scale 1, a part", 40, 30, 40, 30, 40, 30, 7, 20, 5, 11, {}},
        {"up by a whole ratio", 20, 16, 20, 16, 40, 48, 0, 40, 0, 48, {}},
        {"up by 1.53", 256, 40, 256, 40, 393, 61, 0, 393, 0, 61, {}},
        {"up, a part", 64, 64, 64, 64, 157, 101, 30, 51, 13, 40, {}},
        {"down by 0.83", 302, 60, 302, 60, 252, 50, 0, 252, 0, 50, {}},
        {"down by more than 2", 100, 90, 100, 90, 31, 17, 0, 31, 0, 17, {}},
        {"up across, down down", 50, 80, 50, 80, 77, 29, 0, 77, 0, 29, {}},
        {"one pixel", 1, 1, 1, 1, 9, 5, 0, 9, 0, 5, {}},
        {"to one pixel", 33, 21, 33, 21, 1, 1, 0, 1, 0, 1, {}}, // shares of 8/256 x 33 overshoot
        {"down by 30", 60, 90, 60, 90, 2, 3, 0, 2, 0, 3, {}},
        {"beyond a picture", 30, 20, 50, 45, 81, 60, 0, 81, 0, 60, {12, 15}},
        {"beyond, a part", 30, 20, 50, 45, 81, 60, 10, 40, 20, 30, {12, 15}},
    };
    for (const scale_case& c : cases) {
        const image source = random_picture(c.source_w, c.source_h,
                                            static_cast<unsigned>(c.target_w * 31 + c.target_h));
        const box_filter columns(c.full_w, c.target_w, c.first_x, c.count_x);
        const box_filter rows(c.full_h, c.target_h, c.first_y, c.count_y);
        // Each target pixel's shares add up to a whole pixel, however the rounding fell.
        for (const box_filter* filter : {&columns, &rows})
            for (const box_filter::span& span : filter->spans)
                ASSERT_EQ(span.total, 256) << c.what;
        for (bool see_through : {false, true}) {
            const image scaled = host::scale_piece(source, columns, rows, see_through, c.origin);
            ASSERT_EQ(scaled.width, c.count_x) << c.what;
            ASSERT_EQ(scaled.height, c.count_y) << c.what;
            int wrong = 0;
            for (int y = 0; y < c.count_y; ++y)
                for (int x = 0; x < c.count_x; ++x) {
                    const std::uint32_t expected =
                        reference_pixel(source, columns, rows, see_through, c.origin, x, y);
                    if (scaled.at(x, y) != expected && ++wrong <= 3)
                        ADD_FAILURE() << c.what << (see_through ? " (see-through)" : "")
                                      << ": pixel " << x << "," << y << " is " << std::hex
                                      << scaled.at(x, y) << ", not " << expected;
                }
            EXPECT_EQ(wrong, 0) << c.what;
            // Scaled straight into a larger piece at an offset: the same covered pixels.
            if (see_through && c.origin == platform::point{}) {
                host::piece into = host::piece_of(image(c.count_x + 5, c.count_y + 3));
                into.scale_in(source, columns, rows, true, 2, 1);
                for (int y = 0; y < c.count_y; ++y)
                    for (int x = 0; x < c.count_x; ++x) {
                        ASSERT_EQ(into.covered.at(x + 2, y + 1), scaled.at(x, y)) << c.what;
                    }
            }
        }
    }
}

// A part of a filter kept for a whole gauge scales its target pixels as a filter made for them
// alone: the same source pixels and weights for each.
TEST(AreaAverage, PartOfAFilterIsTheFilterOfThePart) {
    struct part_case {
        int source, target, first, count;
    };
    const part_case cases[] = {{256, 393, 0, 393}, {256, 393, 30, 51}, {302, 252, 251, 1},
                               {266, 408, 100, 0}, {33, 1, 0, 1},      {100, 31, 7, 13}};
    for (const part_case& c : cases) {
        const box_filter whole(c.source, c.target, 0, c.target);
        box_filter part(5, 7, 3, 2); // a filter of other pixels, its storage reused
        whole.part(c.first, c.count, part);
        const box_filter alone(c.source, c.target, c.first, c.count);
        ASSERT_EQ(part.spans.size(), alone.spans.size()) << c.first;
        EXPECT_EQ(part.first_target, c.first);
        EXPECT_EQ(part.first_source(), alone.first_source());
        EXPECT_EQ(part.end_source(), alone.end_source());
        for (std::size_t i = 0; i < alone.spans.size(); ++i) {
            const box_filter::span &a = part.spans[i], &b = alone.spans[i];
            ASSERT_EQ(a.source, b.source) << c.first << " + " << i;
            ASSERT_EQ(a.count, b.count) << c.first << " + " << i;
            EXPECT_EQ(a.total, b.total);
            for (int k = 0; k < a.count; ++k)
                EXPECT_EQ(part.weights[static_cast<std::size_t>(a.offset + k)],
                          alone.weights[static_cast<std::size_t>(b.offset + k)]);
        }
    }
}

} // namespace

namespace {

// Scaling up, the area average turns each source pixel into a block and mixes only the one pixel
// on a seam: a hard edge stays one pixel wide at any ratio, and a whole ratio repeats pixels.
TEST(AreaAverage, ScalingUpKeepsEdgesSharp) {
    host::image source(16, 1);
    for (int x = 0; x < 16; ++x)
        source.at(x, 0) = x < 8 ? 0xFFFFFF : 0x000010;
    for (int target : {16, 23, 25, 32, 37, 48}) {
        const host::box_filter columns(16, target, 0, target), rows(1, 1, 0, 1);
        const host::image scaled = host::scale_piece(source, columns, rows, false);
        int mixed = 0;
        for (int x = 0; x < target; ++x) {
            const std::uint32_t c = scaled.at(x, 0) & 0xFFFFFF;
            if (c != 0xFFFFFF && c != 0x000010) ++mixed;
        }
        EXPECT_LE(mixed, 1) << "16 -> " << target;
        if (target % 16 == 0) {
            EXPECT_EQ(mixed, 0) << "16 -> " << target;
        }
    }
}

} // namespace

// The first byte from x on that differs from the value (or the end), at every start, every
// place of the first difference and every length up to past two blocks of sixteen.
TEST(SkipSame, FindsTheFirstByteThatDiffers) {
    for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}})
        for (int w = 0; w <= 40; ++w)
            for (int differs = 0; differs <= w; ++differs)
                for (int x = 0; x <= w; ++x) {
                    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w) + 16, value);
                    if (differs < w) bytes[static_cast<std::size_t>(differs)] = 0x7F;
                    const int expected = x <= differs ? differs : w;
                    EXPECT_EQ(host::skip_same(bytes.data(), x, w, value), expected)
                        << "w " << w << ", differs at " << differs << ", from " << x;
                }
}
