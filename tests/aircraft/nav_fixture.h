// A simulator folder with a small NavData of its own, written line by line in the database's
// fixed columns, for the radio and autopilot tests; and the aircraft test helpers they share.
#pragma once

#include "core/aircraft.h"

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

inline double degrees_of(double metres) { return metres / host::METRES_PER_DEGREE; }

// A vor.dat or ndb.dat line: kind 'V', 'D', 'I' or 'N'; declination NAN leaves the field blank.
inline std::string station(const char* ident, char kind, long khz, double elevation_ft, double lat, double lon,
                           double declination = NAN, int localizer_course = -1) {
    std::string l(94, ' ');
    l += '\n';
    std::memset(&l[0], 0, 5);
    std::memcpy(&l[0], ident, std::strlen(ident));
    l[33] = kind;
    char f[32];
    std::snprintf(f, sizeof f, "%7ld", khz);
    l.replace(35, 7, f);
    if (!std::isnan(declination)) {
        std::snprintf(f, sizeof f, "%7.3f", declination);
        l.replace(43, 7, f);
    }
    std::snprintf(f, sizeof f, "%6.0f", elevation_ft);
    l.replace(51, 6, f);
    if (localizer_course >= 0) {
        std::snprintf(f, sizeof f, "%3d", localizer_course);
        l.replace(58, 3, f);
    }
    std::snprintf(f, sizeof f, "%15.10f", lat);
    l.replace(62, 15, f);
    std::snprintf(f, sizeof f, "%16.10f", lon);
    l.replace(78, 16, f);
    return l;
}

// An apt.dat line: a runway from its first end (lat1, lon1), landed on at true `heading`, to the
// opposite end.
inline std::string runway(const char* ident, double heading, double lat1, double lon1, double lat2, double lon2) {
    std::string l(158, ' ');
    l += '\n';
    std::memset(&l[0], 0, 5);
    std::memcpy(&l[0], ident, std::strlen(ident));
    char f[32];
    std::snprintf(f, sizeof f, "%7.2f", heading);
    l.replace(79, 7, f);
    const double numbers[][2] = {{lat1, 93}, {lon1, 109}, {lat2, 126}, {lon2, 142}};
    for (const auto& n : numbers) {
        std::snprintf(f, sizeof f, "%15.10f", n[0]);
        l.replace(static_cast<std::size_t>(n[1]), 15, f);
    }
    return l;
}

// A simulator folder whose NavData holds the given lines (with headers as long as a line).
struct nav_folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("aircraft_nav_" + std::to_string(getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());

    nav_folder(const std::vector<std::string>& vors, const std::vector<std::string>& ndbs,
               const std::vector<std::string>& runways = {}) {
        std::filesystem::create_directories(path / "NavData");
        write("vor.dat", vors, 95);
        write("ndb.dat", ndbs, 95);
        write("apt.dat", runways, 159);
    }
    ~nav_folder() { std::filesystem::remove_all(path); }
    std::string folder() const { return path.string(); }

private:
    void write(const char* name, const std::vector<std::string>& lines, std::size_t length) {
        std::ofstream out(path / "NavData" / name, std::ios::binary);
        out << std::string(length - 1, ' ') << '\n';
        for (const std::string& l : lines) out << l;
    }
};

// The variable store and its aircraft, with the helpers the tests share.
struct flying {
    host::variable_store vars;

    double get(const char* name) { return vars.read_number(host::token_lookup(name)->token); }
    void put(const char* name, double value) { EXPECT_TRUE(vars.set_number(host::token_lookup(name)->token, value)) << name; }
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
