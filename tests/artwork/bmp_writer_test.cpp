/*
 * Checks the bytes of an encoded 8-bit BMP and the error given when one can't be written. Most
 * tests encode the same small numbered picture, then read header fields, colour table and pixel
 * rows back at fixed offsets. The helpers assemble little-endian values byte by byte, so the
 * checks don't depend on the host's byte order or alignment.
 */
#include "bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using artwork::indexed_picture;

// The top byte is widened before its shift because a uint8_t promotes to signed int, where a byte
// of 0x80 or more would reach the sign bit. The caller must leave four bytes from `at`, as nothing
// is bounds-checked.
std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

// 5 x 3 pixels, each with its own index, so every row needs 3 bytes of padding.
indexed_picture numbered_picture() {
    indexed_picture p;
    p.width = 5;
    p.height = 3;
    // Red rises while green falls and blue stays 7, so swapped channels show up: entry 10 is
    // 0x0AF507.
    for (int i = 0; i < 256; ++i)
        p.palette[i] = std::uint32_t(i) << 16 | std::uint32_t(255 - i) << 8 | 7;
    for (int i = 0; i < 15; ++i)
        p.indices.push_back(std::uint8_t(10 + i));
    return p;
}

TEST(BmpWriter, HeadersDescribeAnUncompressedBottomUp8BitPicture) {
    std::vector<std::uint8_t> b = artwork::bmp_encode(numbered_picture());
    // File header, info header and 256 four-byte colours put the first pixel at 1078.
    const std::size_t pixels_at = 14 + 40 + 1024;
    ASSERT_EQ(b.size(), pixels_at + 8 * 3);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32_at(b, 2), b.size());   // file size
    EXPECT_EQ(u32_at(b, 6), 0u);         // reserved
    EXPECT_EQ(u32_at(b, 10), pixels_at); // pixel offset
    EXPECT_EQ(u32_at(b, 14), 40u);       // BITMAPINFOHEADER
    EXPECT_EQ(u32_at(b, 18), 5u);        // width
    EXPECT_EQ(u32_at(b, 22), 3u);        // height, positive: bottom-up
    EXPECT_EQ(u16_at(b, 26), 1u);        // planes
    EXPECT_EQ(u16_at(b, 28), 8u);        // bits per pixel
    EXPECT_EQ(u32_at(b, 30), 0u);        // no compression
    EXPECT_EQ(u32_at(b, 34), 8u * 3);    // image size
    EXPECT_EQ(u32_at(b, 46), 256u);      // colours used
}

TEST(BmpWriter, ColourTableHoldsAll256EntriesAsBlueGreenRedZero) {
    std::vector<std::uint8_t> b = artwork::bmp_encode(numbered_picture());
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        const std::size_t at = 54 + 4 * i;
        EXPECT_EQ(b[at], 7);           // blue
        EXPECT_EQ(b[at + 1], 255 - i); // green
        EXPECT_EQ(b[at + 2], i);       // red
        EXPECT_EQ(b[at + 3], 0);
    }
}

TEST(BmpWriter, RowsRunBottomUpAndArePaddedWithZeros) {
    std::vector<std::uint8_t> b = artwork::bmp_encode(numbered_picture());
    const std::size_t pixels_at = 14 + 40 + 1024;
    for (int stored = 0; stored < 3; ++stored) {
        // Stored row 0 is y = 2, so bytes 1078 to 1082 hold indices 20 to 24 and 1083 to 1085 are
        // padding.
        int y = 2 - stored; // the first stored row is the bottom one
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b[pixels_at + 8 * stored + x], 10 + y * 5 + x);
        for (int pad = 5; pad < 8; ++pad)
            EXPECT_EQ(b[pixels_at + 8 * stored + pad], 0);
    }
}

TEST(BmpWriter, RowsOfAWidthThatIsAMultipleOfFourTakeNoPadding) {
    indexed_picture p;
    p.width = 8;
    p.height = 2;
    // One index per pixel, 8 x 2.
    p.indices.assign(16, 3);
    EXPECT_EQ(artwork::bmp_encode(p).size(), 14u + 40 + 1024 + 16);
}

TEST(BmpWriter, ReportsAFileThatCannotBeWritten) {
    std::string error;
    EXPECT_FALSE(
        artwork::bmp_write("/nonexistent-folder/BITMAP_1.bmp", numbered_picture(), &error));
    EXPECT_NE(error.find("/nonexistent-folder/BITMAP_1.bmp"), std::string::npos);
}

} // namespace
