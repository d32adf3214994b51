// The worldwide database the build makes from the OurAirports tables, scanned around Frankfurt
// and checked against the source rows.
#include "fixture.h"

#include "csv.h"

#include "platform/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace navdb_test {
namespace {

// Checks the built navigation database from the index lines up to the lists a scan publishes. The
// fixture opens the database anew for each test; a test then sets a snapshot of position, range
// and NAV1, scans, and compares the published lists with the source table or with figures written
// in the test. The index test reads the mapped lines without a scan, and the last test compares a
// long-used database with newly opened ones. The platform's base path outlives a test, so the
// fixture sets it before the open and clears it after the close.
constexpr double FRANKFURT_LAT = 50.0333, FRANKFURT_LON = 8.5706; // EDDF

struct source_station {
    double lat, lon;
};

class WorldDatabase : public testing::Test {
protected:
    void SetUp() override {
        platform::path_set_base(NAVDB_SIM_DIR);
        nav_db_open(db);
        // A fatal failure here makes GoogleTest skip the test body, so no test scans a database
        // that did not open; TearDown still runs.
        ASSERT_EQ(db.nav_db_error, 0);
    }
    void TearDown() override {
        nav_db_close(db);
        platform::path_set_base("");
    }

    // The source's VOR-file navaids inside the scan's box of R nautical miles about a place.
    static std::map<std::string, source_station> vor_file_navaids_near(double lat, double lon,
                                                                       double r) {
        navdata::csv_table navaids;
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a map.
        EXPECT_TRUE(navaids.load(NAVDB_SOURCE_DIR "/navaids.csv", &error)) << error;
        // Nautical miles in a degree of longitude at this latitude: about 38.5 at 50.03 degrees,
        // against 60 for a degree of latitude.
        double k = std::cos(lat * M_PI / 180) * (M_PI / 180) * EARTH_RADIUS_NM;
        std::map<std::string, source_station> found;
        int ident = navaids.column("ident"), type = navaids.column("type"),
            lat_column = navaids.column("latitude_deg"),
            lon_column = navaids.column("longitude_deg");
        for (std::size_t row = 0; row < navaids.row_count(); ++row) {
            const std::string& t = navaids.field(row, type);
            if (t != "VOR" && t != "VOR-DME" && t != "VORTAC" && t != "DME" && t != "TACAN")
                continue;
            double y = std::stod(navaids.field(row, lat_column));
            double x = std::stod(navaids.field(row, lon_column));
            // A box, not a circle: with r = 44 a station may lie up to 0.73 degrees away in
            // latitude and about 1.14 in longitude, so a corner is farther than r. The longitude
            // difference is not wrapped, so the box must stay clear of the 180 degree meridian.
            if (std::fabs(y - lat) * 60 < r && std::fabs(x - lon) * k < r)
                found[navaids.field(row, ident)] = {y, x};
        }
        return found;
    }

