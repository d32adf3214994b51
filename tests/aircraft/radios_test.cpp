// The aircraft's radios: stations found by the tuned frequency and the range, their identifier,
// status, deviation, TO/FROM, DME, bearings, a localizer with its glideslope and markers, checked
// against small fixtures and against two real stations of the navigation database.
#include "nav_fixture.h"

#include "runtime/vocabulary/tokens.h"

#include "builder.h"

namespace {

using fixture::degrees_of;
using fixture::NM;

constexpr double FOOT = 0.3048, KNOT = 0.514444;

struct Radios : fixture::flying, ::testing::Test {
    void tune(const char* frequency_token, double bcd) { put(frequency_token, bcd); }
    // At a position and height, heading true north (no variation), wings level.
    void place(double lat, double lon, double feet) {
        at(lat, lon);
        put("ALTITUDE_MSL_METRES", feet * FOOT);
        put("MAGNETIC_VARIATION", 0);
        put("HEADING_TRUE", 0);
    }
};

TEST_F(Radios, StationsAndRunwaysFromTheFiles) {
    fixture::nav_folder nav({fixture::station("NTH", 'V', 112500, 120, 1.5, -2.25, -1.5),
                             fixture::station("IABC", 'I', 110300, 20, 0, 0, NAN, 270)},
                            {}, {fixture::runway("XX", 90, 0, -0.1, 0, -0.05)});
    auto vors = host::read_stations(nav.folder() + "/NavData/vor.dat");
    ASSERT_EQ(vors.size(), 2u);
    EXPECT_EQ(vors[0].ident, "NTH");
    EXPECT_EQ(vors[0].kind, 'V');
    EXPECT_EQ(vors[0].frequency, 112500);
    EXPECT_EQ(vors[0].elevation_ft, 120);
    EXPECT_DOUBLE_EQ(vors[0].latitude, 1.5);
    EXPECT_DOUBLE_EQ(vors[0].longitude, -2.25);
    EXPECT_TRUE(vors[0].has_declination);
    EXPECT_DOUBLE_EQ(vors[0].declination, -1.5);
    EXPECT_EQ(vors[1].kind, 'I');
    EXPECT_FALSE(vors[1].has_declination); // a blank field is no declination of 0
    EXPECT_EQ(vors[1].localizer_course, 270);
    EXPECT_EQ(host::find_station(vors, "NTH", 112500), &vors[0]);
    EXPECT_EQ(host::find_station(vors, "NTH", 117050), nullptr);

    auto ends = host::read_runway_ends(nav.folder() + "/NavData/apt.dat");
    ASSERT_EQ(ends.size(), 2u); // landed on from either end
    EXPECT_DOUBLE_EQ(ends[0].longitude, -0.1);
    EXPECT_DOUBLE_EQ(ends[0].heading, 90);
    EXPECT_DOUBLE_EQ(ends[1].longitude, -0.05);
    EXPECT_DOUBLE_EQ(ends[1].heading, 270);
    EXPECT_TRUE(host::read_stations(nav.folder() + "/none.dat").empty());
}

TEST(RadioFrequencies, FromTheirBcdWords) {
    const struct {
        i32 bcd;
        long nav_khz;
    } nav[] = {{0x1535, 115350}, {0x0800, 108000}, {0x1795, 117950}, {0x1705, 117050}};
    for (const auto& c : nav)
        EXPECT_EQ(host::nav_frequency_khz(c.bcd), c.nav_khz) << std::hex << c.bcd;
    EXPECT_EQ(host::adf_frequency_khz(0x0302), 302);
    EXPECT_EQ(host::adf_frequency_khz(0x0999), 999);

    host::variable_store vars;
    vars.set_number(token::ADF_FREQUENCY, 0x0245);
    vars.set_number(token::ADF_EXTENSION, 0x105); // thousands flag and 5 tenths
    EXPECT_EQ(host::adf_tuned_khz(vars), 245);    // standard mode leaves the extension out
    vars.set_number(token::ADF_EXTENDED, 1);
    EXPECT_EQ(host::adf_tuned_khz(vars), 1245.5);
}

// 10 nm north of the origin two stations on two frequencies share a name; one due east, a
// beacon due west.
struct SmallWorld : Radios {
    const double ten_nm = degrees_of(10 * NM);
    fixture::nav_folder nav{{fixture::station("NTH", 'V', 112500, 0, ten_nm, 0),
                             fixture::station("NTH", 'V', 113000, 0, -ten_nm, 0),
                             fixture::station("EST", 'V', 117050, 0, 0, ten_nm)},
                            {fixture::station("WS", 'N', 302, 0, 0, -ten_nm)}};
};

TEST_F(SmallWorld, DmeDistanceClosingSpeedAndBearings) {
    host::aircraft plane(vars, nav.folder());
    plane.start_air(3000, 250);
    put("HEADING", 0);
    put("MAGNETIC_VARIATION", 0);
    at(0, 0);
    tune("NAV1_FREQUENCY", 0x1250);
    tune("NAV2_FREQUENCY", 0x1705);
    tune("ADF_FREQUENCY", 0x0302);
    plane.step(); // the radios read where a step starts, at the speed of the step before
    double across = 10 - get("LATITUDE") / NM, up = get("ALTITUDE_MSL_METRES") / NM;
    plane.step();
    EXPECT_EQ(text("NAV1_IDENT"), "NTH"); // the one on 112.50, not its namesake south
    EXPECT_EQ(get("NAV1_STATUS"), 0x01);  // received, with a distance
    EXPECT_NEAR(get("DME_DISTANCE"), std::hypot(across, up), 1e-3);
    EXPECT_NEAR(get("DME_SPEED"), plane.true_airspeed() / KNOT, 0.5);
    EXPECT_EQ(text("NAV2_IDENT"), "EST");
    EXPECT_EQ(get("NAV2_STATUS"), 0);
    EXPECT_NEAR(get("NAV2_BEARING"), 90, 0.1); // EST to the right
    EXPECT_EQ(text("ADF_IDENT"), "WS");
    EXPECT_EQ(get("ADF_IN_USE"), 1);
    EXPECT_NEAR(get("ADF_BEARING"), 270, 0.1); // WS to the left

    // Turned east, the bearings turn with the nose; tuned south, the distance grows behind.
    put("HEADING", 90);
    tune("NAV1_FREQUENCY", 0x1300);
    plane.step();
    double behind = 10 + get("LATITUDE") / NM;
    up = get("ALTITUDE_MSL_METRES") / NM;
    plane.step();
    EXPECT_NEAR(std::remainder(get("NAV2_BEARING"), 360), 0, 0.5);
    EXPECT_NEAR(get("ADF_BEARING"), 180, 0.5);
    EXPECT_NEAR(get("DME_DISTANCE"), std::hypot(behind, up), 1e-3);
}

TEST_F(SmallWorld, NothingTunedClearsTheRadios) {
    host::radio_set radios(nav.folder());
    place(0, 0, 3000);
    tune("NAV1_FREQUENCY", 0x1250);
    tune("NAV2_FREQUENCY", 0x1705);
    tune("ADF_FREQUENCY", 0x0302);
    radios.run(vars, 0, 0);
    ASSERT_EQ(text("NAV1_IDENT"), "NTH");
    tune("NAV1_FREQUENCY", 0x1400); // nothing on 114.00, 117.10 or 303 kHz
    tune("NAV2_FREQUENCY", 0x1710);
    tune("ADF_FREQUENCY", 0x0303);
    radios.run(vars, 0, 0);
    EXPECT_EQ(text("NAV1_IDENT"), "");
    EXPECT_EQ(get("NAV1_STATUS"), 0x08);
    EXPECT_EQ(get("DME_DISTANCE"), 0);
    EXPECT_EQ(get("NAV1_TO_FROM"), 0);
    EXPECT_EQ(text("NAV2_IDENT"), "");
    EXPECT_EQ(get("NAV2_STATUS"), 0x08);
    EXPECT_EQ(text("ADF_IDENT"), "");
    EXPECT_EQ(get("ADF_IN_USE"), 0);
}

TEST(MagneticVariation, OfTheNearestStationThatGivesOne) {
    fixture::nav_folder nav({fixture::station("AAA", 'V', 112000, 0, 0, 0, 2.5),
                             fixture::station("BBB", 'V', 113000, 0, 0, 1, NAN),
                             fixture::station("CCC", 'D', 114000, 0, 0, 2, -3.25)},
                            {fixture::station("DD", 'N', 300, 0, 0, 3, 7.5),
                             fixture::station("EE", 'N', 310, 0, 0, 4)});
    const struct {
        double lon, variation;
    } cases[] = {{0.2, 2.5}, {0.9, 2.5}, {1.2, -3.25}, {2.4, -3.25},
                 {2.6, 7.5}, {4.5, 7.5}, {-0.5, 2.5}};
    fixture::flying f;
    host::radio_set radios(nav.folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lon);
        f.at(0, c.lon);
        radios.run(f.vars, 0, 0);
        EXPECT_EQ(f.get("MAGNETIC_VARIATION"), c.variation);
    }
}

