// The navdata builder's CSV reader (the sources of the navigation database): any text as a
// table, every field of every row read for the columns the builder looks up and a few past them.
#include "csv.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    navdata::csv_table table;
    std::string error;
    if (!table.parse(std::string(reinterpret_cast<const char*>(data), size), &error)) return 0;
    const int columns[] = {table.column("ident"),
                           table.column("type"),
                           table.column("latitude_deg"),
                           table.column("le_ident"),
                           -1,
                           0,
                           1,
                           64};
    volatile std::size_t bytes = 0;
    for (std::size_t row = 0; row < table.row_count(); ++row)
        for (int column : columns)
            bytes = bytes + table.field(row, column).size();
    return 0;
}
