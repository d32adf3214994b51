/*
 * Turns one line of comma-separated text into variable values and variables back into such a line,
 * both laid out by a table. Reading fills an fg_packet, one field per out row after three leading
 * fields, and applying walks the same rows by index, so only a packet read with fg_fault::none may
 * be applied. Writing goes by the table's in fields. Nothing is kept between calls.
 */
#include "flightgear_packet.h"

#include "core/variables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace host {
namespace {

constexpr std::size_t NUMBER_MAX = 40; // characters of a number field

// The fields of a line, without its line feed; false for a byte no packet holds.
bool split(const char* data, std::size_t size, std::vector<std::string>* fields) {
    // An empty datagram stops here too, before the last byte is looked at.
    if (size == 0 || data[size - 1] != '\n') return false;
    std::string field;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        const char c = data[i];
        if (c == ',') {
            fields->push_back(field);
            field.clear();
        } else if (c == '\r' && i + 2 == size) {
            break;
        } else if (c < 0x20 || c > 0x7E) {
            return false;
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so N commas give N + 1 fields and a trailing comma
    // gives an empty last one.
    fields->push_back(field);
    return true;
}

bool number_of(const std::string& text, double* number) {
    if (text.empty() || text.size() > NUMBER_MAX) return false;
    char* end = nullptr;
    *number = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "12x" fails; "nan" and "1e999", which strtod accepts,
    // fail as not finite.
    return *end == 0 && std::isfinite(*number);
}

} // namespace

const char* fg_fault_name(fg_fault fault) {
    switch (fault) {
    case fg_fault::none:
        return "sound";
    case fg_fault::short_packet:
        return "short";
    case fg_fault::long_packet:
        return "long";
    case fg_fault::other_protocol:
        return "of another protocol";
    case fg_fault::other_version:
        return "of another version";
    case fg_fault::bad_value:
        return "with a bad value";
    }
    return "?";
}

// Checks run from the frame inwards: size, bytes, opening, version, field count, values. On a
// fault the packet may be partly filled, so its content counts only with fg_fault::none.
fg_fault fg_packet_read(const char* data, std::size_t size, fg_packet* packet) {
    // This has to come before any byte is read, as receive() can pass a size larger than its
    // buffer.
    if (size > FG_PACKET_MAX) return fg_fault::long_packet;
    std::vector<std::string> fields;
    if (!split(data, size, &fields)) return fg_fault::other_protocol;
    if (fields.size() < 3 || fields[0] != FG_PROTOCOL_MAGIC) return fg_fault::other_protocol;
    const fg_table* table = fg_table_find(fields[1]);
    if (table == nullptr) return fg_fault::other_protocol;
    char version[16];
    // Versions are compared as text: eight lowercase digits padded with zeros, so 0x1a2b must
    // arrive as "00001a2b".
    std::snprintf(version, sizeof version, "%08x", table->version());
    if (fields[2] != version) return fg_fault::other_version;
    const std::vector<const fg_row*> rows = table->out_rows();
    if (fields.size() < rows.size() + 3) return fg_fault::short_packet;
    if (fields.size() > rows.size() + 3) return fg_fault::long_packet;
    packet->table = table;
    packet->fields.assign(rows.size(), fg_field{});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& text = fields[i + 3];
        fg_field& f = packet->fields[i];
        if (rows[i]->type == fg_type::text || rows[i]->type == fg_type::mode) {
            if (text.size() >= TEXT_CAPACITY) return fg_fault::bad_value;
            f.text = text;
        } else if (!number_of(text, &f.number)) {
            return fg_fault::bad_value;
        }
    }
    return fg_fault::none;
}

void fg_packet_apply(const fg_packet& packet, variable_store& vars) {
    const std::vector<const fg_row*> rows = packet.table->out_rows();
    std::map<u32, double> sums; // rows of one token add up
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const fg_row& row = *rows[i];
        const fg_field& f = packet.fields[i];
        if (row.type == fg_type::text)
            vars.set_text(row.token, f.text);
        else if (row.type == fg_type::mode)
            sums[row.token] += f.text == row.value ? row.factor : 0;
        else
            sums[row.token] += fg_to_token(row, f.number);
    }
    for (const auto& [token, value] : sums)
        vars.set_number(token, value);
}

std::string fg_packet_write(const fg_table& table, variable_store& vars) {
    std::string line;
    for (const fg_row* field : table.in_fields()) {
        if (!line.empty()) line += ',';
        // Rows are tried in table order and the break keeps to one identifier, even when several
        // modes of the path are engaged.
        if (field->type == fg_type::mode) { // the first engaged mode of the path
            for (const fg_row& row : table.rows)
                if (row.in && row.type == fg_type::mode && row.path == field->path &&
                    vars.read_number(row.token) != 0) {
                    line += row.value;
                    break;
                }
            continue;
        }
        if (field->type == fg_type::text) {
            for (char c : vars.read_text(field->token))
                if (c > 0x20 && c < 0x7F && c != ',') line += c;
            continue;
        }
        char number[48];
        const double value = fg_from_token(*field, vars.read_number(field->token));
        // These types go out without decimals, rounded to the nearest: 0.9999999 is sent as 1,
        // where a plain cast would give 0.
        const bool whole = field->type == fg_type::int_ || field->type == fg_type::bool_ ||
                           field->type == fg_type::not_ || field->type == fg_type::code_bcd;
        if (whole)
            std::snprintf(number, sizeof number, "%ld", std::lround(value));
        else
            std::snprintf(number, sizeof number, "%.6f", value);
        line += number;
    }
    return line + "\n";
}

} // namespace host
