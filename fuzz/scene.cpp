// Canvas scenes: the parser, then the drawing of what it accepted on the platform canvas.
#include "scene.h"
#include "draw.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    scene::scene_file file;
    std::string error;
    if (!scene::parse_scene(in, &file, &error)) return 0;
    if (static_cast<long>(file.width) * file.height > 512 * 512) return 0; // memory, not a fault
    scene::picture picture;
    scene::draw_scene(file, &picture, &error);
    return 0;
}
