// Readers for FlightGear's navigation files, X-Plane's public text formats: nav.dat (NAV 810, one
// navaid a line) and fix.dat (FIX 600, one intersection a line), each gzip-compressed or plain.
//
// Both start with a line "I" or "A" (the origin's byte order, not used; blank in FlightGear's
// nav.dat) and a version line
// ("810 Version - data cycle 2013.10, ... GNU General Public License ..."); records follow, one a
// line, blank lines between them are allowed, and a line "99" ends the data. A file that ends
// before its "99" line is cut short and refused as a whole; a malformed record line (too few
// columns, a number that does not read, a position off the globe, an unknown code) is refused
// alone and named with its file and line: FlightGear's own 2013.10 nav.dat has four glideslopes
// without frequency or identifier.
//
// NAV 810 columns, separated by blanks:
//   code latitude longitude elevation_ft frequency range_nm value identifier rest
// code 2 NDB (frequency in kHz), 3 VOR, VOR-DME or VORTAC (frequency in 10 kHz, value the
// station's declination), 4 ILS localizer and 5 localizer alone (LOC, LDA, SDF; value its true
// course), 6 glideslope (value: angle x 100000 + true course, 300269.690 is 3.00 degrees on
// 269.690), 7, 8, 9 outer, middle and inner marker (frequency and range 0, identifier "----"),
// 12 DME of a VOR-DME, VORTAC or ILS and 13 DME alone (TACAN, NDB-DME; value the DME's bias in
// nm). For codes 4 to 9 the rest is the airport, the runway and the name of the kind ("ILS-cat-I",
// "GS", "OM"), for the others the station's name.
//
// FIX 600 columns: latitude longitude identifier.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace navdata {

namespace fg_code {
constexpr int NDB = 2, VOR = 3, ILS = 4, LOCALIZER = 5, GLIDESLOPE = 6, OUTER_MARKER = 7,
              MIDDLE_MARKER = 8, INNER_MARKER = 9, DME_PART = 12, DME_ALONE = 13;
} // namespace fg_code

struct fg_navaid {
    int code = 0;
    double lat = 0, lon = 0;
    long elevation_ft = 0;
    long frequency = 0; // as written: kHz for an NDB, 10 kHz for the others
    long range_nm = 0;
    double value = 0; // declination, course, packed glideslope or DME bias, by code
    std::string ident;
    std::string airport, runway; // codes 4 to 9
    std::string name;            // the rest of the line
    std::size_t line = 0;        // in its file, from 1
};

struct fg_fix {
    double lat = 0, lon = 0;
    std::string ident;
};

// What the version line says of the data: its cycle ("2013.10") and licence.
struct fg_source {
    std::string cycle;
    std::string licence;
};

// Reads a whole file, decompressing it when it is gzip-compressed; false with `error` set.
bool read_gzip_or_plain(const std::string& path, std::string* text, std::string* error);

// Parses a file's text; `file` names it in messages ("nav.dat.gz:12: ..."). Each refused line
// adds a message to `refused`. False with `error` set when the file is not of its format or is
// cut short.
bool parse_nav810(const std::string& text, const std::string& file, std::vector<fg_navaid>* out,
                  fg_source* source, std::vector<std::string>* refused, std::string* error);
bool parse_fix600(const std::string& text, const std::string& file, std::vector<fg_fix>* out,
                  fg_source* source, std::vector<std::string>* refused, std::string* error);

// The glideslope angle and true course packed in a code 6 record's value.
double glideslope_angle(double value);
double glideslope_course(double value);

} // namespace navdata
