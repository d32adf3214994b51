// The navdata builder: turns the OurAirports navaid and runway tables, or FlightGear's nav.dat
// and fix.dat with OurAirports' runways, into the five fixed-width files of the navigation
// display's database (idx.dat, vor.dat, ndb.dat, apt.dat, int.dat).
//
// The files' columns are those of navdb/nav_format.h. Every file starts with a header line as long
// as its data lines (a line feed ends each line); int.dat, having no data, holds only its header.
// OurAirports has no localizers, so the localizer course column is blank.
//
// Left out: navaids and airports whose identifier is longer than five characters (they cannot be
// told apart in five columns), runways without both threshold positions, closed runways, and
// runways whose thresholds lie implausibly far apart.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace navdata {

struct build_report {
    std::size_t vor_lines = 0;
    std::size_t ndb_lines = 0;
    std::size_t runway_lines = 0;
    std::size_t navaids_left_out = 0;
    std::size_t runways_left_out = 0;
    std::size_t intersection_lines = 0;
    std::size_t intersections_left_out = 0;
    std::vector<std::string> refused; // malformed source lines, "FILE:LINE: what"
};

// Reads navaids.csv and runways.csv from `source_dir` and writes the five files into `out_dir`
// (created when missing; each file is written beside its final name and then renamed over it).
// False with `error` set on failure.
bool build_database(const std::string& source_dir, const std::string& out_dir, build_report* report,
                    std::string* error);

// Reads FlightGear's nav.dat and fix.dat (each gzip-compressed or plain, in `flightgear_dir` or
// its Navaids folder) and OurAirports' runways.csv from `ourairports_dir`, and writes the five
// files into `out_dir` with the station lines of the full layout (nav_format.h): localizers as
// kind 'I' with their glideslope and markers, VORs with their DME where the data gives one, DMEs
// of no VOR or localizer as kind 'D', named intersections in int.dat. Each file's header names
// the data's origin, cycle and licence.
//
// Left out besides: identifiers longer than five characters, glideslopes, markers and DMEs of no
// localizer or VOR of theirs or that are a station's second one, intersections whose name holds a
// digit.
bool build_flightgear_database(const std::string& flightgear_dir,
                               const std::string& ourairports_dir, const std::string& out_dir,
                               build_report* report, std::string* error);

} // namespace navdata