TEST(RadioRange, TheHorizonAndTheClassLimitWhatIsReceived) {
    // Stations due north at these distances on one frequency each; the aircraft at the origin.
    const struct {
        double nm;
        char kind;
        double feet;   // aircraft height above the station
        bool received; // 10 nm + 1.23 x root(feet), and 130 nm for a VOR, 75 nm for an NDB
    } cases[] = {
        {9.5, 'V', 0, true},    {10.5, 'V', 0, false},   {36, 'V', 500, true},
        {39, 'V', 500, false},  {120, 'V', 30000, true}, {135, 'V', 30000, false},
        {70, 'N', 30000, true}, {80, 'N', 30000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nm) + " nm " + c.kind + " at " + std::to_string(c.feet) +
                     " ft");
        fixture::nav_folder nav({fixture::station("FAR", c.kind == 'N' ? 'V' : c.kind, 112000, 100,
                                                  degrees_of(c.nm * NM), 0)},
                                {fixture::station("FAR", 'N', 400, 100, degrees_of(c.nm * NM), 0)});
        fixture::flying f;
        host::radio_set radios(nav.folder());
        f.at(0, 0);
        f.put("ALTITUDE_MSL_METRES", (c.feet + 100) * FOOT);
        f.put("NAV1_FREQUENCY", 0x1200);
        f.put("ADF_FREQUENCY", 0x0400);
        radios.run(f.vars, 0, 0);
        const char* ident = c.kind == 'N' ? "ADF_IDENT" : "NAV1_IDENT";
        EXPECT_EQ(f.text(ident), c.received ? "FAR" : "");
    }
}

