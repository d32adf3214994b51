// Scenario commands of the simulated aircraft: `aircraft on|off`, `aircraft start ground`,
// `aircraft start air FEET KNOTS`, `print TOKEN...`, and `time +SECONDS`, which also moves the
// run's variable source on over the seconds the clock advances: while the aircraft is on, it
// flies in fixed steps. One aircraft serves the whole run (it keeps the part step and what it
// knows of a rotation between lines); `aircraft off` goes back to the scenario's own settings.
#include "scenario.h"

#include "aircraft.h"
#include "variable_source.h"

#include <cstdio>

namespace host {
namespace {

aircraft& run_aircraft(scenario_context& c) {
    if (!c.aircraft) c.aircraft = std::make_shared<aircraft>(c.host.vars(), c.host.sim_folder());
    return *c.aircraft;
}

void fly_aircraft(scenario_context& c) {
    run_aircraft(c);
    c.use_source(std::make_shared<aircraft_source>(c.aircraft));
}

// Where the flight model holds: from below sea level to far above the aircraft's ceiling, up to
// well past its fastest.
constexpr int START_FEET_MIN = -2000, START_FEET_MAX = 100000, START_KNOTS_MAX = 2000;

void cmd_aircraft(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 4);
    const std::string& what = a[0].text;
    if (what == "on" && a.size() == 1) return fly_aircraft(c);
    if (what == "off" && a.size() == 1) return c.use_source(std::make_shared<settings_source>());
    if (what != "start" || a.size() < 2) c.fail("usage: " + c.command->usage);
    if (a[1].text == "ground" && a.size() == 2) {
        run_aircraft(c).start_ground();
    } else if (a[1].text == "air" && a.size() == 4) {
        double feet = c.number(a[2], "feet"), knots = c.number(a[3], "knots");
        if (knots <= 0) c.fail("the airspeed must be above 0 knots");
        if (feet < START_FEET_MIN || feet > START_FEET_MAX || knots > START_KNOTS_MAX)
            c.fail("an aircraft starts in the air at " + std::to_string(START_FEET_MIN) + " to " +
                   std::to_string(START_FEET_MAX) + " feet and up to " +
                   std::to_string(START_KNOTS_MAX) + " knots");
        run_aircraft(c).start_air(feet, knots);
    } else {
        c.fail("usage: " + c.command->usage);
    }
    fly_aircraft(c);
}

// Moves the source on over the seconds of a `time` line the clock has just taken.
void fly(scenario_context& c, const scenario_args& a) {
    if (c.source) c.source->advance(c.number(scenario_arg{a[0].text.substr(1)}, "seconds"));
}

void cmd_print(scenario_context& c, const scenario_args& a) {
    if (a.empty()) c.fail("usage: " + c.command->usage);
    for (const scenario_arg& arg : a) {
        u32 token = c.token(arg);
        const token_info* info = token_lookup(token);
        if (info->kind == token_kind::text)
            std::printf("%s = \"%s\"\n", info->name, c.host.vars().read_text(token).c_str());
        else
            std::printf("%s = %.10g\n", info->name, c.host.vars().read_number(token));
    }
    std::fflush(stdout);
}

} // namespace

void add_aircraft_commands(scenario_registry& r) {
    r.add({"aircraft", "aircraft on|off | aircraft start ground | aircraft start air FEET KNOTS",
           cmd_aircraft});
    r.add({"print", "print TOKEN...", cmd_print});
    const scenario_command* time = r.find("time");
    if (time == nullptr) return;
    scenario_command_fn advance_clock = time->run;
    r.add({"time", time->usage, [advance_clock](scenario_context& c, const scenario_args& a) {
               advance_clock(c, a);
               fly(c, a);
           }});
}

} // namespace host
