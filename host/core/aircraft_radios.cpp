/*
 * Turns the aircraft's position and tuned frequencies into what the radio instruments show. The
 * navigation files are read once, when a radio_set is built, into station lists, which are then
 * indexed by frequency through pointers into those lists. From then on run() takes its inputs from
 * the variable store, picks the nearest station that can be heard on a frequency, and writes
 * identifiers, needles, distances and marker signals back to the same store. The steps inside
 * run() share values through that store, so their order matters. Angles are in degrees, ground
 * distances in metres until they are shown, and station elevations in feet.
 */
#include "aircraft_radios.h"

#include "aircraft_airframe.h"

#include "navdb/nav_format.h"
#include "platform/input_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace host {
namespace {

using namespace airframe;

// Station classes: how far they are received.
constexpr double VOR_RANGE_NM = 130, NDB_RANGE_NM = 75, LOCALIZER_RANGE_NM = 25;
constexpr double HORIZON_BASE_NM = 10, HORIZON_NM_PER_ROOT_FOOT = 1.23;
constexpr double LOCALIZER_COVERAGE = 35; // degrees either side of the front course

// What the needles show at full scale.
constexpr double DEVIATION_FULL = 127;
// The angle off course that drives a needle to its stop. Half of it gives half the deflection: 5
// degrees off a VOR course or 1.25 off a localizer both show 63.5.
constexpr double VOR_FULL_SCALE = 10, LOCALIZER_FULL_SCALE = 2.5,
                 GLIDESLOPE_FULL_SCALE = 0.7; // degrees

// The ILS: glide path and where its beams stand relative to the threshold.
constexpr double GLIDE_PATH = 3;                          // degrees
constexpr double GLIDESLOPE_PAST_THRESHOLD = 1000 * FOOT; // metres
constexpr double GLIDESLOPE_RANGE_NM = 10, GLIDESLOPE_COVERAGE = 8;
constexpr double THRESHOLD_SEARCH_NM = 4;      // a localizer stands near its runway's far end
constexpr double THRESHOLD_HEADING_MATCH = 15; // degrees between the runway and the localizer
// A marker placed by distance from the threshold, for a localizer whose line carries no marker
// positions of its own.
struct marker {
    double before_threshold_nm;
    int value; // token 354: 1 outer, 2 middle, 3 inner
};
// Ordered from the outermost inwards. run_localizer lets a later entry overwrite an earlier one,
// so where two cones overlap high up the marker nearer the runway wins.
constexpr marker MARKERS[] = {{4.0, 1}, {0.6, 2}, {0.15, 3}};
constexpr double MARKER_CONE = 0.7;                   // half width of the cone per unit of height
constexpr double MARKER_WIDTH = 0.08 * NAUTICAL_MILE; // half width at the ground, metres
constexpr double MARKER_ACROSS = 0.5 * NAUTICAL_MILE;

constexpr double VARIATION_LOOKUP_NM = 5; // the variation is looked up again after this distance
constexpr double VARIATION_RANGE_NM = 300;

// Bits of the status word. STATUS_NONE means no course guidance and may still be joined with
// STATUS_DME: a DME alone gives 0x09, a localizer with DME 0x81.
constexpr i32 STATUS_DME = 0x01, STATUS_NONE = 0x08, STATUS_LOCALIZER = 0x80;
constexpr i32 TO = 0x01, FROM = 0x04;
constexpr std::uint64_t NAV_FILE_SIZE_MAX = 64u << 20; // well above 99999 lines of any of the files
constexpr double DECLINATION_MAX = 180;

// A field of a line, up to its first zero byte.
std::string field(const std::string& line, nav_field f) {
    // substr throws when it starts beyond the end, so a line too short for the column gives an
    // empty field instead. A line that ends inside the field gives the part that is there.
    if (f.column >= line.size()) return {};
    std::string text = line.substr(f.column, f.width);
    return text.substr(0, text.find('\0'));
}
// Gives 0 for a blank field or one that does not start with a number. Where 0 must be told from
// "not given", the caller has to test the text as well.
double number(const std::string& line, nav_field f) {
    return std::strtod(field(line, f).c_str(), nullptr);
}
// An empty field counts as blank too, since nothing other than a space is found in it.
bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The data lines of a fixed-length file after its header line.
// A file that cannot be read (missing, no regular file, beyond the bound) gives none.
std::vector<std::string> data_lines(const std::string& path) {
    const std::string text = platform::input_file_read(path, NAV_FILE_SIZE_MAX).bytes;
    std::vector<std::string> lines;
    // The header may have any length. A file with no complete line after it gives no data, because
    // there is nothing to take the record length from.
    std::size_t header = text.find('\n');
    if (header == std::string::npos) return lines;
    std::size_t first = header + 1;
    std::size_t length = text.find('\n', first);
    if (length == std::string::npos) return lines;
    // The newline is counted in, so the length is at least 1 and the loop below moves on. Lines
    // are cut by length and not by searching for newlines; a last piece shorter than the others is
    // dropped.
    length = length + 1 - first; // every data line is as long as the first
    for (std::size_t at = first; at + length <= text.size(); at += length)
        lines.push_back(text.substr(at, length));
    return lines;
}

// Digit n counted from the right, starting at 0: digit 1 of 0x1170 is 7.
int bcd_digit(i32 bcd, int n) {
    return (bcd >> (4 * n)) & 0xF;
}

// Negative when the aircraft is lower than the station.
double feet_above(variable_store& vars, const radio_station& s) {
    return vars.read_number(ALTITUDE_MSL_METRES) / FOOT - s.elevation_ft;
}

// The radio horizon of a station, in metres.
double horizon_metres(variable_store& vars, const radio_station& s) {
    // The height is held at 0 or more to keep the square root defined, so an aircraft level with
    // or below the station still has a horizon of 10 nm. At 10,000 ft above it the horizon is 10 +
    // 1.23 * 100 = 133 nm.
    return (HORIZON_BASE_NM +
            HORIZON_NM_PER_ROOT_FOOT * std::sqrt(std::max(0.0, feet_above(vars, s)))) *
           NAUTICAL_MILE;
}

// A range from the station's own line goes before the default of its class. A blank range was
// stored as 0 and so falls through to the defaults, where a DME alone counts like a VOR.
double station_range_metres(const radio_station& s) {
    if (s.range_nm > 0) return s.range_nm * NAUTICAL_MILE;
    switch (s.kind) {
    case nav_station::NDB:
        return NDB_RANGE_NM * NAUTICAL_MILE;
    case nav_station::ILS:
        return LOCALIZER_RANGE_NM * NAUTICAL_MILE;
    default:
        return VOR_RANGE_NM * NAUTICAL_MILE;
    }
}

// The course given as true is used as it stands; otherwise the declination is added to the
// localizer course, so 350 with a declination of 15 gives 5. A station without a declination holds
// 0 there and keeps its course unchanged.
double true_localizer_course(const radio_station& s) {
    return s.has_true_course ? s.true_course : wrap(s.localizer_course + s.declination, 360);
}

// Where the station's DME stands and what it takes off the distance; false when it has none.
// A VOR line that does not say has its DME at the station.
struct dme_site {
    double latitude, longitude, elevation_ft, bias_nm;
};
// The dme member has three states: yes, no, and 0 for not stated. A DME station has one at its own
// place whatever that member says, while an ILS needs an explicit yes. When the result is false,
// *site is left untouched.
bool dme_of(const radio_station& s, dme_site* site) {
    if (s.dme == nav_station::HAS_DME_YES) {
        *site = {s.dme_latitude, s.dme_longitude, s.dme_elevation_ft, s.dme_bias_nm};
        return true;
    }
    if (s.kind == nav_station::DME || (s.kind == nav_station::VOR && s.dme == 0)) {
        *site = {s.latitude, s.longitude, s.elevation_ft, s.dme_bias_nm};
        return true;
    }
    return false;
}

// Whether the aircraft, `height` metres above a marker, hears it: within its cone along the
// approach course and its width across.
bool over_marker(double lat, double lon, double height, double marker_lat, double marker_lon,
                 double course) {
    // The line to the marker is split into a part along the course and a part across it. Both are
    // compared without sign, so the marker is heard while approaching it and after passing it. At
    // 300 m above it the half width along the course is about 148 + 210 = 358 m; below it the
    // width at the ground remains.
    double d = distance_metres(lat, lon, marker_lat, marker_lon);
    double angle = wrap180(bearing_degrees(lat, lon, marker_lat, marker_lon) - course) * DEG;
    double along = d * std::cos(angle), across = d * std::sin(angle);
    return std::abs(across) <= MARKER_ACROSS &&
           std::abs(along) <= MARKER_WIDTH + MARKER_CONE * std::max(0.0, height);
}

// Degrees of `angle` on a needle of `full_scale` degrees, on +-127.
double needle(double angle, double full_scale) {
    // Beyond full scale the needle stays at its stop: 1 degree on a scale of 2.5 gives 50.8, and 4
    // degrees gives 127.
    return clamp(angle / full_scale * DEVIATION_FULL, -DEVIATION_FULL, DEVIATION_FULL);
}

} // namespace

