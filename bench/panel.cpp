// What a frame of the default A320 panel costs with every module built and every window open, at
// two screen sizes: a frame of the aircraft airborne in a climbing turn, a frame in which nothing
// changed, and the full composition of the screen alone; and beside them the limit, a copy of
// one frame's memory. Each figure also comes as "x_copy", its ratio to that copy.
#include "core/aircraft.h"
#include "core/aircraft_airframe.h"
#include "core/panel_layout.h"

#include "platform/clock.h"
#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

const std::string PANEL_FOLDER = std::string(PANEL_SIM_DIR) + "/Aircraft/A320/Panel";

// The default panel, every window open (or only the main panel, where nothing hides a gauge).
struct default_panel {
    host::panel host{PANEL_SIM_DIR};
    host::panel_layout layout;
    host::aircraft plane{host.vars(), PANEL_SIM_DIR};

    explicit default_panel(bool all_windows = true)
        : layout(host, host::panel_config_read(PANEL_FOLDER + "/panel.cfg"), PANEL_FOLDER) {
        for (std::size_t i = 0; i < layout.windows().size(); ++i)
            if (layout.is_open(static_cast<int>(i)) != (all_windows || i == 0))
                layout.toggle(layout.windows()[i].config.number);
        host.take_problems();
    }
};

// The seconds one copy of a w x h frame takes, measured once per size (the median of many runs).
double copy_seconds(int w, int h) {
    static std::map<std::pair<int, int>, double> measured;
    auto it = measured.find({w, h});
    if (it != measured.end()) return it->second;
    std::vector<std::uint32_t> from(static_cast<std::size_t>(w) * h, 0x123456), to(from.size());
    std::vector<double> rounds;
    for (int round = 0; round < 51; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) {
            std::memcpy(to.data(), from.data(), from.size() * 4);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        rounds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 10);
    }
    std::nth_element(rounds.begin(), rounds.begin() + 25, rounds.end());
    return measured[{w, h}] = rounds[25];
}

// Times the loop and reports it also as a multiple of a frame copy ("x_copy").
class ratio_to_copy {
public:
    ratio_to_copy(benchmark::State& state, int w, int h)
        : state_(state), copy_(copy_seconds(w, h)), start_(std::chrono::steady_clock::now()) {}
    ~ratio_to_copy() {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        state_.counters["x_copy"] = elapsed / (static_cast<double>(state_.iterations()) * copy_);
        state_.counters["copy_us"] = copy_ * 1e6;
    }

private:
    benchmark::State& state_;
    double copy_;
    std::chrono::steady_clock::time_point start_;
};

// Both throttle levers at a fraction of their forward travel.
void set_throttles(host::variable_store& vars, double fraction) {
    vars.set_number(token::THROTTLE_1, host::airframe::THROTTLE_FULL * fraction);
    vars.set_number(token::THROTTLE_2, host::airframe::THROTTLE_FULL * fraction);
}

void setup(benchmark::State& state, int* w, int* h) {
    platform::path_set_base(PANEL_SIM_DIR);
    *w = static_cast<int>(state.range(0));
    *h = static_cast<int>(state.range(1));
}

