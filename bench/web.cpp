// What the web pages cost while the demonstration flight flies (data/flights/lfpg_lfob.scn, from
// the take-off roll on, the displays past their start-up): for the primary flight display alone
// and for the whole panel, each frame's changed rectangles encoded as PNG (zlib levels 1 and 6,
// with and without row filters), as raw RGB through zlib, and as runs of equal pixels. Counters:
// bytes a frame and a second at the panel rate; the time is the host's processor time to encode a
// frame (the picture itself is the panel's own work, made with or without a page).
#include "core/aircraft.h"
#include "core/flight_script.h"
#include "core/panel_config.h"
#include "core/panel_layout.h"
#include "web/encode.h"
#include "web/frame_source.h"

#include "platform/clock.h"
#include "platform/path.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

const std::string PANEL_FOLDER = std::string(PANEL_SIM_DIR) + "/Aircraft/A320/Panel";
constexpr int WARM_UP_FRAMES = 18 * 60;  // the first minute: start-up, engines, the roll begins
constexpr int RECORDED_FRAMES = 18 * 30; // then half a minute of the take-off and climb

// The changed rectangles of each recorded frame, as pictures of their own.
struct recorded {
    std::vector<std::vector<host::image>> frames;
};

const recorded& record(const std::string& gauge) {
    static std::map<std::string, recorded> cache;
    auto it = cache.find(gauge);
    if (it != cache.end()) return it->second;
    platform::path_set_base(PANEL_SIM_DIR);
    platform::clock_set_manual(true);
    recorded result;
    {
        host::panel panel(PANEL_SIM_DIR);
        host::panel_layout layout(panel, host::panel_config_read(PANEL_FOLDER + "/panel.cfg"),
                                  PANEL_FOLDER);
        auto plane = std::make_shared<host::aircraft>(panel.vars(), PANEL_SIM_DIR);
        host::flight_script script(panel, plane, host::flight_script_read(FLIGHT_SCRIPT),
                                   FLIGHT_SCRIPT);
        host::frame_source source(panel, layout, gauge);
        std::vector<platform::rect> changed;
        for (int i = 0; i < WARM_UP_FRAMES + RECORDED_FRAMES; ++i) {
            platform::clock_advance_ms(i % 18 == 17 ? 65 : 55); // 18 frames a second
            script.advance(1.0 / host::PANEL_FRAMES_PER_SECOND);
            plane->advance(1.0 / host::PANEL_FRAMES_PER_SECOND);
            panel.frame();
            panel.take_problems();
            const host::image& picture = source.take(&changed);
            if (i < WARM_UP_FRAMES) continue;
            std::vector<host::image> pieces;
            for (const platform::rect& r : changed) {
                host::image piece(r.width(), r.height());
                for (int y = 0; y < r.height(); ++y)
                    std::copy(picture.row(r.top + y) + r.left, picture.row(r.top + y) + r.right,
                              piece.row(y));
                pieces.push_back(std::move(piece));
            }
            result.frames.push_back(std::move(pieces));
        }
    }
    platform::clock_set_manual(false);
    return cache[gauge] = std::move(result);
}

using encoder = std::function<std::string(const host::image&, const platform::rect&)>;

void encode_frames(benchmark::State& state, const std::string& gauge, const encoder& encode) {
    const recorded& frames = record(gauge);
    std::size_t bytes = 0, rects = 0, pixels = 0;
    std::size_t frame = 0;
    for (auto _ : state) {
        for (const host::image& piece : frames.frames[frame]) {
            const std::string out = encode(piece, {0, 0, piece.width, piece.height});
            bytes += out.size();
            ++rects;
            pixels += piece.pixels.size();
            benchmark::DoNotOptimize(out.data());
        }
        frame = (frame + 1) % frames.frames.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / n;
    state.counters["bytes_per_second"] =
        static_cast<double>(bytes) / n * host::PANEL_FRAMES_PER_SECOND;
    state.counters["rects_per_frame"] = static_cast<double>(rects) / n;
    state.counters["pixels_per_frame"] = static_cast<double>(pixels) / n;
    state.counters["raw_bytes_per_frame"] = static_cast<double>(pixels) * 3 / n;
}

const std::pair<const char*, encoder> ENCODERS[] = {
    {"png1",
     [](const host::image& p, const platform::rect& r) { return host::encode_png(p, r, 1, true); }},
    {"png1_unfiltered", [](const host::image& p,
                           const platform::rect& r) { return host::encode_png(p, r, 1, false); }},
    {"png6",
     [](const host::image& p, const platform::rect& r) { return host::encode_png(p, r, 6, true); }},
    {"zlib1",
     [](const host::image& p, const platform::rect& r) { return host::encode_zlib(p, r, 1); }},
    {"zlib6",
     [](const host::image& p, const platform::rect& r) { return host::encode_zlib(p, r, 6); }},
    {"rle", [](const host::image& p, const platform::rect& r) { return host::encode_rle(p, r); }},
};

const int registered = [] {
    for (const char* gauge : {"crt_pfd", ""})
        for (const auto& [name, encode] : ENCODERS)
            benchmark::RegisterBenchmark(
                (std::string("web_") + (gauge[0] ? gauge : "whole_panel") + "/" + name).c_str(),
                [gauge = std::string(gauge), encode = encode](benchmark::State& state) {
                    encode_frames(state, gauge, encode);
                })
                ->Unit(benchmark::kMicrosecond);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