// Each data line gives one station in file order, even when fields are blank. The basic columns
// are read here and the additional ones by read_full_columns.
std::vector<radio_station> read_stations(const std::string& path) {
    std::vector<radio_station> stations;
    for (const std::string& line : data_lines(path)) {
        radio_station s;
        s.ident = field(line, nav_station::IDENTIFIER);
        std::string kind = field(line, nav_station::KIND);
        s.kind = kind.empty() ? 0 : kind[0];
        // Rounded to a whole number because stations are later matched by exact equality and
        // sorted on this value.
        s.frequency = std::lround(number(line, nav_station::FREQUENCY));
        std::string declination = field(line, nav_station::DECLINATION);
        s.declination = std::strtod(declination.c_str(), nullptr);
        // "nan", "inf" or a number beyond a half turn is no declination: the station gives none.
        s.has_declination = !blank(declination) && std::fabs(s.declination) <= DECLINATION_MAX;
        // true_localizer_course adds the declination without looking at the flag, so a rejected
        // value such as NaN must not stay here.
        if (!s.has_declination) s.declination = 0;
        s.elevation_ft = number(line, nav_station::ELEVATION);
        s.localizer_course = number(line, nav_station::LOCALIZER_COURSE);
        s.latitude = number(line, nav_station::LATITUDE);
        s.longitude = number(line, nav_station::LONGITUDE);
        read_full_columns(line, &s);
        stations.push_back(std::move(s));
    }
    return stations;
}

