/*
 * Turns a BMP file into an image of resolved colours, replacing *result only at the end, so a
 * failed read leaves it untouched.
 */
#include "picture_file.h"

#include "bmp/bmp.h"

namespace host {

bool bmp_read(const std::string& path, image* result, std::string* error) {
    bmp::image picture;
    if (!bmp::read(path, &picture, error)) return false;
    image out(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            out.at(x, y) = picture.colour(x, y);
    *result = std::move(out);
    return true;
}

} // namespace host
