/*
 * Builds the five files of a navigation database, either from OurAirports tables alone or from
 * FlightGear's nav.dat and fix.dat with the OurAirports runways. Each accepted source entry
 * becomes a fixed-width line, or a part of one, and each line gets a station record with its file
 * letter, line number and position; index_lines sorts these records into idx.dat. The counters in
 * the report double as line numbers, so a line must be appended in the same step that raises its
 * counter and must not be moved or dropped later. Entries that cannot be used are counted and
 * skipped, while missing columns, too many lines or failed file access end the build. The contents
 * are completed in memory before write_database touches the output folder.
 */
#include "builder.h"

#include "csv.h"
#include "flightgear.h"

#include "navdb/nav_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

namespace navdata {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double EARTH_RADIUS_NM = 3440.065;
constexpr double FEET_PER_NM = 6076.115486;
constexpr double RUNWAY_THRESHOLDS_MAX_FT = 25000; // farther apart: an error in the source row
constexpr std::size_t IDENTIFIER_MAX = NAV_IDENTIFIER_MAX;
constexpr std::size_t DATA_LINES_MAX = NAV_DATA_LINES_MAX;
constexpr std::size_t INDEX_LINE_LENGTH = NAV_INDEX_LINE_LENGTH;
constexpr std::size_t STATION_LINE_LENGTH = NAV_STATION_LINE_LENGTH;
constexpr std::size_t RUNWAY_LINE_LENGTH = NAV_RUNWAY_LINE_LENGTH;

// Goes into the header lines as the origin of the data. Nothing compares it with the CSV files, so
// it has to be changed together with them.
constexpr const char* SNAPSHOT = "OurAirports 2026-08-22";

// ---------------------------------------------------------------------------------------------
// Fixed-width lines

class fixed_line {
public:
    // The length includes the line feed: 10 gives nine blanks and '\n'. Columns that are not
    // written later stay blank.
    explicit fixed_line(std::size_t length) : text_(length - 1, ' ') { text_ += '\n'; }

    // Left-aligned text, cut to the width; the rest of the columns hold `fill`. Control
    // characters (a line break inside a quoted source field) become blanks: a line feed inside a
    // line would break the file's fixed line length.
    void text(std::size_t column, std::size_t width, const std::string& value, char fill = ' ') {
        // The caller keeps column + width inside the line, before the line feed. "AB" in a width
        // of 5 with a '\0' fill becomes A, B and three zero bytes.
        for (std::size_t i = 0; i < width; ++i) {
            char c = i < value.size() ? value[i] : fill;
            // Only characters of the value are replaced; the fill may itself be '\0' and has to
            // survive.
            if (i < value.size() && static_cast<unsigned char>(c) < ' ') c = ' ';
            text_[column + i] = c;
        }
    }

    // A number formatted to exactly the width (the format carries the width); a value that does
    // not fit marks the line as bad.
    template <typename... Args>
    void number(std::size_t column, std::size_t width, const char* format, Args... args) {
        char buffer[64];
        int length = std::snprintf(buffer, sizeof buffer, format, args...);
        // A printf width is a minimum, so 123456 under "%5ld" comes out six characters long. The
        // columns are then left as they were, since writing the number would either cut it or
        // shift what follows.
        if (length != static_cast<int>(width)) {
            fits_ = false;
            return;
        }
        text_.replace(column, width, buffer, width);
    }

    // A real number in exactly the width with as many of `decimals` as fit (a declination of
    // -155.011 is written -155.01), so that a wide value in a column nobody reads never costs
    // the station its line.
    void real(std::size_t column, std::size_t width, int decimals, double value) {
        char buffer[64];
        // Tries fewer decimals until the text has the right length. In a width of 7, -155.011
        // takes 8 characters with three decimals and fits with two. If the loop runs down to none,
        // number makes the last attempt and marks the line when even that is too wide.
        for (; decimals > 0; --decimals)
            if (std::snprintf(buffer, sizeof buffer, "%*.*f", static_cast<int>(width), decimals,
                              value) == static_cast<int>(width))
                break;
        number(column, width, "%*.*f", static_cast<int>(width), decimals, value);
    }

    // The overloads for nav_field take column and width from the layout; a printf format given to
    // number must still ask for that same width.
    void text(nav_field f, const std::string& value, char fill = ' ') {
        text(f.column, f.width, value, fill);
    }
    template <typename... Args> void number(nav_field f, const char* format, Args... args) {
        number(f.column, f.width, format, args...);
    }
    void real(nav_field f, int decimals, double value) { real(f.column, f.width, decimals, value); }

