// The bounded formatter and the rounding every gauge's windows go through.
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs text_format and the two rounding functions over small tables of inputs with the exact
// results expected. The formatter is given a string_element whose char_count limits the output,
// and both its return value and the bytes it leaves in the buffer are compared.
TEST(TextFormat, WritesAtMostTheCharacterCountAndAlwaysTerminates) {
    struct {
        u32 characters;
        int value;
        const char* shown;
        int returned;
    } cases[] = {{3, 7, "007", 3},
                 {3, 1234, "123", 3},
                 {2, 100, "10", 2},
                 {3, -5, "-05", 3},
                 {0, 42, "", 0}};
    for (const auto& c : cases) {
        char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        string_element element{};
        element.char_count = c.characters;
        element.text = buffer;
        EXPECT_EQ(text_format(element, "%03d", c.value), c.returned) << c.value;
        EXPECT_STREQ(buffer, c.shown) << c.value;
        // The terminator may take the byte at index characters, so the check starts one later:
        // with 2 characters, bytes 3 to 7 must still hold the '#' fill.
        for (std::size_t i = c.characters + 1; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], '#')
                << "byte " << i << " written beyond the box, value " << c.value;
    }
}

TEST(TextFormat, WithoutABufferWritesNothing) {
    // Value-initialisation leaves text null, although char_count allows three characters.
    string_element element{};
    element.char_count = 3;
    EXPECT_EQ(text_format(element, "%03d", 5), 0);
}

TEST(TextRounding, HalfAwayFromZeroAndWholePartTowardZero) {
    struct {
        double value;
        i32 nearest, whole;
    } cases[] = {{59.5, 60, 59}, {59.4, 59, 59}, {0, 0, 0},   {-0.4, 0, 0},
                 {-0.5, -1, 0},  {-2.5, -3, -2}, {2.5, 3, 2}, {-59.6, -60, -59}};
    for (const auto& c : cases) {
        EXPECT_EQ(round_half_away(c.value), c.nearest) << c.value;
        EXPECT_EQ(whole_part(c.value), c.whole) << c.value;
    }
}

} // namespace