TEST(RadioRange, TheNearestOfTwoOnOneFrequency) {
    fixture::nav_folder nav({fixture::station("ONE", 'V', 112000, 0, degrees_of(30 * NM), 0),
                             fixture::station("TWO", 'V', 112000, 0, degrees_of(-20 * NM), 0)},
                            {});
    fixture::flying f;
    host::radio_set radios(nav.folder());
    f.at(0, 0);
    f.put("ALTITUDE_MSL_METRES", 10000 * FOOT);
    f.put("NAV1_FREQUENCY", 0x1200);
    radios.run(f.vars, 0, 0);
    EXPECT_EQ(f.text("NAV1_IDENT"), "TWO");
    f.at(degrees_of(10 * NM), 0); // now the other is nearer
    radios.run(f.vars, 0, 0);
    EXPECT_EQ(f.text("NAV1_IDENT"), "ONE");
}

// Two real stations of the navigation database the build makes, the values worked out by hand:
// the aircraft 0.1 degree due south of the CGN VOR-DME (49.0199012756 N 2.5001099110 E, 356 ft,
// declination 1.029 W) at 3,000 ft, that is 11,113.06 m away on the ground and 805.89 m above it:
// slant 11,142.2 m = 6.0163 nm, on the 180 radial true, 181.029 magnetic.
struct RealStations : Radios {
    host::radio_set radios{PANEL_SIM_DIR};
    void SetUp() override {
        ASSERT_FALSE(radios.vors().empty()) << "no navigation database in " PANEL_SIM_DIR;
        place(48.9199012756, 2.5001099110, 3000);
        tune("NAV1_FREQUENCY", 0x1535); // CGN
        tune("NAV2_FREQUENCY", 0x1705); // PGS
        tune("ADF_FREQUENCY", 0x0302);  // TH
    }
};