    // Once false it stays false, so one check after the last column covers the whole line.
    bool fits() const { return fits_; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    bool fits_ = true;
};

// The text is cut or padded to one short of the length, so the header takes exactly as many bytes
// as a data line.
std::string header_line(std::size_t length, const std::string& text) {
    fixed_line line(length);
    line.text(0, length - 1, text);
    return line.str();
}

// ---------------------------------------------------------------------------------------------
// Source values

bool to_double(const std::string& text, double* out) {
    if (text.empty()) return false;
    // from_chars stops at the first character that is no part of a number and skips no leading
    // blank, so the test on end refuses both "12x" and " 12". For "12x" the 12 is stored all the
    // same: use the output only after true.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    // from_chars also reads "inf" and "nan", which must not reach the positions.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(*out);
}

bool to_long(const std::string& text, long* out) {
    if (text.empty()) return false;
    // Whole numbers only: "118.5" stops at the point and is refused, not rounded.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc() && end == text.data() + text.size();
}

bool valid_position(double lat, double lon) {
    // East longitudes up to 360 are let in because callers fold them with normal_longitude
    // afterwards.
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 360;
}

// Longitudes run from -180 (inclusive) to 180 (exclusive).
double normal_longitude(double lon) {
    // 190 becomes -170 and 180 becomes -180. The steps are whole turns, so callers pass finite
    // values of ordinary size.
    while (lon >= 180)
        lon -= 360;
    while (lon < -180)
        lon += 360;
    return lon;
}

double radians(double degrees) {
    return degrees * PI / 180;
}
double degrees(double radians) {
    return radians * 180 / PI;
}

double distance_nm(double lat1, double lon1, double lat2, double lon2) {
    // The haversine formula. The longitude difference needs no folding, since the squared sine of
    // its half repeats every 360 degrees: 179.99 and -179.99 come out 0.02 degrees apart.
    double dlat = radians(lat2 - lat1), dlon = radians(lon2 - lon1);
    double a =
        std::sin(dlat / 2) * std::sin(dlat / 2) +
        std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // Rounding can lift the root slightly above 1 for points on opposite sides of the earth, and
    // asin would then return NaN.
    return 2 * EARTH_RADIUS_NM * std::asin(std::min(1.0, std::sqrt(a)));
}

// Initial true bearing from the first point to the second, 0 to 360.
double bearing_deg(double lat1, double lon1, double lat2, double lon2) {
    double dlon = radians(lon2 - lon1);
    double y = std::sin(dlon) * std::cos(radians(lat2));
    double x = std::cos(radians(lat1)) * std::sin(radians(lat2)) -
               std::sin(radians(lat1)) * std::cos(radians(lat2)) * std::cos(dlon);
    // atan2 gives -180 to 180, clockwise from north because y holds the east part. Adding 360
    // before the remainder turns -90 into 270 and leaves 90 as it is.
    double bearing = std::fmod(degrees(std::atan2(y, x)) + 360, 360);
    return bearing;
}

// ---------------------------------------------------------------------------------------------
// Stations

struct station {
    char index_letter; // 'V', 'N', 'A'
    // Taken from the file's counter before it is raised, so the first data line is 0 and the
    // header is not counted.
    std::size_t line;  // in its file
    double lat, lon;
};

// Column numbers looked up by heading. The read stops unless ident, type, lat and lon are found.
struct navaid_columns {
    int ident, name, type, frequency, lat, lon, elevation, slaved_variation, magnetic_variation;
};

// The file and kind letter of a navaid type; 0 for a type the database does not hold.
char vor_kind_of(const std::string& type) {
    // A combined station takes the kind of its VOR, so the DME of a VOR-DME or VORTAC gets no line
    // of its own here.
    if (type == "VOR" || type == "VOR-DME" || type == "VORTAC") return nav_station::VOR;
    if (type == "DME" || type == "TACAN") return nav_station::DME;
    return 0;
}

bool is_ndb(const std::string& type) {
    return type == "NDB" || type == "NDB-DME";
}

// One vor.dat or ndb.dat line from a navaid row; false when the row cannot be written.
bool station_line(const csv_table& table, std::size_t row, const navaid_columns& c, char kind,
                  std::string* out, double* lat, double* lon) {
    const std::string& ident = table.field(row, c.ident);
    // text would silently cut a longer identifier and so turn it into a different one; the row is
    // refused instead.
    if (ident.empty() || ident.size() > IDENTIFIER_MAX) return false;
    // lat and lon are written even when the row is refused later, so they count only when the
    // result is true.
    if (!to_double(table.field(row, c.lat), lat) || !to_double(table.field(row, c.lon), lon) ||
        !valid_position(*lat, *lon))
        return false;
    *lon = normal_longitude(*lon);
    fixed_line line(STATION_LINE_LENGTH);
    // Identifiers are filled up with zero bytes, names with blanks.
    line.text(nav_station::IDENTIFIER, ident, '\0');
    line.text(nav_station::NAME, table.field(row, c.name));
    line.text(nav_station::KIND, std::string(1, kind));
    // Frequency, declination and elevation may be missing: a value that cannot be read leaves its
    // columns blank and the line stands. A frequency or elevation that reads but is too wide costs
    // the row its line.
    long frequency = 0, elevation = 0;
    double declination = 0;
    if (to_long(table.field(row, c.frequency), &frequency))
        line.number(nav_station::FREQUENCY, "%7ld", frequency);
    // The slaved variation is preferred; the magnetic one is read only when the first is empty or
    // unreadable.
    if (to_double(table.field(row, c.slaved_variation), &declination) ||
        to_double(table.field(row, c.magnetic_variation), &declination))
        line.real(nav_station::DECLINATION, 3, declination);
    if (to_long(table.field(row, c.elevation), &elevation))
        line.number(nav_station::ELEVATION, "%6ld", elevation);
    line.number(nav_station::LATITUDE, "%15.10f", *lat);
    line.number(nav_station::LONGITUDE, "%16.10f", *lon);
    // Answers for all the number and real calls above at once.
    if (!line.fits()) return false;
    *out = line.str();
    return true;
}

bool read_navaids(const std::string& path, std::string* vor, std::string* ndb,
                  std::vector<station>* stations, build_report* report, std::string* error) {
    csv_table table;
    if (!table.load(path, error)) return false;
    navaid_columns c{table.column("ident"),
                     table.column("name"),
                     table.column("type"),
                     table.column("frequency_khz"),
                     table.column("latitude_deg"),
                     table.column("longitude_deg"),
                     table.column("elevation_ft"),
                     table.column("slaved_variation_deg"),
                     table.column("magnetic_variation_deg")};
    if (c.ident < 0 || c.type < 0 || c.lat < 0 || c.lon < 0) {
        *error = path + ": no ident, type, latitude_deg or longitude_deg column";
        return false;
    }
    for (std::size_t row = 0; row < table.row_count(); ++row) {
        const std::string& type = table.field(row, c.type);
        // The NDB test comes first because vor_kind_of returns 0 for NDB types, which would drop
        // them.
        char kind = is_ndb(type) ? nav_station::NDB : vor_kind_of(type);
        std::string line;
        double lat = 0, lon = 0;
        if (kind == 0 || !station_line(table, row, c, kind, &line, &lat, &lon)) {
            ++report->navaids_left_out;
            continue;
        }
        bool is_ndb_line = kind == nav_station::NDB;
        std::string& file = is_ndb_line ? *ndb : *vor;
        // A reference, so that count++ below raises the report's own counter for the chosen file.
        std::size_t& count = is_ndb_line ? report->ndb_lines : report->vor_lines;
        // The counter is raised only for a row whose line was made, and the line is appended right
        // after. Refused rows therefore leave no gap in the numbers.
        stations->push_back(
            {is_ndb_line ? nav_index::NDB_FILE : nav_index::VOR_FILE, count++, lat, lon});
        file += line;
    }
    return true;
}

// The first end comes from the le_ columns of the source and the second from the he_ columns.
struct runway_columns {
    int airport, length, width, surface, closed, first_ident, first_lat, first_lon, first_heading,
        second_ident, second_lat, second_lon;
};

// One apt.dat line from a runway row; false when the row cannot be written.
bool runway_line(const csv_table& table, std::size_t row, const runway_columns& c, std::string* out,
                 double* lat, double* lon) {
    const std::string& airport = table.field(row, c.airport);
    if (airport.empty() || airport.size() > IDENTIFIER_MAX) return false;
    // Only the exact text "1" counts as closed; an empty or different value keeps the runway.
    if (table.field(row, c.closed) == "1") return false;
    double lat1, lon1, lat2, lon2;
    if (!to_double(table.field(row, c.first_lat), &lat1) ||
        !to_double(table.field(row, c.first_lon), &lon1) ||
        !to_double(table.field(row, c.second_lat), &lat2) ||
        !to_double(table.field(row, c.second_lon), &lon2) || !valid_position(lat1, lon1) ||
        !valid_position(lat2, lon2))
        return false;
    // Folding both ends first lets a difference above 180 mean that the runway crosses the
    // meridian. With 179.99 and -179.99 the second becomes 180.01, the mean is 180, and that folds
    // to -180; a plain mean would give 0, on the other side of the earth.
    lon1 = normal_longitude(lon1);
    lon2 = normal_longitude(lon2);
    // Measured between the thresholds, both to reject rows whose ends lie too far apart and to
    // stand in for a missing length.
    double thresholds_ft = distance_nm(lat1, lon1, lat2, lon2) * FEET_PER_NM;
    if (thresholds_ft > RUNWAY_THRESHOLDS_MAX_FT) return false;

    // The midpoint, taking the shorter way round across the 180th meridian.
    double lon2_near = lon2 - lon1 > 180 ? lon2 - 360 : (lon1 - lon2 > 180 ? lon2 + 360 : lon2);
    *lat = (lat1 + lat2) / 2;
    *lon = normal_longitude((lon1 + lon2_near) / 2);

    double heading = 0;
    // The heading given in the source wins; the bearing from the first threshold to the second
    // replaces one that is empty or unreadable.
    if (!to_double(table.field(row, c.first_heading), &heading))
        heading = bearing_deg(lat1, lon1, lat2, lon2);
    // The inner remainder can be negative, hence the added turn and the second remainder: -10
    // becomes 350 and 370 becomes 10.
    heading = std::fmod(std::fmod(heading, 360) + 360, 360);
    long length_ft = 0, width_ft = 0;
    // Zero and negative lengths are treated like missing ones, so the drawn length below also
    // rests on the threshold distance then.
    if (!to_long(table.field(row, c.length), &length_ft) || length_ft <= 0)
        length_ft = std::lround(thresholds_ft);
    // Feet to nautical miles to drawing units, rounded once at the end.
    long drawn = std::lround(length_ft / FEET_PER_NM * NAV_DRAWN_UNITS_PER_NM);

    fixed_line line(RUNWAY_LINE_LENGTH);
    line.text(nav_runway::AIRPORT, airport, '\0');
    line.number(nav_runway::LENGTH_FT, "%6ld", length_ft);
    // An unreadable width leaves its columns blank and does not cost the runway its line.
    if (to_long(table.field(row, c.width), &width_ft))
        line.number(nav_runway::WIDTH_FT, "%6ld", width_ft);
    line.text(nav_runway::SURFACE, table.field(row, c.surface));
    line.text(nav_runway::FIRST_END, table.field(row, c.first_ident), '\0');
    line.text(nav_runway::SECOND_END, table.field(row, c.second_ident), '\0');
    // Rounding can reach 360, so the remainder brings 359.6 to 0 and keeps the whole-degree
    // heading within 0 to 359.
    line.number(nav_runway::HEADING, "%3ld", std::lround(heading) % 360);
    line.number(nav_runway::LATITUDE, "%15.10f", *lat);
    line.number(nav_runway::LONGITUDE, "%16.10f", *lon);
    line.number(nav_runway::TRUE_HEADING, "%7.2f", heading);
    line.number(nav_runway::DRAWN_LENGTH, "%5ld", drawn);
    line.number(nav_runway::FIRST_LATITUDE, "%15.10f", lat1);
    line.number(nav_runway::FIRST_LONGITUDE, "%16.10f", lon1);
    line.number(nav_runway::SECOND_LATITUDE, "%15.10f", lat2);
    line.number(nav_runway::SECOND_LONGITUDE, "%16.10f", lon2);
    if (!line.fits()) return false;
    *out = line.str();
    return true;
}

bool read_runways(const std::string& path, std::string* apt, std::vector<station>* stations,
                  build_report* report, std::string* error) {
    csv_table table;
    if (!table.load(path, error)) return false;
    runway_columns c{table.column("airport_ident"),   table.column("length_ft"),
                     table.column("width_ft"),        table.column("surface"),
                     table.column("closed"),          table.column("le_ident"),
                     table.column("le_latitude_deg"), table.column("le_longitude_deg"),
                     table.column("le_heading_degT"), table.column("he_ident"),
                     table.column("he_latitude_deg"), table.column("he_longitude_deg")};
    // Without these columns no row could yield a line; length, width, surface, heading and runway
    // names have a fallback or are not insisted on.
    if (c.airport < 0 || c.first_lat < 0 || c.first_lon < 0 || c.second_lat < 0 ||
        c.second_lon < 0) {
        *error = path + ": no airport_ident or threshold position columns";
        return false;
    }
    for (std::size_t row = 0; row < table.row_count(); ++row) {
        std::string line;
        double lat = 0, lon = 0;
        if (!runway_line(table, row, c, &line, &lat, &lon)) {
            ++report->runways_left_out;
            continue;
        }
        // The record carries the midpoint, not a threshold, as the runway's place in the index.
        stations->push_back({nav_index::RUNWAY_FILE, report->runway_lines++, lat, lon});
        *apt += line;
    }
    return true;
}

// The index: one line per station, by ascending longitude as written (rounding to the written
// decimals keeps the order); stations of equal longitude stay in file order.
bool index_lines(std::vector<station> stations, std::string* idx, std::string* error) {
    // Works on its own copy, so the caller's records keep their order. Equal longitudes stay in
    // the order of the push_back calls, which makes the order of reading the sources part of the
    // result.
    std::stable_sort(stations.begin(), stations.end(),
                     [](const station& a, const station& b) { return a.lon < b.lon; });
    for (const station& s : stations) {
        fixed_line line(INDEX_LINE_LENGTH);
        line.number(nav_index::LONGITUDE, "%12.6f", s.lon);
        line.number(nav_index::LATITUDE, "%10.6f", s.lat);
        line.text(nav_index::KIND, std::string(1, s.index_letter));
        // Five digits reach 99999; callers compare their counters with DATA_LINES_MAX before they
        // come here.
        line.number(nav_index::LINE, "%5zu", s.line);
        // A misfit ends the build instead of skipping the line, because the station already has
        // its data line and would be left without an index entry.
        if (!line.fits()) {
            *error = "an index line does not fit its columns";
            return false;
        }
        *idx += line.str();
    }
    return true;
}

// The content goes to a .tmp file beside the target and takes the real name only by the rename, so
// a write reported as failed leaves an earlier file untouched.
bool write_file(const std::filesystem::path& path, const std::string& content, std::string* error) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // Binary mode keeps '\n' a single byte on Windows, where text mode would add a carriage
        // return and break the line lengths. The enclosing block closes the stream before the
        // rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            *error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code failure;
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        *error = "cannot rename " + temporary.string() + ": " + failure.message();
        return false;
    }
    return true;
}

