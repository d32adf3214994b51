// The aircraft flown closed loop: the autopilot's holds and captures, the autothrottle, the
// take-off and the engine start, each a table of cases flown through the aircraft's own steps.
#include "nav_fixture.h"

#include "core/aircraft_airframe.h"

#include <algorithm>

namespace {

using fixture::degrees_of;
using fixture::NM;

constexpr double FOOT = 0.3048, VS_FACTOR = 0.780288;

struct Flight : fixture::flying, ::testing::Test {
    std::unique_ptr<host::aircraft> plane;

    void fly_from(const std::string& sim_folder) {
        plane = std::make_unique<host::aircraft>(vars, sim_folder);
    }
    // In the air at this altitude and speed, on this heading, no wind and no variation.
    void airborne(double feet, double knots, double heading, const std::string& sim = "") {
        fly_from(sim);
        put("MAGNETIC_VARIATION", 0);
        put("WIND_X", 0);
        put("WIND_Y", 0);
        put("HEADING", heading);
        plane->start_air(feet, knots);
    }
    double vertical_speed() { return get("VERTICAL_SPEED") * VS_FACTOR; }
    double heading_error(double wanted) { return std::remainder(get("HEADING") - wanted, 360); }
    // Autopilot on with the autothrottle holding this speed.
    void engage(double knots) {
        put("AP_MASTER", 1);
        put("AUTOTHROTTLE", 1);
        put("AP_AIRSPEED_HOLD", 1);
        put("AP_AIRSPEED", knots);
    }
    void seconds(double s) { plane->advance(s); }
    double standoff(double station_lat, double station_lon, double course);
};

TEST_F(Flight, HeadingHoldTurnsTheShortWayAndHoldsWithinADegree) {
    const struct {
        double from, to;
        int direction; // +1 right, -1 left
    } cases[] = {{10, 350, -1},  {350, 20, +1}, {100, 250, +1},
                 {300, 100, +1}, {90, 5, -1},   {200, 201, +1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        vars.reset();
        airborne(8000, 250, c.from);
        engage(250);
        put("AP_HEADING_HOLD", 1);
        put("AP_HEADING", c.to);
        put("AP_ALTITUDE_HOLD", 1);
        put("AP_ALTITUDE", 8000);
        double to_go = std::abs(std::remainder(c.to - c.from, 360));
        double max_bank = 0;
        for (int i = 0; i < 18 * 150; ++i) {
            double before = get("HEADING");
            plane->step();
            double turned = std::remainder(get("HEADING") - before, 360);
            ASSERT_GE(turned * c.direction, -0.02) << "turning the long way at step " << i;
            max_bank = std::max(max_bank, std::abs(get("BANK")));
        }
        EXPECT_LE(max_bank, 25.0 + 1e-9);
        if (to_go > 30) {
            EXPECT_GT(max_bank, 20); // a real turn banks near the limit
        }
        for (int i = 0; i < 18 * 60; ++i) {
            plane->step();
            ASSERT_LT(std::abs(heading_error(c.to)), 1.0) << "step " << i;
        }
        EXPECT_NEAR(get("ALTITUDE"), 8000, 20); // held through the turn
    }
}

TEST_F(Flight, WingLevellerAndAttitudeHold) {
    airborne(8000, 250, 90);
    engage(250);
    put("BANK", 20);
    put("AP_WING_LEVELER", 1);
    seconds(10);
    EXPECT_NEAR(get("BANK"), 0, 1e-9);
    put("AP_WING_LEVELER", 0);
    put("AP_ATTITUDE_HOLD", 1); // keeps what the pilot set
    put("BANK", -10);
    put("PITCH", -4);
    seconds(10);
    EXPECT_EQ(get("BANK"), -10);
    EXPECT_EQ(get("PITCH"), -4);
}

TEST_F(Flight, AltitudeCaptureFromAClimbOrDescent) {
    const struct {
        double from, to, vertical_speed; // selected ft/min; 0 uses 1,500
    } cases[] = {{5000, 10000, 2000}, {5000, 12000, 3000}, {10000, 4000, -1800},
                 {5000, 5600, 0},     {9000, 8000, 0},     {6000, 7000, -1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        vars.reset();
        airborne(c.from, 250, 90);
        engage(250);
        put("AP_ALTITUDE_HOLD", 1);
        put("AP_ALTITUDE", c.to);
        put("AP_VERTICAL_SPEED", c.vertical_speed);
        const double up = c.to > c.from ? 1 : -1;
        double beyond = 0, fastest = 0;
        for (int i = 0; i < 18 * 600; ++i) {
            plane->step();
            beyond = std::max(beyond, (get("ALTITUDE") - c.to) * up);
            fastest = std::max(fastest, vertical_speed() * up);
        }
        EXPECT_LT(beyond, 100);
        EXPECT_NEAR(get("ALTITUDE"), c.to, 10);
        EXPECT_NEAR(vertical_speed(), 0, 50);
        double rate = c.vertical_speed != 0 && (c.vertical_speed > 0) == (up > 0)
                          ? std::abs(c.vertical_speed)
                          : 1500;
        EXPECT_NEAR(fastest, rate, 0.1 * rate); // at the selected rate until the capture
    }
}

TEST_F(Flight, VerticalSpeedHold) {
    const double cases[] = {1500, -1000, 500, -2500};
    for (double vs : cases) {
        SCOPED_TRACE(vs);
        vars.reset();
        airborne(15000, 280, 0);
        engage(280);
        put("AP_VS_HOLD", 1);
        put("AP_VERTICAL_SPEED", vs);
        seconds(20);
        for (int i = 0; i < 18 * 40; ++i) {
            plane->step();
            ASSERT_NEAR(vertical_speed(), vs, 50) << "step " << i;
        }
    }
}

TEST_F(Flight, SpeedAndMachHoldThroughTheAutothrottle) {
    const struct {
        double feet, from, to;
        bool mach;
    } cases[] = {{8000, 250, 280, false},
                 {8000, 280, 230, false},
                 {3000, 180, 210, false},
                 {35000, 260, 0.78, true},
                 {33000, 280, 0.74, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.feet) + " ft to " + std::to_string(c.to));
        vars.reset();
        airborne(c.feet, c.from, 270);
        engage(c.mach ? 0 : c.to);
        put("AP_ALTITUDE_HOLD", 1);
        put("AP_ALTITUDE", c.feet);
        if (c.mach) {
            put("AP_AIRSPEED_HOLD", 0);
            put("AP_MACH_HOLD", 1);
            put("AP_MACH", c.to);
        }
        seconds(120);
        for (int i = 0; i < 18 * 30; ++i) {
            plane->step();
            if (c.mach) {
                ASSERT_NEAR(get("MACH") / 20480, c.to, 0.005) << "step " << i;
            } else {
                ASSERT_NEAR(get("AIRSPEED"), c.to, 2) << "step " << i;
            }
        }
        EXPECT_NEAR(get("ALTITUDE"), c.feet, 50);
        EXPECT_LT(get("THROTTLE_1"), 16384); // held, not at a stop
        EXPECT_GT(get("THROTTLE_1"), 0);
    }
}

// NAV hold on radials of the CGN VOR-DME (49.0199 N 2.5001 E, declination 1.029 W) from the
// navigation database: armed with heading hold on an intercept heading, it captures the radial,
// turns heading hold off and tracks it.
// Where the needle of a radial tracked by the autopilot settles: the heading it flies is the
// course plus 30/127 degrees a unit of deviation, so the needle stands off by what the course
// (magnetic by the station's declination) differs from the radial's direction at the aircraft
// (magnetic by the aircraft's variation, and turned by the meridians' convergence).
double Flight::standoff(double station_lat, double station_lon, double course) {
    double lat = host::aircraft_latitude(vars), lon = host::aircraft_longitude(vars);
    double track = host::bearing_degrees(lat, lon, station_lat, station_lon);
    if (get("NAV1_TO_FROM") == 0x04) track += 180; // from the station
    return std::remainder(track - get("MAGNETIC_VARIATION") - course, 360) / (30.0 / 127);
}

TEST_F(Flight, NavHoldInterceptsAndTracksARealVorRadial) {
    const struct {
        double radial_at, nm; // where the aircraft starts: on this magnetic radial, this far out
        double heading, course;
    } cases[] = {
        {120, 12, 45, 90},   // north-east to the 090 radial, outbound
        {60, 14, 135, 90},   // south-east to it from the north
        {200, 25, 60, 10},   // inbound on 010 from the south-west (the 190 radial)
        {345, 30, 190, 150}, // inbound on 150 (the 330 radial) from the 345 radial
    };
    const double cgn_lat = 49.0199012756, cgn_lon = 2.5001099110, declination = -1.029;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.radial_at) + " radial, course " + std::to_string(c.course));
        vars.reset();
        airborne(6000, 250, c.heading, PANEL_SIM_DIR);
        double lat = 0, lon = 0;
        host::move_along(cgn_lat, cgn_lon, c.radial_at + declination, c.nm * NM, &lat, &lon);
        at(lat, lon);
        put("NAV1_FREQUENCY", 0x1535);
        put("NAV1_COURSE", c.course);
        engage(250);
        put("AP_ALTITUDE_HOLD", 1);
        put("AP_ALTITUDE", 6000);
        put("AP_HEADING_HOLD", 1);
        put("AP_HEADING", c.heading);
        put("AP_NAV1_HOLD", 1);
        seconds(1);
        ASSERT_EQ(text("NAV1_IDENT"), "CGN");
        ASSERT_EQ(get("AP_HEADING_HOLD"), 1) << "captured at once, far from the radial";
        seconds(360);
        EXPECT_EQ(get("AP_HEADING_HOLD"), 0) << "the radial was never captured";
        EXPECT_EQ(get("AP_NAV1_HOLD"), 1);
        for (int i = 0; i < 18 * 30; ++i) {
            plane->step();
            if (get("DME_DISTANCE") < 3) break; // the cone over the station
            // Between the radial and where the intercept settles, which it nears slowly far out.
            const double settles = standoff(cgn_lat, cgn_lon, c.course);
            ASSERT_GT(get("NAV1_DEVIATION"), std::min(0.0, settles) - 5) << "step " << i;
            ASSERT_LT(get("NAV1_DEVIATION"), std::max(0.0, settles) + 5) << "step " << i;
            ASSERT_LT(std::abs(heading_error(c.course)), 3) << "step " << i;
        }
    }
}