TEST_F(RealStations, CgnIdentifierDistanceDeviationAndToFrom) {
    const struct {
        double course;
        double deviation; // 127 for 10 degrees
        int to_from;
    } cases[] = {
        {181.029, 0, 0x04},         // on the radial, flying from the station
        {190, 8.971 * 12.7, 0x04},  // the 190 course lies to the right (west of the aircraft)
        {172, -9.029 * 12.7, 0x04}, // and 172 to the left
        {10, -8.971 * 12.7, 0x01},  // inbound on 010 the course lies to the left
        {1.029, 0, 0x01},           // inbound on the reciprocal
        {260, 127, 0x04},           // beyond full scale the needle stays at its stop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course);
        put("NAV1_COURSE", c.course);
        radios.run(vars, 0, 0);
        EXPECT_EQ(text("NAV1_IDENT"), "CGN");
        EXPECT_EQ(get("NAV1_STATUS"), 0x01);
        EXPECT_NEAR(get("DME_DISTANCE"), 6.0163, 0.0005);
        EXPECT_NEAR(get("NAV1_DEVIATION"), c.deviation, 0.05);
        EXPECT_EQ(get("NAV1_TO_FROM"), c.to_from);
    }
}

TEST_F(RealStations, PgsBearingAndTheThBeacon) {
    // PGS (48.9995002747 N 2.6238100529 E) lies 6.82 nm away on a great-circle bearing of
    // 045.53; TH (48.7779998779 N 2.3787200451 E) on 209.42.
    for (double heading : {0.0, 90.0, 300.0}) {
        SCOPED_TRACE(heading);
        put("HEADING_TRUE", heading);
        radios.run(vars, 0, 0);
        EXPECT_EQ(text("NAV2_IDENT"), "PGS");
        EXPECT_EQ(get("NAV2_STATUS"), 0);
        EXPECT_NEAR(get("NAV2_BEARING"), std::fmod(45.531 - heading + 360, 360), 0.01);
        EXPECT_EQ(text("ADF_IDENT"), "TH");
        EXPECT_EQ(get("ADF_IN_USE"), 1);
        EXPECT_NEAR(get("ADF_BEARING"), std::fmod(209.422 - heading + 360, 360), 0.01);
    }
}

// An ILS of the fixture: the localizer on the equator at 0 E, course 090 (no declination), for a
// runway from 0.05 W to 0.01 W landed on eastward; the glideslope 1,000 ft past the threshold.
struct Ils : Radios {
    static constexpr double THRESHOLD_LON = -0.05;
    fixture::nav_folder nav{{fixture::station("ITST", 'I', 110300, 0, 0, 0, 0, 90)},
                            {},
                            {fixture::runway("TST", 90, 0, THRESHOLD_LON, 0, -0.01)}};
    host::radio_set radios{nav.folder()};
    double gs_lon = THRESHOLD_LON + degrees_of(1000 * FOOT);

