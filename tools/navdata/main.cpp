// navdata SOURCE_DIR OUT_DIR: builds the navigation display's database from the OurAirports
// tables in SOURCE_DIR (navaids.csv, runways.csv) into OUT_DIR.
// navdata --flightgear FLIGHTGEAR_DIR SOURCE_DIR OUT_DIR: builds it from FlightGear's nav.dat and
// fix.dat (in FLIGHTGEAR_DIR or its Navaids folder) with the runways of SOURCE_DIR.
#include "builder.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool flightgear = argc == 5 && std::strcmp(argv[1], "--flightgear") == 0;
    if (argc != 3 && !flightgear) {
        std::fprintf(stderr, "usage: navdata SOURCE_DIR OUT_DIR\n"
                             "       navdata --flightgear FLIGHTGEAR_DIR SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    navdata::build_report report;
    std::string error;
    bool built =
        flightgear ? navdata::build_flightgear_database(argv[2], argv[3], argv[4], &report, &error)
                   : navdata::build_database(argv[1], argv[2], &report, &error);
    for (const std::string& line : report.refused)
        std::fprintf(stderr, "navdata: refused %s\n", line.c_str());
    if (!built) {
        std::fprintf(stderr, "navdata: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "navdata: %zu VOR-file, %zu NDB, %zu runway and %zu intersection lines (%zu navaids, "
        "%zu runways and %zu intersections left out, %zu source lines refused)\n",
        report.vor_lines, report.ndb_lines, report.runway_lines, report.intersection_lines,
        report.navaids_left_out, report.runways_left_out, report.intersections_left_out,
        report.refused.size());
    return 0;
}
