#include "bmp_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace artwork {
namespace {

constexpr std::uint32_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint32_t COLOUR_TABLE_SIZE = 256 * 4;
constexpr std::uint32_t PIXELS_PER_METRE = 2835; // 72 dots per inch

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::vector<std::uint8_t> bmp_encode(const indexed_picture& picture) {
    const std::uint32_t stride = (std::uint32_t(picture.width) + 3) & ~3u;
    const std::uint32_t image_size = stride * std::uint32_t(picture.height);
    const std::uint32_t offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + COLOUR_TABLE_SIZE;
    std::vector<std::uint8_t> out;
    out.reserve(offset + image_size);

    out.push_back('B');
    out.push_back('M');
    put32(out, offset + image_size);
    put32(out, 0); // reserved
    put32(out, offset);

    put32(out, INFO_HEADER_SIZE);
    put32(out, std::uint32_t(picture.width));
    put32(out, std::uint32_t(picture.height)); // positive: rows stored bottom-up
    put16(out, 1);                             // planes
    put16(out, 8);                             // bits per pixel
    put32(out, 0);                             // no compression
    put32(out, image_size);
    put32(out, PIXELS_PER_METRE);
    put32(out, PIXELS_PER_METRE);
    put32(out, 256); // colours used
    put32(out, 0);   // all colours important

    for (std::uint32_t rgb : picture.palette) {
        out.push_back(std::uint8_t(rgb));       // blue
        out.push_back(std::uint8_t(rgb >> 8));  // green
        out.push_back(std::uint8_t(rgb >> 16)); // red
        out.push_back(0);
    }

    for (int y = picture.height - 1; y >= 0; --y) {
        auto row = picture.indices.begin() + std::ptrdiff_t(y) * picture.width;
        out.insert(out.end(), row, row + picture.width);
        out.insert(out.end(), stride - std::uint32_t(picture.width), 0);
    }
    return out;
}

bool bmp_write(const std::string& path, const indexed_picture& picture, std::string* error) {
    std::vector<std::uint8_t> bytes = bmp_encode(picture);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fclose(file) == 0 && written;
    if (!written && error) *error = path + ": write failed";
    return written;
}

} // namespace artwork
