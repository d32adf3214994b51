/*
 * Turns the text of mapping tables into checked rows, then uses those rows to write protocol XML
 * and to convert numbers in both directions. fg_table_read parses one table and lays it over a
 * base; fg_tables does this once for the built-in texts, with the first as the base of the rest.
 * The XML writers take their chunks from out_rows and in_fields, so the order of the rows fixes
 * the order of the fields on the wire. The version hash goes into the outgoing packet header and
 * changes with a row's content or place. fg_to_token and fg_from_token do the arithmetic for a
 * single row.
 */
#include "flightgear_map.h"

#include "core/panel.h"
#include "core/variables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace host {
namespace {

// What the code needs to know of one type: the word that stands for it in a table row, which also
// enters the version hash, and how its chunk is declared in the XML.
struct type_name {
    fg_type type;
    const char* name;
    const char* protocol; // the chunk's type in FlightGear's protocol file
    const char* format;   // how FlightGear writes it
};
// Rows are found by searching, so their order need not follow the enum, but the first one doubles
// as the fallback of type_of.
constexpr type_name TYPES[] = {
    {fg_type::float_, "float", "float", "%.6f"},
    {fg_type::int_, "int", "int", "%d"},
    {fg_type::bool_, "bool", "bool", "%d"},
    {fg_type::not_, "not", "bool", "%d"},
    {fg_type::text, "text", "string", "%s"},
    {fg_type::mode, "mode", "string", "%s"},
    {fg_type::mhz_bcd, "mhz_bcd", "float", "%.3f"},
    {fg_type::khz_bcd, "khz_bcd", "float", "%.1f"},
    {fg_type::code_bcd, "code_bcd", "int", "%d"},
    {fg_type::longitude, "longitude", "double", "%.8f"},
    {fg_type::degf, "degf", "float", "%.3f"},
};

const type_name& type_of(fg_type type) {
    for (const type_name& t : TYPES)
        if (t.type == type) return t;
    return TYPES[0];
}

// A property path as FlightGear names them: /a/b[1]/c-d_e.
bool path_ok(const std::string& path) {
    // The shortest path accepted is a slash and one more character. Since < and & are refused
    // below, xml_chunk can paste a path into the XML without escaping it.
    if (path.size() < 2 || path[0] != '/') return false;
    for (char c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '-' && c != '_' &&
            c != '[' && c != ']' && c != '.')
            return false;
    return true;
}

bool mode_value_ok(const std::string& value) {
    if (value.empty()) return false;
    for (char c : value)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// BCD digits of a whole number: 1535 -> 0x1535.
double to_bcd(long n, int digits) {
    // Each decimal digit takes four bits, lowest first: 1535 gives 5, then 3 << 4, 5 << 8 and 1 <<
    // 12. Digits beyond the count asked for are dropped.
    long bcd = 0;
    for (int i = 0; i < digits; ++i, n /= 10)
        bcd |= (n % 10) << (4 * i);
    return static_cast<double>(bcd);
}

// The reverse of to_bcd. A nibble above 9 is no decimal digit and counts as 9, so 0x1A gives 19.
long from_bcd(long bcd, int digits) {
    long n = 0, unit = 1;
    for (int i = 0; i < digits; ++i, bcd >>= 4, unit *= 10)
        n += std::min(9L, bcd & 0xF) * unit;
    return n;
}

// A power of two, which a double holds exactly, as it does every whole number below it.
constexpr double TURN_UNITS = 281474976710656.0; // 2^48, a whole turn of longitude

std::string xml_chunk(const fg_row& row, bool output) {
    const type_name& t = type_of(row.type);
    std::string chunk = "   <chunk>\n    <name>" + row.token_name + "</name>\n    <node>" +
                        row.path + "</node>\n" + "    <type>" + t.protocol + "</type>\n";
    // Only the output side carries a format, because there FlightGear is the one that writes the
    // text.
    if (output) chunk += std::string("    <format>") + t.format + "</format>\n";
    return chunk + "   </chunk>\n";
}

std::string xml_file(const fg_table& table, const std::string& body, bool output) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<!-- Written by the panel's build from data/flightgear/" +
        table.name + ".map: edit that table, not this file. -->\n<PropertyList>\n <generic>\n";
    text += output ? "  <output>\n" : "  <input>\n";
    text += "   <binary_mode>false</binary_mode>\n   <line_separator>newline</line_separator>\n"
            "   <var_separator>,</var_separator>\n";
    text += body;
    text += output ? "  </output>\n" : "  </input>\n";
    return text + " </generic>\n</PropertyList>\n";
}

} // namespace

const char* fg_type_name(fg_type type) {
    return type_of(type).name;
}

