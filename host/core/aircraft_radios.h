// The aircraft's radios: NAV1, NAV2 and the ADF receive the stations of the navigation database
// whose frequency they are tuned to and that are in range, and give what the panel shows of them.
//
// Range: a station is received while it is no farther than its range (the database's where it
// gives one, else its class's: VOR and DME 130 nm, NDB 75 nm, localizer 25 nm) and, for a
// localizer, within 35 degrees of its front course, and no farther than the radio horizon,
// 10 nm + 1.23 x the square root of the aircraft's height in feet above the station. Of several
// stations on the tuned frequency the nearest received one is taken.
//
// NAV1: identifier (text), status (0x08 nothing received, 0x01 DME, 0x80 localizer), course
// deviation on +-127 (positive: the course lies to the right; full scale 10 degrees of a VOR
// radial, 2.5 degrees of a localizer), TO/FROM (0x01 to, 0x04 from, 0 nothing), DME slant distance
// and the closing or opening speed. The radial is the bearing of the aircraft from the station,
// magnetic by the station's own declination where the database gives one.
//
// The database's full station lines (built from FlightGear's data) say which VOR and localizer
// has a DME and where it stands, and give a localizer's true course, its glideslope (position,
// elevation and angle) and its marker beacons. From them: the DME distance to the DME with its
// bias taken off, the glideslope deviation (on +-127 for 0.7 degrees, positive: the path lies
// below) from the glideslope's own antenna and angle, and the marker token whenever the aircraft
// is over one of the markers of any localizer, tuned or not. Lines without those columns
// (OurAirports') do not tell a VOR from a VOR-DME: every VOR gives a distance; a localizer's
// glideslope is then taken as 3 degrees from 1,000 ft past the threshold of a runway of the
// database, and its markers at 4 nm, 0.6 nm and 0.15 nm before it.
//
// NAV2: identifier, status and the bearing relative to the nose. ADF: identifier, in-use flag and
// relative bearing. The aircraft's magnetic variation is the declination of the nearest VOR or
// NDB that gives one.
#pragma once

#include "variables.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

// A radio station of NavData's vor.dat or ndb.dat.
struct radio_station {
    std::string ident;                  // up to 5 characters
    char kind = 0;                      // 'V' VOR, 'D' DME, 'I' localizer, 'N' NDB
    long frequency = 0;                 // kHz (115350 for 115.35 MHz)
    double latitude = 0, longitude = 0; // degrees, north and east positive
    double elevation_ft = 0;
    bool has_declination = false;
    double declination = 0;      // degrees east
    double localizer_course = 0; // magnetic degrees, localizers only
    // From the full station lines; zero or empty where a line does not give them.
    bool full_line = false;
    double range_nm = 0;
    bool has_true_course = false;
    double true_course = 0; // localizers
    char dme = 0;           // nav_station::HAS_DME_YES or HAS_DME_NO; 0: the line does not say
    double dme_latitude = 0, dme_longitude = 0, dme_elevation_ft = 0, dme_bias_nm = 0;
    bool has_glideslope = false;
    double glideslope_angle = 0, glideslope_latitude = 0, glideslope_longitude = 0,
           glideslope_elevation_ft = 0;
    struct marker_beacon {
        int value; // the marker token's: 1 outer, 2 middle, 3 inner
        double latitude, longitude, elevation_ft;
    };
    std::vector<marker_beacon> markers;
};

// Fills in what a full station line gives beyond the display's columns (nothing for a shorter
// line).
void read_full_columns(const std::string& line, radio_station* s);

// One runway end of apt.dat: its threshold and the true heading of a landing there.
struct runway_end {
    double latitude = 0, longitude = 0;
    double heading = 0;
};

// Reads a station file (vor.dat or ndb.dat, columns in navdb/nav_format.h). A missing file gives
// none.
std::vector<radio_station> read_stations(const std::string& path);

// Both ends of every runway of apt.dat.
std::vector<runway_end> read_runway_ends(const std::string& path);

// The station with that identifier and frequency; nullptr when there is none.
const radio_station* find_station(const std::vector<radio_station>& stations,
                                  const std::string& ident, long frequency);

// Frequencies of the radio tokens in kHz: NAV (BCD without the leading 1) and ADF (BCD kHz; the
// tuned frequency adds the extension word's thousands and tenths in extended mode).
long nav_frequency_khz(i32 bcd);
long adf_frequency_khz(i32 bcd);
double adf_tuned_khz(variable_store& vars);

// Great-circle distance in metres and initial true bearing in degrees, on the sphere the latitude
// token measures (METRES_PER_DEGREE along a meridian).
constexpr double METRES_PER_DEGREE = 1.0 / 8.998425275576774e-6;
double distance_metres(double lat1, double lon1, double lat2, double lon2);
double bearing_degrees(double lat1, double lon1, double lat2, double lon2);
// The point `metres` from (lat, lon) along the true bearing.
void move_along(double lat, double lon, double bearing, double metres, double* lat2, double* lon2);

// The aircraft's position in degrees, from tokens 71 and 72.
double aircraft_latitude(variable_store& vars);
double aircraft_longitude(variable_store& vars); // -180 .. 180

class radio_set {
public:
    explicit radio_set(const std::string& sim_folder); // "": no stations
    radio_set(const radio_set&) = delete; // the frequency lists point into the station lists
    radio_set& operator=(const radio_set&) = delete;
    // Writes every radio token from the aircraft's position and its velocity over the ground.
    void run(variable_store& vars, double velocity_north, double velocity_east);

    const std::vector<radio_station>& vors() const { return vors_; }

private:
    const radio_station* received(variable_store& vars,
                                  const std::vector<const radio_station*>& list, long khz,
                                  bool nav) const;
    void run_nav1(variable_store& vars, double velocity_north, double velocity_east);
    void run_localizer(variable_store& vars, const radio_station& s);
    void run_markers(variable_store& vars);
    void run_nav2(variable_store& vars);
    void run_adf(variable_store& vars);
    void run_variation(variable_store& vars);

    std::vector<radio_station> vors_, ndbs_;
    // The same stations by frequency (file order within one), so that a step looks only at the
    // stations of the tuned frequency instead of the whole lists.
    std::vector<const radio_station*> vors_by_frequency_, ndbs_by_frequency_;
    // The runway end of each localizer whose line gives no glideslope of its own, found once.
    std::unordered_map<const radio_station*, runway_end> thresholds_;
    // The marker beacons of every localizer that gives them, with the localizer's true course.
    struct beacon {
        radio_station::marker_beacon marker;
        double course;
    };
    std::vector<beacon> beacons_;
    // The station whose declination is the variation, looked up again once the aircraft has
    // moved 5 nm from where it was last looked up.
    const radio_station* variation_station_ = nullptr;
    double variation_lat_ = 1000, variation_lon_ = 1000;
};

} // namespace host