// Reads the columns that exist in long lines alone. A shorter line returns before full_line is
// set, and that flag later decides whether the glideslope and markers come from the line or are
// worked out from a runway threshold.
void read_full_columns(const std::string& line, radio_station* s) {
    using namespace nav_station;
    if (line.size() < NAV_STATION_FULL_LINE_LENGTH) return;
    s->full_line = true;
    // A field that does not read as a finite number counts as blank.
    auto given = [&line](nav_field f) {
        return !blank(field(line, f)) && std::isfinite(number(line, f));
    };
    auto value = [&line, &given](nav_field f) { return given(f) ? number(line, f) : 0.0; };
    s->range_nm = value(RANGE);
    // The assignment inside the condition is intended: it records whether the field was given and
    // tests it at once.
    if ((s->has_true_course = given(TRUE_COURSE))) s->true_course = value(TRUE_COURSE);
    std::string dme = field(line, HAS_DME);
    s->dme = dme == std::string(1, HAS_DME_YES)  ? HAS_DME_YES
             : dme == std::string(1, HAS_DME_NO) ? HAS_DME_NO
                                                 : 0;
    // A DME without both coordinates would otherwise stand at latitude or longitude 0. It becomes
    // "no" and not "not stated", since dme_of would read the latter on a VOR as a DME at the
    // station.
    if (s->dme == HAS_DME_YES && !(given(DME_LATITUDE) && given(DME_LONGITUDE)))
        s->dme = HAS_DME_NO;
    s->dme_latitude = value(DME_LATITUDE);
    s->dme_longitude = value(DME_LONGITUDE);
    s->dme_elevation_ft = value(DME_ELEVATION);
    s->dme_bias_nm = value(DME_BIAS);
    // A glideslope needs a positive angle and both coordinates. The elevation may be missing and
    // is then 0.
    if ((s->has_glideslope = value(GLIDESLOPE_ANGLE) > 0 && given(GLIDESLOPE_LATITUDE) &&
                             given(GLIDESLOPE_LONGITUDE))) {
        s->glideslope_angle = value(GLIDESLOPE_ANGLE);
        s->glideslope_latitude = value(GLIDESLOPE_LATITUDE);
        s->glideslope_longitude = value(GLIDESLOPE_LONGITUDE);
        s->glideslope_elevation_ft = value(GLIDESLOPE_ELEVATION);
    }
    // The position in the line gives the marker its value, kind + 1, which matches the numbering
    // in MARKERS. A marker lacking either coordinate is skipped without shifting the values of the
    // others.
    for (std::size_t kind = 0; kind < MARKER_KINDS; ++kind)
        if (given(marker_field(kind, MARKER_LATITUDE)) &&
            given(marker_field(kind, MARKER_LONGITUDE)))
            s->markers.push_back({static_cast<int>(kind) + 1,
                                  value(marker_field(kind, MARKER_LATITUDE)),
                                  value(marker_field(kind, MARKER_LONGITUDE)),
                                  value(marker_field(kind, MARKER_ELEVATION))});
}

