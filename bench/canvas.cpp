// What drawing with the canvas costs on a 256 x 256 8-bit surface: lines of every octant,
// rectangles, a flood fill of a 256 x 256 area, text, a font made again, and a whole picture of
// the density a primary flight display draws (the pfd_dense scene plus its texts). canvas-time
// times the same text scenes in both builds (the Windows one under wine: GDI's figures).
#include "draw.h"
#include "scene.h"
#include "text_scenes.h"

#include "platform/surface.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace platform;

// A 256 x 256 (or larger) 8-bit surface with a palette and its drawing context.
struct bench_surface {
    std::shared_ptr<draw_device> device;
    std::shared_ptr<surface> target;
    canvas* c = nullptr;
    explicit bench_surface(int size = 256) {
        draw_device::create(&device);
        device->set_cooperative_level(nullptr, COOPERATIVE_NORMAL);
        surface_description d;
        d.flags = SURFACE_DESC_CAPS | SURFACE_DESC_WIDTH | SURFACE_DESC_HEIGHT |
                  SURFACE_DESC_PIXEL_FORMAT;
        d.width = d.height = size;
        d.caps = SURFACE_CAPS_OFFSCREEN_PLAIN | SURFACE_CAPS_SYSTEM_MEMORY;
        d.format = {PIXEL_FORMAT_PALETTE_INDEXED_8 | PIXEL_FORMAT_RGB, 8, 0, 0, 0, 0};
        device->create_surface(d, &target);
        std::array<palette_entry, 256> entries{};
        for (int i = 0; i < 256; ++i)
            entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 7), 0};
        std::shared_ptr<palette> p;
        device->create_palette(PALETTE_8BIT, entries, &p);
        target->set_palette(p);
        target->get_context(&c);
    }
    ~bench_surface() { target->release_context(c); }
};

// 100-pixel lines from the centre in one octant (0 to 7), ten slopes a call.
void lines_of_octant(benchmark::State& state) {
    bench_surface s;
    pen_handle pen = create_pen(PEN_SOLID, 1, rgb(255, 255, 255));
    s.c->select(pen);
    const double base = static_cast<double>(state.range(0)) * M_PI / 4;
    for (auto _ : state)
        for (int i = 0; i < 10; ++i) {
            const double a = base + (i + 0.5) * M_PI / 40;
            s.c->move_to(128, 128);
            s.c->line_to(128 + static_cast<int>(100 * std::cos(a)),
                         128 - static_cast<int>(100 * std::sin(a)));
        }
    state.SetItemsProcessed(state.iterations() * 10);
    s.c->select(stock_pen(STOCK_BLACK_PEN));
    delete_object(pen);
}
BENCHMARK(lines_of_octant)->DenseRange(0, 7);

void rectangles(benchmark::State& state) {
    bench_surface s;
    pen_handle pen = create_pen(PEN_SOLID, 1, rgb(255, 255, 255));
    brush_handle brush = create_solid_brush(rgb(128, 128, 128));
    s.c->select(pen);
    s.c->select(brush);
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state)
        s.c->rectangle(10, 10, 10 + size, 10 + size);
    state.SetItemsProcessed(state.iterations());
    s.c->select(stock_pen(STOCK_BLACK_PEN));
    s.c->select(stock_brush(STOCK_WHITE_BRUSH));
    delete_object(pen);
    delete_object(brush);
}
BENCHMARK(rectangles)->Arg(8)->Arg(64)->Arg(240);

// A 256 x 256 area inside a one-pixel border, filled again and again with alternating brushes.
void flood_fill_256(benchmark::State& state) {
    bench_surface s(258);
    pen_handle border = create_pen(PEN_SOLID, 1, rgb(255, 255, 255));
    brush_handle a = create_solid_brush(rgb(0, 255, 0)), b = create_solid_brush(rgb(255, 0, 0));
    s.c->select(border);
    s.c->select(stock_brush(STOCK_NULL_BRUSH));
    s.c->rectangle(0, 0, 258, 258);
    bool flip = false;
    for (auto _ : state) {
        s.c->select((flip = !flip) ? a : b);
        s.c->flood_fill(128, 128, rgb(255, 255, 255), FLOOD_FILL_BORDER);
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
    s.c->select(stock_pen(STOCK_BLACK_PEN));
    s.c->select(stock_brush(STOCK_WHITE_BRUSH));
    delete_object(border);
    delete_object(a);
    delete_object(b);
}
BENCHMARK(flood_fill_256);

void text_centred(benchmark::State& state) {
    bench_surface s;
    font_handle font = create_font(scene::CENTRED_TEXT_FONT);
    const font_handle first = scene::begin_centred_text(*s.c, font);
    for (auto _ : state)
        s.c->text_out(128, 128, scene::CENTRED_TEXT, scene::CENTRED_TEXT_LENGTH);
    state.SetItemsProcessed(state.iterations() * scene::CENTRED_TEXT_LENGTH);
    s.c->select(first);
    delete_object(font);
}
BENCHMARK(text_centred);

// A font made again at a size already in use, selected, a text drawn with it and deleted: what a
// display pays at start and after a size change for each of its fonts.
void font_again(benchmark::State& state) {
    bench_surface s;
    font_handle font = create_font(scene::CENTRED_TEXT_FONT);
    const font_handle first = scene::begin_centred_text(*s.c, font);
    for (auto _ : state)
        scene::draw_centred_text_in_new_font(*s.c, font, scene::CENTRED_TEXT_FONT);
    s.c->select(first);
    delete_object(font);
}
BENCHMARK(font_again)->Unit(benchmark::kMicrosecond);

// The same at 64 sizes in turn, more than the canvas keeps faces for: each font is made from
// nothing, its first glyphs with it.
void font_new_size(benchmark::State& state) {
    bench_surface s;
    font_handle font = create_font(scene::CENTRED_TEXT_FONT);
    const font_handle first = scene::begin_centred_text(*s.c, font);
    int size = 0;
    for (auto _ : state)
        scene::draw_centred_text_in_new_font(*s.c, font, scene::centred_text_font_sized(size++));
    s.c->select(first);
    delete_object(font);
}
BENCHMARK(font_new_size)->Unit(benchmark::kMicrosecond);

// The whole dense picture, drawn onto a fresh surface each time, with 40 texts beside it (the
// tape labels, rolling digits and annunciations of a primary flight display).
void pfd_picture(benchmark::State& state) {
    scene::scene_file file;
    std::string error;
    if (!scene::dense_picture_scene(CANVAS_SCENES, &file, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    scene::picture picture;
    for (auto _ : state) {
        scene::draw_scene(file, &picture, &error);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(pfd_picture)->Unit(benchmark::kMicrosecond);

// The same picture drawn again and again on one surface made for it: the drawing alone.
void pfd_drawing(benchmark::State& state) {
    scene::scene_file file;
    std::string error;
    scene::scene_surface kept;
    if (!scene::dense_picture_scene(CANVAS_SCENES, &file, &error) || !kept.create(file, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        scene::draw_commands(file, kept);
    kept.target->release_context(kept.context);
}
BENCHMARK(pfd_drawing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
