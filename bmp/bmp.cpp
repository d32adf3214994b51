/*
 * Converts pictures in memory to BMP bytes and back. Going out, write sends the bytes built by
 * encode to a file. Coming in, read loads a file, decode checks and skips the file header, and
 * decode_dib does the rest, so a DIB that has no file header can enter at that last step. The
 * reading stages check sizes and offsets before they copy pixels, and report a failure through
 * fail. Multi-byte fields are assembled byte by byte, so the machine's own byte order does not
 * matter.
 */
#include "bmp.h"

#include "platform/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bmp {
namespace {

constexpr std::uintmax_t FILE_SIZE_MAX = 64u << 20;

// Low byte first, and the casts drop all bits above the sixteenth: 0x1234 becomes 0x34, 0x12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
std::uint32_t get16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t get32(const std::uint8_t* p) {
    return get16(p) | (get16(p + 2) << 16);
}

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: 5 gives 8, while 8 stays 8.
std::size_t stored_row_bytes(std::size_t row_bytes) {
    return (row_bytes + 3) & ~std::size_t{3};
}

// Returns false so that a caller can report and leave in one statement. A null error just drops
// the reason.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

} // namespace

// x and y must lie inside the picture. The byte offset in the row is x at 8 bits and 2 * x at 16.
unsigned image::value(int x, int y) const {
    const std::uint8_t* p = pixels.data() + static_cast<std::size_t>(y) * row_bytes() +
                            static_cast<std::size_t>(x) * bits / 8;
    return bits == 8 ? p[0] : get16(p);
}

std::uint32_t image::colour(int x, int y) const {
    const unsigned v = value(x, y);
    if (bits == 8) return palette[v];
    // Repeating the top three bits at the bottom stretches 0..31 over the full 0..255: 31 gives
    // 248 | 7 = 255 and 16 gives 128 | 4 = 132. A plain shift would stop at 248.
    auto widen = [](unsigned c) { return (c << 3) | (c >> 2); };
    return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
}

std::vector<std::uint8_t> encode(const image& picture, std::int32_t pixels_per_metre) {
    const std::size_t row = picture.row_bytes(), stored = stored_row_bytes(row);
    const std::uint32_t table = picture.bits == 8 ? 256 * 4 : 0;
    // The pixels start at 14 + 40 + 1024 = 1078 for 8 bits and at 54 for 16.
    const auto offset = static_cast<std::uint32_t>(FILE_HEADER_SIZE + INFO_HEADER_SIZE + table);
    const auto data = static_cast<std::uint32_t>(stored * static_cast<std::size_t>(picture.height));
    std::vector<std::uint8_t> out;
    out.reserve(offset + data);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + data);
    put32(out, 0); // reserved
    put32(out, offset);
    put32(out, INFO_HEADER_SIZE);
    put32(out, static_cast<std::uint32_t>(picture.width));
    put32(out, static_cast<std::uint32_t>(picture.height)); // positive: rows stored bottom-up
    put16(out, 1);                                          // planes
    put16(out, static_cast<std::uint32_t>(picture.bits));
    put32(out, 0); // no compression
    put32(out, data);
    put32(out, static_cast<std::uint32_t>(pixels_per_metre));
    put32(out, static_cast<std::uint32_t>(pixels_per_metre));
    put32(out, picture.bits == 8 ? 256 : 0); // colours used
    put32(out, 0);                           // all colours important
    if (picture.bits == 8)
        for (std::uint32_t c : picture.palette)
            put32(out, c & 0xFFFFFF); // blue, green, red, 0
    // Last row first, to agree with the positive height in the header. Zeros fill each row up: a
    // row of 6 bytes gets 2.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* p = picture.pixels.data() + static_cast<std::size_t>(y) * row;
        out.insert(out.end(), p, p + row);
        out.insert(out.end(), stored - row, 0);
    }
    return out;
}

bool write(const std::string& path, const image& picture, std::string* error,
           std::int32_t pixels_per_metre) {
    std::vector<std::uint8_t> bytes = encode(picture, pixels_per_metre);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return fail(error, path + ": " + std::strerror(errno));
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short fwrite. Its result counts too,
    // because buffered bytes may only be written out at that point.
    written = std::fclose(file) == 0 && written;
    return written || fail(error, path + ": write failed");
}