std::string count_text(const char* what, std::size_t lines) {
    return std::string(what) + ", " + SNAPSHOT + ", " + std::to_string(lines) + " lines";
}

// The five files' contents, each with its header line.
struct database_files {
    std::string idx, ndb, vor, apt, intersections;
};

bool write_database(const std::string& out_dir, const database_files& files, std::string* error) {
    std::filesystem::path out(out_dir);
    std::error_code failure;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(out, failure);
    if (failure) {
        *error = "cannot create " + out_dir + ": " + failure.message();
        return false;
    }
    const std::pair<const char*, const std::string*> named[] = {{"idx.dat", &files.idx},
                                                                {"ndb.dat", &files.ndb},
                                                                {"vor.dat", &files.vor},
                                                                {"apt.dat", &files.apt},
                                                                {"int.dat", &files.intersections}};
    // Stops at the first file that fails, leaving its message in error.
    for (const auto& [name, content] : named)
        if (!write_file(out / name, *content, error)) return false;
    return true;
}

// Counts the records of all files together, since each one gets an index line.
std::string index_header(std::size_t stations) {
    return header_line(INDEX_LINE_LENGTH, "idx.dat: " + std::to_string(stations) + " stations");
}

} // namespace

bool build_database(const std::string& source_dir, const std::string& out_dir, build_report* report,
                    std::string* error) {
    *report = {};
    // The read functions append to these strings and to the shared list of records, so the
    // navaids' records come before the runways'.
    std::string vor, ndb, apt, idx;
    std::vector<station> stations;
    std::filesystem::path source(source_dir);
    if (!read_navaids((source / "navaids.csv").string(), &vor, &ndb, &stations, report, error) ||
        !read_runways((source / "runways.csv").string(), &apt, &stations, report, error))
        return false;
    // Checked per file, as the numbers start again in each one. It must come before index_lines,
    // which would otherwise fail with a less telling message.
    if (std::max({report->vor_lines, report->ndb_lines, report->runway_lines}) > DATA_LINES_MAX) {
        *error = "more data lines in one file than the index can number";
        return false;
    }
    if (!index_lines(stations, &idx, error)) return false;
    database_files files;
    files.idx = index_header(stations.size()) + idx;
    files.ndb =
        header_line(STATION_LINE_LENGTH, count_text("ndb.dat: NDBs", report->ndb_lines)) + ndb;
    files.vor =
        header_line(STATION_LINE_LENGTH, count_text("vor.dat: VORs and DMEs", report->vor_lines)) +
        vor;
    files.apt =
        header_line(RUNWAY_LINE_LENGTH, count_text("apt.dat: runways", report->runway_lines)) + apt;
    // With no intersections the whole file is this one header, left at its natural length.
    files.intersections = std::string("int.dat: intersections, none in ") + SNAPSHOT + "\n";
    return write_database(out_dir, files, error);
}