// The ILS of the fixture: the localizer at 0 N 0 E with course 090, the runway's threshold at
// 0.05 W; the aircraft comes from the west of it with heading hold on an intercept heading, the
// localizer and the glideslope armed and altitude hold at 2,500 ft, below the glide path.
TEST_F(Flight, LocalizerAndGlideslopeCaptureOnAFixtureIls) {
    fixture::nav_folder nav({fixture::station("ITST", 'I', 110300, 0, 0, 0, 0, 90)}, {},
                            {fixture::runway("TST", 90, 0, -0.05, 0, -0.01)});
    const struct {
        double nm_west, nm_off; // from the threshold; off the centre line, positive north
        double heading;
        bool wind;
    } cases[] = {{14, 3, 120, false}, {14, -3, 60, false}, {16, 4, 135, true}, {13, -2, 70, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nm_off) + " nm off, heading " + std::to_string(c.heading));
        vars.reset();
        airborne(2500, 180, c.heading, nav.folder());
        at(degrees_of(c.nm_off * NM), -0.05 - degrees_of(c.nm_west * NM));
        if (c.wind) {
            put("WIND_X", 0);
            put("WIND_Y", -12); // from the north, across the approach
        }
        put("FLAPS", 12288);
        put("GROUND_ELEVATION", 0);
        put("NAV1_FREQUENCY", 0x1030);
        put("NAV1_COURSE", 90);
        engage(150);
        put("AP_HEADING_HOLD", 1);
        put("AP_HEADING", c.heading);
        put("AP_LOCALIZER_HOLD", 1);
        put("AP_GLIDESLOPE_HOLD", 1);
        put("AP_ALTITUDE_HOLD", 1);
        put("AP_ALTITUDE", 2500);
        double lowest_before_capture = 1e9;
        for (int i = 0; i < 18 * 600 && get("AP_ALTITUDE_HOLD") != 0; ++i) {
            plane->step();
            lowest_before_capture = std::min(lowest_before_capture, get("ALTITUDE"));
        }
        ASSERT_EQ(get("AP_HEADING_HOLD"), 0) << "the localizer was never captured";
        ASSERT_EQ(get("AP_ALTITUDE_HOLD"), 0) << "the glideslope was never captured";
        EXPECT_GT(lowest_before_capture,
                  2400); // level at 2,500 until the glide path came down to it
        // Down the glide path to 1 nm before the threshold: on the localizer and on the slope.
        const double one_nm = -0.05 - degrees_of(NM);
        int steps = 0;
        while (host::aircraft_longitude(vars) < one_nm && steps++ < 18 * 600) {
            plane->step();
            double west = (one_nm - host::aircraft_longitude(vars)) / degrees_of(NM);
            if (west < 4) {
                ASSERT_LT(std::abs(get("NAV1_DEVIATION")), 12) << west << " nm to go";
                ASSERT_LT(std::abs(get("GLIDESLOPE_DEVIATION")), 20) << west << " nm to go";
            }
        }
        EXPECT_LT(steps, 18 * 600);
        EXPECT_NEAR(vertical_speed(), -150 * 101.27 * 0.0524,
                    200); // about 800 ft/min down at 150 kt
        EXPECT_NEAR(get("ALTITUDE"), (1 + 0.1646) * NM / FOOT * 0.0524, 60); // on the 3 degree path
    }
}