// A runway line holds both thresholds but one heading, that of landing on the first end. The
// second end gets the opposite one: 260 becomes 80.
std::vector<runway_end> read_runway_ends(const std::string& path) {
    std::vector<runway_end> ends;
    for (const std::string& line : data_lines(path)) {
        double heading = number(line, nav_runway::TRUE_HEADING);
        ends.push_back({number(line, nav_runway::FIRST_LATITUDE),
                        number(line, nav_runway::FIRST_LONGITUDE), heading});
        ends.push_back({number(line, nav_runway::SECOND_LATITUDE),
                        number(line, nav_runway::SECOND_LONGITUDE), wrap(heading + 180, 360)});
    }
    return ends;
}

// Returns the first match in file order, or null. The pointer refers into the caller's vector and
// is good as long as that vector is neither changed nor destroyed.
const radio_station* find_station(const std::vector<radio_station>& stations,
                                  const std::string& ident, long frequency) {
    for (const radio_station& s : stations)
        if (s.ident == ident && s.frequency == frequency) return &s;
    return nullptr;
}

// The four digits leave out the leading 1 of the megahertz: 0x1170 is 100000 + 11 * 1000 + 70 * 10
// = 111700 kHz. Higher digits are ignored.
long nav_frequency_khz(i32 bcd) {
    return 100000 + (bcd_digit(bcd, 3) * 10 + bcd_digit(bcd, 2)) * 1000 +
           (bcd_digit(bcd, 1) * 10 + bcd_digit(bcd, 0)) * 10;
}

// Three decimal digits of whole kilohertz: 0x345 is 345.
long adf_frequency_khz(i32 bcd) {
    return bcd_digit(bcd, 2) * 100 + bcd_digit(bcd, 1) * 10 + bcd_digit(bcd, 0);
}

// The extension adds 1000 kHz through bit 0x100 and tenths through its low byte, which is read as
// a plain binary number. With 345 tuned, an extension of 0x105 gives 1345.5. It is ignored while
// ADF_EXTENDED is 0.
double adf_tuned_khz(variable_store& vars) {
    double khz = adf_frequency_khz(static_cast<i32>(vars.read_number(ADF_FREQUENCY)));
    if (vars.read_number(ADF_EXTENDED) == 0) return khz;
    i32 extension = static_cast<i32>(vars.read_number(ADF_EXTENSION));
    return khz + ((extension & 0x100) != 0 ? 1000 : 0) + (extension & 0xFF) / 10.0;
}

// Great-circle distance by the haversine formula. The radius is derived from METRES_PER_DEGREE, so
// one degree of arc has the same length here as in move_along and aircraft_latitude.
double distance_metres(double lat1, double lon1, double lat2, double lon2) {
    const double radius = METRES_PER_DEGREE / DEG;
    double dlat = (lat2 - lat1) * DEG, dlon = (lon2 - lon1) * DEG;
    double h = std::pow(std::sin(dlat / 2), 2) +
               std::cos(lat1 * DEG) * std::cos(lat2 * DEG) * std::pow(std::sin(dlon / 2), 2);
    // Rounding can push the root slightly above 1 for points on opposite sides of the globe, where
    // asin would return NaN.
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(h)));
}

// Initial true bearing of the great circle from the first point to the second, clockwise from
// north. Swapping the points does not simply turn it by 180 degrees over long distances, so the
// order of the arguments matters.
double bearing_degrees(double lat1, double lon1, double lat2, double lon2) {
    double dlon = (lon2 - lon1) * DEG;
    double y = std::sin(dlon) * std::cos(lat2 * DEG);
    double x = std::cos(lat1 * DEG) * std::sin(lat2 * DEG) -
               std::sin(lat1 * DEG) * std::cos(lat2 * DEG) * std::cos(dlon);
    return wrap(std::atan2(y, x) / DEG, 360);
}

