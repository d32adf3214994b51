// What a frame of the development host costs: update, draw and composite, for the standby
// airspeed indicator alone and for a panel of every gauge module built.
#include "core/panel.h"

#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void add(host::panel& p, const std::string& name, int x, int y) {
    host::gauge_instance& g = p.load(name);
    g.x = x;
    g.y = y;
    p.install(g);
}

void frame_standby_airspeed(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    host::panel p(PANEL_SIM_DIR);
    add(p, "standby_airspeed", 0, 0);
    double speed = 60;
    for (auto _ : state) {
        p.vars().set_number(token::AIRSPEED, speed);
        // Sweeps up from 60 by 0.7 a frame and starts over once past 440: 543 steps reach 440.1,
        // so the 544th goes back to 60. No two successive frames see the same speed.
        speed = speed > 440 ? 60 : speed + 0.7;
        p.frame();
        benchmark::DoNotOptimize(p.compose());
    }
}
BENCHMARK(frame_standby_airspeed)->Unit(benchmark::kMicrosecond);

void frame_update_draw_only(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    host::panel p(PANEL_SIM_DIR);
    add(p, "standby_airspeed", 0, 0);
    // No variable is set between frames and the panel is not composed, so this times frame() alone
    // with its inputs held still.
    for (auto _ : state)
        p.frame();
}
BENCHMARK(frame_update_draw_only)->Unit(benchmark::kMicrosecond);

void frame_all_gauges(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    host::panel p(PANEL_SIM_DIR);
    int x = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PANEL_SIM_DIR) + "/Gauges")) {
        // Other files in the folder are passed over. Directory order is unspecified, so the
        // gauges' left-to-right order may differ between machines.
        if (entry.path().extension() != ".gau") continue;
        add(p, entry.path().stem().string(), x, 0);
        // Lays the gauges in one row with 4 pixels between them: after one 256 wide at x = 0, the
        // next starts at 260.
        x += p.gauges().back()->width + 4;
    }
    p.take_problems();
    state.counters["gauges"] = static_cast<double>(p.gauges().size());
    for (auto _ : state) {
        p.frame();
        benchmark::DoNotOptimize(p.compose());
    }
}
BENCHMARK(frame_all_gauges)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