bool decode_dib(const std::uint8_t* dib, std::size_t size, image* out, std::string* error,
                std::size_t pixel_offset) {
    // This must precede the field reads, which reach byte 35 of the header.
    if (dib == nullptr || size < INFO_HEADER_SIZE)
        return fail(error, "too short for a bitmap header");
    const std::uint32_t header_size = get32(dib);
    const auto width = static_cast<std::int32_t>(get32(dib + 4));
    const auto stored_height = static_cast<std::int32_t>(get32(dib + 8));
    const std::uint32_t bits = get16(dib + 14);
    const std::uint32_t compression = get32(dib + 16);
    const std::uint32_t colours_used = get32(dib + 32);
    if (header_size < INFO_HEADER_SIZE || header_size > size)
        return fail(error, "not a bitmap header");
    if (bits != 8 && bits != 16)
        return fail(error, "not an 8-bit bitmap (" + std::to_string(bits) + " bits per pixel)");
    if (compression != 0) return fail(error, "compressed bitmap");
    // Widened before the sign is taken off: -2^31 has no positive 32-bit counterpart.
    const bool top_down = stored_height < 0;
    const std::int64_t height = top_down ? -std::int64_t{stored_height} : stored_height;
    if (width <= 0 || height <= 0 || width > DIMENSION_MAX || height > DIMENSION_MAX)
        return fail(error, "bad bitmap size");
    // In an 8-bit picture a count of 0 means the full 256 entries. A 16-bit picture is taken to
    // have no table, whatever its count says.
    const std::uint32_t colours = bits == 16 ? 0 : (colours_used == 0 ? 256 : colours_used);
    if (colours > 256) return fail(error, "bad colour count");
    const std::size_t table_end = header_size + std::size_t{4} * colours;
    if (table_end > size) return fail(error, "bitmap data cut short");
    const std::size_t pixels_at = pixel_offset != 0 ? pixel_offset : table_end;
    const std::size_t row = static_cast<std::size_t>(width) * bits / 8,
                      stored = stored_row_bytes(row);
    // The tests depend on their order: pixels_at must be known not to exceed size before it is
    // subtracted, or the unsigned result would wrap. Dividing by the row size, which is at least 4
    // here, avoids a product that could overflow.
    if (pixels_at < table_end || pixels_at > size ||
        (size - pixels_at) / stored < static_cast<std::size_t>(height))
        return fail(error, "bitmap data cut short");

    // Built apart from *out, which therefore keeps its old contents when a check above fails.
    // Palette entries beyond the stored count stay 0.
    image result;
    result.width = width;
    result.height = static_cast<int>(height);
    result.bits = static_cast<int>(bits);
    for (std::uint32_t i = 0; i < colours; ++i)
        result.palette[i] = get32(dib + header_size + 4 * i) & 0xFFFFFF;
    result.pixels.resize(row * static_cast<std::size_t>(height));
    for (int y = 0; y < result.height; ++y) {
        // In a bottom-up bitmap of height 3, row 0 of the result comes from stored row 2.
        const std::size_t from = top_down ? y : result.height - 1 - y;
        std::memcpy(result.pixels.data() + static_cast<std::size_t>(y) * row,
                    dib + pixels_at + from * stored, row);
    }
    *out = std::move(result);
    return true;
}

bool decode(const std::uint8_t* data, std::size_t size, image* out, std::string* error) {
    if (size < FILE_HEADER_SIZE || data[0] != 'B' || data[1] != 'M')
        return fail(error, "not a BMP file");
    const std::size_t offset = get32(data + 10);
    // With at least 54 here, the offset passed on is at least 40, so it can't be the 0 that
    // decode_dib takes to mean "right after the colour table".
    if (offset < FILE_HEADER_SIZE + INFO_HEADER_SIZE) return fail(error, "not a BMP file");
    return decode_dib(data + FILE_HEADER_SIZE, size - FILE_HEADER_SIZE, out, error,
                      offset - FILE_HEADER_SIZE);
}

bool read(const std::string& path, image* out, std::string* error) {
    const platform::input_file file = platform::input_file_read(path, FILE_SIZE_MAX);
    if (file.missing) return fail(error, "cannot read " + path);
    if (!file.problem.empty()) return fail(error, path + ": " + file.problem);
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    // The reason is caught here first so that the path can be put in front of it.
    std::string why;
    if (!decode(data, file.bytes.size(), out, &why)) return fail(error, path + ": " + why);
    return true;
}

} // namespace bmp