// The pointers lead into this table's rows, so they hold only while the table lives and its rows
// stay unchanged.
std::vector<const fg_row*> fg_table::out_rows() const {
    std::vector<const fg_row*> rows_out;
    for (const fg_row& row : rows)
        if (row.out) rows_out.push_back(&row);
    return rows_out;
}

std::vector<const fg_row*> fg_table::in_fields() const {
    std::vector<const fg_row*> fields;
    for (const fg_row& row : rows) {
        if (!row.in) continue;
        bool shared = false;
        // Only a mode row can join an earlier field. Other rows keep a field of their own even
        // when their path repeats.
        for (const fg_row* f : fields)
            shared = shared || (row.type == fg_type::mode && f->path == row.path);
        if (!shared) fields.push_back(&row);
    }
    return fields;
}

u32 fg_table::version() const {
    u32 hash = 2166136261u; // FNV-1a over every row as it is used
    auto mix = [&hash](const std::string& s) {
        for (unsigned char c : s)
            hash = (hash ^ c) * 16777619u;
        // 0xFF closes each string, so that moving characters from one string to the next changes
        // the hash: "ab","c" differs from "a","bc".
        hash = (hash ^ 0xFF) * 16777619u;
    };
    mix(name);
    for (const fg_row& row : rows) {
        char factor[40];
        // Seventeen significant digits tell any two different doubles apart, so even the smallest
        // edit of a factor shows in the version.
        std::snprintf(factor, sizeof factor, "%.17g", row.factor);
        mix(row.token_name + (row.out ? "o" : "") + (row.in ? "i" : "") + fg_type_name(row.type) +
            factor + row.path + "=" + row.value);
    }
    return hash;
}

fg_table fg_table_read(const std::string& name, const std::string& text, const fg_table* base) {
    fg_table table;
    table.name = name;
    std::vector<fg_row> own;
    std::vector<std::string> named; // tokens this table names (replacing the base's rows)
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The rest of a line after # is a remark. It goes before the split into words, so a line
        // with nothing else counts as blank, though it still advances the line number.
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        // Always throws, and the code after each call relies on that: info, for one, is used
        // without another null check.
        auto fail = [&](const std::string& why) {
            throw host_error("data/flightgear/" + name + ".map:" + std::to_string(number) + ": " +
                             why);
        };
        const token_info* info = token_lookup(w[0]);
        if (info == nullptr) fail("no token '" + w[0] + "'");
        // Noted before the row's form is looked at, so TOKEN none also removes the base's rows of
        // that token.
        if (std::find(named.begin(), named.end(), info->name) == named.end())
            named.push_back(info->name);
        if (w.size() == 2 && w[1] == "none") {
            table.lacking.push_back(info->name);
            continue;
        }
        if (w.size() != 5) fail("a row is TOKEN DIRECTION TYPE FACTOR PROPERTY, or TOKEN none");
        fg_row row;
        row.token = info->token;
        row.token_name = info->name;
        row.out = w[1] == "out" || w[1] == "both";
        row.in = w[1] == "in" || w[1] == "both";
        if (!row.out && !row.in) fail("the direction is out, in or both, not '" + w[1] + "'");
        bool known = false;
        for (const type_name& t : TYPES)
            if (w[2] == t.name) row.type = t.type, known = true;
        if (!known) fail("no type '" + w[2] + "'");
        char* end = nullptr;
        row.factor = std::strtod(w[3].c_str(), &end);
        // Text left over after the number, as in 1.5x, is refused. Zero is refused because
        // fg_from_token divides by the factor.
        if (*end != 0 || !std::isfinite(row.factor) || row.factor == 0)
            fail("the factor is a number other than 0");
        row.path = w[4];
        if (row.type == fg_type::mode) {
            std::size_t eq = row.path.find('=');
            if (eq == std::string::npos) fail("a mode's property is PATH=VALUE");
            row.value = row.path.substr(eq + 1);
            row.path.erase(eq);
            if (!mode_value_ok(row.value)) fail("a mode's value is letters, digits, - and _");
        }
        if (!path_ok(row.path)) fail("'" + row.path + "' is not a property path");
        // Text tokens and the text type must go together; either one without the other is an
        // error.
        if ((info->kind == token_kind::text) != (row.type == fg_type::text))
            fail(std::string(info->name) + " is a " + token_kind_name(info->kind) +
                 " token; type " + w[2] + " does not fit it");
        own.push_back(row);
    }
    // The base's surviving rows come first and this table's own rows follow, so a replaced token
    // moves to the end of the field order.
    if (base != nullptr)
        for (const fg_row& row : base->rows)
            if (std::find(named.begin(), named.end(), row.token_name) == named.end())
                table.rows.push_back(row);
    table.rows.insert(table.rows.end(), own.begin(), own.end());
    // A token written back from more than one row could not be split again.
    for (const fg_row& row : table.rows) {
        int rows_of_token = 0;
        // The row counts itself, and rows that only go out count too: a token with one both row
        // and one out row is refused. Mode rows are left out of the count.
        for (const fg_row& other : table.rows)
            rows_of_token += other.token == row.token && other.type != fg_type::mode;
        if (row.in && row.type != fg_type::mode && rows_of_token > 1)
            throw host_error("data/flightgear/" + name + ".map: " + row.token_name +
                             " is written back but stands on more than one row");
    }
    return table;
}

