// The composition's area averaging on its own: a gauge's picture scaled to its place on the screen
// the way a changed gauge is every frame (a CRT display 256 -> 393 up, the standby attitude
// 302 -> 252 down), see-through black included, and the same picture laid on the screen.
#include "core/image.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

host::image gauge_picture(int w, int h) {
    std::mt19937 random(7);
    host::image result(w, h);
    // Large runs of one colour with some black, as a display's picture has.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            result.at(x, y) = ((x / 16 + y / 16) % 7 == 0)
                                  ? 0
                                  : 0x102030u * static_cast<std::uint32_t>((x / 8 + y / 8) % 5 + 1);
    return result;
}

void scale_gauge(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    const host::image source = gauge_picture(from, from);
    const host::box_filter columns(from, to, 0, to), rows(from, to, 0, to);
    host::image scaled;
    for (auto _ : state) {
        host::scale_piece_into(scaled, source, columns, rows, true);
        benchmark::DoNotOptimize(scaled.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * to * to);
}

void scale_and_lay_gauge(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    const host::image source = gauge_picture(from, from);
    host::image screen(1920, 1080, 0x404040);
    const host::box_filter columns(from, to, 0, to), rows(from, to, 0, to);
    host::piece piece = host::piece_of(host::scale_piece(source, columns, rows, true));
    for (auto _ : state) {
        piece.scale_in(source, columns, rows, true, 0, 0); // as the compositor scales a piece
        piece.find_runs(0, to);
        host::lay_piece(piece, screen, 100, 100, {0, 0, screen.width, screen.height});
        benchmark::DoNotOptimize(screen.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * to * to);
}

BENCHMARK(scale_gauge)
    ->Args({256, 393})
    ->Args({302, 252})
    ->Args({256, 256})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(scale_and_lay_gauge)->Args({256, 393})->Args({302, 252})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
