// The navdata builder: turns the OurAirports navaid and runway tables into the five fixed-width
// files of the navigation display's database (idx.dat, vor.dat, ndb.dat, apt.dat, int.dat).
//
// Every file starts with a header line as long as its data lines (a line feed ends each line);
// int.dat, having no data, holds only its header. Columns are byte offsets from 0. Identifiers and
// runway end designators are left-aligned and followed by zero bytes; every other text is
// left-aligned and followed by blanks; numbers are right-aligned; an unknown value is blank.
//
// idx.dat, 33 bytes, one line per station of the other files, by ascending longitude:
//   0-11 longitude (degrees east, 6 decimals)   12-21 latitude (degrees north, 6 decimals)
//   24 "V" vor.dat, "N" ndb.dat, "A" apt.dat    27-31 data line number in that file
//
// vor.dat and ndb.dat, 95 bytes:
//   0-4 identifier       6-31 name        33 kind: "V" VOR, VOR-DME, VORTAC; "D" DME, TACAN;
//   "N" NDB              35-41 frequency in kHz (112500 for 112.50 MHz)
//   43-49 station declination, degrees east   51-56 elevation in feet
//   58-60 localizer course (blank: the source has no localizers)
//   62-76 latitude, 78-93 longitude (degrees, 10 decimals)
//
// apt.dat, 159 bytes, one line per open runway with both threshold positions:
//   0-4 airport identifier   6-11 length in feet   13-18 width in feet   20-31 surface
//   33-35 designator of the first end   37-39 designator of the opposite end
//   42-44 true heading from the first end, whole degrees   46-60 latitude, 62-77 longitude of the
//   runway's midpoint (10 decimals)   79-85 true heading, 2 decimals
//   87-91 length in 1/3543 nautical mile, so the display draws the runway at its real length
//   93-107, 109-124 latitude and longitude of the first end's threshold; 126-140, 142-157 of the
//   opposite end's
//
// Left out: navaids and airports whose identifier is longer than five characters (they cannot be
// told apart in five columns), runways without both threshold positions, closed runways, and
// runways whose thresholds lie implausibly far apart.
#pragma once

#include <cstddef>
#include <string>

namespace navdata {

struct build_report {
    std::size_t vor_lines = 0;
    std::size_t ndb_lines = 0;
    std::size_t runway_lines = 0;
    std::size_t navaids_left_out = 0;
    std::size_t runways_left_out = 0;
};

// Reads navaids.csv and runways.csv from `source_dir` and writes the five files into `out_dir`
// (created when missing; each file is written beside its final name and then renamed over it).
// False with `error` set on failure.
bool build_database(const std::string& source_dir, const std::string& out_dir, build_report* report,
                    std::string* error);

} // namespace navdata
