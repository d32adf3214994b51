// The simulated aircraft: engines, fuel, the flight path, the position it flies to, the limits it
// keeps, the radio values it derives, and its scenario commands and window key.
#include "core/aircraft.h"
#include "core/scenario.h"
#include "window/panel_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

namespace {

using host::AIRCRAFT_STEP_SECONDS;

constexpr double N1_RAW = 163.84, FUEL_FLOW_RAW = 66.138, EGT_RAW = 19.05;
constexpr double KG_PER_GALLON = 2.9944207565998364;
constexpr double KNOT = 0.514444, FOOT = 0.3048;
constexpr double LONGITUDE_TURN = 281474976710656.0; // 2^48

struct Aircraft : ::testing::Test {
    host::variable_store vars;
    host::aircraft plane{vars, ""};

    double get(const char* name) { return vars.read_number(host::token_lookup(name)->token); }
    void put(const char* name, double value) { ASSERT_TRUE(vars.set_number(host::token_lookup(name)->token, value)); }
    double fuel_kg() { return (get("FUEL_TANK_1") + get("FUEL_TANK_2") + get("FUEL_TANK_3")) * KG_PER_GALLON; }
    void throttles(double raw) {
        put("THROTTLE_1", raw);
        put("THROTTLE_2", raw);
    }
    // In the air at this indicated speed and height above sea level, no wind, no variation.
    void airborne(double knots, double metres, double heading) {
        put("ON_GROUND", 0);
        put("AIRSPEED", knots);
        put("ALTITUDE_MSL_METRES", metres);
        put("HEADING", heading);
        put("MAGNETIC_VARIATION", 0);
        put("WIND_X", 0);
        put("WIND_Y", 0);
        put("PITCH", -3); // a little nose up, about what level flight at these speeds needs
    }
};

TEST_F(Aircraft, EnginesSpoolTowardTheThrottleWithoutPassingIt) {
    const struct {
        double throttle, n1; // percent the engines settle at
    } cases[] = {{0, 20}, {8192, 60}, {16384, 100}, {-4096, 70}, {30000, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throttle);
        vars.reset();
        throttles(c.throttle);
        double previous = 0;
        for (int i = 0; i < 18 * 30; ++i) {
            plane.step();
            double n1 = get("N1_1") / N1_RAW;
            ASSERT_GE(n1, previous - 1e-9) << "step " << i; // spooling up, never back
            ASSERT_LE(n1, c.n1 + 1e-9) << "step " << i;     // never beyond the target
            if (i == 17) {
                EXPECT_LT(n1, 0.5 * c.n1) << "one second is not enough to spool up";
            }
            previous = n1;
        }
        EXPECT_NEAR(get("N1_1") / N1_RAW, c.n1, 0.1);
        EXPECT_DOUBLE_EQ(get("N1_2"), get("N1_1"));
    }
}

TEST_F(Aircraft, MoreThrustRunsHotterAndBurnsMore) {
    throttles(0);
    plane.advance(30);
    double idle_egt = get("EGT_1") / EGT_RAW, idle_flow = get("FUEL_FLOW_1") / FUEL_FLOW_RAW;
    double idle_n2 = get("N2_1") / N1_RAW, idle_thrust = plane.thrust_newtons();
    throttles(16384);
    plane.advance(30);
    EXPECT_NEAR(idle_egt, 420, 1);
    EXPECT_NEAR(idle_flow, 5, 0.1);
    EXPECT_NEAR(idle_n2, 60, 0.1);
    EXPECT_NEAR(get("EGT_1") / EGT_RAW, 850, 1);
    EXPECT_NEAR(get("FUEL_FLOW_1") / FUEL_FLOW_RAW, 45, 0.1);
    EXPECT_NEAR(get("N2_1") / N1_RAW, 100, 0.1);
    EXPECT_GT(plane.thrust_newtons(), 10 * idle_thrust);
    throttles(-4096); // reverse: the thrust pushes backwards
    plane.advance(10);
    EXPECT_LT(plane.thrust_newtons(), 0);
}

TEST_F(Aircraft, FuelBurnsAtTheFuelFlowFromEveryTank) {
    throttles(16384);
    double start = fuel_kg(), expected = 0;
    for (int i = 0; i < 18 * 60; ++i) {
        plane.step();
        expected += (get("FUEL_FLOW_1") + get("FUEL_FLOW_2")) / FUEL_FLOW_RAW * AIRCRAFT_STEP_SECONDS / 60;
    }
    EXPECT_NEAR(start - fuel_kg(), expected, 1e-6);
    EXPECT_GT(expected, 80); // about 90 kg a minute at full thrust
    EXPECT_DOUBLE_EQ(get("FUEL_TANK_1"), get("FUEL_TANK_2"));
    EXPECT_DOUBLE_EQ(get("FUEL_TANK_2"), get("FUEL_TANK_3"));
}

TEST_F(Aircraft, EmptyTanksStopTheEngines) {
    put("FUEL_TANK_1", 0.01);
    put("FUEL_TANK_2", 0);
    put("FUEL_TANK_3", 0.5);
    throttles(16384);
    plane.advance(60);
    for (const char* tank : {"FUEL_TANK_1", "FUEL_TANK_2", "FUEL_TANK_3"}) EXPECT_EQ(get(tank), 0) << tank;
    EXPECT_LT(get("N1_1") / N1_RAW, 1);
    EXPECT_LT(get("FUEL_FLOW_1") / FUEL_FLOW_RAW, 0.5);
}

TEST_F(Aircraft, MovesAlongItsTrueHeadingAtItsGroundSpeed) {
    for (double heading : {0.0, 45.0, 90.0, 200.0, 315.0}) {
        SCOPED_TRACE(heading);
        vars.reset();
        airborne(250, 3000, heading);
        put("MAGNETIC_VARIATION", 2); // true = magnetic + 2
        throttles(10000);
        double lat0 = host::aircraft_latitude(vars), lon0 = host::aircraft_longitude(vars);
        double flown = 0;
        for (int i = 0; i < 18 * 60; ++i) {
            plane.step();
            flown += plane.true_airspeed() * std::cos(std::asin(get("VERTICAL_SPEED") * 0.780288 * FOOT / 60 /
                                                                plane.true_airspeed())) * AIRCRAFT_STEP_SECONDS;
        }
        double lat1 = host::aircraft_latitude(vars), lon1 = host::aircraft_longitude(vars);
        EXPECT_GT(flown, 6000);
        EXPECT_NEAR(host::distance_metres(lat0, lon0, lat1, lon1), flown, flown * 1e-3);
        double bearing = host::bearing_degrees(lat0, lon0, lat1, lon1);
        EXPECT_NEAR(std::remainder(bearing - (heading + 2), 360), 0, 0.05);
        EXPECT_DOUBLE_EQ(get("HEADING_TRUE"), std::fmod(heading + 2, 360));
    }
}

TEST_F(Aircraft, PositionTokensKeepTheirUnits) {
    // One degree of latitude is 111,130.6 units of token 71; token 72 is 2^48 a turn.
    airborne(250, 3000, 0);
    put("LATITUDE", 0);
    put("LONGITUDE", 0);
    EXPECT_DOUBLE_EQ(host::aircraft_latitude(vars), 0);
    double north = 0;
    for (int i = 0; i < 18 * 10; ++i) {
        plane.step();
        north += plane.true_airspeed() * AIRCRAFT_STEP_SECONDS; // level enough: cos(path) ~ 1
    }
    EXPECT_NEAR(get("LATITUDE"), north, north * 2e-3);
    EXPECT_NEAR(host::aircraft_latitude(vars), north * 8.998425275576774e-6, 1e-5);
    EXPECT_NEAR(get("LONGITUDE"), 0, 1e-3);

    // Due east on the equator: a metre is 360 / 2^48 / 111,130.6 of a degree.
    vars.reset();
    airborne(250, 3000, 90);
    put("LATITUDE", 0);
    put("LONGITUDE", 0);
    plane.step();
    double east = plane.true_airspeed() * AIRCRAFT_STEP_SECONDS;
    EXPECT_NEAR(get("LONGITUDE") / LONGITUDE_TURN * 360 * host::METRES_PER_DEGREE, east, east * 1e-3);
}

TEST_F(Aircraft, TheWindCarriesItInTheAirOnly) {
    airborne(250, 3000, 0);
    put("WIND_X", 20); // towards the east
    put("LATITUDE", 0);
    put("LONGITUDE", 0);
    plane.advance(60);
    double east = get("LONGITUDE") / LONGITUDE_TURN * 360 * host::METRES_PER_DEGREE;
    EXPECT_NEAR(east, 20 * KNOT * 60, 1);

    vars.reset(); // rolling on the ground, the wind does not push it sideways
    put("PARKING_BRAKE", 0);
    put("AIRSPEED", 60);
    put("HEADING", 0);
    put("MAGNETIC_VARIATION", 0);
    put("LONGITUDE", 0);
    plane.advance(10);
    EXPECT_EQ(get("ON_GROUND"), 1);
    EXPECT_EQ(get("LONGITUDE"), 0);
}

TEST_F(Aircraft, AltitudeFollowsVerticalSpeed) {
    airborne(200, 2000, 90);
    put("PITCH", -10); // nose up: it climbs
    put("BARO_INHG", 30.92);
    throttles(16384);
    for (int i = 0; i < 18 * 20; ++i) {
        double before = get("ALTITUDE_MSL_METRES");
        plane.step();
        double climb = get("VERTICAL_SPEED") * 0.780288 * FOOT / 60 * AIRCRAFT_STEP_SECONDS;
        ASSERT_NEAR(get("ALTITUDE_MSL_METRES") - before, climb, 1e-9) << "step " << i;
    }
    EXPECT_GT(get("ALTITUDE_MSL_METRES"), 2100);
    // The altimeter shows the height in feet, 1,000 feet higher with one inch more set.
    EXPECT_NEAR(get("ALTITUDE"), get("ALTITUDE_MSL_METRES") / FOOT + 1000, 1e-6);
    // Mach follows the true airspeed: higher up the same indicated speed is faster.
    double tas_knots = plane.true_airspeed() / KNOT;
    EXPECT_GT(tas_knots, get("AIRSPEED"));
    EXPECT_NEAR(get("MACH") / 20480, plane.true_airspeed() / 336.4, 0.02);
}

TEST_F(Aircraft, RollsLiftsOffAndLandsOnTheGround) {
    put("PARKING_BRAKE", 0);
    put("FLAPS", 8192);
    throttles(16384);
    plane.advance(20);
    EXPECT_EQ(get("ON_GROUND"), 1);
    EXPECT_GT(get("AIRSPEED"), 80);
    EXPECT_EQ(get("ALTITUDE_MSL_METRES"), 28877.0 / 256); // on the ground elevation
    EXPECT_EQ(get("VERTICAL_SPEED"), 0);
    put("PITCH", -10); // rotate
    plane.advance(30);
    EXPECT_EQ(get("ON_GROUND"), 0);
    EXPECT_GT(get("VERTICAL_SPEED"), 0);

    // Nose down, throttles back: it comes down to the ground and stays on it.
    put("PITCH", 5);
    throttles(0);
    for (int i = 0; i < 18 * 120 && get("ON_GROUND") == 0; ++i) plane.step();
    ASSERT_EQ(get("ON_GROUND"), 1);
    plane.advance(5);
    EXPECT_EQ(get("ALTITUDE_MSL_METRES"), 28877.0 / 256);
    EXPECT_EQ(get("VERTICAL_SPEED"), 0);
}

TEST_F(Aircraft, BrakesHoldAndNothingRollsBackwards) {
    throttles(0); // parking brake set (the default): idle thrust does not move it
    plane.advance(30);
    EXPECT_EQ(get("AIRSPEED"), 0);
    EXPECT_EQ(get("LATITUDE"), 5447686.0);

    put("PARKING_BRAKE", 0); // full reverse from 40 knots stops it and no more
    put("AIRSPEED", 40);
    throttles(-4096);
    for (int i = 0; i < 18 * 60; ++i) { // heading 085: every step north a little, or not at all
        double before = get("LATITUDE");
        plane.step();
        ASSERT_GE(get("AIRSPEED"), 0) << "step " << i;
        ASSERT_GE(get("LATITUDE"), before) << "step " << i;
    }
    EXPECT_EQ(get("AIRSPEED"), 0);
    double north = get("LATITUDE");
    plane.advance(10);
    EXPECT_EQ(get("LATITUDE"), north);
}

TEST_F(Aircraft, BankTurnsAndHeadingWraps) {
    airborne(250, 3000, 10);
    put("BANK", 25); // left wing down: heading decreases, through 0 to 359
    throttles(10000);
    plane.advance(1);
    double rate = std::remainder(get("HEADING") - 10, 360); // degrees a second
    double expected = -9.80665 * std::tan(25 * std::numbers::pi / 180) / plane.true_airspeed() * 180 / std::numbers::pi;
    EXPECT_NEAR(rate, expected, std::abs(expected) * 0.3);
    plane.advance(10);
    EXPECT_GE(get("HEADING"), 0);
    EXPECT_LT(get("HEADING"), 360);
    EXPECT_GT(get("HEADING"), 300);

    put("BANK", -25); // right
    put("HEADING", 355);
    plane.advance(5);
    EXPECT_GT(get("HEADING"), 0);
    EXPECT_LT(get("HEADING"), 90);
}

TEST_F(Aircraft, LongitudeWrapsAndLatitudeStopsAtThePole) {
    airborne(250, 3000, 90);
    put("LATITUDE", 0);
    put("LONGITUDE", LONGITUDE_TURN - 1000); // just west of 0 degrees, flying east across it
    plane.advance(1);
    EXPECT_GE(get("LONGITUDE"), 0);
    EXPECT_LT(get("LONGITUDE"), LONGITUDE_TURN / 360); // a little east of 0
    EXPECT_NEAR(host::aircraft_longitude(vars), 0, 0.01);

    put("LONGITUDE", LONGITUDE_TURN / 2 - 1000); // to 180 degrees: west from there
    plane.advance(1);
    EXPECT_GT(get("LONGITUDE"), LONGITUDE_TURN / 2);
    EXPECT_NEAR(host::aircraft_longitude(vars), -180, 0.01);

    vars.reset();
    airborne(250, 3000, 0);
    put("LATITUDE", 89.99 * host::METRES_PER_DEGREE);
    plane.advance(20);
    EXPECT_LE(host::aircraft_latitude(vars), 90);
    EXPECT_NEAR(host::aircraft_latitude(vars), 90, 1e-9);
}

TEST_F(Aircraft, AdvanceCarriesTheRemainder) {
    EXPECT_EQ(plane.advance(0.03), 0);
    EXPECT_EQ(get("N1_1"), 0);
    EXPECT_EQ(plane.advance(0.03), 1);
    EXPECT_GT(get("N1_1"), 0);
    EXPECT_NEAR(plane.remainder(), 0.06 - AIRCRAFT_STEP_SECONDS, 1e-12);
    EXPECT_EQ(plane.advance(30), 540);
}

TEST(RadioFrequencies, FromTheirBcdWords) {
    const struct {
        i32 bcd;
        long nav_khz;
    } nav[] = {{0x1535, 115350}, {0x0800, 108000}, {0x1795, 117950}, {0x1705, 117050}};
    for (const auto& c : nav) EXPECT_EQ(host::nav_frequency_khz(c.bcd), c.nav_khz) << std::hex << c.bcd;
    EXPECT_EQ(host::adf_frequency_khz(0x0302), 302);
    EXPECT_EQ(host::adf_frequency_khz(0x0999), 999);
}

// A simulator folder with its own small NavData.
struct Radios : Aircraft {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("aircraft_radios_" + std::to_string(getpid()));

