#include "picture.h"

#include <cstdio>
#include <cstring>

namespace host {
namespace {

std::uint32_t read_u32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t read_u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put_u16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

} // namespace

std::unique_ptr<picture> picture_decode(const unsigned char* dib, std::size_t size,
                                        const picture_format& format, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<picture> {
        if (error) *error = why;
        return nullptr;
    };
    if (dib == nullptr || size < 40) return fail("too short for a bitmap header");
    std::uint32_t header_size = read_u32(dib);
    auto width = static_cast<std::int32_t>(read_u32(dib + 4));
    auto height = static_cast<std::int32_t>(read_u32(dib + 8));
    std::uint16_t bits = read_u16(dib + 14);
    std::uint32_t compression = read_u32(dib + 16);
    std::uint32_t colours_used = read_u32(dib + 32);
    if (header_size < 40 || header_size > size) return fail("not a bitmap header");
    if (bits != 8) return fail("not an 8-bit bitmap (" + std::to_string(bits) + " bits per pixel)");
    if (compression != 0) return fail("compressed bitmap");
    bool top_down = height < 0;
    if (top_down) height = -height;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return fail("bad bitmap size");
    std::uint32_t colours = colours_used == 0 ? 256 : colours_used;
    if (colours > 256) return fail("bad colour count");
    std::size_t table_end = header_size + 4u * colours;
    std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    if (size < table_end + stride * height) return fail("bitmap data cut short");

    auto result = std::make_unique<picture>();
    for (std::uint32_t i = 0; i < colours; ++i) {
        const unsigned char* q = dib + header_size + 4 * i; // blue, green, red, reserved
        result->palette[i] = (std::uint32_t{q[2]} << 16) | (std::uint32_t{q[1]} << 8) | q[0];
    }
    u32 bpp = format.bytes_per_pixel == 2 ? 2 : 1;
    u32 pitch = ((static_cast<u32>(width) * bpp + 3) & ~3u) + format.pitch_padding;
    result->pixels.assign(static_cast<std::size_t>(pitch) * height, 0);
    const unsigned char* source = dib + table_end;
    for (std::int32_t y = 0; y < height; ++y) {
        const unsigned char* src = source + stride * (top_down ? y : height - 1 - y);
        std::uint8_t* dst = result->pixels.data() + static_cast<std::size_t>(pitch) * y;
        if (bpp == 1) {
            std::memcpy(dst, src, static_cast<std::size_t>(width));
        } else {
            for (std::int32_t x = 0; x < width; ++x) {
                std::uint16_t v = rgb_to_555(result->palette[src[x]]);
                std::memcpy(dst + 2 * x, &v, 2);
            }
        }
    }
    picture_record& r = result->record;
    r.bytes_per_pixel = bpp;
    r.width = static_cast<u32>(width);
    r.height = static_cast<u32>(height);
    r.pitch = pitch;
    r.size = static_cast<u32>(result->pixels.size());
    r.pixels = result->pixels.data();
    r.palette = bpp == 1 ? result->palette.data() : nullptr;
    return result;
}

bool picture_write_bmp(const picture& source, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const picture_record& r = source.record;
    if (r.bytes_per_pixel != 1) return fail("the picture is not an 8-bit picture (" +
                                            std::to_string(8 * r.bytes_per_pixel) + " bits per pixel)");
    const std::size_t stride = (static_cast<std::size_t>(r.width) + 3) & ~std::size_t{3};
    const std::uint32_t offset = 14 + 40 + 1024;
    const std::size_t image_size = stride * r.height;
    std::vector<unsigned char> out;
    out.reserve(offset + image_size);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, static_cast<std::uint32_t>(offset + image_size));
    put_u32(out, 0);
    put_u32(out, offset);
    put_u32(out, 40);
    put_u32(out, r.width);
    put_u32(out, r.height); // bottom-up
    put_u16(out, 1);
    put_u16(out, 8);
    put_u32(out, 0);
    put_u32(out, static_cast<std::uint32_t>(image_size));
    put_u32(out, 2835); // 72 dots per inch
    put_u32(out, 2835);
    put_u32(out, 256);
    put_u32(out, 0);
    for (std::uint32_t colour : source.palette) { // blue, green, red, reserved
        out.push_back(static_cast<unsigned char>(colour));
        out.push_back(static_cast<unsigned char>(colour >> 8));
        out.push_back(static_cast<unsigned char>(colour >> 16));
        out.push_back(0);
    }
    for (u32 y = r.height; y-- > 0;) {
        const std::uint8_t* row = source.pixels.data() + static_cast<std::size_t>(y) * r.pitch;
        out.insert(out.end(), row, row + r.width);
        out.insert(out.end(), stride - r.width, 0);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return fail("cannot write " + path);
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) return fail("cannot write " + path);
    return true;
}

} // namespace host
