// The artwork's 8-bit pictures as BMP files (through the project's BMP writer): 256 colour-table
// entries, 72 dots per inch.
#pragma once

#include "indexed_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace artwork {

std::vector<std::uint8_t> bmp_encode(const indexed_picture& picture);
// False (with the reason in *error) when the file cannot be written.
bool bmp_write(const std::string& path, const indexed_picture& picture, std::string* error);

} // namespace artwork
