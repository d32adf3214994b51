// The navigation database's files: five fixed-width text files under "NavData", written by the
// navdata builder, read by the navigation display's database and by the host's radios.
//
// The first line of each file, up to its first line feed, is a header that is never read. All
// following lines (data lines) of one file have the length of the first one, line feed (and a
// carriage return before it) included; line n starts at (first data line) + n x (line length).
// Columns are byte offsets from 0. Identifiers and runway end designators are left-aligned and
// followed by zero bytes ("SFO" fills columns 0-4 with 'S' 'F' 'O' 0 0); other texts are
// left-aligned and followed by blanks; numbers are right-aligned decimal text; an unknown value
// is blank.
//
//   idx.dat  index, sorted by ascending longitude, one line per station of the other four files
//   vor.dat  VORs, ILS localizers and DMEs
//   ndb.dat  NDBs (same columns as vor.dat)
//   apt.dat  one line per runway
//   int.dat  intersections: the identifier (and, from FlightGear, the position)
#pragma once

#include <cstddef>

// A run of byte columns of a line.
struct nav_field {
    std::size_t column;
    std::size_t width;
};

// Files, relative to the simulator folder, in the order the database opens them.
constexpr const char* NAV_INDEX_PATH = "NavData\\idx.dat";
constexpr const char* NAV_NDB_PATH = "NavData\\ndb.dat";
constexpr const char* NAV_VOR_PATH = "NavData\\vor.dat";
constexpr const char* NAV_RUNWAY_PATH = "NavData\\apt.dat";
constexpr const char* NAV_INTERSECTION_PATH = "NavData\\int.dat";

// Line lengths the builder writes, line feed included (readers take the length of the header).
constexpr std::size_t NAV_INDEX_LINE_LENGTH = 33;
constexpr std::size_t NAV_STATION_LINE_LENGTH = 95;
constexpr std::size_t NAV_STATION_FULL_LINE_LENGTH = 323; // FlightGear's: the radios' columns too
constexpr std::size_t NAV_INTERSECTION_LINE_LENGTH = 39;  // FlightGear's: identifier and position
constexpr std::size_t NAV_RUNWAY_LINE_LENGTH = 159;

constexpr std::size_t NAV_IDENTIFIER_MAX = 5;
constexpr std::size_t NAV_DATA_LINES_MAX = 99999; // the index's line number field has 5 digits
constexpr double NAV_DRAWN_UNITS_PER_NM = 3543;   // a runway is drawn length / 3543 nm long

// idx.dat
namespace nav_index {
constexpr nav_field LONGITUDE = {0, 12}; // degrees east, 6 decimals
constexpr nav_field LATITUDE = {12, 10}; // degrees north, 6 decimals
constexpr nav_field KIND = {24, 1};      // one of the letters below
constexpr nav_field LINE = {27, 5};      // data line number in the file of that kind
constexpr char VOR_FILE = 'V', NDB_FILE = 'N', RUNWAY_FILE = 'A', INTERSECTION_FILE = 'I';
} // namespace nav_index

