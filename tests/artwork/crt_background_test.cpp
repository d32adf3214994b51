// A CRT background drawn by the artwork generator, read back the way the CRT runtime reads it:
// the colour table after the 40-byte header, then the first stored pixel row, whose pixels 0 to
// 16 index the slot colours and the background sample.
#include "bmp_writer.h"
#include "crt_background.h"
#include "run.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace artwork;

constexpr std::uint32_t NAVY = 0x000080;
// The slots of the primary flight display, as RGB.
constexpr std::uint32_t PFD_SLOTS[16] = {0x808080, 0xFFFFFF, 0x800000, 0x008080, 0xFFFFFF, 0xFF0000,
                                         0xFF0000, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFFFF00, 0x00FF00,
                                         0xFFFFFF, 0xFF8000, 0x00FF00, 0xFF8000};

crt_colours colours_of(const std::uint32_t (&slots)[16], std::uint32_t background) {
    crt_colours c{};
    for (int i = 0; i < 16; ++i)
        c.slots[i] = colour::rgb(slots[i]);
    c.background = colour::rgb(background);
    return c;
}

crt_colours drawn_colours; // what the draw function below paints

void draw_test_background(painter& p) {
    draw_crt_background(p, drawn_colours);
}

// The colour, as 0xRRGGBB, of pixel `x` of the first stored row of the encoded picture.
std::uint32_t strip_colour(const std::vector<std::uint8_t>& bmp, int x) {
    const std::uint8_t* dib = bmp.data() + 14;
    const std::uint8_t* table = dib + dib[0];
    const std::uint8_t* entry = table + 4 * (table + 1024)[x];
    return std::uint32_t(entry[2]) << 16 | std::uint32_t(entry[1]) << 8 | entry[0];
}

std::vector<std::uint8_t> encoded_background(const crt_colours& colours) {
    drawn_colours = colours;
    return bmp_encode(
        render({.id = 4096, .width = 256, .height = 256, .draw = draw_test_background}));
}

TEST(CrtBackground, TheStripHoldsTheSlotColoursAndTheBackgroundSampleExactly) {
    crt_colours pfd = colours_of(PFD_SLOTS, NAVY);
    std::vector<std::uint8_t> bmp = encoded_background(pfd);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(strip_colour(bmp, i), PFD_SLOTS[i]) << "slot " << i;
    EXPECT_EQ(strip_colour(bmp, 16), NAVY);

    // Every other pixel is the background: the stored rows after the strip, and the strip's rest.
    drawn_colours = pfd;
    indexed_picture picture =
        render({.id = 4096, .width = 256, .height = 256, .draw = draw_test_background});
    for (int y = 0; y < 255; y += 17)
        for (int x = 0; x < 256; x += 13)
            EXPECT_EQ(picture.rgb(x, y), NAVY);
    EXPECT_EQ(picture.rgb(200, 255), NAVY);
}

TEST(CrtBackground, BlackStaysTheSeeThroughIndexZero) {
    std::uint32_t slots[16];
    for (int i = 0; i < 16; ++i)
        slots[i] = i == 3 ? 0x000000 : 0x00FF00;
    std::vector<std::uint8_t> bmp = encoded_background(colours_of(slots, 0x000000));
    const std::uint8_t* strip = bmp.data() + 14 + 40 + 1024;
    EXPECT_EQ(strip[3], 0);
    EXPECT_EQ(strip[16], 0);
    EXPECT_EQ(strip_colour(bmp, 3), 0x000000u);
    EXPECT_EQ(strip_colour(bmp, 0), 0x00FF00u);
}

} // namespace
