// The one list of every area's scenario commands.
#include "scenario.h"

namespace host {

void add_crt_commands(scenario_registry& registry); // scenario_crt.cpp
void add_aircraft_commands(
    scenario_registry& registry); // scenario_aircraft.cpp, after the core's time
void add_source_commands(scenario_registry& registry); // sources/scenario_source.cpp

scenario_registry& scenario_commands() {
    static scenario_registry registry = [] {
        scenario_registry r;
        add_core_commands(r);
        add_shared_commands(r);
        add_navdb_commands(r);
        add_placement_commands(r);
        add_sound_commands(r);
        add_panel_commands(r);
        add_file_commands(r);
        add_crt_commands(r);
        add_aircraft_commands(r);
        add_source_commands(r);
        return r;
    }();
    return registry;
}

} // namespace host