// vor.dat and ndb.dat. A database built from FlightGear's files has longer station lines
// (NAV_STATION_FULL_LINE_LENGTH) whose further columns, after the display's, hold what the
// aircraft's radios need beyond them; a database built from OurAirports ends its lines after the
// longitude. In both, a blank field is an unknown value.
namespace nav_station {
constexpr nav_field IDENTIFIER = {0, 5};
constexpr nav_field NAME = {6, 26};
constexpr nav_field KIND = {33, 1};
constexpr nav_field FREQUENCY = {35, 7};        // kHz (112500 for 112.50 MHz)
constexpr nav_field DECLINATION = {43, 7};      // station declination, degrees east
constexpr nav_field ELEVATION = {51, 6};        // feet
constexpr nav_field LOCALIZER_COURSE = {58, 3}; // degrees, ILS only
constexpr nav_field LATITUDE = {62, 15};        // degrees, 10 decimals
constexpr nav_field LONGITUDE = {78, 16};       // degrees, 10 decimals
// Kind letters: VOR (VOR-DME, VORTAC), ILS localizer, DME (TACAN), NDB.
constexpr char VOR = 'V', ILS = 'I', DME = 'D', NDB = 'N';

// The further columns of a full line.
constexpr nav_field RANGE = {95, 4};          // nm the station is received at
constexpr nav_field TRUE_COURSE = {100, 7};   // localizer's true course, 3 decimals
constexpr nav_field HAS_DME = {108, 1};       // HAS_DME_YES: a DME at the columns below; NO: none
constexpr nav_field DME_LATITUDE = {110, 15}; // 10 decimals
constexpr nav_field DME_LONGITUDE = {126, 16};
constexpr nav_field DME_ELEVATION = {143, 6};    // feet
constexpr nav_field DME_BIAS = {150, 6};         // nm taken off the distance, 3 decimals
constexpr nav_field GLIDESLOPE_ANGLE = {157, 4}; // localizers: degrees, 2 decimals
constexpr nav_field GLIDESLOPE_LATITUDE = {162, 15};
constexpr nav_field GLIDESLOPE_LONGITUDE = {178, 16};
constexpr nav_field GLIDESLOPE_ELEVATION = {195, 6};
constexpr char HAS_DME_YES = 'Y', HAS_DME_NO = 'N';

// A localizer's marker beacons: one group of columns per kind, from MARKERS_COLUMN on, each
// MARKER_COLUMNS wide (blank when the approach has no marker of that kind); the kinds in the
// order of the marker token's values 1 outer, 2 middle, 3 inner.
constexpr std::size_t MARKERS_COLUMN = 202, MARKER_COLUMNS = 40, MARKER_KINDS = 3;
constexpr nav_field MARKER_LATITUDE = {0, 15}; // from the group's first column, 10 decimals
constexpr nav_field MARKER_LONGITUDE = {16, 16};
constexpr nav_field MARKER_ELEVATION = {33, 6};
constexpr nav_field marker_field(std::size_t kind, nav_field f) { // kind 0 outer, 1 middle, 2 inner
    return {MARKERS_COLUMN + kind * MARKER_COLUMNS + f.column, f.width};
}
} // namespace nav_station

// apt.dat
namespace nav_runway {
constexpr nav_field AIRPORT = {0, 5};
constexpr nav_field LENGTH_FT = {6, 6};
constexpr nav_field WIDTH_FT = {13, 6};
constexpr nav_field SURFACE = {20, 12};
constexpr nav_field FIRST_END = {33, 3};  // designator of the first end
constexpr nav_field SECOND_END = {37, 3}; // designator of the opposite end
constexpr nav_field HEADING = {42, 3};    // true heading from the first end, whole degrees
constexpr nav_field LATITUDE = {46, 15};  // the runway's midpoint, 10 decimals
constexpr nav_field LONGITUDE = {62, 16};
constexpr nav_field TRUE_HEADING = {79, 7};    // 2 decimals
constexpr nav_field DRAWN_LENGTH = {87, 5};    // 1/3543 nautical mile
constexpr nav_field FIRST_LATITUDE = {93, 15}; // thresholds, 10 decimals
constexpr nav_field FIRST_LONGITUDE = {109, 16};
constexpr nav_field SECOND_LATITUDE = {126, 15};
constexpr nav_field SECOND_LONGITUDE = {142, 16};
} // namespace nav_runway

// int.dat (from OurAirports: the header alone)
namespace nav_intersection {
constexpr nav_field IDENTIFIER = {0, 5};
constexpr nav_field LATITUDE = {6, 15}; // 10 decimals (the index's position is the one drawn)
constexpr nav_field LONGITUDE = {22, 16};
} // namespace nav_intersection