TEST_F(Flight, TakeOffRotatesAtASpeedForWeightAndFlaps) {
    const struct {
        double flaps, fuel_gallons; // a tank
        double low, high;           // knots of the lift-off
    } cases[] = {
        {4096, 835, 125, 150}, {8192, 835, 115, 142}, {4096, 2500, 140, 170}, {0, 835, 145, 180}};
    std::vector<double> lift_off;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flaps) + " flaps, " + std::to_string(c.fuel_gallons) +
                     " gallons a tank");
        vars.reset();
        fly_from("");
        for (const char* tank : {"FUEL_TANK_1", "FUEL_TANK_2", "FUEL_TANK_3"})
            put(tank, c.fuel_gallons);
        put("FLAPS", c.flaps);
        plane->start_ground();
        put("PARKING_BRAKE", 0);
        put("AP_MASTER", 1);
        put("TOGA", 1); // full thrust and the take-off pitch once the speed allows
        double rotated_at = 0;
        int i = 0;
        for (; i < 18 * 120 && get("ON_GROUND") != 0; ++i) {
            plane->step();
            if (rotated_at == 0 && get("PITCH") < -0.5) rotated_at = get("AIRSPEED");
            ASSERT_GE(get("PITCH"), -15.0 - 1e-9);
        }
        ASSERT_EQ(get("ON_GROUND"), 0) << "never lifted off";
        EXPECT_GT(rotated_at, c.low - 15);
        EXPECT_GE(get("AIRSPEED"), c.low);
        EXPECT_LE(get("AIRSPEED"), c.high);
        lift_off.push_back(get("AIRSPEED"));
        seconds(30);
        EXPECT_GT(vertical_speed(), 1000); // climbing away
        EXPECT_NEAR(get("THROTTLE_1"), 16384, 1e-9);
    }
    EXPECT_LT(lift_off[1], lift_off[0]); // more flaps, slower
    EXPECT_GT(lift_off[2], lift_off[0]); // heavier, faster
    EXPECT_GT(lift_off[3], lift_off[0]); // no flaps, faster
}

