// Simulator variables by token, each kept in its own kind.
//
// A variable of integer kind lives in the low 32 bits of its value (as the gauges read it); one of
// real kind is a double; one of text kind (the station identifiers) is a NUL-terminated text. A
// gauge reaches a text variable through the `storage` pointer of its module_var, which points to
// the variable's text buffer (TEXT_CAPACITY bytes, zero-filled after the text); the value field of
// a text variable reads 0. The aircraft's latitude and longitude (LATITUDE and LONGITUDE) are read
// through their storage as 64-bit fixed-point words (latitude x 2^32, longitude x 2^16), which the
// host keeps beside the double. AP_HEADING_GPS is the selected heading (AP_HEADING) as the GPS unit
// reads it: it takes AP_HEADING's value whenever AP_HEADING is set.
#pragma once

#include "runtime/gauge.h"
#include "runtime/vocabulary/vocabulary.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The token rows are the vocabulary's (runtime/vocabulary/token_table.inc).
using vocabulary::token_info;
using vocabulary::token_kind;
using vocabulary::token_kind_name;
using vocabulary::token_lookup;
using vocabulary::token_table;

constexpr std::size_t TEXT_CAPACITY = 16;

// The storage behind one token.
struct variable {
    const token_info* info = nullptr;
    variable_value value{};
    char text[TEXT_CAPACITY] = {};
    std::uint64_t fixed_word = 0; // tokens read as fixed-point words through their storage
    int fixed_shift = 0;          // 0: none; else word = value x 2^fixed_shift
};

class variable_store {
public:
    variable_store();

    // nullptr for a token the host does not know.
    variable* find(u32 token);
    const variable* find(u32 token) const;

    // Set a value in the variable's own kind; false for an unknown token or a text given to a
    // numeric token (or a number to a text token).
    bool set_number(u32 token, double value);
    bool set_text(u32 token, const std::string& text);

    double read_number(u32 token) const; // integer kind widened to double
    std::string read_text(u32 token) const;

    // Fills a module_var from its token: storage, kind, value (previous keeps the old value).
    // Returns false for an unknown token, leaving the value 0.
    bool fill(module_var& var);

    void reset(); // every variable back to its default

private:
    std::map<u32, variable> variables_;
};

} // namespace host
