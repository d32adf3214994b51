// What drawing turned and scaled pictures costs: the standby attitude indicator drawn whole for a
// table of pitch and bank values (its card and ring are turned and scaled through their masks),
// and the card and ring alone as the host draws them.
#include "core/draw.h"
#include "core/compositor.h"
#include "core/panel.h"

#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Pitch and bank in degrees, as the benchmarks' arguments.
void attitudes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"pitch", "bank"});
    for (auto [pitch, bank] : {std::pair{0, 0}, {5, 0}, {-10, 25}, {20, -45}, {-43, 90}, {8, 180}})
        b->Args({pitch, bank});
    b->Unit(benchmark::kMicrosecond);
}

struct attitude_gauge {
    host::panel host{PANEL_SIM_DIR};
    host::gauge_instance* gauge = nullptr;

    attitude_gauge() {
        platform::path_set_base(PANEL_SIM_DIR);
        gauge = &host.load("standby_attitude");
        host.install(*gauge);
        host.take_problems();
    }
    void set(double pitch, double bank) {
        host.vars().set_number(token::PITCH, pitch);
        host.vars().set_number(token::BANK, bank);
    }
};

// The gauge updated and drawn each frame, its bank moving a tenth of a degree either way of the
// argument so that every frame draws it anew.
void attitude_frame(benchmark::State& state) {
    attitude_gauge g;
    const double pitch = static_cast<double>(state.range(0)),
                 bank = static_cast<double>(state.range(1));
    int frame = 0;
    for (auto _ : state) {
        g.set(pitch, bank + ((++frame & 1) != 0 ? 0.1 : -0.1));
        g.host.frame();
        benchmark::DoNotOptimize(g.host.compositor().picture(*g.gauge).pixels.data());
    }
    if (g.host.compositor().drawings(*g.gauge) < static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("not drawn each frame");
}
BENCHMARK(attitude_frame)->Apply(attitudes);

// One sprite of the gauge (element 1: the card, 2: the ring) drawn through its mask at the
// argument's attitude, as the sprite places it, onto the face.
void attitude_sprite(benchmark::State& state, int element) {
    attitude_gauge g;
    g.set(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)));
    g.host.frame();
    host::element_state& sprite = *g.gauge->element(element);
    const host::picture& texture = *sprite.pictures[0];
    const host::picture& mask = *sprite.pictures[1];
    const auto& e = *sprite.element;
    const auto& s = reinterpret_cast<const sprite_element&>(e);
    const double a = sprite.sprite_angle * M_PI / 180.0, cos_a = std::cos(a), sin_a = std::sin(a);
    const double cx = e.position.x + texture.width() / 2.0,
                 cy = e.position.y + texture.height() / 2.0;
    const host::placement at{cx + sprite.offset_x * cos_a - sprite.offset_y * sin_a,
                             cy + sprite.offset_x * sin_a + sprite.offset_y * cos_a,
                             static_cast<double>(e.pivot.x),
                             static_cast<double>(e.pivot.y),
                             cos_a,
                             sin_a,
                             1.0 / s.texture_scale_x,
                             1.0 / s.texture_scale_y};
    const host::window inside{
        &mask, e.position.x + static_cast<int>(texture.width() - mask.width()) / 2,
        e.position.y + static_cast<int>(texture.height() - mask.height()) / 2};
    const host::image face = g.host.compositor().picture(*g.gauge);
    host::image canvas = face;
    for (auto _ : state) {
        host::draw_transformed(canvas, texture, at, &inside);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK_CAPTURE(attitude_sprite, card, 1)->Apply(attitudes);
BENCHMARK_CAPTURE(attitude_sprite, ring, 2)->Apply(attitudes);

} // namespace

BENCHMARK_MAIN();
