// The Windows build of the host's core (panel.exe, which checks the Windows modules) follows no
// FlightGear: its scenarios keep their own settings. The commands are known, so that a scenario
// that asks for FlightGear says why it cannot have it instead of naming an unknown command.
#include "core/scenario.h"

namespace host {
namespace {

void cmd_not_here(scenario_context& c, const scenario_args&) {
    c.fail("this build of the host follows no FlightGear (the Linux host does)");
}

} // namespace

void add_source_commands(scenario_registry& r) {
    r.add({"source", "source flightgear [HOST:]PORT | source settings", cmd_not_here});
    r.add({"wait packets", "wait packets N [SECONDS]", cmd_not_here});
}

} // namespace host
