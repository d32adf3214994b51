// Scenario commands of the simulated aircraft: `aircraft on|off`, and `time +SECONDS`, which while
// the aircraft is on also flies it in fixed steps over the seconds the clock advances.
#include "scenario.h"

#include "aircraft.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

const char* const FLYING = "aircraft";            // "on" while the aircraft flies
const char* const REMAINDER = "aircraft remainder"; // seconds carried to the next `time`

void cmd_aircraft(scenario_context& c, const scenario_args& a) {
    c.need(a, 1, 1);
    if (a[0].text != "on" && a[0].text != "off") c.fail("usage: " + c.command->usage);
    c.settings[FLYING] = a[0].text;
}

// Flies the aircraft over the seconds of a `time` line the clock has just taken.
void fly(scenario_context& c, const scenario_args& a) {
    if (c.settings[FLYING] != "on") return;
    double seconds = c.number(scenario_arg{a[0].text.substr(1)}, "seconds");
    aircraft plane(c.host.vars(), c.host.sim_folder());
    plane.set_remainder(std::strtod(c.settings[REMAINDER].c_str(), nullptr));
    plane.advance(seconds);
    char carried[32];
    std::snprintf(carried, sizeof carried, "%.17g", plane.remainder());
    c.settings[REMAINDER] = carried;
}

} // namespace

void add_aircraft_commands(scenario_registry& r) {
    r.add({"aircraft", "aircraft on|off", cmd_aircraft});
    const scenario_command* time = r.find("time");
    if (time == nullptr) return;
    scenario_command_fn advance_clock = time->run;
    r.add({"time", time->usage, [advance_clock](scenario_context& c, const scenario_args& a) {
               advance_clock(c, a);
               fly(c, a);
           }});
}

} // namespace host
