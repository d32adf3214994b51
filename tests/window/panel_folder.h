// A panel folder for tests: panel.cfg and solid background pictures written to a fresh folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace window_test {

// Writes an 8-bit BMP file of one colour (palette entry 0 black, entry 1 `rgb`).
inline void write_solid_bmp(const std::filesystem::path& path, int width, int height,
                            std::uint32_t rgb) {
    const int stride = (width + 3) & ~3;
    const std::uint32_t pixels_at = 14 + 40 + 1024;
    std::vector<unsigned char> file(pixels_at + static_cast<std::size_t>(stride) * height, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, pixels_at);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    file[26] = 1;
    file[28] = 8;
    file[54 + 4] = static_cast<unsigned char>(rgb);
    file[54 + 5] = static_cast<unsigned char>(rgb >> 8);
    file[54 + 6] = static_cast<unsigned char>(rgb >> 16);
    for (std::size_t i = pixels_at; i < file.size(); ++i)
        file[i] = 1;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// A folder under the test's temporary folder, empty at the start.
inline std::filesystem::path fresh_folder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("window_test_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace window_test