    static std::string line(const char* ident, long khz, double elevation_ft, double lat, double lon) {
        std::string l(94, ' ');
        l += '\n';
        std::memset(&l[0], 0, 5);
        std::memcpy(&l[0], ident, std::strlen(ident));
        char f[32];
        std::snprintf(f, sizeof f, "%7ld", khz);
        l.replace(35, 7, f);
        std::snprintf(f, sizeof f, "%6.0f", elevation_ft);
        l.replace(51, 6, f);
        std::snprintf(f, sizeof f, "%15.10f", lat);
        l.replace(62, 15, f);
        std::snprintf(f, sizeof f, "%16.10f", lon);
        l.replace(78, 16, f);
        return l;
    }
    static void write(const std::filesystem::path& path, const std::vector<std::string>& lines) {
        std::ofstream out(path, std::ios::binary);
        out << std::string(94, ' ') << '\n'; // the header, as long as a line
        for (const std::string& l : lines) out << l;
    }

    void SetUp() override {
        std::filesystem::create_directories(folder / "NavData");
        // 10 nautical miles north of the origin at sea level, two stations of one name, one due
        // east, and a beacon due west.
        const double ten_nm = 10 * 1852 / host::METRES_PER_DEGREE;
        write(folder / "NavData" / "vor.dat",
              {line("NTH", 112500, 0, ten_nm, 0), line("NTH", 113000, 0, -ten_nm, 0),
               line("EST", 117050, 0, 0, ten_nm)});
        write(folder / "NavData" / "ndb.dat", {line("WS", 302, 0, 0, -ten_nm)});
        vars.set_text(47, "NTH");
        vars.set_number(24, 0x1250);
        vars.set_text(56, "EST");
        vars.set_number(27, 0x1705);
        vars.set_text(19, "WS");
        vars.set_number(16, 0x0302);
        airborne(250, 0, 0);
        put("LATITUDE", 0);
        put("LONGITUDE", 0);
        put("GROUND_ELEVATION", -256000); // no ground near
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(Radios, StationsFromTheFile) {
    auto vors = host::read_stations((folder / "NavData" / "vor.dat").string());
    ASSERT_EQ(vors.size(), 3u);
    EXPECT_EQ(vors[0].ident, "NTH");
    EXPECT_EQ(vors[1].frequency, 113000);
    EXPECT_NEAR(vors[2].longitude, 10 * 1852 / host::METRES_PER_DEGREE, 1e-9);
    EXPECT_EQ(host::find_station(vors, "NTH", 113000), &vors[1]);
    EXPECT_EQ(host::find_station(vors, "NTH", 117050), nullptr);
    EXPECT_TRUE(host::read_stations((folder / "none.dat").string()).empty());
}

TEST_F(Radios, DmeDistanceClosingSpeedAndBearings) {
    host::aircraft radios(vars, folder.string());
    put("HEADING", 0);
    radios.step();
    double moved_nm = get("LATITUDE") / 1852;
    EXPECT_NEAR(get("DME_DISTANCE"), 10 - moved_nm, 1e-3); // NTH on 112.50, not its namesake south
    EXPECT_NEAR(get("DME_SPEED"), radios.true_airspeed() / KNOT, 0.5);
    EXPECT_NEAR(get("NAV2_BEARING"), 90, 0.1);  // EST to the right
    EXPECT_NEAR(get("ADF_BEARING"), 270, 0.1);  // WS to the left

    // Higher up the DME measures the slant; turned east, the bearings turn with the nose.
    put("ALTITUDE_MSL_METRES", 6 * 1852);
    put("HEADING", 90);
    put("BANK", 0);
    radios.step();
    double across = 10 - get("LATITUDE") / 1852;
    EXPECT_NEAR(get("DME_DISTANCE"), std::hypot(across, 6), 0.01);
    EXPECT_NEAR(std::remainder(get("NAV2_BEARING"), 360), 0, 0.5);
    EXPECT_NEAR(get("ADF_BEARING"), 180, 0.5);
}

// NAV1 on NTH, 10 miles north: the deviation from the selected course, positive when the course
// lies to the right, full scale (127) at 10 degrees, the same sense flying away from the station.
TEST_F(Radios, CourseDeviationFromTheTunedVor) {
    host::aircraft radios(vars, folder.string());
    put("NAV1_STATUS", 0x08);
    struct deviation_case {
        double course, deviation;
    };
    // The station lies due north: the course 005 to it passes west of the aircraft (left, flying
    // it), 355 east; 30 degrees off is beyond full scale. Flying from the station south on 175,
    // its line lies east, on the left again.
    for (deviation_case c : {deviation_case{0, 0}, deviation_case{5, -63.5}, deviation_case{355, 63.5},
                             deviation_case{30, -127}, deviation_case{180, 0}, deviation_case{175, -63.5}}) {
        SCOPED_TRACE(c.course);
        put("NAV1_COURSE", c.course);
        put("LATITUDE", 0);
        put("LONGITUDE", 0);
        put("HEADING", 0);
        radios.step();
        EXPECT_NEAR(get("NAV1_DEVIATION"), c.deviation, 0.5);
        EXPECT_EQ(vars.read_number(46), 0x01) << "a usable signal with DME";
    }
}

TEST_F(Radios, UntunedStationsLeaveTheValues) {
    host::aircraft radios(vars, folder.string());
    put("DME_DISTANCE", 42);
    put("NAV2_BEARING", 7);
    vars.set_number(24, 0x1300); // 113.00: NTH south, so this one is tuned
    vars.set_text(56, "XXX");    // no such station
    vars.set_number(16, 0x0303); // no beacon on 303
    put("ADF_BEARING", 11);
    radios.step();
    EXPECT_NEAR(get("DME_DISTANCE"), 10 + get("LATITUDE") / 1852, 1e-3); // behind the aircraft
    EXPECT_EQ(get("NAV2_BEARING"), 7);
    EXPECT_EQ(get("ADF_BEARING"), 11);
    vars.set_number(24, 0x1400);
    put("DME_DISTANCE", 42);
    radios.step();
    EXPECT_EQ(get("DME_DISTANCE"), 42);
}

TEST(AircraftScenario, FliesOnlyWhileOnAndCarriesPartSteps) {
    auto folder = std::filesystem::temp_directory_path() / ("aircraft_scenario_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    host::panel panel(folder.string());
    auto run = [&](const std::string& text) {
        host::scenario_result r = host::scenario_run_text(panel, text, "test.scn", folder.string());
        EXPECT_TRUE(r.ok) << r.message;
    };
    run("set THROTTLE_1 16384\ntime +5\nexpect var N1_1 0\n"); // off by default
    run("aircraft on\ntime +0.03\nexpect var N1_1 0\n");        // less than a step
    EXPECT_EQ(panel.vars().read_number(136), 0);
    host::scenario_result r = host::scenario_run_text(panel, "aircraft on\ntime +0.03\ntime +0.03\n", "t.scn", "");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_GT(panel.vars().read_number(136), 0); // the two part steps made one
    double n1 = panel.vars().read_number(136);
    run("aircraft on\ntime +1\naircraft off\n");
    EXPECT_GT(panel.vars().read_number(136), n1);
    n1 = panel.vars().read_number(136);
    run("aircraft off\ntime +1\n");
    EXPECT_EQ(panel.vars().read_number(136), n1);

    const char* const errors[][2] = {
        {"aircraft maybe\n", "usage: aircraft on|off"},
        {"aircraft\n", ""},
        {"aircraft on\ntime 5\n", "usage: time +SECONDS"},
        {"aircraft on\ntime +-1\n", "time only goes forward"},
    };
    for (const auto& e : errors) {
        host::scenario_result bad = host::scenario_run_text(panel, e[0], "bad.scn", "");
        EXPECT_FALSE(bad.ok) << e[0];
        EXPECT_NE(bad.message.find(e[1]), std::string::npos) << bad.message;
    }
    std::filesystem::remove_all(folder);
}

TEST(AircraftKey, FStopsAndStartsTheAircraft) {
    using action = host::host_key_action;
    EXPECT_EQ(host::host_key('F', false, false).what, action::toggle_aircraft);
    EXPECT_EQ(host::host_key('F', true, false).what, action::none);
    EXPECT_EQ(host::host_key('F', false, true).what, action::none);
}

} // namespace
