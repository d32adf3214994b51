// canvas-run SCENE OUT.bmp: draws a scene file onto a fresh surface with the platform canvas and
// writes the surface as a BMP (8-bit with its palette, or 16-bit 5-5-5).
#include "draw.h"

#include "platform/input_file.h"

#include <cstdio>
#include <sstream>

constexpr std::uint64_t SCENE_FILE_SIZE_MAX = 16u << 20;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: canvas-run SCENE OUT.bmp\n");
        return 2;
    }
    const platform::input_file text = platform::input_file_read(argv[1], SCENE_FILE_SIZE_MAX);
    if (!text.problem.empty()) {
        std::fprintf(stderr, "%s: cannot read the scene file: %s\n", argv[1], text.problem.c_str());
        return 1;
    }
    std::istringstream in(text.bytes);
    scene::scene_file file;
    std::string error;
    if (!scene::parse_scene(in, &file, &error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    scene::picture image;
    if (!scene::draw_scene(file, &image, &error) || !scene::write_bmp(argv[2], image, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
