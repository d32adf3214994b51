// A simulator folder with a small NavData of its own, written line by line in the database's
// fixed columns, for the radio and autopilot tests; and the aircraft test helpers they share.
#pragma once

#include "core/aircraft.h"
#include "navdb/nav_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fixture {

constexpr double NM = 1852;

inline double degrees_of(double metres) {
    return metres / host::METRES_PER_DEGREE;
}

// A vor.dat or ndb.dat line: kind 'V', 'D', 'I' or 'N'; declination NAN leaves the field blank.
inline std::string station(const char* ident, char kind, long khz, double elevation_ft, double lat,
                           double lon, double declination = NAN, int localizer_course = -1) {
    std::string l(NAV_STATION_LINE_LENGTH - 1, ' ');
    l += '\n';
    auto put = [&l](nav_field f, const char* format, double value) {
        char text[32];
        std::snprintf(text, sizeof text, format, static_cast<int>(f.width), value);
        l.replace(f.column, f.width, text);
    };
    std::memset(&l[nav_station::IDENTIFIER.column], 0, nav_station::IDENTIFIER.width);
    std::memcpy(&l[nav_station::IDENTIFIER.column], ident, std::strlen(ident));
    l[nav_station::KIND.column] = kind;
    put(nav_station::FREQUENCY, "%*.0f", static_cast<double>(khz));
    if (!std::isnan(declination)) put(nav_station::DECLINATION, "%*.3f", declination);
    put(nav_station::ELEVATION, "%*.0f", elevation_ft);
    if (localizer_course >= 0) put(nav_station::LOCALIZER_COURSE, "%*.0f", localizer_course);
    put(nav_station::LATITUDE, "%*.10f", lat);
    put(nav_station::LONGITUDE, "%*.10f", lon);
    return l;
}

// An apt.dat line: a runway from its first end (lat1, lon1), landed on at true `heading`, to the
// opposite end.
inline std::string runway(const char* ident, double heading, double lat1, double lon1, double lat2,
                          double lon2) {
    std::string l(NAV_RUNWAY_LINE_LENGTH - 1, ' ');
    l += '\n';
    auto put = [&l](nav_field f, const char* format, double value) {
        char text[32];
        std::snprintf(text, sizeof text, format, static_cast<int>(f.width), value);
        l.replace(f.column, f.width, text);
    };
    std::memset(&l[nav_runway::AIRPORT.column], 0, nav_runway::AIRPORT.width);
    std::memcpy(&l[nav_runway::AIRPORT.column], ident, std::strlen(ident));
    put(nav_runway::TRUE_HEADING, "%*.2f", heading);
    put(nav_runway::FIRST_LATITUDE, "%*.10f", lat1);
    put(nav_runway::FIRST_LONGITUDE, "%*.10f", lon1);
    put(nav_runway::SECOND_LATITUDE, "%*.10f", lat2);
    put(nav_runway::SECOND_LONGITUDE, "%*.10f", lon2);
    return l;
}

// A simulator folder whose NavData holds the given lines (with headers as long as a line).
struct nav_folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("aircraft_nav_" + std::to_string(getpid()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());

    nav_folder(const std::vector<std::string>& vors, const std::vector<std::string>& ndbs,
               const std::vector<std::string>& runways = {}) {
        std::filesystem::create_directories(path / "NavData");
        write("vor.dat", vors, NAV_STATION_LINE_LENGTH);
        write("ndb.dat", ndbs, NAV_STATION_LINE_LENGTH);
        write("apt.dat", runways, NAV_RUNWAY_LINE_LENGTH);
    }
    ~nav_folder() { std::filesystem::remove_all(path); }
    std::string folder() const { return path.string(); }

private:
    void write(const char* name, const std::vector<std::string>& lines, std::size_t length) {
        std::ofstream out(path / "NavData" / name, std::ios::binary);
        out << std::string(length - 1, ' ') << '\n';
        for (const std::string& l : lines)
            out << l;
    }
};

// The variable store and its aircraft, with the helpers the tests share.
struct flying {
    host::variable_store vars;

    double get(const char* name) { return vars.read_number(host::token_lookup(name)->token); }
    void put(const char* name, double value) {
        EXPECT_TRUE(vars.set_number(host::token_lookup(name)->token, value)) << name;
    }
    std::string text(const char* name) { return vars.read_text(host::token_lookup(name)->token); }
    // At a position in degrees, no wind.
    void at(double lat, double lon) {
        put("LATITUDE", lat * host::METRES_PER_DEGREE);
        put("LONGITUDE", (lon < 0 ? lon + 360 : lon) * 281474976710656.0 / 360);
        put("WIND_X", 0);
        put("WIND_Y", 0);
    }
};

} // namespace fixture
