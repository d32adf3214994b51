// canvas-run SCENE OUT.bmp: draws a scene file onto a fresh surface with the platform canvas and
// writes the surface as a BMP (8-bit with its palette, or 16-bit 5-5-5).
#include "draw.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: canvas-run SCENE OUT.bmp\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the scene file\n", argv[1]);
        return 1;
    }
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
