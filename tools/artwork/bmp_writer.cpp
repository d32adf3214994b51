/*
 * Turns an indexed picture into a BMP, in memory or on disk, through one shared conversion, so
 * both carry the same pixels and palette.
 */
#include "bmp_writer.h"

#include "bmp/bmp.h"

namespace artwork {
namespace {

// At 8 bits each pixel is an index into the palette, so both must come from the same picture.
bmp::image as_bmp(const indexed_picture& picture) {
    bmp::image image;
    image.width = picture.width;
    image.height = picture.height;
    image.bits = 8;
    image.pixels = picture.indices;
    image.palette = picture.palette;
    return image;
}

} // namespace

std::vector<std::uint8_t> bmp_encode(const indexed_picture& picture) {
    return bmp::encode(as_bmp(picture), bmp::PIXELS_PER_METRE_72_DPI);
}

bool bmp_write(const std::string& path, const indexed_picture& picture, std::string* error) {
    return bmp::write(path, as_bmp(picture), error, bmp::PIXELS_PER_METRE_72_DPI);
}

} // namespace artwork
