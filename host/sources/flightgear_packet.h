// FlightGear's packets as the generated protocols lay them out: one line of fields separated by
// commas, ended by a line feed. A packet from FlightGear opens with "a320panel,TABLE,VERSION" and
// holds one field per out row of that table; a packet to FlightGear holds one field per written-
// back field of the table. Nothing in a packet is used but as a number or an identifier's text.
#pragma once

#include "flightgear_map.h"

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class variable_store;

enum class fg_fault { none, short_packet, long_packet, other_protocol, other_version, bad_value };
const char* fg_fault_name(fg_fault fault);

constexpr std::size_t FG_PACKET_MAX = 8192; // bytes: a longer datagram is not one of ours

struct fg_field {
    double number = 0;
    std::string text; // text and mode rows
};

struct fg_packet {
    const fg_table* table = nullptr;
    std::vector<fg_field> fields; // one per table->out_rows(), in order
};

// Reads a datagram; fg_fault::none when it is a whole packet of a known table and version.
fg_fault fg_packet_read(const char* data, std::size_t size, fg_packet* packet);

// The packet's values into the variables; every token the table gives is set.
void fg_packet_apply(const fg_packet& packet, variable_store& vars);

// The line that carries the variables' written-back tokens to FlightGear.
std::string fg_packet_write(const fg_table& table, variable_store& vars);

} // namespace host
