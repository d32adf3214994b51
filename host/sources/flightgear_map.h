// The table that ties the host's tokens to FlightGear's property paths, read from the text of
// data/flightgear/*.map (built into the program). A row:
//
//   TOKEN  DIRECTION  TYPE  FACTOR  PROPERTY
//
// DIRECTION is out (FlightGear to the panel), in (the panel to FlightGear) or both. The token's
// value is the property's value turned by TYPE and multiplied by FACTOR; rows of one token add up
// (the bits of a status word); a row `TOKEN none` in an aircraft's table says that aircraft has
// no property for the token. TYPEs:
//
//   float, int, bool  a number: token = property x FACTOR (written back as token / FACTOR)
//   not               a bool: token = FACTOR when the property is false, else 0
//   text              a text token takes the property's text
//   mode              PROPERTY is PATH=VALUE: token = FACTOR while the text property is VALUE;
//                     written back, the VALUE of the first engaged mode of that PATH, else ""
//   mhz_bcd           MHz (115.35) as the radios' BCD without the hundreds digit (0x1535)
//   khz_bcd           kHz (302) as three BCD digits (0x0302)
//   code_bcd          a transponder code (7700) as four BCD digits (0x7700)
//   longitude         degrees east, -180 to 180, as a fraction of a turn of 2^48
//   degf              degrees Fahrenheit: token = degrees Celsius x FACTOR
//
// An aircraft's table (c172p.map) holds only the rows that differ from generic.map: the rows
// it gives for a token replace the generic ones.
#pragma once

#include "runtime/gauge.h"

#include <string>
#include <vector>

namespace host {

enum class fg_type {
    float_,
    int_,
    bool_,
    not_,
    text,
    mode,
    mhz_bcd,
    khz_bcd,
    code_bcd,
    longitude,
    degf
};

struct fg_row {
    u32 token = 0;
    std::string token_name;
    bool out = false, in = false; // FlightGear to the panel, the panel to FlightGear
    fg_type type = fg_type::float_;
    double factor = 1;
    std::string path;  // the property
    std::string value; // mode: the text that engages it
};

struct fg_table {
    std::string name;                 // "generic", "c172p"
    std::vector<fg_row> rows;         // in the table's order: the order of the protocol's fields
    std::vector<std::string> lacking; // tokens the aircraft has no property for (TOKEN none)
    std::vector<const fg_row*> out_rows() const;
    // One field per written-back row, except that mode rows of one path share the first's field.
    std::vector<const fg_row*> in_fields() const;
    u32 version() const; // a hash of the rows: packets of another table or edit are told apart
};

// Reads a table's text; throws host_error naming the line of a row it cannot use. An aircraft's
// table is laid over its base (the rows it names replace the base's rows of that token).
fg_table fg_table_read(const std::string& name, const std::string& text,
                       const fg_table* base = nullptr);

// The tables built into the program: generic first, then one per aircraft.
const std::vector<fg_table>& fg_tables();
const fg_table* fg_table_find(const std::string& name);

// The protocol files FlightGear reads ($FG_ROOT/Protocol or --data=DIR/Protocol), named
// fg_protocol_name(table, "out") and (..., "in").
std::string fg_protocol_name(const fg_table& table, const char* direction);
std::string fg_protocol_out(const fg_table& table);
std::string fg_protocol_in(const fg_table& table);

constexpr const char* FG_PROTOCOL_MAGIC = "a320panel";

const char* fg_type_name(fg_type type);
// A token's value from the property's text (numbers already parsed as `number`).
double fg_to_token(const fg_row& row, double number);
// The property's value from the token's.
double fg_from_token(const fg_row& row, double token_value);

} // namespace host
