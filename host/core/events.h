// Simulator events: every event a gauge sends is recorded, then applied to the simulated aircraft
// through the table of effects (event id -> token, operation, step, limits).
#pragma once

#include "variables.h"

#include <string>
#include <vector>

namespace host {

// The event rows are the vocabulary's (runtime/vocabulary/event_table.inc).
using vocabulary::effect;
using vocabulary::event_info;
using vocabulary::event_lookup;
using vocabulary::event_table;
using vocabulary::NO_TOKEN;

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
// it (runtime/vocabulary/selection_table.inc); 0 when nothing is selected.
u32 selection_id(const radio_selection& selection);

// Applies an event to the variables; false when the event has no effect row (or, for the generic
// increase and decrease, when no item is selected).
bool event_apply(variable_store& vars, radio_selection& selection, u32 id, i32 parameter);

} // namespace host
