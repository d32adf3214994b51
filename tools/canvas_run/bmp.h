// Pictures of canvas scenes are BMP images (8-bit with a 256-entry colour table, or 16-bit
// 5-5-5), written by canvas-run and by the GDI reference program, read by the golden comparison.
#pragma once

#include "bmp/bmp.h"

namespace scene {

using picture = bmp::image;

inline bool write_bmp(const std::string& path, const picture& image, std::string* error) {
    return bmp::write(path, image, error);
}
inline bool read_bmp(const std::string& path, picture* image, std::string* error) {
    return bmp::read(path, image, error);
}

} // namespace scene
