/*
 * Builds pictures from bitmap data, resamples them and writes them back out as BMP files. Decoding
 * and scaling both allocate a new picture, fill its own pixel buffer row by row at the padded
 * pitch, and then make the record point into that buffer. The record's pointers are therefore
 * valid only while the picture lives and its pixel vector isn't reallocated. Showing one picture
 * in another goes through the scaler and overwrites the target's bytes in place.
 */
#include "picture.h"

#include "bmp/bmp.h"

#include <algorithm>
#include <cstring>

namespace host {

std::unique_ptr<picture> picture_decode(const unsigned char* dib, std::size_t size,
                                        const picture_format& format, std::string* error) {
    bmp::image image;
    if (!bmp::decode_dib(dib, size, &image, error)) return nullptr;
    if (image.bits != 8) {
        if (error)
            *error = "not an 8-bit bitmap (" + std::to_string(image.bits) + " bits per pixel)";
        return nullptr;
    }
    auto result = std::make_unique<picture>();
    result->palette = image.palette;
    const u32 width = static_cast<u32>(image.width), height = static_cast<u32>(image.height);
    // Any value other than 2 falls back to 8-bit.
    u32 bpp = format.bytes_per_pixel == 2 ? 2 : 1;
    // Rows are rounded up to 4 bytes before the padding is added: 5 pixels take 8 bytes at 8 bits
    // and 12 at 16 bits.
    u32 pitch = ((width * bpp + 3) & ~3u) + format.pitch_padding;
    result->pixels.assign(static_cast<std::size_t>(pitch) * height, 0);
    for (u32 y = 0; y < height; ++y) {
        const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* dst = result->pixels.data() + static_cast<std::size_t>(pitch) * y;
        if (bpp == 1) {
            std::memcpy(dst, src, width);
        } else {
            for (u32 x = 0; x < width; ++x) {
                // Each channel loses its low 3 bits, so 0x00FF8040 becomes 0x7E08, and a colour
                // with every channel below 8 becomes pure black, which counts as see-through.
                std::uint16_t v = rgb_to_555(result->palette[src[x]]);
                std::memcpy(dst + 2 * x, &v, 2);
            }
        }
    }
    picture_record& r = result->record;
    r.bytes_per_pixel = bpp;
    r.width = width;
    r.height = height;
    r.pitch = pitch;
    r.size = static_cast<u32>(result->pixels.size());
    r.pixels = result->pixels.data();
    // Only 8-bit pixels are palette indices; a 16-bit record carries null here.
    r.palette = bpp == 1 ? result->palette.data() : nullptr;
    return result;
}

std::unique_ptr<picture> picture_scaled(const picture& source, u32 width, u32 height,
                                        const picture_format& format) {
    auto result = std::make_unique<picture>();
    result->palette = source.palette;
    const picture_record& from = source.record;
    const u32 bpp = from.bytes_per_pixel;
    // A zero size would otherwise divide by zero or leave no bottom row.
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    const u32 pitch = ((width * bpp + 3) & ~3u) + format.pitch_padding;
    result->pixels.assign(static_cast<std::size_t>(pitch) * height, 0);
    // From 10 rows to 5, rows 0 to 3 take source rows 0, 2, 4 and 6, and row 4 takes row 9. A
    // height of 1 takes the first case, so height - 1 is never a zero divisor.
    for (u32 y = 0; y < height; ++y) {
        // Rows above the bottom one from the source's rows above its bottom one.
        const u32 sy = y + 1 == height || from.height < 2
                           ? from.height - 1
                           : static_cast<u32>(static_cast<std::uint64_t>(y) * (from.height - 1) /
                                              (height - 1));
        const std::uint8_t* src = source.pixels.data() + static_cast<std::size_t>(sy) * from.pitch;
        std::uint8_t* dst = result->pixels.data() + static_cast<std::size_t>(pitch) * y;
        for (u32 x = 0; x < width; ++x) {
            const u32 sx = static_cast<u32>(static_cast<std::uint64_t>(x) * from.width / width);
            std::memcpy(dst + static_cast<std::size_t>(bpp) * x,
                        src + static_cast<std::size_t>(bpp) * sx, bpp);
        }
    }
    picture_record& r = result->record;
    // Carries over the remaining fields; the size, pitch and pointers must then be replaced, or
    // they would still describe the source's buffer.
    r = from;
    r.width = width;
    r.height = height;
    r.pitch = pitch;
    r.size = static_cast<u32>(result->pixels.size());
    r.pixels = result->pixels.data();
    r.palette = bpp == 1 ? result->palette.data() : nullptr;
    return result;
}

void picture_show_scaled(const picture& from, picture& to, const picture_format& format) {
    if (from.record.bytes_per_pixel != to.record.bytes_per_pixel) return;
    const auto scaled = picture_scaled(from, to.width(), to.height(), format);
    // The pitch can differ when the target was made with other row padding.
    if (scaled->pixels.size() != to.pixels.size() || scaled->record.pitch != to.record.pitch)
        return;
    // Copying into the existing buffer keeps the target's record.pixels valid; its palette stays
    // as it was.
    std::copy(scaled->pixels.begin(), scaled->pixels.end(), to.pixels.begin());
}

bool picture_write_bmp(const picture& source, const std::string& path, std::string* error) {
    const picture_record& r = source.record;
    if (r.bytes_per_pixel != 1) {
        if (error)
            *error = "the picture is not an 8-bit picture (" +
                     std::to_string(8 * r.bytes_per_pixel) + " bits per pixel)";
        return false;
    }
    bmp::image image;
    image.width = static_cast<int>(r.width);
    image.height = static_cast<int>(r.height);
    image.palette = source.palette;
    image.pixels.resize(image.row_bytes() * r.height);
    // Only r.width bytes of each row are copied, which drops the pitch padding.
    for (u32 y = 0; y < r.height; ++y)
        std::memcpy(image.pixels.data() + image.row_bytes() * y,
                    source.pixels.data() + static_cast<std::size_t>(y) * r.pitch, r.width);
    return bmp::write(path, image, error, bmp::PIXELS_PER_METRE_72_DPI);
}

} // namespace host