// ---------------------------------------------------------------------------------------------
// The FlightGear build

namespace {

constexpr std::size_t FULL_LINE_LENGTH = NAV_STATION_FULL_LINE_LENGTH;
constexpr double COMPONENT_MATCH_NM = 5; // a DME farther from its VOR or localizer stands alone

// A station line of the full layout with the display's columns and the range.
struct full_station {
    fixed_line line{FULL_LINE_LENGTH};
    double lat = 0, lon = 0;
    // The flags record which parts already have their columns filled; gather_navaids reads them so
    // that a second part of the same kind does not overwrite the first.
    bool has_dme = false;
    bool has_markers[nav_station::MARKER_KINDS] = {};
    bool has_glideslope = false;
};

// Fills the columns that the kinds have in common; the caller converts the frequency to kHz and
// adds what is special to the kind. A value that does not fit only marks the line, and
// build_flightgear_database drops it later.
full_station station_of(const fg_navaid& n, char kind, long khz, const std::string& name) {
    full_station s;
    s.lat = n.lat;
    s.lon = normal_longitude(n.lon);
    s.line.text(nav_station::IDENTIFIER, n.ident, '\0');
    s.line.text(nav_station::NAME, name);
    s.line.text(nav_station::KIND, std::string(1, kind));
    s.line.number(nav_station::FREQUENCY, "%7ld", khz);
    s.line.number(nav_station::ELEVATION, "%6ld", n.elevation_ft);
    s.line.number(nav_station::LATITUDE, "%15.10f", s.lat);
    s.line.number(nav_station::LONGITUDE, "%16.10f", s.lon);
    s.line.number(nav_station::RANGE, "%4ld", n.range_nm);
    // These two kinds state outright that they have no DME until put_dme overwrites the mark; on
    // other kinds the column stays blank.
    if (kind == nav_station::VOR || kind == nav_station::ILS)
        s.line.text(nav_station::HAS_DME, std::string(1, nav_station::HAS_DME_NO));
    return s;
}

// Leaves lat and lon of the station alone, so the index keeps pointing at the VOR or localizer
// even when the DME stands elsewhere. A coordinate or elevation that does not fit marks the whole
// station's line as bad.
void put_dme(full_station* s, const fg_navaid& dme) {
    s->has_dme = true;
    s->line.text(nav_station::HAS_DME, std::string(1, nav_station::HAS_DME_YES));
    s->line.number(nav_station::DME_LATITUDE, "%15.10f", dme.lat);
    s->line.number(nav_station::DME_LONGITUDE, "%16.10f", normal_longitude(dme.lon));
    s->line.number(nav_station::DME_ELEVATION, "%6ld", dme.elevation_ft);
    s->line.real(nav_station::DME_BIAS, 3, dme.value);
}

void put_glideslope(full_station* s, const fg_navaid& gs) {
    s->has_glideslope = true;
    s->line.real(nav_station::GLIDESLOPE_ANGLE, 2, glideslope_angle(gs.value));
    s->line.number(nav_station::GLIDESLOPE_LATITUDE, "%15.10f", gs.lat);
    s->line.number(nav_station::GLIDESLOPE_LONGITUDE, "%16.10f", normal_longitude(gs.lon));
    s->line.number(nav_station::GLIDESLOPE_ELEVATION, "%6ld", gs.elevation_ft);
}

// kind counts from 0 at the outer marker and must stay below MARKER_KINDS, since it picks both the
// flag and the group of columns.
void put_marker(full_station* s, std::size_t kind, const fg_navaid& m) {
    using nav_station::marker_field;
    s->has_markers[kind] = true;
    s->line.number(marker_field(kind, nav_station::MARKER_LATITUDE), "%15.10f", m.lat);
    s->line.number(marker_field(kind, nav_station::MARKER_LONGITUDE), "%16.10f",
                   normal_longitude(m.lon));
    s->line.number(marker_field(kind, nav_station::MARKER_ELEVATION), "%6ld", m.elevation_ft);
}

// The separator keeps pairs apart that would run together without it: "AB" with "C" and "A" with
// "BC" would both read "ABC".
std::string key_of(const std::string& a, const std::string& b) {
    return a + '\n' + b;
}

// The stations of nav.dat as lines of vor.dat and ndb.dat: VORs and localizers first, their
// glideslopes, markers and DMEs put on their lines, then the DMEs that stand alone.
struct flightgear_stations {
    std::vector<full_station> vor, ndb;
};

// Goes over the list twice: the first pass makes the stations, the second attaches the parts, so a
// part may come before its station in the source. Both maps hold positions in out->vor, not
// pointers, because push_back may move the elements.
void gather_navaids(const std::vector<fg_navaid>& navaids, flightgear_stations* out,
                    build_report* report) {
    // Several stations may share an identifier and a frequency, hence a multimap; owner tells them
    // apart by distance.
    std::multimap<std::string, std::size_t> by_ident_frequency; // VORs and localizers
    // insert leaves an existing key alone, which is what keeps the first localizer when a runway
    // has more.
    std::map<std::string, std::size_t> localizer_by_runway;     // the first of a runway
    auto fits = [](const fg_navaid& n) {
        return !n.ident.empty() && n.ident.size() <= IDENTIFIER_MAX;
    };
    for (const fg_navaid& n : navaids) {
        // Inside this switch, break leads to the left-out counter below it, while continue goes on
        // to the next navaid. A new case that succeeds must therefore end with continue.
        switch (n.code) {
        case fg_code::NDB:
            if (!fits(n)) break;
            out->ndb.push_back(station_of(n, nav_station::NDB, n.frequency, n.name));
            continue;
        case fg_code::VOR: {
            if (!fits(n)) break;
            // VOR and localizer frequencies are multiplied by ten to give kHz, so 11630 becomes
            // 116300; an NDB's is passed on as it is.
            full_station s = station_of(n, nav_station::VOR, n.frequency * 10, n.name);
            s.line.real(nav_station::DECLINATION, 3, n.value);
            // The size before the push_back is the position the new station is about to take, so
            // the insert has to come first.
            by_ident_frequency.insert(
                {key_of(n.ident, std::to_string(n.frequency)), out->vor.size()});
            out->vor.push_back(std::move(s));
            continue;
        }
        case fg_code::ILS:
        case fg_code::LOCALIZER: {
            if (!fits(n)) break;
            double course = std::fmod(std::fmod(n.value, 360) + 360, 360);
            // The airport and runway go in front of the name, so when the text is cut to its
            // columns the end of the name is lost first.
            full_station s = station_of(n, nav_station::ILS, n.frequency * 10,
                                        n.airport + " " + n.runway + " " + n.name);
            // As with runways, a course of 359.7 rounds to 360 and is written as 0; the true
            // course beside it keeps its decimals.
            s.line.number(nav_station::LOCALIZER_COURSE, "%3ld", std::lround(course) % 360);
            s.line.number(nav_station::TRUE_COURSE, "%7.3f", course);
            by_ident_frequency.insert(
                {key_of(n.ident, std::to_string(n.frequency)), out->vor.size()});
            localizer_by_runway.insert({key_of(n.airport, n.runway), out->vor.size()});
            out->vor.push_back(std::move(s));
            continue;
        }
        default:
            continue; // the parts, below
        }
        ++report->navaids_left_out;
    }

    // The part of a VOR or localizer of that identifier and frequency within reach.
    auto owner = [&](const fg_navaid& n, auto&& free) -> full_station* {
        // The caller's test says whether a station can still take the part. The first one that
        // passes it and lies within COMPONENT_MATCH_NM is returned, or null when there is none.
        // The pointer holds only until the next push_back on out->vor.
        auto [first, last] =
            by_ident_frequency.equal_range(key_of(n.ident, std::to_string(n.frequency)));
        for (auto it = first; it != last; ++it) {
            full_station& s = out->vor[it->second];
            if (free(s) &&
                distance_nm(s.lat, s.lon, n.lat, normal_longitude(n.lon)) <= COMPONENT_MATCH_NM)
                return &s;
        }
        return nullptr;
    };
    for (const fg_navaid& n : navaids) {
        if (n.code == fg_code::GLIDESLOPE) {
            // A localizer that already has its glideslope is passed over, so a second one goes to
            // another match in reach or is left out.
            full_station* s = owner(n, [](const full_station& s) { return !s.has_glideslope; });
            if (s)
                put_glideslope(s, n);
            else
                ++report->navaids_left_out;
        } else if (n.code >= fg_code::OUTER_MARKER && n.code <= fg_code::INNER_MARKER) {
            std::size_t kind = static_cast<std::size_t>(n.code - fg_code::OUTER_MARKER);
            // Markers are matched by airport and runway, with no test of distance. Only the first
            // localizer of the runway is considered, even when it already has this marker and
            // another does not.
            auto it = localizer_by_runway.find(key_of(n.airport, n.runway));
            if (it != localizer_by_runway.end() && !out->vor[it->second].has_markers[kind])
                put_marker(&out->vor[it->second], kind, n);
            else
                ++report->navaids_left_out;
        } else if (n.code == fg_code::DME_PART || n.code == fg_code::DME_ALONE) {
            // A second DME of a station (FlightGear lists some VOR-DMEs' DME twice) is left out:
            // on its own line it would take the station's frequency from the station.
            full_station* s = owner(n, [](const full_station& s) { return !s.has_dme; });
            if (s)
                put_dme(s, n);
            else if (!fits(n) || owner(n, [](const full_station&) { return true; }))
                ++report->navaids_left_out;
            else {
                full_station d = station_of(n, nav_station::DME, n.frequency * 10, n.name);
                d.line.real(nav_station::DME_BIAS, 3, n.value);
                // Not entered in by_ident_frequency, so a DME on its own line does not become the
                // owner of later parts.
                out->vor.push_back(std::move(d));
            }
        }
    }
}

// Intersections whose name holds a digit are left out: they are latitude and longitude grid
// points ("5040N") and computed terminal points, not the named intersections of the map, and with
// them the world's fix.dat holds more lines than the index can number.
bool named_intersection(const fg_fix& f) {
    // An identifier that is too long is left out, not cut, as for the other stations.
    if (f.ident.empty() || f.ident.size() > IDENTIFIER_MAX) return false;
    return std::none_of(f.ident.begin(), f.ident.end(),
                        [](char c) { return c >= '0' && c <= '9'; });
}

std::string intersection_line(const fg_fix& f) {
    fixed_line line(NAV_INTERSECTION_LINE_LENGTH);
    line.text(nav_intersection::IDENTIFIER, f.ident, '\0');
    line.number(nav_intersection::LATITUDE, "%15.10f", f.lat);
    line.number(nav_intersection::LONGITUDE, "%16.10f", normal_longitude(f.lon));
    return line.str();
}

// nav.dat.gz or nav.dat in the folder or in its Navaids folder (FlightGear's data folder).
std::string source_file(const std::filesystem::path& folder, const std::string& name) {
    // The folder itself goes before Navaids, and in each the compressed file before the plain one,
    // so for nav.dat the order is nav.dat.gz, nav.dat, Navaids/nav.dat.gz, Navaids/nav.dat.
    for (const std::filesystem::path& dir : {folder, folder / "Navaids"})
        for (const std::string& file : {name + ".gz", name})
            if (std::filesystem::is_regular_file(dir / file)) return (dir / file).string();
    return {};
}

bool read_flightgear_file(const std::filesystem::path& folder, const std::string& name,
                          std::string* path, std::string* text, std::string* error) {
    *path = source_file(folder, name);
    // An empty path is source_file's sign that none of the four candidates is a regular file.
    if (path->empty()) {
        *error =
            "no " + name + " or " + name + ".gz in " + folder.string() + " or its Navaids folder";
        return false;
    }
    return read_gzip_or_plain(*path, text, error);
}

// Carries the data cycle and licence found in the source into the header of the built file; an
// empty cycle is written as "unknown".
std::string origin_text(const char* file, const std::string& source, const fg_source& s) {
    return std::string(file) + ", FlightGear " + source + " (X-Plane format), data cycle " +
           (s.cycle.empty() ? "unknown" : s.cycle) + ", " + s.licence;
}

} // namespace

