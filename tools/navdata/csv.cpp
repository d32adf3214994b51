/*
 * Splits comma-separated text in one pass into rows of strings and maps the header's names to
 * column numbers. Loading a file reads its bytes within a size limit, then parses them like text
 * already in memory. The header is taken out of the rows, so row 0 is the first data row.
 */
#include "csv.h"

#include "platform/input_file.h"

#include <fstream>
#include <sstream>

namespace navdata {
namespace {

constexpr std::uint64_t CSV_FILE_SIZE_MAX = 1u << 30; // the worldwide sources are some 50 MB

// Splits the text into rows of fields. A quoted field may hold commas and line breaks.
std::vector<std::vector<std::string>> split_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string value;
    bool quoted = false;
    // Tells a blank line from a row of empty fields: a line holding just "" still gives a row with
    // one empty field.
    bool row_has_data = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                value += text[++i];
            else if (c == '"')
                quoted = false;
            else
                value += c;
            continue;
        }
        if (c == '"') {
            quoted = true;
            row_has_data = true;
        } else if (c == ',') {
            row.push_back(std::move(value));
            value.clear();
            row_has_data = true;
        } else if (c == '\n' || c == '\r') {
            // A CR LF pair needs no case of its own: the carriage return ends the row, and the
            // line feed then finds nothing to add.
            if (row_has_data || !value.empty()) {
                row.push_back(std::move(value));
                rows.push_back(std::move(row));
            }
            row.clear();
            value.clear();
            row_has_data = false;
        } else {
            value += c;
            row_has_data = true;
        }
    }
    // The last row may end without a line break.
    if (row_has_data || !value.empty()) {
        row.push_back(std::move(value));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

bool csv_table::load(const std::string& path, std::string* error) {
    const platform::input_file file = platform::input_file_read(path, CSV_FILE_SIZE_MAX);
    if (!file.problem.empty()) {
        *error = "cannot read " + path + ": " + file.problem;
        return false;
    }
    if (!parse(file.bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool csv_table::parse(const std::string& text, std::string* error) {
    rows_ = split_rows(text);
    columns_.clear();
    if (rows_.empty()) {
        *error = "no header row";
        return false;
    }
    // If a name occurs twice in the header, the later column wins.
    for (std::size_t i = 0; i < rows_.front().size(); ++i)
        columns_[rows_.front()[i]] = static_cast<int>(i);
    rows_.erase(rows_.begin());
    return true;
}

int csv_table::column(const std::string& name) const {
    auto found = columns_.find(name);
    return found == columns_.end() ? -1 : found->second;
}

const std::string& csv_table::field(std::size_t row, int column) const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string empty;
    // A -1 from column() may be passed straight in and reads as an empty field.
    if (row >= rows_.size() || column < 0) return empty;
    const std::vector<std::string>& fields = rows_[row];
    return static_cast<std::size_t>(column) < fields.size() ? fields[column] : empty;
}

} // namespace navdata