    void SetUp() override { tune("NAV1_FREQUENCY", 0x1030); }
    // nm before the glideslope, at this angle off the course seen from the localizer, this high.
    void approach(double nm, double off_degrees, double feet) {
        double west = degrees_of(nm * NM);
        double from_localizer = std::abs(gs_lon) + west;
        place(-from_localizer * std::tan(off_degrees * std::numbers::pi / 180), gs_lon - west,
              feet);
        radios.run(vars, 0, 0);
    }
};

TEST_F(Ils, LocalizerDeviationOnItsCourse) {
    const struct {
        double off;       // degrees: positive south of the course, where it lies to the left
        double deviation; // 127 for 2.5 degrees
    } cases[] = {{0, 0}, {1, -50.8}, {-1, 50.8}, {-2.5, 127}, {-10, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        approach(8, c.off, 2000);
        EXPECT_EQ(text("NAV1_IDENT"), "ITST");
        EXPECT_EQ(get("NAV1_STATUS"), 0x80); // a localizer, no DME
        EXPECT_NEAR(get("NAV1_DEVIATION"), c.deviation, 0.2);
        EXPECT_EQ(get("NAV1_TO_FROM"), 0x01);
    }
    approach(8, 50, 2000); // beyond the localizer's coverage, and behind it
    EXPECT_EQ(get("NAV1_STATUS"), 0x08);
    place(0, 0.2, 2000);
    radios.run(vars, 0, 0);
    EXPECT_EQ(get("NAV1_STATUS"), 0x08);
}

TEST_F(Ils, GlideslopeAndMarkers) {
    const struct {
        double nm, feet;  // before the glideslope antenna
        double deviation; // 127 for 0.7 degrees, positive above the path
        int marker;
    } cases[] = {
        {5, 5 * NM / FOOT * std::tan(3 * std::numbers::pi / 180), 0, 0},
        {5, 5 * NM / FOOT * std::tan(3.35 * std::numbers::pi / 180), 63.5, 0},
        {5, 5 * NM / FOOT * std::tan(2.3 * std::numbers::pi / 180), -127, 0},
        {4.0 + 0.1646, 1330, 0, 1}, // over the outer marker, 4 nm before the threshold
        {0.6 + 0.1646, 250, 0, 2},  // the middle marker
        {0.15 + 0.1646, 80, 0, 3},  // the inner marker
        {2.5, 2.5 * NM / FOOT * std::tan(3 * std::numbers::pi / 180), 0, 0}, // between markers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nm);
        approach(c.nm, 0, c.feet);
        EXPECT_EQ(get("GLIDESLOPE_AVAILABLE"), 1);
        if (c.marker == 0) {
            EXPECT_NEAR(get("GLIDESLOPE_DEVIATION"), c.deviation, 0.5);
        }
        EXPECT_EQ(get("MARKER_BEACON"), c.marker);
    }
    approach(12, 0, 3800); // beyond the glideslope's 10 nm
    EXPECT_EQ(get("GLIDESLOPE_AVAILABLE"), 0);
    EXPECT_EQ(get("GLIDESLOPE_DEVIATION"), 0);
}

} // namespace