// The reverse of distance_metres and bearing_degrees: the point reached after the given distance
// on the given initial bearing. The bearing goes through sine and cosine alone, so it need not be
// wrapped first. The resulting longitude is brought back into -180 to 180: 180.2 becomes -179.8.
void move_along(double lat, double lon, double bearing, double metres, double* lat2, double* lon2) {
    const double d = metres / (METRES_PER_DEGREE / DEG); // radians of arc
    const double p = lat * DEG, b = bearing * DEG;
    double q = std::asin(std::sin(p) * std::cos(d) + std::cos(p) * std::sin(d) * std::cos(b));
    double l = lon * DEG + std::atan2(std::sin(b) * std::sin(d) * std::cos(p),
                                      std::cos(d) - std::sin(p) * std::sin(q));
    *lat2 = q / DEG;
    *lon2 = wrap(l / DEG + 180, 360) - 180;
}

// The store holds the latitude as a length, METRES_PER_DEGREE to the degree.
double aircraft_latitude(variable_store& vars) {
    return vars.read_number(LATITUDE) / METRES_PER_DEGREE;
}

// Brings the eastern half turn from 180 upwards to negative degrees, so 200 becomes -160.
double aircraft_longitude(variable_store& vars) {
    double degrees = vars.read_number(LONGITUDE) / LONGITUDE_RAW_PER_DEGREE;
    return degrees >= 180 ? degrees - 360 : degrees;
}

namespace {

// Compares a station and a frequency either way round, for equal_range.
struct frequency_order {
    bool operator()(const radio_station* s, long khz) const { return s->frequency < khz; }
    bool operator()(long khz, const radio_station* s) const { return khz < s->frequency; }
};

// Holds pointers into the given vector, which must not grow or be reordered afterwards. The sort
// is stable so that stations sharing a frequency keep their file order; received() then settles
// equal distances in favour of the earlier line.
std::vector<const radio_station*> by_frequency(const std::vector<radio_station>& stations) {
    std::vector<const radio_station*> sorted;
    for (const radio_station& s : stations)
        sorted.push_back(&s);
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const radio_station* a, const radio_station* b) { return a->frequency < b->frequency; });
    return sorted;
}

// The runway end a localizer without a full line serves: the nearest within 4 nm whose landing
// heading is within 15 degrees of the localizer's course (the first of equals in file order).
const runway_end* threshold_near(const radio_station& s, const std::vector<runway_end>& ends) {
    const double course = true_localizer_course(s);
    const runway_end* threshold = nullptr;
    // Starting at the search limit makes the one comparison below serve both as range check and as
    // search for the nearest. If no end qualifies, the result stays null.
    double nearest = THRESHOLD_SEARCH_NM * NAUTICAL_MILE;
    for (const runway_end& end : ends) {
        if (std::abs(wrap180(end.heading - course)) > THRESHOLD_HEADING_MATCH) continue;
        double d = distance_metres(end.latitude, end.longitude, s.latitude, s.longitude);
        if (d < nearest) threshold = &end, nearest = d;
    }
    return threshold;
}

} // namespace

// Loads the files and builds the indexes. These keep addresses of elements of vors_ and ndbs_, so
// both lists must be complete before they are built and must stay unchanged afterwards. An empty
// folder name leaves all lists empty, and the radios then receive nothing.
radio_set::radio_set(const std::string& sim_folder) {
    if (sim_folder.empty()) return;
    vors_ = read_stations(sim_folder + "/NavData/vor.dat");
    ndbs_ = read_stations(sim_folder + "/NavData/ndb.dat");
    const std::vector<runway_end> runway_ends = read_runway_ends(sim_folder + "/NavData/apt.dat");
    // Matching a localizer to a runway goes through all runway ends, so it is done once here and
    // not in each run. The end is stored as a copy because runway_ends is gone when the
    // constructor returns.
    for (const radio_station& s : vors_)
        if (s.kind == nav_station::ILS && !s.full_line)
            if (const runway_end* end = threshold_near(s, runway_ends))
                thresholds_.emplace(&s, *end);
    vors_by_frequency_ = by_frequency(vors_);
    ndbs_by_frequency_ = by_frequency(ndbs_);
    // The markers of all stations are gathered in one list, each with the course of its localizer,
    // so that run_markers need not depend on what is tuned.
    for (const radio_station& s : vors_)
        for (const radio_station::marker_beacon& m : s.markers)
            beacons_.push_back({m, true_localizer_course(s)});
}