TEST_F(Flight, GoAroundClimbsAwayAtFullThrust) {
    const double flap_cases[] = {12288, 16383};
    for (double flaps : flap_cases) {
        SCOPED_TRACE(flaps);
        vars.reset();
        airborne(1000, 140, 90);
        put("FLAPS", flaps);
        put("GROUND_ELEVATION", 0);
        engage(140);
        put("AP_VS_HOLD", 1);
        put("AP_VERTICAL_SPEED", -700); // on the approach
        seconds(10);
        put("AP_VS_HOLD", 0);
        put("TOGA", 1);
        seconds(60);
        EXPECT_EQ(get("THROTTLE_1"), 16384);
        EXPECT_GT(vertical_speed(), 1500);
        EXPECT_GT(get("ALTITUDE"), 2500);
        EXPECT_LE(-get("PITCH"), 18 + 1e-9);
        EXPECT_NEAR(get("AIRSPEED"), host::airframe::rotation_speed_knots(vars) + 20, 8);
    }
}

TEST_F(Flight, TheNoseStaysDownBelowTheRotationSpeed) {
    fly_from("");
    plane->start_ground();
    put("PARKING_BRAKE", 0);
    put("FLAPS", 4096);
    put("THROTTLE_1", 16384);
    put("THROTTLE_2", 16384);
    put("PITCH", -10); // pulled back from the start
    put("BANK", 10);   // and the wing down: the wheels keep it level
    double rotation = host::airframe::rotation_speed_knots(vars);
    for (int i = 0; i < 18 * 60 && get("ON_GROUND") != 0; ++i) {
        plane->step();
        if (get("AIRSPEED") < rotation - 1) {
            ASSERT_EQ(get("PITCH"), 0) << get("AIRSPEED") << " knots";
        }
        ASSERT_EQ(get("BANK"), 0);
    }
    EXPECT_EQ(get("ON_GROUND"), 0);
    seconds(5);
    EXPECT_EQ(get("PITCH"), -10); // the rotation went on to what was asked for
}

