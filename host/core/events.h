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
    // Radio items: the step's sign gives the direction; each selects its item for the generic
    // increase and decrease (see radio_selection).
    bcd_whole,    // NAV or COM whole MHz, wrapping inside the band from low to high
    bcd_fraction, // NAV or COM fraction, one 50 kHz channel, no carry into the MHz
    adf_hundreds, // ADF digit groups, in the mode token 17 gives (token 18 holds the extension)
    adf_tens,
    adf_units,
    code_digit,   // transponder digit, 0 to 7 wrapping; the step is the digit's unit (0x1000 ...)
    item_add,     // token += step within the limits, and selects the item
    // Others.
    wrap_add,     // token += step, wrapping from high to low and back (clock hours, minutes)
    selected,     // the selected item one step up (step > 0) or down (step < 0)
    release,      // no item is selected any more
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

// The simulator's selection: the radio item the last event of a radio item (a select pair, or a
// transponder digit's increases) chose, on which the generic increase and decrease act.
struct radio_selection {
    const event_info* item = nullptr; // nullptr: none
};

// The simulator's selection id of the selected item, as the strings' highlight-range tables name
// it (4 and 5 COM whole and fraction, 6 to 9 NAV1 and NAV2, 10 to 13 transponder digits, 19 to 21
// ADF hundreds to units, 23 auxiliary setting); 0 when nothing is selected.
u32 selection_id(const radio_selection& selection);

// Applies an event to the variables; false when the event has no effect row (or, for the generic
// increase and decrease, when no item is selected).
bool event_apply(variable_store& vars, radio_selection& selection, u32 id, i32 parameter);

} // namespace host