// Returns the nearest station on the frequency that the aircraft can hear, or null. The list must
// be sorted by frequency, as equal_range relies on it. With nav set, kinds other than VOR, DME and
// ILS are passed over.
const radio_station* radio_set::received(variable_store& vars,
                                         const std::vector<const radio_station*>& list, long khz,
                                         bool nav) const {
    const double lat = aircraft_latitude(vars), lon = aircraft_longitude(vars);
    const radio_station* best = nullptr;
    double best_distance = 0;
    auto tuned = std::equal_range(list.begin(), list.end(), khz, frequency_order{});
    for (auto it = tuned.first; it != tuned.second; ++it) {
        const radio_station& s = **it;
        if (nav && s.kind != nav_station::VOR && s.kind != nav_station::DME &&
            s.kind != nav_station::ILS)
            continue;
        double d = distance_metres(lat, lon, s.latitude, s.longitude);
        // Both limits apply: low down the horizon usually ends reception first, higher up the
        // range of the station does.
        if (d > station_range_metres(s) || d > horizon_metres(vars, s)) continue;
        if (s.kind ==
            nav_station::ILS) { // only in front of the localizer, toward which the approach flies
            // On the approach the bearing to the antenna is close to the course. For a course of
            // 90, a bearing of 100 is 10 degrees off and is heard; after passing the antenna the
            // bearing is near 270, about 180 off, and the station is dropped.
            double off = wrap180(bearing_degrees(lat, lon, s.latitude, s.longitude) -
                                 true_localizer_course(s));
            if (std::abs(off) > LOCALIZER_COVERAGE) continue;
        }
        if (best == nullptr || d < best_distance) best = &s, best_distance = d;
    }
    return best;
}

// The variation goes first because run_nav1 falls back on it for a VOR without a declination. The
// markers go after run_nav1, which clears MARKER_BEACON and would wipe out their result.
void radio_set::run(variable_store& vars, double velocity_north, double velocity_east) {
    run_variation(vars);
    run_nav1(vars, velocity_north, velocity_east);
    run_markers(vars);
    run_nav2(vars);
    run_adf(vars);
}

void radio_set::run_nav1(variable_store& vars, double velocity_north, double velocity_east) {
    const long khz = nav_frequency_khz(static_cast<i32>(vars.read_number(NAV1_FREQUENCY)));
    const radio_station* s = received(vars, vors_by_frequency_, khz, true);
    vars.set_text(NAV1_IDENT, s ? s->ident : "");
    // Cleared before anything can return early, so that values of an earlier run do not linger.
    // run_localizer relies on this and sets them when there is a signal.
    vars.set_number(GLIDESLOPE_AVAILABLE, 0);
    vars.set_number(GLIDESLOPE_DEVIATION, 0);
    vars.set_number(MARKER_BEACON, 0);
    if (s == nullptr) {
        vars.set_number(NAV1_STATUS, STATUS_NONE);
        vars.set_number(NAV1_DEVIATION, 0);
        vars.set_number(NAV1_TO_FROM, 0);
        vars.set_number(DME_DISTANCE, 0);
        vars.set_number(DME_SPEED, 0);
        return;
    }
    const double lat = aircraft_latitude(vars), lon = aircraft_longitude(vars);
    i32 status = 0;
    if (s->kind == nav_station::ILS) {
        status = STATUS_LOCALIZER;
        run_localizer(vars, *s);
    } else if (s->kind == nav_station::VOR) {
        // The radial the aircraft is on (its bearing from the station, magnetic at the station)
        // against the selected course: within 90 degrees of it the course leads from the
        // station, else to it.
        double declination =
            s->has_declination ? s->declination : vars.read_number(MAGNETIC_VARIATION);
        // Positive deviation means the course lies to the right. With course 90 and radial 85 the
        // aircraft is 5 degrees off on the FROM side and the needle shows 63.5. On radial 265 the
        // difference is -175, so the flag is TO and the deviation is 265 + 180 - 90, wrapped to
        // -5, which shows -63.5.
        double radial =
            wrap(bearing_degrees(s->latitude, s->longitude, lat, lon) - declination, 360);
        double course = vars.read_number(NAV1_COURSE);
        double off = wrap180(course - radial);
        bool from = std::abs(off) <= 90;
        double deviation = from ? off : wrap180(radial + 180 - course);
        vars.set_number(NAV1_DEVIATION, needle(deviation, VOR_FULL_SCALE));
        vars.set_number(NAV1_TO_FROM, from ? FROM : TO);
    } else { // a DME alone: a distance, no course
        status = STATUS_NONE;
        vars.set_number(NAV1_DEVIATION, 0);
        vars.set_number(NAV1_TO_FROM, 0);
    }
    dme_site dme{};
    if (dme_of(*s, &dme)) {
        status |= STATUS_DME;
        double across = distance_metres(lat, lon, dme.latitude, dme.longitude);
        // The distance is the slant one, including height: 1,852 m straight above the DME it reads
        // 1 nm. The bias is taken off afterwards, and the result is kept from going below 0 close
        // to the station.
        double up = vars.read_number(ALTITUDE_MSL_METRES) - dme.elevation_ft * FOOT;
        vars.set_number(DME_DISTANCE,
                        std::max(0.0, std::hypot(across, up) / NAUTICAL_MILE - dme.bias_nm));
        double towards = bearing_degrees(lat, lon, dme.latitude, dme.longitude) * DEG;
        // The part of the ground velocity that points at the DME. The sign is dropped below, so
        // flying towards or away shows the same speed, and passing abeam shows 0.
        double closing = velocity_north * std::cos(towards) + velocity_east * std::sin(towards);
        vars.set_number(DME_SPEED, std::abs(closing) / KNOT);
    } else {
        vars.set_number(DME_DISTANCE, 0);
        vars.set_number(DME_SPEED, 0);
    }
    vars.set_number(NAV1_STATUS, status);
}

