// Simulator events: every event a gauge sends is recorded, then applied to the simulated aircraft
// through the table of effects (event id -> token, operation, step, limits).
#pragma once

#include "variables.h"

#include <string>
#include <vector>

namespace host {

enum class effect : std::uint32_t {
    none,      // recorded only
    add,       // token += step, kept within the limits
    set_param, // token = the event's parameter, kept within the limits
    set_value, // token = step
    toggle,    // token = token ? 0 : 1
    add_wrapped,      // token += step, going round within low .. high, which holds high - low + 1
                      // whole units (359 + 1 = 0 and 0 - 1 = 359 for degrees 0 .. 359)
    set_param_scaled, // token = the event's parameter x step (a unit conversion), within the limits
};

struct event_info {
    u32 id;
    const char* name;
    u32 token;
    effect operation;
    double step;
    double low, high;
    const char* meaning;
};

const event_info* event_lookup(u32 id);
const event_info* event_lookup(const std::string& name);
const std::vector<event_info>& event_table();

struct sent_event {
    u32 id;
    i32 parameter;
    std::string gauge; // the gauge that sent it ("" when unknown)
};

// Applies an event to the variables; false when the event has no effect row.
bool event_apply(variable_store& vars, u32 id, i32 parameter);

} // namespace host
