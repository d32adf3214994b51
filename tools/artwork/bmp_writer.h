// Windows BMP files of 8-bit pictures: file header, 40-byte info header, a colour table of always
// 256 entries, rows bottom-up, each padded to a multiple of 4 bytes, no compression.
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
