// What the primary flight display's update costs at 256 x 256: a full redraw (all six areas
// cleared and drawn, the surface copied out), a redraw of the heading area alone, and an update
// in which nothing changed. The display runs in the development host past its start-up hold;
// each iteration is one call of the gauge's update routine.
#include "core/panel.h"
#include "runtime/vocabulary/tokens.h"

#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/path.h"

#include <benchmark/benchmark.h>

namespace {

// A display in a climbing turn through 12,345 feet, or on an ILS approach 300 feet over the
// ground with the director in mode 2 (the ground hatched on the altitude tape, the decision
// height shown); everything drawn once.
struct pfd_in_flight {
    host::panel panel{PANEL_SIM_DIR};
    host::gauge_instance* pfd = nullptr;

    explicit pfd_in_flight(bool approach = false) {
        platform::clock_set_manual(true);
        pfd = &panel.load("crt_pfd");
        panel.install(*pfd);
        set(token::ON_GROUND, 0);
        set(token::HEADING, 123.44);
        if (approach) {
            set(token::AIRSPEED, 138.4);
            set(token::ALTITUDE, 670);
            set(token::ALTITUDE_MSL_METRES, 112.8 + 91.5);
            set(token::VERTICAL_SPEED, -897);
            set(token::FLAPS, 16383);
            set(token::NAV1_STATUS, 0x81);
            set(token::NAV1_DEVIATION, 20);
            set(token::GLIDESLOPE_AVAILABLE, 1);
            set(token::GLIDESLOPE_DEVIATION, -15);
        } else {
            set(token::AIRSPEED, 251.4);
            set(token::ALTITUDE, 12345);
            set(token::ALTITUDE_MSL_METRES, 3763);
            set(token::PITCH, -8);
            set(token::BANK, -20);
            set(token::VERTICAL_SPEED, 2563);
        }
        platform::clock_advance_ms(4100);
        panel.update(*pfd);
        if (approach) { // Shift+Tab twice: the director to mode 2
            platform::key_set_modifiers(true, false);
            for (int i = 0; i < 2; ++i) {
                platform::key_press(TAB);
                panel.update(*pfd);
                platform::key_release(TAB);
            }
            platform::key_set_modifiers(false, false);
        }
        panel.update(*pfd);
    }
    static constexpr int TAB = 9;
    void set(std::uint32_t token, double value) { panel.vars().set_number(token, value); }
};

void full_redraw(benchmark::State& state, bool approach) {
    platform::path_set_base(PANEL_SIM_DIR);
    pfd_in_flight f(approach);
    for (auto _ : state) {
        f.panel.generate(*f.pfd);
        f.panel.update(*f.pfd);
    }
}
void pfd_full_redraw(benchmark::State& state) {
    full_redraw(state, false);
}
BENCHMARK(pfd_full_redraw)->Unit(benchmark::kMicrosecond);
void pfd_full_redraw_approach(benchmark::State& state) {
    full_redraw(state, true);
}
BENCHMARK(pfd_full_redraw_approach)->Unit(benchmark::kMicrosecond);

void pfd_heading_redraw(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    pfd_in_flight f;
    bool odd = false;
    double drawn = 0;
    for (auto _ : state) {
        // The heading moves by more than a tenth of a degree between updates: only the heading
        // area is drawn again (the flight director is off).
        f.set(token::HEADING, odd ? 123.44 : 123.64);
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
