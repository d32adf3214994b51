// Windows BMP files, and the device-independent bitmaps (DIBs) they hold: the one reader and
// writer of the project (artwork, embedded resources, panel pictures, canvas scenes and their
// GDI references).
//
// A file is a 14-byte file header ("BM", size, offset of the pixels) and a DIB: an info header of
// at least 40 bytes, a colour table of 4-byte entries (blue, green, red, 0), then the rows, each
// padded to a multiple of 4 bytes, bottom row first (top row first when the height is negative).
// Read and written: uncompressed 8 bits per pixel with a colour table, and 16 bits 5-5-5.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::size_t INFO_HEADER_SIZE = 40;
constexpr int DIMENSION_MAX = 8192; // larger pictures are refused
constexpr std::int32_t PIXELS_PER_METRE_72_DPI = 2835;
constexpr std::int32_t PIXELS_PER_METRE_96_DPI = 3780;

struct image {
    int width = 0, height = 0, bits = 8;
    std::vector<std::uint8_t> pixels;         // top row first, width * bits / 8 bytes a row
    std::array<std::uint32_t, 256> palette{}; // 0x00RRGGBB, 8-bit pictures only

    std::size_t row_bytes() const { return static_cast<std::size_t>(width) * bits / 8; }
    // The value of a pixel: palette index or 5-5-5 colour.
    unsigned value(int x, int y) const;
    // Its colour, 0x00RRGGBB (5-5-5 colours widened to 8 bits per channel).
    std::uint32_t colour(int x, int y) const;
};

// The whole file: 256 colour-table entries for an 8-bit picture, none for a 16-bit one.
std::vector<std::uint8_t> encode(const image& picture,
                                 std::int32_t pixels_per_metre = PIXELS_PER_METRE_96_DPI);
// False (with the reason in *error) when the file cannot be written.
bool write(const std::string& path, const image& picture, std::string* error,
           std::int32_t pixels_per_metre = PIXELS_PER_METRE_96_DPI);

// Decodes a DIB; false with the reason in *error ("bitmap data cut short", ...). The pixels
// follow the colour table unless `pixel_offset` (from the DIB's start) says where they are.
bool decode_dib(const std::uint8_t* dib, std::size_t size, image* out, std::string* error,
                std::size_t pixel_offset = 0);
// Decodes a whole file, or reads and decodes one; the reason names the file.
bool decode(const std::uint8_t* data, std::size_t size, image* out, std::string* error);
bool read(const std::string& path, image* out, std::string* error);

} // namespace bmp