TEST_F(Flight, SpoilersAndBrakesShortenTheRoll) {
    const struct {
        double spoilers;
        bool brakes;
    } cases[] = {{0, false}, {16383, false}, {0, true}, {16383, true}};
    std::vector<double> left; // knots after 8 seconds
    for (const auto& c : cases) {
        vars.reset();
        fly_from("");
        plane->start_ground();
        put("PARKING_BRAKE", 0);
        put("AIRSPEED", 130); // touched down, the throttles at idle
        put("SPOILERS", c.spoilers);
        plane->set_brakes(c.brakes);
        seconds(8);
        left.push_back(get("AIRSPEED"));
        seconds(52);
        if (c.brakes) {
            EXPECT_EQ(get("AIRSPEED"), 0);
        }
    }
    EXPECT_LT(left[1], left[0]);
    EXPECT_LT(left[2], left[1]);
    EXPECT_LT(left[3], left[2]);
    EXPECT_GT(left[0], 100); // idle thrust against the drag and the wheels alone slows it little
}

TEST_F(Flight, EnginesStartOnlyWithFuelAndAStarter) {
    const struct {
        int selector_1, selector_2;
        bool start_1, start_2; // the starter to 1
        bool runs_1, runs_2;
    } cases[] = {{1, 1, true, true, true, true},
                 {0, 1, true, true, false, true},
                 {2, 6, true, false, true, false},
                 {1, 1, false, false, false, false}};
    for (const auto& c : cases) {
        vars.reset();
        fly_from("");
        put("FUEL_SELECTOR_1", c.selector_1);
        put("FUEL_SELECTOR_2", c.selector_2);
        put("STARTER_1", c.start_1 ? 1 : 0);
        put("STARTER_2", c.start_2 ? 1 : 0);
        put("THROTTLE_1", 16384);
        put("THROTTLE_2", 16384);
        seconds(5);
        EXPECT_LT(get("N1_1") / 163.84, 10); // no thrust while starting
        seconds(60);
        const struct {
            const char *n2, *starter, *egt;
            bool runs, started;
        } engines[] = {{"N2_1", "STARTER_1", "EGT_1", c.runs_1, c.start_1},
                       {"N2_2", "STARTER_2", "EGT_2", c.runs_2, c.start_2}};
        for (const auto& e : engines) {
            SCOPED_TRACE(e.n2);
            if (e.runs) {
                EXPECT_GT(get(e.n2) / 163.84, 95); // running, at the throttle's thrust
                EXPECT_EQ(get(e.starter), 2);      // the switch went to run once it had started
                EXPECT_GT(get(e.egt) / 19.05, 800);
            } else {
                EXPECT_LT(get(e.n2) / 163.84,
                          e.started ? 26 : 0.01); // turned by the starter at most
                EXPECT_LT(get(e.egt) / 19.05, 20);
            }
        }
    }
}

TEST_F(Flight, StopRunsTheEnginesDown) {
    fly_from("");
    plane->start_ground();
    put("STARTER_1", 0); // what the STOP button's events do
    put("STARTER_2", 0);
    seconds(30);
    EXPECT_LT(get("N2_1") / 163.84, 1);
    EXPECT_LT(get("N2_2") / 163.84, 1);
    EXPECT_LT(get("FUEL_FLOW_1"), 0.01);
    put("STARTER_1", 2); // back at run without a start: it stays down
    seconds(30);
    EXPECT_LT(get("N2_1") / 163.84, 1);
}

} // namespace
