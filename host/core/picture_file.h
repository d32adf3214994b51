// Pictures read from files: the panel windows' backgrounds.
#pragma once

#include "image.h"

#include <string>

namespace host {

// Reads a BMP file (8-bit with a colour table, as the artwork generator writes them).
bool bmp_read(const std::string& path, image* result, std::string* error);

} // namespace host