void frame_copy(benchmark::State& state) {
    int w = 0, h = 0;
    setup(state, &w, &h);
    std::vector<std::uint32_t> from(static_cast<std::size_t>(w) * h, 0x123456), to(from.size());
    ratio_to_copy ratio(state, w, h);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// One frame of a climbing turn at panel time t: the pilot's hand moves pitch, bank and the
// throttles a little about a climbing turn to the right, the aircraft flies (altitude, vertical
// speed, heading, speed, Mach, engines and position all follow), the gauges update and draw, and
// the screen is composed. Not inlined, so that an instruction count (valgrind --tool=callgrind
// --toggle-collect='*fly_one_frame*') sees one frame.
[[gnu::noinline]] const host::image& fly_one_frame(default_panel& p, double t, int w, int h) {
    auto& vars = p.host.vars();
    vars.set_number(token::PITCH, -5 - 2 * std::sin(0.5 * t)); // nose up
    vars.set_number(token::BANK, -20 - 5 * std::sin(0.3 * t)); // right wing down
    set_throttles(vars, 0.85 + 0.1 * std::sin(0.2 * t));
    p.plane.advance(1.0 / host::PANEL_FRAMES_PER_SECOND);
    p.host.frame();
    return p.layout.compose(w, h);
}

// One frame of a taxi along the runway, the throttles moving a little above idle.
[[gnu::noinline]] const host::image& taxi_one_frame(default_panel& p, double t, int w, int h) {
    set_throttles(p.host.vars(), 0.04 + 0.04 * std::sin(0.2 * t));
    p.plane.advance(1.0 / host::PANEL_FRAMES_PER_SECOND);
    p.host.frame();
    return p.layout.compose(w, h);
}

using frame_routine = const host::image& (*)(default_panel&, double, int, int);

// Runs `one_frame` on a clock that moves a frame's time each frame, first past the CRT displays'
// start-up hold (they draw their instruments, not the start-up picture), then timed. Reports what
// the timed frames flew (feet climbed, degrees turned and knots gained a second) and the gauges
// drawn a frame.
void time_frames(benchmark::State& state, default_panel& p, int w, int h, frame_routine one_frame) {
    platform::clock_set_manual(true);
    const auto frame_ms = static_cast<std::uint64_t>(1000 / host::PANEL_FRAMES_PER_SECOND);
    double t = 0;
    auto next_frame = [&] {
        t += 1.0 / host::PANEL_FRAMES_PER_SECOND;
        platform::clock_advance_ms(frame_ms);
        return &one_frame(p, t, w, h);
    };
    for (int i = 0; i < 6 * host::PANEL_FRAMES_PER_SECOND; ++i)
        next_frame();
    auto drawings = [&] {
        std::uint64_t sum = 0;
        for (const auto& g : p.host.gauges())
            sum += p.host.compositor().drawings(*g);
        return sum;
    };
    const std::uint64_t drawn = drawings();
    auto& vars = p.host.vars();
    const double feet = vars.read_number(token::ALTITUDE),
                 heading = vars.read_number(token::HEADING),
                 knots = vars.read_number(token::AIRSPEED);
    {
        ratio_to_copy ratio(state, w, h);
        for (auto _ : state)
            benchmark::DoNotOptimize(next_frame());
    }
    const double seconds = static_cast<double>(state.iterations()) / host::PANEL_FRAMES_PER_SECOND;
    state.counters["climb_ft_s"] = (vars.read_number(token::ALTITUDE) - feet) / seconds;
    state.counters["turn_deg_s"] =
        std::remainder(vars.read_number(token::HEADING) - heading, 360) / seconds;
    state.counters["speed_kt_s"] = (vars.read_number(token::AIRSPEED) - knots) / seconds;
    state.counters["gauges_drawn"] =
        static_cast<double>(drawings() - drawn) / static_cast<double>(state.iterations());
    platform::clock_set_manual(false);
}

// The aircraft airborne in a climbing turn, every instrument that moves in flight moving.
void panel_flying_frame(benchmark::State& state) {
    int w = 0, h = 0;
    setup(state, &w, &h);
    default_panel p(state.range(2) != 0);
    p.plane.start_air(5000, 250);
    time_frames(state, p, w, h, fly_one_frame);
    if (p.host.vars().read_number(token::ON_GROUND) != 0)
        state.SkipWithError("the aircraft landed");
}

// The aircraft rolling along the runway on its wheels, parking brake off.
void panel_taxi_frame(benchmark::State& state) {
    int w = 0, h = 0;
    setup(state, &w, &h);
    default_panel p(state.range(2) != 0);
    p.plane.start_ground();
    p.host.vars().set_number(token::PARKING_BRAKE, 0);
    time_frames(state, p, w, h, taxi_one_frame);
    if (p.host.vars().read_number(token::ON_GROUND) == 0)
        state.SkipWithError("the aircraft took off");
}

// Nothing changes: the clock stands still and no value moves.
void panel_unchanged_frame(benchmark::State& state) {
    int w = 0, h = 0;
    setup(state, &w, &h);
    default_panel p;
    platform::clock_set_manual(true);
    for (int i = 0; i < 3; ++i) {
        p.host.frame();
        p.layout.compose(w, h);
    }
    ratio_to_copy ratio(state, w, h);
    for (auto _ : state) {
        p.host.frame();
        benchmark::DoNotOptimize(p.layout.compose(w, h));
    }
    platform::clock_set_manual(false);
}

// The whole screen composed again from the gauges' drawn pictures, every gauge taken as changed.
void panel_composition(benchmark::State& state) {
    int w = 0, h = 0;
    setup(state, &w, &h);
    default_panel p;
    p.host.frame();
    p.layout.compose(w, h);
    ratio_to_copy ratio(state, w, h);
    for (auto _ : state) {
        p.layout.recompose_all();
        benchmark::DoNotOptimize(p.layout.compose(w, h));
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({1024, 704})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(frame_copy)->Apply(sizes);
// The flying frame with every window open (1) and with the main panel alone (0).
BENCHMARK(panel_flying_frame)
    ->Args({1024, 704, 1})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(panel_taxi_frame)->Args({1920, 1080, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(panel_unchanged_frame)->Apply(sizes);
BENCHMARK(panel_composition)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
