// canvas-time SCENES_FOLDER: times the canvas benchmark's text scenes with this build's platform
// layer and prints microseconds per call, the median of 21 rounds. Built for Linux (this
// canvas) and for Windows (DirectDraw and GDI), so the two are measured by the same program:
//
//   text_centred   "ALT 12345" drawn centred on its baseline in 14-pixel Arial
//   font_again     a 14-pixel Arial font created, selected, one text drawn with it, deleted (as
//                  a display does at start and after a size change)
//   font_new_size  the same at one of 64 sizes in turn, each made from nothing (the first
//                  glyphs of a size never used)
//   pfd_picture    the dense primary flight display scene with its 40 texts, on a fresh surface
//   pfd_drawing    the same scene drawn again and again on one surface made for it
//   fresh_surface  the surface of pfd_picture made and read back with nothing drawn on it
#include "draw.h"
#include "text_scenes.h"

#include "platform/surface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace platform;

// Microseconds per call of `work`, the median of 21 rounds of `calls` calls.
double median_microseconds(int calls, const std::function<void()>& work) {
    std::vector<double> rounds;
    work(); // first use: caches filled, code paged in
    for (int round = 0; round < 21; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        rounds.push_back(took.count() / calls);
    }
    std::nth_element(rounds.begin(), rounds.begin() + 10, rounds.end());
    return rounds[10];
}

// A 256 x 256 8-bit surface with a palette and its drawing context, as bench_canvas draws on.
struct timing_surface {
    std::shared_ptr<draw_device> device;
    std::shared_ptr<surface> target;
    canvas* c = nullptr;
    bool made() {
        if (draw_device::create(&device) != 0) return false;
        device->set_cooperative_level(nullptr, COOPERATIVE_NORMAL);
        surface_description d;
        d.flags = SURFACE_DESC_CAPS | SURFACE_DESC_WIDTH | SURFACE_DESC_HEIGHT |
                  SURFACE_DESC_PIXEL_FORMAT;
        d.width = d.height = 256;
        d.caps = SURFACE_CAPS_OFFSCREEN_PLAIN | SURFACE_CAPS_SYSTEM_MEMORY | SURFACE_CAPS_OWN_DC;
        d.format = {PIXEL_FORMAT_PALETTE_INDEXED_8 | PIXEL_FORMAT_RGB, 8, 0, 0, 0, 0};
        if (device->create_surface(d, &target) != 0) return false;
        std::array<palette_entry, 256> entries{};
        for (int i = 0; i < 256; ++i)
            entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 7), 0};
        std::shared_ptr<palette> p;
        if (device->create_palette(PALETTE_8BIT | PALETTE_ALLOW_256, entries, &p) != 0)
            return false;
        target->set_palette(p);
        return target->get_context(&c) == 0;
    }
    ~timing_surface() {
        if (c != nullptr) target->release_context(c);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: canvas-time SCENES_FOLDER\n");
        return 2;
    }
    timing_surface s;
    if (!s.made()) {
        std::fprintf(stderr, "the surface cannot be made\n");
        return 1;
    }
    const font_handle font = create_font(scene::CENTRED_TEXT_FONT);
    const font_handle first = scene::begin_centred_text(*s.c, font);
    std::printf("text_centred   %.3f us\n", median_microseconds(2000, [&] {
                    s.c->text_out(128, 128, scene::CENTRED_TEXT, scene::CENTRED_TEXT_LENGTH);
                }));
    std::printf("font_again     %.3f us\n", median_microseconds(200, [&] {
                    scene::draw_centred_text_in_new_font(*s.c, font, scene::CENTRED_TEXT_FONT);
                }));
    int size = 0;
    std::printf("font_new_size  %.3f us\n", median_microseconds(64, [&] {
                    scene::draw_centred_text_in_new_font(*s.c, font,
                                                         scene::centred_text_font_sized(size++));
                }));
    s.c->select(first); // lets go of the font before it is deleted
    delete_object(font);

    scene::scene_file dense;
    std::string error;
    if (!scene::dense_picture_scene(argv[1], &dense, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    scene::picture picture;
    bool drawn = true;
    std::printf("pfd_picture    %.3f us\n", median_microseconds(20, [&] {
                    drawn = scene::draw_scene(dense, &picture, &error) && drawn;
                }));
    scene::scene_surface kept;
    if (!kept.create(dense, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("pfd_drawing    %.3f us\n",
                median_microseconds(20, [&] { scene::draw_commands(dense, kept); }));
    kept.target->release_context(kept.context);
    scene::scene_file blank = dense;
    blank.commands.clear();
    std::printf("fresh_surface  %.3f us\n", median_microseconds(20, [&] {
                    drawn = scene::draw_scene(blank, &picture, &error) && drawn;
                }));
    if (!drawn) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
