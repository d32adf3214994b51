// A reader for the comma-separated files of the source data: a header row naming the columns,
// fields quoted with double quotes where they hold text (a doubled quote inside stands for one),
// empty fields where a value is unknown.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace navdata {

class csv_table {
public:
    // Reads a whole file; false with `error` set when it cannot be read or has no header row.
    bool load(const std::string& path, std::string* error);
    // Parses text already in memory.
    bool parse(const std::string& text, std::string* error);

    std::size_t row_count() const { return rows_.size(); }
    // The column's number, or -1 when the header has no such column.
    int column(const std::string& name) const;
    // A field of a data row; empty for a column the row does not reach.
    const std::string& field(std::size_t row, int column) const;

private:
    std::map<std::string, int> columns_;
    std::vector<std::vector<std::string>> rows_;
};

} // namespace navdata
