// navdata SOURCE_DIR OUT_DIR: builds the navigation display's database from the OurAirports
// tables in SOURCE_DIR (navaids.csv, runways.csv) into OUT_DIR.
#include "builder.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: navdata SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    navdata::build_report report;
    std::string error;
    if (!navdata::build_database(argv[1], argv[2], &report, &error)) {
        std::fprintf(stderr, "navdata: %s\n", error.c_str());
        return 1;
    }
    std::printf("navdata: %zu VOR-file, %zu NDB and %zu runway lines (%zu navaids and %zu runways "
                "left out)\n",
                report.vor_lines, report.ndb_lines, report.runway_lines, report.navaids_left_out,
                report.runways_left_out);
    return 0;
}