namespace {

// The needle against the radial, the bearing of the aircraft from the station: 30 nm out on the
// CLM VOR-DME's 250 radial (magnetic by its declination of 0.518 W) the 250 course is centred;
// the reciprocal of the bearing at the aircraft differs from it by the meridians' convergence
// (0.5 degree there, 6.7 on the needle).
TEST_F(RealStations, VorNeedleCentredOnTheRadialFarOut) {
    const host::radio_station* clm = host::find_station(radios.vors(), "CLM", 112900);
    ASSERT_NE(clm, nullptr);
    const struct {
        double radial, nm, course;
        int to_from;
    } cases[] = {
        {250, 30, 250, 0x04}, {250, 30, 70, 0x01}, {90, 40, 90, 0x04}, {10, 60, 190, 0x01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radial);
        double lat = 0, lon = 0;
        host::move_along(clm->latitude, clm->longitude, c.radial + clm->declination, c.nm * NM,
                         &lat, &lon);
        place(lat, lon, 10000);
        tune("NAV1_FREQUENCY", 0x1290);
        put("NAV1_COURSE", c.course);
        radios.run(vars, 0, 0);
        ASSERT_EQ(text("NAV1_IDENT"), "CLM");
        EXPECT_NEAR(get("NAV1_DEVIATION"), 0, 0.05);
        EXPECT_EQ(get("NAV1_TO_FROM"), c.to_from);
    }
}

// 30 nm north of the Sable Island NDB (1B, declination 19.1 W) the nearest station that gives a
// declination is the beacon, not a VOR-DME 157 nm away (21.0 W).
TEST_F(RealStations, VariationFromTheNearestBeacon) {
    place(43.9306 + degrees_of(30 * NM), -60.0229, 5000);
    radios.run(vars, 0, 0);
    EXPECT_NEAR(get("MAGNETIC_VARIATION"), -19.1, 1e-9);
}

// A database built from the FlightGear fixture of the builder's tests (invented stations): the
// plain VOR PLN (1 N 1 E, 113.00, range 40 nm), the VOR-DME VDM (1 N 2 E, 114.00) with its DME
// at 1.001 N 2 E, 310 ft, and the ILS ITST (110.30) of runway 09 of XTST on the equator: the
// localizer at 0.05 E on 090 true, the glideslope at 0 E, 30 ft, 3.20 degrees, its DME there
// (70 ft, bias 0.2 nm), the markers at 0.0667, 0.01 and 0.0025 W.
struct FlightGearStations : Radios {
    struct built {
        std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("radios_flightgear_" + std::to_string(getpid()));
        built() {
            std::filesystem::create_directories(folder / "ourairports");
            std::ofstream(folder / "ourairports" / "runways.csv")
                << "\"airport_ident\",\"le_latitude_deg\","
                   "\"le_longitude_deg\",\"he_latitude_deg\","
                   "\"he_longitude_deg\"\n";
            navdata::build_report report;
            std::string error;
            EXPECT_TRUE(navdata::build_flightgear_database(
                NAVDB_FIXTURE_DIR "/flightgear", (folder / "ourairports").string(),
                (folder / "NavData").string(), &report, &error))
                << error;
        }
        ~built() { std::filesystem::remove_all(folder); }
    } data;
    host::radio_set radios{data.folder.string()};
};

TEST_F(FlightGearStations, VorToldFromVorDmeAndTheDmeAtItsOwnSite) {
    place(0.9, 1, 3000);
    tune("NAV1_FREQUENCY", 0x1300);
    radios.run(vars, 0, 0);
    EXPECT_EQ(text("NAV1_IDENT"), "PLN");
    EXPECT_EQ(get("NAV1_STATUS"), 0); // a VOR, no DME
    EXPECT_EQ(get("DME_DISTANCE"), 0);

    place(0.9, 2, 3000);
    tune("NAV1_FREQUENCY", 0x1400);
    radios.run(vars, 0, 0);
    EXPECT_EQ(text("NAV1_IDENT"), "VDM");
    EXPECT_EQ(get("NAV1_STATUS"), 0x01);
    double slant = std::hypot(host::distance_metres(0.9, 2, 1.001, 2), (3000 - 310) * FOOT);
    EXPECT_NEAR(get("DME_DISTANCE"), slant / NM, 1e-6);

    // The data's range, 40 nm, not the class's 130 nm.
    for (double nm : {35.0, 45.0}) {
        place(1 - degrees_of(nm * NM), 1, 30000);
        tune("NAV1_FREQUENCY", 0x1300);
        radios.run(vars, 0, 0);
        EXPECT_EQ(get("NAV1_STATUS"), nm < 40 ? 0 : 0x08) << nm;
    }
}

TEST_F(FlightGearStations, IlsFromItsOwnGlideslopeWithDmeAndMarkers) {
    tune("NAV1_FREQUENCY", 0x1030);
    const double path = std::tan(3.2 * std::numbers::pi / 180);
    const struct {
        double nm;        // west of the glideslope antenna
        double above_ft;  // above it, beside the 3.2 degree path
        double deviation; // 127 for 0.7 degrees
    } cases[] = {{6, 0, 0},
                 {6, 6 * NM / FOOT * (std::tan(3.55 * std::numbers::pi / 180) - path), 63.5},
                 {3, -300, -127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nm);
        double feet = 30 + c.nm * NM / FOOT * path + c.above_ft;
        place(0, -degrees_of(c.nm * NM), feet);
        radios.run(vars, 0, 0);
        EXPECT_EQ(text("NAV1_IDENT"), "ITST");
        EXPECT_EQ(get("NAV1_STATUS"), 0x81); // a localizer with a DME
        EXPECT_NEAR(get("NAV1_DEVIATION"), 0, 0.01);
        EXPECT_EQ(get("GLIDESLOPE_AVAILABLE"), 1);
        EXPECT_NEAR(get("GLIDESLOPE_DEVIATION"), c.deviation, 0.5);
        double slant = std::hypot(c.nm * NM, (feet - 70) * FOOT);
        EXPECT_NEAR(get("DME_DISTANCE"), slant / NM - 0.2, 1e-3);
    }

    // The markers where the data puts them, whatever NAV1 is tuned to.
    tune("NAV1_FREQUENCY", 0x1300);
    const struct {
        double lon, feet;
        int marker;
    } markers[] = {{-0.0667, 1300, 1},
                   {-0.01, 300, 2},
                   {-0.0025, 100, 3},
                   {-0.04, 800, 0},
                   {-0.0667, 3000, 1}};
    for (const auto& m : markers) {
        SCOPED_TRACE(m.lon);
        place(0, m.lon, m.feet);
        radios.run(vars, 0, 0);
        EXPECT_EQ(get("MARKER_BEACON"), m.marker);
    }
    place(degrees_of(NM), -0.0667, 1300); // a mile beside the outer marker
    radios.run(vars, 0, 0);
    EXPECT_EQ(get("MARKER_BEACON"), 0);
}

} // namespace

