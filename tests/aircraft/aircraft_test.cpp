// The simulated aircraft: engines, fuel, the flight path, the position it flies to, the limits it
// keeps, the radio values it derives, and its scenario commands and window key.
#include "core/aircraft.h"
#include "core/flight_script.h"
#include "core/scenario.h"
#include "runtime/vocabulary/tokens.h"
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

// Raw token units per unit the tests compare in: full N1 is 16384 raw for 100 percent, so 163.84 a
// percent, and idle N2 of 60 percent is 9830.4 raw. Fuel flow is compared in kg a minute.
constexpr double N1_RAW = 163.84, FUEL_FLOW_RAW = 66.138, EGT_RAW = 19.05;
constexpr double KG_PER_GALLON = 2.9944207565998364;
// Metres a second in a knot, and metres in a foot.
constexpr double KNOT = 0.514444, FOOT = 0.3048;
constexpr double LONGITUDE_TURN = 281474976710656.0; // 2^48

// Each test gets its own store and an aircraft that works on it: a test writes variables with put,
// steps `plane` and reads the outcome with get. `vars` must stay declared before `plane`, because
// members are built in that order and the aircraft is built from the store.
struct Aircraft : ::testing::Test {
    host::variable_store vars;
    host::aircraft plane{vars, ""};

    Aircraft() { engines_lit(); }
    // Fuel selected, starters at run and N2 at idle: the engines burn, N1 has yet to spool up.
    void engines_lit() {
        for (const char* name : {"FUEL_SELECTOR_1", "FUEL_SELECTOR_2"})
            put(name, 1);
        for (const char* name : {"STARTER_1", "STARTER_2"})
            put(name, 2);
        for (const char* name : {"N2_1", "N2_2"})
            put(name, 60 * N1_RAW);
    }
    // Puts the variables back to their start for the next case of a loop, then lights the engines
    // again. `plane` stays the same object; only the store is reset.
    void reset() {
        vars.reset();
        engines_lit();
    }

    // The name must be in the token table, since the looked-up row is dereferenced without a
    // check.
    double get(const char* name) { return vars.read_number(host::token_lookup(name)->token); }
    // ASSERT_TRUE needs a function returning void and leaves only this helper: after a refused
    // write the test is marked failed but runs on.
    void put(const char* name, double value) {
        ASSERT_TRUE(vars.set_number(host::token_lookup(name)->token, value));
    }
    double fuel_kg() {
        return (get("FUEL_TANK_1") + get("FUEL_TANK_2") + get("FUEL_TANK_3")) * KG_PER_GALLON;
    }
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
        // Without variation the magnetic heading is also the true one. A test that wants variation
        // or wind must put it after this call, or it is overwritten here.
        put("MAGNETIC_VARIATION", 0);
        put("WIND_X", 0);
        put("WIND_Y", 0);
        put("PITCH", -3); // a little nose up, about what level flight at these speeds needs
    }
};

TEST_F(Aircraft, EnginesSpoolTowardTheThrottleWithoutPassingIt) {
    // Forward throttle runs linearly from 20 percent at idle to 100: 8192 is half of 16384, so 20
    // + 0.5 x 80 = 60. Full reverse, -4096, settles at 70, and 30000 counts as full throttle.
    const struct {
        double throttle, n1; // percent the engines settle at
    } cases[] = {{0, 20}, {8192, 60}, {16384, 100}, {-4096, 70}, {30000, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throttle);
        reset();
        throttles(c.throttle);
        double previous = 0;
        // The aircraft makes 18 steps a second, so this is 30 seconds; stepping singly lets every
        // intermediate N1 be checked, not just the last.
        for (int i = 0; i < 18 * 30; ++i) {
            plane.step();
            double n1 = get("N1_1") / N1_RAW;
            ASSERT_GE(n1, previous - 1e-9) << "step " << i; // spooling up, never back
            ASSERT_LE(n1, c.n1 + 1e-9) << "step " << i;     // never beyond the target
            // Step 17 is the eighteenth, the end of the first second. This catches an engine that
            // jumps to its target, which the two checks above would let through.
            if (i == 17) {
                EXPECT_LT(n1, 0.5 * c.n1) << "one second is not enough to spool up";
            }
            previous = n1;
        }
        EXPECT_NEAR(get("N1_1") / N1_RAW, c.n1, 0.1);
        // Both engines had the same inputs, so they must agree exactly.
        EXPECT_DOUBLE_EQ(get("N1_2"), get("N1_1"));
    }
}