// Needs a station that is an element of vors_, not a copy, because thresholds_ is searched by its
// address. The localizer needle is set first; the returns further down leave glideslope and
// markers as run_nav1 cleared them.
void radio_set::run_localizer(variable_store& vars, const radio_station& s) {
    const double lat = aircraft_latitude(vars), lon = aircraft_longitude(vars);
    const double course = true_localizer_course(s);
    const double off = wrap180(bearing_degrees(lat, lon, s.latitude, s.longitude) - course);
    vars.set_number(NAV1_DEVIATION, needle(off, LOCALIZER_FULL_SCALE));
    vars.set_number(NAV1_TO_FROM, TO);

    // The glideslope: its own antenna and angle where the line gives them, else 3 degrees from
    // 1,000 ft past the threshold of the runway end near the localizer landed on along its
    // course (whose markers then stand at fixed distances before it).
    double gs_lat = s.glideslope_latitude, gs_lon = s.glideslope_longitude;
    double gs_elevation_ft = s.glideslope_elevation_ft, angle = s.glideslope_angle;
    const runway_end* threshold = nullptr;
    if (!s.full_line) {
        const auto found = thresholds_.find(&s);
        if (found == thresholds_.end()) return;
        threshold = &found->second;
        // Moving from the threshold along the landing course leads down the runway, to where the
        // glide path meets the ground. No elevation is known for this point, so that of the
        // localizer is used.
        move_along(threshold->latitude, threshold->longitude, course, GLIDESLOPE_PAST_THRESHOLD,
                   &gs_lat, &gs_lon);
        gs_elevation_ft = s.elevation_ft;
        angle = GLIDE_PATH;
    } else if (!s.has_glideslope) {
        return;
    }

    const double height = vars.read_number(ALTITUDE_MSL_METRES) - gs_elevation_ft * FOOT;
    double to_gs = distance_metres(lat, lon, gs_lat, gs_lon);
    double gs_off = wrap180(bearing_degrees(lat, lon, gs_lat, gs_lon) - course);
    if (to_gs <= GLIDESLOPE_RANGE_NM * NAUTICAL_MILE && std::abs(gs_off) <= GLIDESLOPE_COVERAGE) {
        // The distance is projected onto the course, so the angle is measured in the vertical
        // plane of the approach. Positive deviation means above the path: 3.35 degrees against a
        // path of 3 is 0.35 of 0.7, which shows 63.5.
        double above = std::atan2(height, to_gs * std::cos(gs_off * DEG)) / DEG;
        vars.set_number(GLIDESLOPE_AVAILABLE, 1);
        vars.set_number(GLIDESLOPE_DEVIATION, needle(above - angle, GLIDESLOPE_FULL_SCALE));
    }
    // A full line brings its own markers, which run_markers handles, so the fixed distances are
    // not used for it.
    if (threshold == nullptr) return;

    for (const marker& m : MARKERS) {
        double marker_lat = 0, marker_lon = 0;
        move_along(threshold->latitude, threshold->longitude, course + 180,
                   m.before_threshold_nm * NAUTICAL_MILE, &marker_lat, &marker_lon);
        if (over_marker(lat, lon, height, marker_lat, marker_lon, course))
            vars.set_number(MARKER_BEACON, m.value);
    }
}

