// What presenting costs in the panel's window, past the composition, at 1920 x 1080 beside a copy
// of one frame's memory ("x_copy"): the screen's pixels copied into the window's surface (converted
// to its format) and shown on the display, or only shown, for the whole frame and for one changed
// rectangle (a display's size, and a needle's band of rows). Without a display (no DISPLAY) SDL's
// dummy driver stands in: its surface is memory, so only the copy into it is timed; under X (e.g.
// Xvfb) the rectangles go to the display through the shared memory image, and the time includes
// the server's round trip.
#include "window/present.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int W = 1920, H = 1080;

// One SDL window of W x H and its surface, for the whole program.
struct window {
    SDL_Window* handle = nullptr;
    SDL_Surface* surface = nullptr;
    std::string error;

    window() {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr)
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        handle = SDL_CreateWindow("bench_window", 0, 0, W, H, SDL_WINDOW_SHOWN);
        if (handle != nullptr) surface = SDL_GetWindowSurface(handle);
        if (surface == nullptr) error = SDL_GetError();
    }
    ~window() {
        if (handle != nullptr) SDL_DestroyWindow(handle);
        SDL_Quit();
    }
};

window& the_window() {
    static window w;
    return w;
}

// A screen of W x H whose every pixel differs from its neighbours, as a composed panel's does.
const host::image& screen() {
    static const host::image picture = [] {
        host::image p(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                p.at(x, y) = (static_cast<std::uint32_t>(x) * 2654435761u ^
                              static_cast<std::uint32_t>(y) * 40503u) &
                             0xFFFFFF;
        return p;
    }();
    return picture;
}

double copy_seconds() {
    static const double seconds = [] {
        std::vector<std::uint32_t> to(screen().pixels.size());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) {
            std::memcpy(to.data(), screen().pixels.data(), to.size() * 4);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 50;
    }();
    return seconds;
}

// Presents a rectangle of range(0) x range(1) pixels at the screen's middle each iteration (the
// whole surface, shown whole, when it is the screen's size): with range(2), the screen's pixels
// copied into the surface first (a surface of another format than the screen's); without, only
// shown (the compositor composes straight into a surface of the screen's format).
void window_present(benchmark::State& state) {
    window& w = the_window();
    if (w.surface == nullptr) {
        state.SkipWithError(("no window: " + w.error).c_str());
        return;
    }
    const int rw = static_cast<int>(state.range(0)), rh = static_cast<int>(state.range(1));
    const bool whole = rw == W && rh == H, copied = state.range(2) != 0;
    const platform::rect r = platform::rect::sized((W - rw) / 2, (H - rh) / 2, rw, rh);
    const std::vector<platform::rect> rects{r};
    const double copy = copy_seconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (copied) {
            if (SDL_MUSTLOCK(w.surface)) SDL_LockSurface(w.surface);
            host::push_pixels(w.surface, screen(), r);
            if (SDL_MUSTLOCK(w.surface)) SDL_UnlockSurface(w.surface);
        }
        host::show_surface(w.handle, rects, whole);
        SDL_PumpEvents();
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_copy"] = elapsed / (static_cast<double>(state.iterations()) * copy);
    state.counters["pixels"] = static_cast<double>(rw) * rh;
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " " +
                   SDL_GetPixelFormatName(w.surface->format->format));
}

// The whole frame, a display's rectangle, a needle's band; copied and shown, and shown alone.
BENCHMARK(window_present)
    ->ArgsProduct({{W}, {H}, {1, 0}})
    ->Args({400, 400, 1})
    ->Args({400, 400, 0})
    ->Args({64, 16, 1})
    ->Args({64, 16, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
