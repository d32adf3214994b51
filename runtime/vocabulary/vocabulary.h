// The simulator's vocabulary: every token (variable), event, help id and radio selection id the
// gauges use, with its name, its kind and unit, its default and what it means.
//
// The rows live in the tables beside this header (token_table.inc, event_table.inc,
// help_table.inc, selection_table.inc). The build turns each row into a named constant in
// tokens.h (token::NAME), events.h (event::NAME), help.h (help::NAME) and selections.h
// (selection_id::NAME) of this folder, which gauges, runtime, host, tests and benchmarks include
// (target vocabulary_names); a program that needs the rows themselves (the host) links the
// `vocabulary` library, which holds them.
#pragma once

#include "runtime/vocabulary/tokens.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vocabulary {

using u32 = std::uint32_t;

// ---------------------------------------------------------------------------------------------
// Tokens

// The kind a token's value is kept in; the number is what a module_var's kind field reads.
enum class token_kind : u32 { integer = 1, real = 2, text = 3 };

struct token_info {
    u32 token;
    const char* name;
    token_kind kind;
    const char* unit; // as the gauges scale it
    double default_value;
    const char* meaning;
};

const std::vector<token_info>& token_table();            // sorted by token
const token_info* token_lookup(u32 token);               // nullptr for an unknown token
const token_info* token_lookup(const std::string& name); // by name, case-insensitive
const char* token_kind_name(token_kind kind);

// ---------------------------------------------------------------------------------------------
// Events

constexpr u32 NO_TOKEN = 0; // an event that changes no token

// What an event does to the token it changes.
enum class effect : u32 {
    none,      // recorded only
    add,       // token += step, kept within the limits
    set_param, // token = the event's parameter, kept within the limits
    set_value, // token = step
    toggle,    // token = token ? 0 : 1
    // Radio items: the step's sign gives the direction; each selects its item for the generic
    // increase and decrease.
    bcd_whole,    // NAV or COM whole MHz, wrapping inside the band from low to high
    bcd_fraction, // NAV or COM fraction, one 50 kHz channel, no carry into the MHz
    adf_hundreds, // ADF digit groups, in the mode ADF_EXTENDED gives (ADF_EXTENSION holds the
                  // extension)
    adf_tens,
    adf_units,
    code_digit, // transponder digit, 0 to 7 wrapping; the step is the digit's unit (0x1000 ...)
    item_add,   // token += step within the limits, and selects the item
    // Others.
    wrap_add,         // token += step, wrapping from high to low and back (clock hours, minutes)
    selected,         // the selected item one step up (step > 0) or down (step < 0)
    release,          // no item is selected any more
    set_param_scaled, // token = the event's parameter x step (a unit conversion), within the limits
};

struct event_info {
    u32 id;
    const char* name;
    u32 token; // NO_TOKEN: none
    effect operation;
    double step;
    double low, high;
    const char* meaning;
};

const std::vector<event_info>& event_table();            // sorted by id
const event_info* event_lookup(u32 id);                  // nullptr for an unknown event
const event_info* event_lookup(const std::string& name); // by name, case-insensitive

// ---------------------------------------------------------------------------------------------
// Help texts

struct help_info {
    u32 id;
    const char* name;
    const char* text;
};

extern const help_info HELP_TEXTS[]; // sorted by id
extern const int HELP_TEXT_COUNT;

// The text for a help id; nullptr for 0 or an id without a row.
const char* help_text(u32 id);

// ---------------------------------------------------------------------------------------------
// Radio selections

struct selection_info {
    u32 id;
    const char* name;
    const char* meaning;
};

extern const selection_info SELECTIONS[]; // sorted by id
extern const int SELECTION_COUNT;

} // namespace vocabulary