// Works on the markers read from full lines, whatever NAV1 is tuned to. It writes when one is
// heard and otherwise keeps what run_nav1 left; if several are heard, the last in the list wins.
void radio_set::run_markers(variable_store& vars) {
    const double lat = aircraft_latitude(vars), lon = aircraft_longitude(vars);
    const double altitude = vars.read_number(ALTITUDE_MSL_METRES);
    // A cheap test on latitude spares most beacons the trigonometry. It must stay wider than what
    // over_marker accepts: that reaches at most 0.5 nm across plus 0.08 nm and the cone along,
    // against 1 nm plus the cone here. Raising the marker sizes means checking this margin again.
    const double near =
        2 * MARKER_ACROSS / METRES_PER_DEGREE; // degrees of latitude worth looking at
    for (const beacon& b : beacons_) {
        const radio_station::marker_beacon& m = b.marker;
        if (std::abs(m.latitude - lat) >
            near + std::max(0.0, altitude) * MARKER_CONE / METRES_PER_DEGREE)
            continue;
        if (over_marker(lat, lon, altitude - m.elevation_ft * FOOT, m.latitude, m.longitude,
                        b.course))
            vars.set_number(MARKER_BEACON, m.value);
    }
}

// Shows a bearing relative to the nose and no course: a station at 30 with heading 90 gives 300,
// which is 60 degrees to the left. A DME alone still gets a bearing but reports STATUS_NONE.
// Without a station NAV2_BEARING keeps its last value.
void radio_set::run_nav2(variable_store& vars) {
    const long khz = nav_frequency_khz(static_cast<i32>(vars.read_number(NAV2_FREQUENCY)));
    const radio_station* s = received(vars, vors_by_frequency_, khz, true);
    vars.set_text(NAV2_IDENT, s ? s->ident : "");
    vars.set_number(NAV2_STATUS, s != nullptr && s->kind != nav_station::DME ? 0 : STATUS_NONE);
    if (s == nullptr) return;
    const double lat = aircraft_latitude(vars), lon = aircraft_longitude(vars);
    vars.set_number(NAV2_BEARING, wrap(bearing_degrees(lat, lon, s->latitude, s->longitude) -
                                           vars.read_number(HEADING_TRUE),
                                       360));
}

void radio_set::run_adf(variable_store& vars) {
    const double khz = adf_tuned_khz(vars);
    const radio_station* s = received(vars, ndbs_by_frequency_, std::lround(khz), false);
    // The lookup works in whole kilohertz, so 345.5 would find a station on 346. The difference of
    // 0.5 rejects it, while the small tolerance allows for floating-point error.
    if (s != nullptr && std::abs(s->frequency - khz) > 0.01) s = nullptr; // tuned between whole kHz
    vars.set_text(ADF_IDENT, s ? s->ident : "");
    vars.set_number(ADF_IN_USE, s ? 1 : 0);
    if (s == nullptr) return;
    const double lat = aircraft_latitude(vars), lon = aircraft_longitude(vars);
    vars.set_number(ADF_BEARING, wrap(bearing_degrees(lat, lon, s->latitude, s->longitude) -
                                          vars.read_number(HEADING_TRUE),
                                      360));
}

// Takes the declination of the nearest station that has one as the local variation. Going through
// both lists is costly, so the station found is kept until the aircraft has moved 5 nm from the
// place of the last lookup. A stored latitude above 999 is no real place and forces a lookup.
void radio_set::run_variation(variable_store& vars) {
    const double lat = aircraft_latitude(vars), lon = aircraft_longitude(vars);
    if (variation_lat_ > 999 || distance_metres(lat, lon, variation_lat_, variation_lon_) >=
                                    VARIATION_LOOKUP_NM * NAUTICAL_MILE) {
        variation_lat_ = lat;
        variation_lon_ = lon;
        // Forgotten before the search, so that a station now beyond 300 nm is not kept when no
        // other is found. MAGNETIC_VARIATION is then left as it is.
        variation_station_ = nullptr;
        double best = VARIATION_RANGE_NM * NAUTICAL_MILE;
        for (const std::vector<radio_station>* list : {&vors_, &ndbs_})
            for (const radio_station& s : *list) {
                if (!s.has_declination) continue;
                double d = distance_metres(lat, lon, s.latitude, s.longitude);
                if (d < best) variation_station_ = &s, best = d;
            }
    }
    if (variation_station_ != nullptr)
        vars.set_number(MAGNETIC_VARIATION, variation_station_->declination);
}

} // namespace host