namespace {

// A full line whose further columns do not read as numbers ("nan") counts them blank: the
// localizer's course from the display's column, no DME, no glideslope, never a NaN on a needle.
TEST_F(FlightGearStations, UnreadableFurtherColumnsCountAsBlank) {
    std::filesystem::path vor = data.folder / "NavData" / "vor.dat";
    std::string text;
    {
        std::ifstream in(vor, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t at = text.find(std::string("ITST\0", 5));
    ASSERT_NE(at, std::string::npos);
    for (nav_field f :
         {nav_station::TRUE_COURSE, nav_station::DME_LATITUDE, nav_station::GLIDESLOPE_LATITUDE})
        text.replace(at + f.column, f.width, std::string(f.width - 3, ' ') + "nan");
    std::ofstream(vor, std::ios::binary) << text;
    host::radio_set changed(data.folder.string());
    tune("NAV1_FREQUENCY", 0x1030);
    place(0, -degrees_of(6 * NM), 2000);
    changed.run(vars, 0, 0);
    EXPECT_EQ(this->text("NAV1_IDENT"), "ITST");
    EXPECT_EQ(get("NAV1_STATUS"), 0x80);
    EXPECT_NEAR(get("NAV1_DEVIATION"), 0, 0.01);
    EXPECT_EQ(get("DME_DISTANCE"), 0);
    EXPECT_EQ(get("GLIDESLOPE_AVAILABLE"), 0);
}

} // namespace
