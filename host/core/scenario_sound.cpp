// Scenario commands on sound: which output the gauges' audio devices reach, and whether a gauge's
// module started a click.
#include "scenario.h"

#include "platform/audio.h"

namespace host {
namespace {

struct backend_name {
    const char* name;
    platform::audio_backend backend;
};

const backend_name backends[] = {
    {"output", platform::audio_backend::output}, // the machine's real output (the default)
    {"test", platform::audio_backend::test},     // plays recorded, nothing sounds
    {"none", platform::audio_backend::none},     // no output: every click is silent
};

void choose_sound(scenario_context& c, const scenario_args& a) {
    // sound output|test|none: the output of audio devices created from now on
    c.need(a, 1, 1);
    for (const backend_name& b : backends)
        if (a[0].text == b.name) {
            platform::audio_select_backend(b.backend);
            return;
        }
    c.fail("unknown sound output '" + a[0].text + "' (output, test or none)");
}

// The clicks the named gauge's module started since its previous sound expectation; they count
// as seen from now on.
std::size_t take_sounds(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    gauge_instance& g = c.gauge(a[0].text);
    std::size_t heard = g.sounds;
    g.sounds = 0;
    return heard;
}

void expect_sound(scenario_context& c, const scenario_args& a) {
    // expect sound NAME [N]: the gauge's module started a click (exactly N clicks)
    c.need(a, 1, 2);
    std::size_t heard = take_sounds(c, {a[0]});
    if (a.size() == 1 && heard == 0) c.fail(a[0].text + " started no sound");
    if (a.size() == 2 && static_cast<long>(heard) != c.integer(a[1], "number of clicks"))
        c.fail(a[0].text + " started " + std::to_string(heard) + " sound(s), expected " +
               a[1].text);
}

void expect_no_sound(scenario_context& c, const scenario_args& a) {
    // expect no-sound NAME: the gauge's module started no click
    if (std::size_t heard = take_sounds(c, a); heard != 0)
        c.fail(a[0].text + " started " + std::to_string(heard) + " sound(s)");
}

} // namespace

void add_sound_commands(scenario_registry& r) {
    r.add({"sound", "sound output|test|none", choose_sound});
    r.add({"expect sound", "expect sound NAME [N]", expect_sound});
    r.add({"expect no-sound", "expect no-sound NAME", expect_no_sound});
}

} // namespace host
