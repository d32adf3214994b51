// What the primary flight display's update costs at 256 x 256: a full redraw (all six areas
// cleared and drawn, the surface copied out), a redraw of the heading area alone, and an update
// in which nothing changed. The display runs in the development host past its start-up hold;
// each iteration is one call of the gauge's update routine.
#include "core/panel.h"

#include "platform/clock.h"
#include "platform/path.h"

#include <benchmark/benchmark.h>

namespace {

enum : std::uint32_t { ON_GROUND = 60, AIRSPEED = 61, ALTITUDE = 74, PITCH = 78, BANK = 80, HEADING = 81 };

// A display in a climbing turn, everything drawn once.
struct pfd_in_flight {
    host::panel panel{PANEL_SIM_DIR};
    host::gauge_instance* pfd = nullptr;

    pfd_in_flight() {
        platform::clock_set_manual(true);
        pfd = &panel.load("crt_pfd");
        panel.install(*pfd);
        panel.vars().set_number(ON_GROUND, 0);
        panel.vars().set_number(AIRSPEED, 251.4);
        panel.vars().set_number(ALTITUDE, 12345);
        panel.vars().set_number(PITCH, -8);
        panel.vars().set_number(BANK, -20);
        panel.vars().set_number(HEADING, 123.44);
        platform::clock_advance_ms(4100);
        panel.update(*pfd);
        panel.update(*pfd);
    }
};

void pfd_full_redraw(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    pfd_in_flight f;
    for (auto _ : state) {
        f.panel.generate(*f.pfd);
        f.panel.update(*f.pfd);
    }
}
BENCHMARK(pfd_full_redraw)->Unit(benchmark::kMicrosecond);

void pfd_heading_redraw(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    pfd_in_flight f;
    bool odd = false;
    double drawn = 0;
    for (auto _ : state) {
        // The heading moves by more than a tenth of a degree between updates: only the heading
        // area is drawn again (the flight director is off).
        f.panel.vars().set_number(HEADING, odd ? 123.44 : 123.64);
        odd = !odd;
        f.panel.update(*f.pfd);
        drawn += f.pfd->element(1)->value_changed ? 1 : 0;
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(pfd_heading_redraw)->Unit(benchmark::kMicrosecond);

void pfd_nothing_changed(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    pfd_in_flight f;
    double drawn = 0;
    for (auto _ : state) {
        f.panel.update(*f.pfd);
        drawn += f.pfd->element(1)->value_changed ? 1 : 0;
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(pfd_nothing_changed)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