TEST_F(Aircraft, MoreThrustRunsHotterAndBurnsMore) {
    throttles(0);
    // Thirty seconds let the engines settle. The idle readings are taken before the throttles
    // move, because the next run overwrites the same variables.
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

// Adds up the fuel flow step by step and compares the sum with what left the tanks.
TEST_F(Aircraft, FuelBurnsAtTheFuelFlowFromEveryTank) {
    throttles(16384);
    double start = fuel_kg(), expected = 0;
    for (int i = 0; i < 18 * 60; ++i) {
        plane.step();
        // The flow read after a step is the one that step burned. It is in kg a minute for each
        // engine, so the sum of both is multiplied by the step's seconds and divided by 60.
        expected +=
            (get("FUEL_FLOW_1") + get("FUEL_FLOW_2")) / FUEL_FLOW_RAW * AIRCRAFT_STEP_SECONDS / 60;
    }
    EXPECT_NEAR(start - fuel_kg(), expected, 1e-6);
    // Two engines at 45 kg a minute make 90; spooling up costs a little of that, so the bound is
    // 80. It also keeps the comparison above from passing with no fuel burned.
    EXPECT_GT(expected, 80); // about 90 kg a minute at full thrust
    EXPECT_DOUBLE_EQ(get("FUEL_TANK_1"), get("FUEL_TANK_2"));
    EXPECT_DOUBLE_EQ(get("FUEL_TANK_2"), get("FUEL_TANK_3"));
}

TEST_F(Aircraft, EmptyTanksStopTheEngines) {
    // Uneven contents make the tanks run dry at different moments. Together they hold 0.51
    // gallons, about 1.5 kg, which full thrust burns in a few seconds of the minute flown; each
    // must then stop at exactly 0, not below.
    put("FUEL_TANK_1", 0.01);
    put("FUEL_TANK_2", 0);
    put("FUEL_TANK_3", 0.5);
    throttles(16384);
    plane.advance(60);
    for (const char* tank : {"FUEL_TANK_1", "FUEL_TANK_2", "FUEL_TANK_3"})
        EXPECT_EQ(get(tank), 0) << tank;
    // The engines wind down gradually, so these are upper bounds and not exact zeros.
    EXPECT_LT(get("N1_1") / N1_RAW, 1);
    EXPECT_LT(get("FUEL_FLOW_1") / FUEL_FLOW_RAW, 0.5);
}

TEST_F(Aircraft, MovesAlongItsTrueHeadingAtItsGroundSpeed) {
    for (double heading : {0.0, 45.0, 90.0, 200.0, 315.0}) {
        SCOPED_TRACE(heading);
        reset();
        airborne(250, 3000, heading);
        // Must follow airborne(), which sets the variation to 0.
        put("MAGNETIC_VARIATION", 2); // true = magnetic + 2
        throttles(10000);
        double lat0 = host::aircraft_latitude(vars), lon0 = host::aircraft_longitude(vars);
        double flown = 0;
        for (int i = 0; i < 18 * 60; ++i) {
            plane.step();
            // Adds the horizontal part of the way. The vertical speed, brought to feet a minute
            // and then to metres a second, over the true airspeed is the sine of the path angle;
            // the cosine of that angle gives the share covered over the ground.
            flown += plane.true_airspeed() *
                     std::cos(std::asin(get("VERTICAL_SPEED") * 0.780288 * FOOT / 60 /
                                        plane.true_airspeed())) *
                     AIRCRAFT_STEP_SECONDS;
        }
        double lat1 = host::aircraft_latitude(vars), lon1 = host::aircraft_longitude(vars);
        // 250 knots are 128.6 m/s, about 7,700 m in the minute; the bound shows that the aircraft
        // really flew before distance and bearing are compared.
        EXPECT_GT(flown, 6000);
        EXPECT_NEAR(host::distance_metres(lat0, lon0, lat1, lon1), flown, flown * 1e-3);
        double bearing = host::bearing_degrees(lat0, lon0, lat1, lon1);
        // remainder folds the difference into -180 to 180, so bearings on either side of north, or
        // given in another range, still compare as close: 317 and -43 differ by 0.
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
    // A unit of LATITUDE is about a metre, so the token compares directly with the metres flown
    // from 0.
    EXPECT_NEAR(get("LATITUDE"), north, north * 2e-3);
    // The factor is degrees a metre, 1 / 111,130.6.
    EXPECT_NEAR(host::aircraft_latitude(vars), north * 8.998425275576774e-6, 1e-5);
    EXPECT_NEAR(get("LONGITUDE"), 0, 1e-3);

    // Due east on the equator: a metre is 360 / 2^48 / 111,130.6 of a degree.
    reset();
    airborne(250, 3000, 90);
    put("LATITUDE", 0);
    put("LONGITUDE", 0);
    plane.step();
    double east = plane.true_airspeed() * AIRCRAFT_STEP_SECONDS;
    // Turns the token into a fraction of a turn, then degrees, then metres. No cosine of the
    // latitude is needed, as it is 1 on the equator.
    EXPECT_NEAR(get("LONGITUDE") / LONGITUDE_TURN * 360 * host::METRES_PER_DEGREE, east,
                east * 1e-3);
}

TEST_F(Aircraft, TheWindCarriesItInTheAirOnly) {
    airborne(250, 3000, 0);
    put("WIND_X", 20); // towards the east
    put("LATITUDE", 0);
    put("LONGITUDE", 0);
    // Heading north, the aircraft itself adds nothing to the longitude, so the whole change is the
    // wind's: 20 x 0.514444 x 60 = 617 m.
    plane.advance(60);
    double east = get("LONGITUDE") / LONGITUDE_TURN * 360 * host::METRES_PER_DEGREE;
    EXPECT_NEAR(east, 20 * KNOT * 60, 1);

    reset(); // rolling on the ground, the wind does not push it sideways
    // The parking brake is set by default and would hold the aircraft, leaving nothing rolling to
    // test.
    put("PARKING_BRAKE", 0);
    put("AIRSPEED", 60);
    put("HEADING", 0);
    put("MAGNETIC_VARIATION", 0);
    // Starting from 0 on a due north heading allows an exact comparison: any sideways push would
    // show in LONGITUDE.
    put("LONGITUDE", 0);
    plane.advance(10);
    EXPECT_EQ(get("ON_GROUND"), 1);
    EXPECT_EQ(get("LONGITUDE"), 0);
}

TEST_F(Aircraft, AltitudeFollowsVerticalSpeed) {
    airborne(200, 2000, 90);
    put("PITCH", -10); // nose up: it climbs
    // One inch above the standard 29.92, which gives the 1,000 feet expected below.
    put("BARO_INHG", 30.92);
    throttles(16384);
    for (int i = 0; i < 18 * 20; ++i) {
        double before = get("ALTITUDE_MSL_METRES");
        plane.step();
        // The vertical speed is read after the step and must account for the whole height change
        // of that same step, so the two variables cannot drift apart.
        double climb = get("VERTICAL_SPEED") * 0.780288 * FOOT / 60 * AIRCRAFT_STEP_SECONDS;
        ASSERT_NEAR(get("ALTITUDE_MSL_METRES") - before, climb, 1e-9) << "step " << i;
    }
    EXPECT_GT(get("ALTITUDE_MSL_METRES"), 2100);
    // The altimeter shows the height in feet, 1,000 feet higher with one inch more set.
    EXPECT_NEAR(get("ALTITUDE"), get("ALTITUDE_MSL_METRES") / FOOT + 1000, 1e-6);
    // Mach follows the true airspeed: higher up the same indicated speed is faster.
    double tas_knots = plane.true_airspeed() / KNOT;
    EXPECT_GT(tas_knots, get("AIRSPEED"));
    // Takes 336.4 m/s as the speed of sound; the tolerance of 0.02 allows for its change with
    // height.
    EXPECT_NEAR(get("MACH") / 20480, plane.true_airspeed() / 336.4, 0.02);
}

TEST_F(Aircraft, RollsLiftsOffAndLandsOnTheGround) {
    put("PARKING_BRAKE", 0);
    put("FLAPS", 8192);
    throttles(16384);
    // With the pitch left alone the aircraft must stay down however fast it rolls; only the
    // rotation further on lifts it off.
    plane.advance(20);
    EXPECT_EQ(get("ON_GROUND"), 1);
    EXPECT_GT(get("AIRSPEED"), 80);
    // 28877 / 256 is about 112.8 m. On the ground the height is held at the elevation itself, and
    // dividing by a power of two is exact, so no tolerance is needed.
    EXPECT_EQ(get("ALTITUDE_MSL_METRES"), 28877.0 / 256); // on the ground elevation
    EXPECT_EQ(get("VERTICAL_SPEED"), 0);
    put("PITCH", -10); // rotate
    plane.advance(30);
    EXPECT_EQ(get("ON_GROUND"), 0);
    EXPECT_GT(get("VERTICAL_SPEED"), 0);

    // Nose down, throttles back: it comes down to the ground and stays on it.
    put("PITCH", 5);
    throttles(0);
    // Ends at touchdown or after two minutes, so an aircraft that never comes down fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 18 * 120 && get("ON_GROUND") == 0; ++i)
        plane.step();
    ASSERT_EQ(get("ON_GROUND"), 1);
    // Five more seconds show that it neither bounces nor sinks below the ground.
    plane.advance(5);
    EXPECT_EQ(get("ALTITUDE_MSL_METRES"), 28877.0 / 256);
    EXPECT_EQ(get("VERTICAL_SPEED"), 0);
}

TEST_F(Aircraft, BrakesHoldAndNothingRollsBackwards) {
    throttles(0); // parking brake set (the default): idle thrust does not move it
    plane.advance(30);
    EXPECT_EQ(get("AIRSPEED"), 0);
    // The default latitude, compared exactly: even the smallest creep under idle thrust fails.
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
    // The throttles are still in full reverse and the parking brake is off, so only the stop at
    // zero speed keeps the aircraft from backing away.
    plane.advance(10);
    EXPECT_EQ(get("LATITUDE"), north);
}

TEST_F(Aircraft, BankTurnsAndHeadingWraps) {
    airborne(250, 3000, 10);
    put("BANK", 25); // left wing down: heading decreases, through 0 to 359
    throttles(10000);
    plane.advance(1);
    // remainder gives the short way round, so a heading that had already passed through 0 would
    // still read as a small left turn.
    double rate = std::remainder(get("HEADING") - 10, 360); // degrees a second
    // The rate of a coordinated turn, g x tan(bank) / speed, turned from radians to degrees;
    // negative because left lowers the heading. At 150 m/s it is about 1.7 degrees a second.
    double expected = -9.80665 * std::tan(25 * std::numbers::pi / 180) / plane.true_airspeed() *
                      180 / std::numbers::pi;
    EXPECT_NEAR(rate, expected, std::abs(expected) * 0.3);
    plane.advance(10);
    EXPECT_GE(get("HEADING"), 0);
    EXPECT_LT(get("HEADING"), 360);
    // About 19 degrees to the left of 10 is near 351, so a value above 300 shows that the heading
    // wrapped instead of stopping at 0.
    EXPECT_GT(get("HEADING"), 300);

    put("BANK", -25); // right
    // Five seconds to the right turn about 9 degrees, enough to pass 360 and come out just above
    // 0.
    put("HEADING", 355);
    plane.advance(5);
    EXPECT_GT(get("HEADING"), 0);
    EXPECT_LT(get("HEADING"), 90);
}

TEST_F(Aircraft, LongitudeWrapsAndLatitudeStopsAtThePole) {
    airborne(250, 3000, 90);
    put("LATITUDE", 0);
    // 1,000 units are a fraction of a millimetre here, so the first step already crosses the line.
    // A second of flight is far less than the one degree allowed below.
    put("LONGITUDE", LONGITUDE_TURN - 1000); // just west of 0 degrees, flying east across it
    plane.advance(1);
    EXPECT_GE(get("LONGITUDE"), 0);
    EXPECT_LT(get("LONGITUDE"), LONGITUDE_TURN / 360); // a little east of 0
    EXPECT_NEAR(host::aircraft_longitude(vars), 0, 0.01);

    put("LONGITUDE", LONGITUDE_TURN / 2 - 1000); // to 180 degrees: west from there
    plane.advance(1);
    // The token simply counts on past half a turn, while aircraft_longitude gives the same place
    // as west, just above -180.
    EXPECT_GT(get("LONGITUDE"), LONGITUDE_TURN / 2);
    EXPECT_NEAR(host::aircraft_longitude(vars), -180, 0.01);

    reset();
    airborne(250, 3000, 0);
    // 0.01 degree short of the pole is about 1,100 m. Twenty seconds at over 128 m/s cover more
    // than twice that, so the aircraft would overshoot if the latitude were not held at 90.
    put("LATITUDE", 89.99 * host::METRES_PER_DEGREE);
    plane.advance(20);
    EXPECT_LE(host::aircraft_latitude(vars), 90);
    EXPECT_NEAR(host::aircraft_latitude(vars), 90, 1e-9);
}

TEST_F(Aircraft, AdvanceCarriesTheRemainder) {
    // advance returns the number of whole steps it ran. A step is 1/18 s, about 0.0556, so 0.03 s
    // runs none and is kept for the next call.
    EXPECT_EQ(plane.advance(0.03), 0);
    EXPECT_EQ(get("N1_1"), 0);
    EXPECT_EQ(plane.advance(0.03), 1);
    EXPECT_GT(get("N1_1"), 0);
    // 0.06 s less one step leaves about 0.0044 s, too little to add a step to the 30 x 18 = 540
    // below.
    EXPECT_NEAR(plane.remainder(), 0.06 - AIRCRAFT_STEP_SECONDS, 1e-12);
    EXPECT_EQ(plane.advance(30), 540);
}

TEST(AircraftScenario, FliesOnlyWhileOnAndCarriesPartSteps) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto folder =
        std::filesystem::temp_directory_path() / ("aircraft_scenario_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    host::panel panel(folder.string());
    // Each call is a scenario run of its own on the same panel, so variables set by one run are
    // still there in the next.
    auto run = [&](const std::string& text) {
        host::scenario_result r = host::scenario_run_text(panel, text, "test.scn", folder.string());
        EXPECT_TRUE(r.ok) << r.message;
    };
    // Engine 1 lit: fuel selected, starter at run, N2 at idle.
    run("set FUEL_SELECTOR_1 1\nset STARTER_1 2\nset N2_1 9830\n");
    // Full throttle and five seconds must change nothing until a scenario turns the aircraft on.
    run("set THROTTLE_1 16384\ntime +5\nexpect var N1_1 0\n"); // off by default
    run("aircraft on\ntime +0.03\nexpect var N1_1 0\n");       // less than a step
    EXPECT_EQ(panel.vars().read_number(token::N1_1), 0);
    host::scenario_result r =
        host::scenario_run_text(panel, "aircraft on\ntime +0.03\ntime +0.03\n", "t.scn", "");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_GT(panel.vars().read_number(token::N1_1), 0); // the two part steps made one
    double n1 = panel.vars().read_number(token::N1_1);
    run("aircraft on\ntime +1\naircraft off\n");
    EXPECT_GT(panel.vars().read_number(token::N1_1), n1);
    n1 = panel.vars().read_number(token::N1_1);
    run("aircraft off\ntime +1\n");
    EXPECT_EQ(panel.vars().read_number(token::N1_1), n1);

    // Each pair is a faulty scenario and a piece of text its error message must contain.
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

// The aircraft's scenario commands, one run each.
struct AircraftCommands : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("aircraft_commands_" + std::to_string(getpid()));
    // Held by pointer so that TearDown can destroy the panel before its folder is removed.
    std::unique_ptr<host::panel> panel;
    void SetUp() override {
        std::filesystem::create_directories(folder);
        panel = std::make_unique<host::panel>(folder.string());
    }
    void TearDown() override {
        panel.reset();
        std::filesystem::remove_all(folder);
    }
    host::scenario_result run(const std::string& text) {
        return host::scenario_run_text(*panel, text, "t.scn", "");
    }
};

TEST_F(AircraftCommands, StartInTheAirTrimmedLevel) {
    for (const char* start : {"aircraft start air 8000 250", "aircraft start air 3000 160",
                              "aircraft start air 33000 280"}) {
        SCOPED_TRACE(start);
        // The cases share one panel, so each must start from the default variables.
        panel->vars().reset();
        // "aircraft start air " is 19 characters long, so the height starts at 19 and ends at the
        // next space; the speed follows the last space. "aircraft start air 8000 250" gives 8000
        // and 250.
        std::string feet = std::string(start).substr(19, std::string(start).find(' ', 19) - 19);
        std::string knots = std::string(start).substr(std::string(start).rfind(' ') + 1);
        host::scenario_result r =
            run(std::string(start) + "\nexpect var ON_GROUND 0\nexpect var ALTITUDE " + feet +
                " 0.01\nexpect var AIRSPEED " + knots + "\nexpect var PARKING_BRAKE 0\n" +
                // a minute later, with nothing touched, still level at that speed
                "time +60\nexpect var ALTITUDE " + feet + " 30\nexpect var AIRSPEED " + knots +
                " 3\nexpect var BANK 0\nexpect var STARTER_1 2\n");
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_GT(panel->vars().read_number(token::N1_1) / 163.84,
                  20); // engines running above idle
    }
}

TEST_F(AircraftCommands, StartOnTheGroundWhereTheVariablesPutIt) {
    // Values set beforehand must survive the start: on the ground it readies brake, speed and
    // engines but leaves position and heading alone. The expected N2 of 9830.4 is 60 percent idle.
    panel->vars().set_number(token::LATITUDE, 5000000);
    panel->vars().set_number(token::HEADING, 123);
    host::scenario_result r =
        run("aircraft start ground\nexpect var ON_GROUND 1\nexpect var PARKING_BRAKE 1\n"
            "expect var AIRSPEED 0\nexpect var LATITUDE 5000000\nexpect var HEADING 123\n"
            "expect var N2_1 9830.4 0.1\nexpect var N2_2 9830.4 0.1\nexpect var THROTTLE_1 0\n"
            "time +30\nexpect var LATITUDE 5000000\nexpect var N2_1 9830.4 0.1\n");
    EXPECT_TRUE(r.ok) << r.message;
    const char* const errors[][2] = {
        {"aircraft start\n", "usage: aircraft"},
        {"aircraft start air 5000\n", "usage: aircraft"},
        {"aircraft start air 5000 0\n", "above 0 knots"},
        {"aircraft start sea\n", "usage: aircraft"},
        {"aircraft start ground now\n", "usage: aircraft"},
    };
    for (const auto& e : errors) {
        host::scenario_result bad = run(e[0]);
        EXPECT_FALSE(bad.ok) << e[0];
        EXPECT_NE(bad.message.find(e[1]), std::string::npos) << bad.message;
    }
}

TEST_F(AircraftCommands, ExpectVarWithATolerance) {
    panel->vars().set_number(token::AIRSPEED, 250.4);
    panel->vars().set_text(token::NAV1_IDENT, "CGN");
    // Without a tolerance the value must match as given. With 0.5, the stored 250.4 is 0.4 from
    // 250 and passes, but 0.6 from 251 and fails. A text variable takes no tolerance.
    const struct {
        const char* line;
        const char* error; // "" when it holds
    } cases[] = {
        {"expect var AIRSPEED 250.4", ""},
        {"expect var AIRSPEED 250", "holds 250.4, expected 250"},
        {"expect var AIRSPEED 250 0.5", ""},
        {"expect var AIRSPEED 251 0.5", "holds 250.4, expected 251"},
        {"expect var AIRSPEED 250 -1", "must not be negative"},
        {"expect var AIRSPEED 250 wide", "tolerance"},
        {"expect var NAV1_IDENT \"CGN\"", ""},
        {"expect var NAV1_IDENT \"CGN\" 1", "no tolerance"},
    };
    for (const auto& c : cases) {
        host::scenario_result r = run(std::string(c.line) + "\n");
        EXPECT_EQ(r.ok, c.error[0] == 0) << c.line << ": " << r.message;
        if (c.error[0] != 0) {
            EXPECT_NE(r.message.find(c.error), std::string::npos) << r.message;
        }
    }
}

TEST_F(AircraftCommands, PrintShowsTheVariables) {
    panel->vars().set_number(token::AIRSPEED, 250.5);
    panel->vars().set_text(token::NAV1_IDENT, "CGN");
    testing::internal::CaptureStdout();
    // 47 is a token number in place of a name; the output shows it under its name, NAV1_IDENT.
    // Text is printed in quotes and numbers without.
    host::scenario_result r = run("print AIRSPEED 47 NAV1_FREQUENCY\n");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(out, "AIRSPEED = 250.5\nNAV1_IDENT = \"CGN\"\nNAV1_FREQUENCY = 5429\n");
    EXPECT_FALSE(run("print\n").ok);
    EXPECT_FALSE(run("print NO_SUCH_TOKEN\n").ok);
}

TEST_F(AircraftCommands, AnEventWithoutARowIsReportedOnce) {
    testing::internal::CaptureStderr();
    // The same id goes out twice with different parameters, so the single line expected, with
    // parameter 7, shows that the first is reported and the second is not.
    panel->send_event(64999, 7);
    panel->send_event(64999, 8);
    panel->send_event(65896, 0); // a row: said nothing
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "panel: event 64999 (parameter 7, from the host) has no row in the event table: "
                   "nothing applied\n");
    EXPECT_EQ(panel->events().size(), 3u); // recorded all the same
}

TEST_F(AircraftCommands, AFlightScriptWaitsOnItsTimeLines) {
    // The script shares this aircraft with the test, and both work on the panel's variables.
    auto plane = std::make_shared<host::aircraft>(panel->vars(), folder.string());
    host::flight_script script(*panel, plane,
                               "set AP_HEADING 10\ntime +1\nset AP_HEADING 20\ntime +0.5\n"
                               "aircraft start ground\nset AP_HEADING 30\n",
                               "f.scn");
    // Even with no time passing, advance runs every line up to the first wait. It returns true
    // while the script still has lines to run.
    EXPECT_TRUE(script.advance(0));
    EXPECT_EQ(panel->vars().read_number(token::AP_HEADING), 10);
    EXPECT_TRUE(script.advance(0.9));
    EXPECT_EQ(panel->vars().read_number(token::AP_HEADING), 10); // still waiting
    // 0.9 + 0.2 passes the one second wait, so the second heading is set; the script then stops at
    // its next time line.
    EXPECT_TRUE(script.advance(0.2));
    EXPECT_EQ(panel->vars().read_number(token::AP_HEADING), 20);
    EXPECT_FALSE(script.advance(0.5)); // the rest ran: the script has ended
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.failed());
    EXPECT_EQ(panel->vars().read_number(token::AP_HEADING), 30);
    EXPECT_EQ(panel->vars().read_number(token::ON_GROUND), 1); // started the aircraft it shares
    // Starting on the ground leaves the engines idling at 20 percent N1.
    EXPECT_EQ(panel->vars().read_number(token::N1_1), 20 * 163.84);

    host::flight_script bad(
        *panel, plane, "set AP_HEADING 10\nexpect var AP_HEADING 11\nset AP_HEADING 40\n", "b.scn");
    // advance returns false for an ended script and for a failed one alike; failed() tells them
    // apart.
    EXPECT_FALSE(bad.advance(0));
    EXPECT_TRUE(bad.failed());
    EXPECT_NE(bad.message().find("b.scn:2: token AP_HEADING holds 10"), std::string::npos)
        << bad.message();
    EXPECT_EQ(panel->vars().read_number(token::AP_HEADING), 10);
}