    nav_db db;
};

TEST_F(WorldDatabase, VorsWithin40MilesOfFrankfurtAreTheSourceStations) {
    // No NAV1 station is given, which is why tuned_station must come out invalid at the end of
    // this test.
    scan_twice(db, snapshot_at(FRANKFURT_LAT, FRANKFURT_LON, 40));
    std::map<std::string, source_station> expected =
        vor_file_navaids_near(FRANKFURT_LAT, FRANKFURT_LON, 44);
    ASSERT_LT(expected.size(), 50u); // every candidate is listed
    std::map<std::string, station_entry> listed_by_ident;
    for (const station_entry& e : listed(db.published.vor))
        listed_by_ident[identifier(db, NAV_FILE_VOR, e.line)] = e;
    // Equal sizes here, with each expected ident found below, make the two sets the same: a
    // station listed beyond the source's would already fail here.
    ASSERT_EQ(listed_by_ident.size(), expected.size());
    for (const auto& [ident, source] : expected) {
        SCOPED_TRACE(ident);
        ASSERT_EQ(listed_by_ident.count(ident), 1u);
        // 1e-5 degrees of latitude is about a metre on the ground, so this allows for rounding in
        // the stored text but not for a neighbouring station.
        EXPECT_NEAR(listed_by_ident[ident].latitude, source.lat, 1e-5);
        EXPECT_NEAR(listed_by_ident[ident].longitude, source.lon, 1e-5);
    }
    // What a pilot knows is there: Frankfurt, Ried, Charlie, Taunus, Metro, Gedern, Wiesbaden.
    for (const char* ident : {"FFM", "RID", "CHA", "TAU", "MTR", "GED", "WIB"})
        EXPECT_EQ(listed_by_ident.count(ident), 1u) << ident;
    EXPECT_EQ(listed_by_ident["FFM"].kind, KIND_VOR); // a VORTAC
    EXPECT_EQ(listed_by_ident["WIB"].kind, KIND_DME); // a TACAN
    EXPECT_EQ(db.published.tuned_station.valid, 0);
}

TEST_F(WorldDatabase, Nav1TunedToFrankfurt) {
    scan_twice(db, snapshot_at(FRANKFURT_LAT, FRANKFURT_LON, 40, "FFM"));
    const station_entry& tuned = db.published.tuned_station;
    ASSERT_EQ(tuned.valid, 1);
    EXPECT_EQ(identifier(db, NAV_FILE_VOR, tuned.line), "FFM");
    EXPECT_EQ(tuned.kind, KIND_VOR);
    EXPECT_NEAR(tuned.latitude, 50.0537, 1e-3);
    EXPECT_NEAR(tuned.longitude, 8.6371, 1e-3);
    // The tuned station is published on its own and must be absent from the general list, or it
    // would appear twice.
    for (const station_entry& e : listed(db.published.vor))
        EXPECT_NE(identifier(db, NAV_FILE_VOR, e.line), "FFM");
}

TEST_F(WorldDatabase, FrankfurtRunwaysAtRange10) {
    scan_twice(db, snapshot_at(FRANKFURT_LAT, FRANKFURT_LON, 10));
    std::map<std::string, std::int32_t> eddf; // "07C/25C" -> line
    for (const station_entry& e : listed(db.published.runway)) {
        // The box also takes in runways of other aerodromes, which are passed over.
        if (identifier(db, NAV_FILE_APT, e.line) != "EDDF") continue;
        // Three characters with no terminator: a designator without a side letter fills the third
        // with NUL, so the strings below are built by length, and 18/36 becomes the 7-byte key
        // "18\0/36\0".
        char first[3], second[3];
        nav_db_runway_designators(db, e.line, first, second);
        eddf[std::string(first, 3) + "/" + std::string(second, 3)] = e.line;
    }
    ASSERT_EQ(eddf.size(), 4u);
    struct runway_case {
        const char* ends;
        std::int32_t heading;
        // Compared within 2 feet: one unit of drawn length is 6076.115 / 3543, about 1.7 feet.
        double length_ft;
    } cases[] = {{"07C/25C", 70, 13123},
                 {"07L/25R", 70, 9186},
                 {"07R/25L", 70, 13123},
                 {"18\0/36\0", 180, 13123}};
    for (const runway_case& c : cases) {
        // The length is given because construction from a plain pointer would stop at the NUL
        // after "18" and never match the key.
        std::string ends(c.ends, 7);
        SCOPED_TRACE(c.ends);
        ASSERT_EQ(eddf.count(ends), 1u);
        EXPECT_EQ(nav_db_runway_heading(db, eddf[ends]), c.heading);
        // Drawn length / 3543 nautical miles is the runway's length.
        EXPECT_NEAR(nav_db_runway_length(db, eddf[ends]) / 3543.0 * 6076.115, c.length_ft, 2);
    }
}

TEST_F(WorldDatabase, EveryStationOnceInTheIndexSortedByLongitude) {
    // File 0 is the index; files 1 to 4 hold NDBs, VORs and DMEs, runways, and intersections, and
    // their line counts must add up to the index's.
    const nav_file_view& idx = db.files[0];
    EXPECT_EQ(idx.line_count, db.files[1].line_count + db.files[2].line_count +
                                  db.files[3].line_count + db.files[4].line_count);
    EXPECT_GT(db.files[2].line_count, 4000u);  // VORs and DMEs
    EXPECT_GT(db.files[1].line_count, 6000u);  // NDBs
    EXPECT_GT(db.files[3].line_count, 13000u); // runways
    EXPECT_EQ(db.files[4].line_count, 0u);     // the source has no intersections
    // The lowest longitude there is, so the first line passes; equal neighbours pass too.
    double previous = -180;
    for (std::size_t n = 0; n < idx.line_count; ++n) {
        // Lines have one fixed length after the header, so line n is found by multiplication,
        // without searching for line ends.
        const char* line =
            reinterpret_cast<const char*>(idx.view.data + idx.first_line + n * idx.line_length);
        // The longitude fills the first 12 characters; copying them out keeps stod from reading on
        // into the next field.
        double lon = std::stod(std::string(line, 12));
        ASSERT_GE(lon, previous) << "line " << n;
        previous = lon;
    }
}

// A database keeps what its scans read of the index lines: along a flight of scans (cell moves
// east, range changes up and down, a NAV1 station tuned, the jump over the antimeridian) each
// scan lists exactly what a database opened afresh lists from the same window.
TEST_F(WorldDatabase, ScansOfAKeptDatabaseListWhatAFreshOneLists) {
    struct step {
        double lat, lon;
        int range;
        const char* nav1;
    };
    std::vector<step> flight;
    for (int i = 0; i < 12; ++i)
        flight.push_back({FRANKFURT_LAT, FRANKFURT_LON + 0.05 * i, 40, ""});
    // One place throughout, so only the range changes, with FFM tuned in each of these scans.
    for (int range : {80, 320, 10, 160, 640, 20})
        flight.push_back({FRANKFURT_LAT + 0.3, FRANKFURT_LON + 0.7, range, "FFM"});
    // From 179.6 to -179.7 is a move of 0.7 degrees across the antimeridian, though the numbers
    // differ by 359.3; the last step crosses back.
    for (double lon : {178.5, 179.6, -179.7, -178.9, 179.8})
        flight.push_back({-17.5, lon, 160, ""});
    for (const step& s : flight) {
        SCOPED_TRACE(testing::Message() << s.lat << " " << s.lon << " " << s.range);
        nav_db fresh;
        nav_db_open(fresh);
        ASSERT_EQ(fresh.nav_db_error, 0);
        // Both scans must start from the same window, since the fresh database has no earlier
        // scans to have moved its own.
        fresh.window = db.window;
        db.snapshot = fresh.snapshot = snapshot_at(s.lat, s.lon, s.range, s.nav1);
        station_scan(db);
        station_scan(fresh);
        EXPECT_EQ(db.window.window_first, fresh.window.window_first);
        EXPECT_EQ(db.window.window_end, fresh.window.window_end);
        // Compares every byte, unused entries included, so a scan must not leave remains of a
        // longer earlier list behind.
        EXPECT_EQ(std::memcmp(&db.published, &fresh.published, sizeof db.published), 0);
        EXPECT_EQ(db.nm_per_deg_lon, fresh.nm_per_deg_lon);
        nav_db_close(fresh);
    }
    // The last step must still list NDBs, which shows that the comparison there was not between
    // empty lists.
    EXPECT_GT(listed(db.published.ndb).size(), 0u);
}

} // namespace
} // namespace navdb_test
