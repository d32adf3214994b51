// The write half of libpng's interface that the host's picture writer uses, over zlib: Debian
// ships zlib for MinGW but not libpng. Writes 8-bit RGB pictures, non-interlaced, each row with
// filter 0, in one deflated IDAT chunk.
#pragma once

#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#define PNG_LIBPNG_VER_STRING "windows"
#define PNG_COLOR_TYPE_RGB 2
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0

using png_byte = unsigned char;
using png_uint_32 = std::uint32_t;

// The handle carries everything between calls. The caller runs setjmp on `jump` before the first
// writing call, because a failed write or compression jumps there instead of returning an error.
struct png_struct_def {
    std::jmp_buf jump;
    std::FILE* file = nullptr;
    png_uint_32 width = 0, height = 0;
    // Rows stay in memory until png_write_end, since the single IDAT chunk is deflated in one
    // call.
    std::vector<png_byte> rows; // filter byte and pixels of every row written
};
struct png_info_def {};
using png_structp = png_struct_def*;
using png_infop = png_info_def*;

#define png_jmpbuf(png) ((png)->jump)

inline png_structp png_create_write_struct(const char*, void*, void*, void*) {
    return new png_struct_def;
}
inline png_infop png_create_info_struct(png_structp) {
    return new png_info_def;
}
// Either argument may be null. The caller's own handles are set to null, so a second call deletes
// nothing.
inline void png_destroy_write_struct(png_structp* png, png_infop* info) {
    if (png) delete *png, *png = nullptr;
    if (info) delete *info, *info = nullptr;
}
inline void png_init_io(png_structp png, std::FILE* file) {
    png->file = file;
}
// Just the size is kept; the other arguments are ignored, because png_write_info puts fixed values
// in the header.
inline void png_set_IHDR(png_structp png, png_infop, png_uint_32 width, png_uint_32 height, int,
                         int, int, int, int) {
    png->width = width;
    png->height = height;
}

namespace png_detail {
// Most significant byte first, as PNG wants its numbers: 640 (0x280) goes out as 0, 0, 2, 128.
inline void put32(std::vector<png_byte>& out, png_uint_32 v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<png_byte>(v >> shift));
}
// The length counts the body alone, while the CRC covers type and body, hence the 4 bytes skipped
// below. An empty body such as IEND's still makes 12 bytes.
inline void chunk(png_structp png, const char* type, const std::vector<png_byte>& body) {
    std::vector<png_byte> out;
    put32(out, static_cast<png_uint_32>(body.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out,
          static_cast<png_uint_32>(crc32(0, out.data() + 4, static_cast<uInt>(out.size() - 4))));
    if (std::fwrite(out.data(), 1, out.size(), png->file) != out.size()) std::longjmp(png->jump, 1);
}
} // namespace png_detail

inline void png_write_info(png_structp png, png_infop) {
    static const png_byte signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    if (std::fwrite(signature, 1, 8, png->file) != 8) std::longjmp(png->jump, 1);
    std::vector<png_byte> header;
    png_detail::put32(header, png->width);
    png_detail::put32(header, png->height);
    header.insert(header.end(), {8, PNG_COLOR_TYPE_RGB, 0, 0, 0});
    png_detail::chunk(png, "IHDR", header);
}

// Needs png_set_IHDR first, as the width decides how much is read: at 1280 pixels, 3840 bytes from
// `row`, stored as 3841 with the filter byte.
inline void png_write_row(png_structp png, const png_byte* row) {
    png->rows.push_back(0);
    png->rows.insert(png->rows.end(), row, row + static_cast<std::size_t>(png->width) * 3);
}

inline void png_write_end(png_structp png, png_infop) {
    // compress2 takes `size` as the room available and leaves the packed length in it, so the
    // buffer is cut to that afterwards.
    uLongf size = compressBound(static_cast<uLong>(png->rows.size()));
    std::vector<png_byte> packed(size);
    if (compress2(packed.data(), &size, png->rows.data(), static_cast<uLong>(png->rows.size()),
                  6) != Z_OK)
        std::longjmp(png->jump, 1);
    packed.resize(size);
    png_detail::chunk(png, "IDAT", packed);
    png_detail::chunk(png, "IEND", {});
}
