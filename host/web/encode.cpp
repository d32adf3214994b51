/*
 * Encodes a rectangle of a picture as PNG, as deflated RGB or as run lengths. The first two work
 * on a copy of the rectangle made by rgb_rows, the third reads the picture's rows directly. Pixels
 * are 32-bit values with red in bits 16 to 23, green below it and blue lowest; the top byte is
 * dropped. A failure reported by libpng or zlib gives an empty string.
 */
#include "encode.h"

#include <png.h>
#include <zlib.h>

#include <vector>

namespace host {
namespace {

// The rectangle's rows as RGB bytes, one after the other.
std::vector<unsigned char> rgb_rows(const image& picture, const platform::rect& r) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(r.width()) * r.height() * 3);
    unsigned char* out = bytes.data();
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = r.left; x < r.right; ++x) {
            *out++ = static_cast<unsigned char>(row[x] >> 16);
            *out++ = static_cast<unsigned char>(row[x] >> 8);
            *out++ = static_cast<unsigned char>(row[x]);
        }
    }
    return bytes;
}

void append_to_string(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

} // namespace

std::string encode_png(const image& picture, const platform::rect& r, int level, bool filtered) {
    std::string out;
    if (r.empty()) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<unsigned char> bytes = rgb_rows(picture, r);
    // libpng reports an error by jumping back to here. bytes is filled before this point, so the
    // jump skips neither its construction nor its destruction.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append_to_string, nullptr);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filtered ? PNG_ALL_FILTERS : PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(r.width()),
                 static_cast<png_uint_32>(r.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < r.height(); ++y)
        png_write_row(png, bytes.data() + static_cast<std::size_t>(y) * r.width() * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string encode_zlib(const image& picture, const platform::rect& r, int level) {
    std::vector<unsigned char> bytes = rgb_rows(picture, r);
    // The most the deflated data can take; compress2 then puts the true length in size, and out is
    // cut to it.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, bytes.data(),
                  static_cast<uLong>(bytes.size()), level) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

std::string encode_rle(const image& picture, const platform::rect& r) {
    std::string out;
    std::uint32_t colour = 0;
    int count = 0;
    auto flush = [&] {
        if (count == 0) return;
        out += static_cast<char>(count);
        out += static_cast<char>(colour >> 16);
        out += static_cast<char>(colour >> 8);
        out += static_cast<char>(colour);
        count = 0;
    };
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = r.left; x < r.right; ++x) {
            const std::uint32_t c = row[x] & 0xFFFFFF;
            // The count is one byte, so a run is cut at 255: 300 equal pixels give a run of 255
            // and one of 45, eight bytes in all. A run goes on across the end of a row.
            if (count == 255 || (count > 0 && c != colour)) flush();
            colour = c;
            ++count;
        }
    }
    // The last run is still open here; an empty rectangle has none and gives an empty string.
    flush();
    return out;
}

} // namespace host