TEST(AircraftKey, FResetsTheFlight) {
    using action = host::host_key_action;
    // The second argument is Shift; with either flag set, F does not reset the flight.
    EXPECT_EQ(host::host_key('F', false, false).what, action::reset_flight);
    EXPECT_EQ(host::host_key('F', true, false).what, action::none);
    EXPECT_EQ(host::host_key('F', false, true).what, action::none);
}

// The simulator's flying keys, each pressed from the same start: what it changes, and whether a
// held key repeats it.
TEST(AircraftKey, FlyingKeysMoveTheControls) {
    constexpr int KEYPAD_2 = 98, KEYPAD_4 = 100, KEYPAD_6 = 102, KEYPAD_8 = 104, F1 = 112,
                  SLASH = 191;
    // Throttle keys move 1024 at a time, 9000 to 7976, and stop at -4096 and 16384. Flap keys go
    // to the next multiple of 4096, so 5000 drops to 4096 and not to 904, with 16383 as the top.
    // Pitch stops at -30 and bank at -60, so a bank of -59 moves by only one. The spoiler key
    // opens from 0 and closes from 8000.
    const struct {
        int key;
        const char* token;
        double before, after;
        bool repeats;
    } cases[] = {
        {KEYPAD_8, "PITCH", -3, -2, true},
        {KEYPAD_2, "PITCH", -3, -4, true}, // nose down positive
        {KEYPAD_2, "PITCH", -30, -30, true},
        {KEYPAD_4, "BANK", 0, 2, true}, // left wing down positive
        {KEYPAD_6, "BANK", -59, -60, true},
        {F1, "THROTTLE_1", 9000, 0, false},
        {F1 + 1, "THROTTLE_1", 9000, 7976, true},
        {F1 + 1, "THROTTLE_2", 0, -1024, true}, // into reverse
        {F1 + 1, "THROTTLE_2", -4000, -4096, true},
        {F1 + 2, "THROTTLE_1", 16000, 16384, true},
        {F1 + 3, "THROTTLE_2", 100, 16384, false},
        {F1 + 4, "FLAPS", 12288, 0, false},
        {F1 + 5, "FLAPS", 12288, 8192, true},
        {F1 + 5, "FLAPS", 5000, 4096, true},
        {F1 + 5, "FLAPS", 0, 0, true},
        {F1 + 6, "FLAPS", 4096, 8192, true},
        {F1 + 6, "FLAPS", 16383, 16383, true},
        {F1 + 7, "FLAPS", 0, 16383, false},
        {SLASH, "SPOILERS", 0, 16383, false},
        {SLASH, "SPOILERS", 8000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + c.token + " from " + std::to_string(c.before));
        host::variable_store vars;
        // Engaged beforehand, so that a stick key can be seen switching it off and the other keys
        // leaving it on.
        vars.set_number(token::AP_MASTER, 1);
        u32 token = host::token_lookup(c.token)->token; // the case's variable
        const bool throttle = std::string(c.token).rfind("THROTTLE", 0) == 0;
        // A throttle row names one lever, but both start from its value, since the key moves both
        // and they are compared below.
        vars.set_number(throttle ? token::THROTTLE_1 : token, c.before);
        if (throttle) vars.set_number(token::THROTTLE_2, c.before);
        host::host_key_action a = host::host_key(c.key, false, false);
        // Keys that move a control by a step repeat while held; those that send it straight to an
        // end do not.
        EXPECT_EQ(host::host_key_repeats(a), c.repeats);
        ASSERT_TRUE(host::apply_flight_key(a, vars));
        EXPECT_EQ(vars.read_number(token), c.after);
        if (throttle) {
            EXPECT_EQ(vars.read_number(token::THROTTLE_1),
                      vars.read_number(token::THROTTLE_2)); // both levers move together
        }
        // Comparing with a std::string compares the text; two plain literals would compare as
        // pointers.
        const bool stick = c.token == std::string("PITCH") || c.token == std::string("BANK");
        EXPECT_EQ(vars.read_number(token::AP_MASTER),
                  stick ? 0 : 1); // the stick takes it from the autopilot
        EXPECT_EQ(host::host_key(c.key, true, false).what,
                  host::host_key_action::none); // Shift: the gauges' key
    }
    host::variable_store vars;
    // The same key code gives two actions: with the third argument set it switches the parking
    // brake, without it it is the brakes action.
    host::host_key_action parking = host::host_key(190, false, true);
    ASSERT_TRUE(host::apply_flight_key(parking, vars));
    EXPECT_EQ(vars.read_number(token::PARKING_BRAKE), 0); // set at the start: released
    EXPECT_EQ(host::host_key(190, false, false).what, host::host_key_action::brakes);
    EXPECT_FALSE(host::apply_flight_key(host::host_key(190, false, false),
                                        vars)); // the aircraft's, not a variable
}

} // namespace