// Takes navaids and intersections from FlightGear but runways from the OurAirports table, so both
// folders are needed.
bool build_flightgear_database(const std::string& flightgear_dir,
                               const std::string& ourairports_dir, const std::string& out_dir,
                               build_report* report, std::string* error) {
    *report = {};
    std::string nav_path, fix_path, nav_text, fix_text;
    std::vector<fg_navaid> navaids;
    std::vector<fg_fix> fixes;
    fg_source nav_source, fix_source;
    // The operands run from left to right and stop at the first failure; each parse depends on the
    // path and text that the read before it has filled.
    if (!read_flightgear_file(flightgear_dir, "nav.dat", &nav_path, &nav_text, error) ||
        !parse_nav810(nav_text, nav_path, &navaids, &nav_source, &report->refused, error) ||
        !read_flightgear_file(flightgear_dir, "fix.dat", &fix_path, &fix_text, error) ||
        !parse_fix600(fix_text, fix_path, &fixes, &fix_source, &report->refused, error))
        return false;
    nav_text = fix_text = {};

    flightgear_stations gathered;
    gather_navaids(navaids, &gathered, report);
    std::vector<station> stations;
    std::string vor, ndb, apt, intersections;
    // One loop serves both files. The tuples hold pointers, so the text and the counter changed
    // here are the outer ones.
    for (const auto& [lines, text, letter, count] :
         {std::tuple{&gathered.vor, &vor, nav_index::VOR_FILE, &report->vor_lines},
          std::tuple{&gathered.ndb, &ndb, nav_index::NDB_FILE, &report->ndb_lines}})
        for (const full_station& s : *lines) {
            // The test for bad lines comes before a number is given out, so a dropped station
            // leaves no gap. Parts already attached to it go with it, and the whole line counts as
            // one navaid left out.
            if (!s.line.fits()) {
                ++report->navaids_left_out;
                continue;
            }
            stations.push_back({letter, (*count)++, s.lat, s.lon});
            *text += s.line.str();
        }
    for (const fg_fix& f : fixes) {
        if (!named_intersection(f)) {
            ++report->intersections_left_out;
            continue;
        }
        // Folded here for the index and again in intersection_line, so that both files show the
        // same longitude.
        stations.push_back({nav_index::INTERSECTION_FILE, report->intersection_lines++, f.lat,
                            normal_longitude(f.lon)});
        intersections += intersection_line(f);
    }
    // Adds its records to the same list, after the navaids and intersections.
    if (!read_runways((std::filesystem::path(ourairports_dir) / "runways.csv").string(), &apt,
                      &stations, report, error))
        return false;
    // All four counters are compared, intersections included, before the numbers are written into
    // the index.
    if (std::max({report->vor_lines, report->ndb_lines, report->runway_lines,
                  report->intersection_lines}) > DATA_LINES_MAX) {
        *error = "more data lines in one file than the index can number";
        return false;
    }
    std::string idx;
    if (!index_lines(stations, &idx, error)) return false;

    auto lines_text = [](std::size_t n) { return ", " + std::to_string(n) + " lines"; };
    database_files files;
    files.idx = index_header(stations.size()) + idx;
    // Station lines of this build use the full layout, so their headers need FULL_LINE_LENGTH, not
    // the shorter length build_database uses.
    files.ndb = header_line(FULL_LINE_LENGTH, origin_text("ndb.dat: NDBs", "nav.dat", nav_source) +
                                                  lines_text(report->ndb_lines)) +
                ndb;
    files.vor =
        header_line(
            FULL_LINE_LENGTH,
            origin_text("vor.dat: VORs, localizers with their glideslopes and markers, DMEs",
                        "nav.dat", nav_source) +
                lines_text(report->vor_lines)) +
        vor;
    files.apt =
        header_line(RUNWAY_LINE_LENGTH, count_text("apt.dat: runways", report->runway_lines)) + apt;
    // A header is read up to its line feed whatever its length: int.dat's is longer than its lines.
    files.intersections = origin_text("int.dat: intersections", "fix.dat", fix_source) +
                          lines_text(report->intersection_lines) + "\n" + intersections;
    return write_database(out_dir, files, error);
}

} // namespace navdata
