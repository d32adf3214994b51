/*
 * Checks the bitmap reader and writer by sending small made-up images through encode and decode
 * and comparing pixels, palette and size. The tests for row order and for refusals start from an
 * encoded file and patch its header bytes in place, so they depend on the fixed layout: a 14-byte
 * file header, a 40-byte info header, a 1024-byte colour table at 8 bits, then the rows. Each
 * refusal is matched against its exact message.
 */
#include "bmp/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 5 x 3 pixels, each a value of its own, so every row is padded.
bmp::image numbered(int bits) {
    bmp::image p;
    p.width = 5;
    p.height = 3;
    p.bits = bits;
    // Red counts up while green counts down, so all 256 entries differ and swapped channels show
    // up: entry 10 is 0x0AF507.
    for (int i = 0; i < 256; ++i)
        p.palette[i] = std::uint32_t(i) << 16 | std::uint32_t(255 - i) << 8 | 7;
    p.pixels.resize(p.row_bytes() * 3);
    for (std::size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = std::uint8_t(10 + i);
    return p;
}

// Writes the low byte first, as BMP headers store numbers, whatever the byte order of the host.
// The four bytes from `at` must already exist.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

TEST(Bmp, EncodesAndDecodesBothDepthsPixelForPixel) {
    for (int bits : {8, 16}) {
        bmp::image in = numbered(bits), out;
        std::vector<std::uint8_t> file = bmp::encode(in);
        // Rows are padded to a multiple of four: 5 bytes become 8, and 10 bytes become 12. The
        // files are 1102 bytes at 8 bits and 90 at 16, where no colour table is stored.
        EXPECT_EQ(file.size(), 14u + 40 + (bits == 8 ? 1024 : 0) + 3 * (bits == 8 ? 8 : 12));
        std::string why;
        ASSERT_TRUE(bmp::decode(file.data(), file.size(), &out, &why)) << why;
        EXPECT_EQ(out.width, 5);
        EXPECT_EQ(out.height, 3);
        EXPECT_EQ(out.bits, bits);
        EXPECT_EQ(out.pixels, in.pixels);
        if (bits == 8) {
            EXPECT_EQ(out.palette, in.palette);
        }
    }
}

TEST(Bmp, ReadsTopDownRows) {
    bmp::image in = numbered(8), out;
    std::vector<std::uint8_t> file = bmp::encode(in);
    // Turn the stored rows over and say so with a negative height.
    std::vector<std::uint8_t> flipped = file;
    const std::size_t pixels = 14 + 40 + 1024, stride = 8;
    // Row y of the copy comes from row 2 - y of the original, padding included.
    for (int y = 0; y < 3; ++y)
        std::memcpy(&flipped[pixels + y * stride], &file[pixels + (2 - y) * stride], stride);
    put32(flipped, 22, std::uint32_t(-3));
    std::string why;
    ASSERT_TRUE(bmp::decode(flipped.data(), flipped.size(), &out, &why)) << why;
    EXPECT_EQ(out.pixels, in.pixels);
}

TEST(Bmp, RefusesWhatItCannotHoldWithTheReason) {
    const std::vector<std::uint8_t> good = bmp::encode(numbered(8));
    struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t size; // 0: the whole file
        const char* reason;
    } cases[] = {
        {"height -2^31", 22, 0x80000000u, 0, "bad bitmap size"},
        {"width 0", 18, 0, 0, "bad bitmap size"},
        {"width 8193", 18, 8193, 0, "bad bitmap size"},
        {"24 bits", 28, 24, 0, "not an 8-bit bitmap (24 bits per pixel)"},
        {"compressed", 30, 1, 0, "compressed bitmap"},
        {"300 colours", 46, 300, 0, "bad colour count"},
        {"header past the end", 14, 4000, 0, "not a bitmap header"},
        {"rows cut short", 0, 'B' | 'M' << 8, good.size() - 1, "bitmap data cut short"},
        {"colour table cut short", 0, 'B' | 'M' << 8, 14 + 40 + 100, "bitmap data cut short"},
        {"height beyond the data", 22, 0x7FFFFFFFu, 0, "bad bitmap size"},
        {"not BM", 0, 'X' | 'M' << 8, 0, "not a BMP file"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> file = good;
        // Offset 0 stands for the two signature bytes alone; put32 there would also overwrite the
        // start of the file size. The "cut short" cases write the right signature back, so only
        // their shortened size is wrong.
        if (c.at == 0) {
            file[0] = std::uint8_t(c.value);
            file[1] = std::uint8_t(c.value >> 8);
        } else {
            put32(file, c.at, c.value);
        }
        bmp::image out;
        std::string why;
        EXPECT_FALSE(bmp::decode(file.data(), c.size ? c.size : file.size(), &out, &why)) << c.what;
        // The exact reason also fixes which check speaks first: a height of 0x7FFFFFFF is refused
        // as a bad size, not as missing data.
        EXPECT_EQ(why, c.reason) << c.what;
    }
}

TEST(Bmp, ReadNamesTheFile) {
    bmp::image out;
    std::string why;
    EXPECT_FALSE(bmp::read("/nonexistent-folder/x.bmp", &out, &why));
    EXPECT_EQ(why, "cannot read /nonexistent-folder/x.bmp");
}

} // namespace