namespace {
struct built_in_table {
    const char* name;
    const char* text;
};
constexpr built_in_table BUILT_IN[] = {
#include "flightgear/tables.inc"
};
} // namespace

const std::vector<fg_table>& fg_tables() {
    static const std::vector<fg_table> tables = [] {
        std::vector<fg_table> all;
        all.push_back(fg_table_read(BUILT_IN[0].name, BUILT_IN[0].text));
        // Each read copies the rows it needs from the base and keeps no pointer to it, so the
        // vector may move its tables as it grows.
        for (std::size_t i = 1; i < std::size(BUILT_IN); ++i)
            all.push_back(fg_table_read(BUILT_IN[i].name, BUILT_IN[i].text, &all.front()));
        return all;
    }();
    return tables;
}

// The result points into the static list and stays valid for the rest of the run; an unknown name
// gives nullptr.
const fg_table* fg_table_find(const std::string& name) {
    for (const fg_table& table : fg_tables())
        if (table.name == name) return &table;
    return nullptr;
}

// The generic table leaves its name out: a320panel_out, against a320panel_c172p_in.
std::string fg_protocol_name(const fg_table& table, const char* direction) {
    return std::string(FG_PROTOCOL_MAGIC) + (table.name == "generic" ? "" : "_" + table.name) +
           "_" + direction;
}

std::string fg_protocol_out(const fg_table& table) {
    char version[16];
    // Eight hex digits with leading zeros, so the field has a fixed width.
    std::snprintf(version, sizeof version, "%08x", table.version());
    // The packet opens with the protocol's name, its table and the table's version.
    std::string body = std::string("   <chunk>\n    <name>protocol</name>\n    <format>") +
                       FG_PROTOCOL_MAGIC + "," + table.name + "," + version +
                       "</format>\n   </chunk>\n";
    for (const fg_row* row : table.out_rows())
        body += xml_chunk(*row, true);
    return xml_file(table, body, true);
}

std::string fg_protocol_in(const fg_table& table) {
    std::string body;
    for (const fg_row* row : table.in_fields())
        body += xml_chunk(*row, false);
    return xml_file(table, body, false);
}

double fg_to_token(const fg_row& row, double number) {
    switch (row.type) {
    case fg_type::not_:
        return number == 0 ? row.factor : 0;
    case fg_type::mhz_bcd:
        // 115.35 becomes 11535, the remainder 1535 drops the hundreds of MHz, and the result is
        // 0x1535. Rounding matters because the product can land just below the whole number.
        return to_bcd(std::lround(number * 100) % 10000, 4);
    case fg_type::khz_bcd:
        return to_bcd(std::lround(number) % 1000, 3);
    case fg_type::code_bcd:
        return to_bcd(std::lround(std::fabs(number)) % 10000, 4);
    case fg_type::longitude: {
        double turn = std::fmod(number / 360, 1.0);
        // fmod keeps the sign, so western longitudes are moved up by a turn: -90 gives -0.25, then
        // 0.75 of TURN_UNITS.
        if (turn < 0) turn += 1;
        return std::floor(turn * TURN_UNITS);
    }
    default:
        return number * row.factor;
    }
}

double fg_from_token(const fg_row& row, double value) {
    switch (row.type) {
    case fg_type::not_:
        // The factor plays no part here: a token of 0 gives true, anything else false.
        return value == 0 ? 1 : 0;
    case fg_type::mhz_bcd:
        // Puts back the hundreds that fg_to_token dropped: 0x1535 reads as 1535 and gives 115.35.
        return 100 + from_bcd(std::lround(value), 4) / 100.0;
    case fg_type::khz_bcd:
        return static_cast<double>(from_bcd(std::lround(value), 3));
    case fg_type::code_bcd:
        return static_cast<double>(from_bcd(std::lround(value), 4));
    case fg_type::longitude: {
        double degrees = value / TURN_UNITS * 360;
        // The upper half of the turn is west: 0.75 of a turn is 270 degrees and returns -90.
        // Exactly 180 comes back as -180.
        return degrees >= 180 ? degrees - 360 : degrees;
    }
    default:
        return value / row.factor;
    }
}

} // namespace host
