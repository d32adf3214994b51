// The station scan: the window over the index, the latitude filter, candidates, sampling, the
// tuned station and publication.
#include "fixture.h"

#include "platform/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace navdb_test {
namespace {

// Runs scans over small made-up databases and compares what is published with lists worked out by
// hand or by a second calculation. Stations are given from west to east, the order of the index;
// the files are written and opened, a scan takes a snapshot of position, range and NAV1
// identifier, and the published entries are turned back into names. The window over the index
// stays in the nav_db between scans, so the order of scans within a test matters. The last index
// line is never listed, which is why many sets end in a far station.
class NavDbScan : public folder_test {
protected:
    // Returns void because ASSERT_EQ needs it; a failure ends this helper, not the calling test.
    void open_with(const std::vector<station>& stations) {
        write_database(folder, stations);
        nav_db_open(db);
        ASSERT_EQ(db.nav_db_error, 0);
    }
    std::vector<std::string> vor() const {
        return listed_identifiers(db, db.published.vor, NAV_FILE_VOR);
    }
    std::vector<std::string> ndb() const {
        return listed_identifiers(db, db.published.ndb, NAV_FILE_NDB);
    }
};

// A far station east of everything else, so that the window can end past the stations of a
// test: the last index line is where the window's end stops, and it is never listed.
station far_east() {
    return {.file = 'N', .lon = 60, .lat = 0, .ident = "EAST"};
}

std::vector<std::string> names(const char* prefix, int from, int to) {
    std::vector<std::string> result;
    for (int n = from; n < to; ++n)
        result.push_back(prefix + std::to_string(n));
    return result;
}

// The expected strides follow candidates / 50 + 1 in whole numbers, which keeps a list to 50
// entries: 49 gives 1 and 49 entries, 50 gives 2 and 25 entries, 120 gives 3 and 40, 299 gives 6
// and 50. From 300 on the count is held at 299, so with 400 candidates the last 101 are not
// reached.
TEST_F(NavDbScan, SamplesEveryStrideThCandidate) {
    struct sampling_case {
        char file;
        int candidates;
        int stride;
        int entries;
    } cases[] = {
        {'V', 120, 3, 40}, // range 320, 120 VOR candidates: 0, 3, ... 117
        {'N', 49, 1, 49},  {'N', 50, 2, 25},  {'A', 100, 3, 34},
        {'I', 249, 5, 50}, {'N', 299, 6, 50}, // the first 299 candidates are all that count ...
        {'N', 300, 6, 50}, // ... so 300 or more sample like 299 (not stride 7, 43 or 46 entries)
        {'N', 400, 6, 50},
    };
    for (const sampling_case& c : cases) {
        SCOPED_TRACE(std::string(1, c.file) + " " + std::to_string(c.candidates));
        temp_folder case_folder;
        platform::path_set_base(case_folder.path());
        std::vector<station> stations;
        // At 0.001 degree apart even 400 stations span about 24 nm, and latitude 0.5 is 30 nm from
        // the equator, so range 320 takes in all of them.
        for (int n = 0; n < c.candidates; ++n)
            stations.push_back({.file = c.file, .lon = n * 0.001, .lat = 0.5, .ident = "S"});
        stations.push_back(far_east());
        write_database(case_folder, stations);
        nav_db case_db;
        nav_db_open(case_db);
        ASSERT_EQ(case_db.nav_db_error, 0);
        run_scan(case_db, snapshot_at(0, 0.2, 320));

        const station_list& list = c.file == 'V'   ? case_db.published.vor
                                   : c.file == 'N' ? case_db.published.ndb
                                   : c.file == 'A' ? case_db.published.runway
                                                   : case_db.published.intersection;
        std::int32_t kind = c.file == 'V'   ? KIND_VOR
                            : c.file == 'N' ? KIND_NDB
                            : c.file == 'A' ? KIND_RUNWAY
                                            : KIND_INTERSECTION;
        std::vector<station_entry> entries = listed(list);
        ASSERT_EQ(static_cast<int>(entries.size()), c.entries);
        for (int j = 0; j < c.entries; ++j) {
            EXPECT_EQ(entries[j].line, j * c.stride);
            EXPECT_EQ(entries[j].kind, kind);
            EXPECT_FLOAT_EQ(entries[j].longitude, static_cast<float>(j * c.stride * 0.001));
            EXPECT_FLOAT_EQ(entries[j].latitude, 0.5f);
        }
        nav_db_close(case_db);
    }
}

TEST_F(NavDbScan, IlsListedOnlyAtTheShortestRanges) {
    open_with({{.file = 'V', .lon = 0.01, .lat = 0, .ident = "VOR"},
               {.file = 'V', .lon = 0.02, .lat = 0, .ident = "ILS1", .vor_kind = 'I'},
               {.file = 'V', .lon = 0.03, .lat = 0, .ident = "DME", .vor_kind = 'D'},
               {.file = 'V', .lon = 0.04, .lat = 0, .ident = "ILS2", .vor_kind = 'I'},
               {.file = 'V', .lon = 0.05, .lat = 0, .ident = "ODD", .vor_kind = 'Q'},
               far_east()});
    const std::vector<std::string> all = {"VOR", "ILS1", "DME", "ILS2", "ODD"};
    const std::vector<std::string> without_ils = {"VOR", "DME", "ODD"};
    struct range_case {
        int range;
        const std::vector<std::string>& listed;
    } cases[] = {{10, all},          {20, all},          {29, all},
                 {30, without_ils},  {40, without_ils},  {80, without_ils},
                 {160, without_ils}, {320, without_ils}, {640, without_ils}};
    // Ranges 29 and 30 sit on either side of the limit for ILS stations. The station with the
    // unknown letter Q is listed at every range.
    for (const range_case& c : cases) {
        SCOPED_TRACE(c.range);
        run_scan(db, snapshot_at(0, 0.03, c.range));
        EXPECT_EQ(vor(), c.listed);
    }
    // The loop ended at 640 without ILS stations; a scan at 10 brings them back so that their
    // kinds can be checked.
    run_scan(db, snapshot_at(0, 0.03, 10));
    std::vector<std::int32_t> kinds;
    for (const station_entry& e : listed(db.published.vor))
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds,
              (std::vector<std::int32_t>{KIND_VOR, KIND_ILS, KIND_DME, KIND_ILS, KIND_UNKNOWN}));
}

TEST_F(NavDbScan, Nav1StationIsTheTunedStationAndNotListed) {
    open_with({{.file = 'V', .lon = 0.01, .lat = 0.01, .ident = "ABC"},
               {.file = 'V', .lon = 0.02, .lat = 0.02, .ident = "GH"},
               {.file = 'V', .lon = 0.03, .lat = 0.03, .ident = "GHI"},
               {.file = 'V', .lon = 0.04, .lat = 0.04, .ident = "LOC", .vor_kind = 'I'},
               {.file = 'V', .lon = 0.05, .lat = 0.05, .ident = "ODD", .vor_kind = 'Q'},
               {.file = 'V', .lon = 0.06, .lat = 0.06, .ident = "TWICE"},
               {.file = 'V', .lon = 0.07, .lat = 0.07, .ident = "TWICE"},
               {.file = 'V', .lon = 0.08, .lat = 5.00, .ident = "NORTH"},
               {.file = 'N', .lon = 0.09, .lat = 0, .ident = "NDB"},
               far_east()});
    struct tuned_case {
        const char* nav1;
        int range;
        std::int32_t found, line, kind;
        float lat;
        std::vector<std::string> vor;
    } cases[] = {
        {"GH", 40, 1, 1, KIND_VOR, 0.02f, {"ABC", "GHI", "ODD", "TWICE", "TWICE"}},
        {"GHI", 40, 1, 2, KIND_VOR, 0.03f, {"ABC", "GH", "ODD", "TWICE", "TWICE"}},
        // An ILS is the tuned station at any range; a later match replaces an earlier one.
        {"LOC", 640, 1, 3, KIND_ILS, 0.04f, {"ABC", "GH", "GHI", "ODD", "TWICE", "TWICE", "NORTH"}},
        {"ODD", 40, 1, 4, KIND_UNKNOWN, 0.05f, {"ABC", "GH", "GHI", "TWICE", "TWICE"}},
        {"TWICE", 40, 1, 6, KIND_VOR, 0.07f, {"ABC", "GH", "GHI", "ODD"}},
        // Not found: out of the latitude band, not a vor.dat station, no identifier at all.
        {"NORTH", 40, 0, 0, 0, 0.0f, {"ABC", "GH", "GHI", "ODD", "TWICE", "TWICE"}},
        {"NDB", 40, 0, 0, 0, 0.0f, {"ABC", "GH", "GHI", "ODD", "TWICE", "TWICE"}},
        {"", 40, 0, 0, 0, 0.0f, {"ABC", "GH", "GHI", "ODD", "TWICE", "TWICE"}},
    };
    // The cases share one database. NORTH comes right after TWICE, so its zeros show that a scan
    // without a match clears the earlier tuned station.
    for (const tuned_case& c : cases) {
        SCOPED_TRACE(c.nav1);
        run_scan(db, snapshot_at(0, 0.04, c.range, c.nav1));
        const station_entry& tuned = db.published.tuned_station;
        EXPECT_EQ(tuned.valid, c.found);
        EXPECT_EQ(tuned.line, c.line);
        EXPECT_EQ(tuned.kind, c.kind);
        EXPECT_FLOAT_EQ(tuned.latitude, c.lat);
        EXPECT_EQ(vor(), c.vor);
        // Without a match the line is 0, which would name ABC.
        if (c.found) {
            EXPECT_EQ(identifier(db, NAV_FILE_VOR, tuned.line), c.nav1);
        }
    }
}

// Stations are listed from the aircraft's own side of the meridian. From 179.9, W1 at -179.95 is
// about 9 nm away, yet 359.85 degrees off by its written longitude, and stays out.
TEST_F(NavDbScan, WindowJumpsAcrossTheAntimeridian) {
    open_with({{.file = 'N', .lon = -179.95, .lat = 0, .ident = "W1"},
               {.file = 'N', .lon = -179.90, .lat = 0, .ident = "W2"},
               {.file = 'N', .lon = -179.85, .lat = 0, .ident = "W3"},
               {.file = 'N', .lon = 0, .lat = 0, .ident = "M1"},
               {.file = 'N', .lon = 10, .lat = 0, .ident = "M2"},
               {.file = 'N', .lon = 179.80, .lat = 0, .ident = "E1"},
               {.file = 'N', .lon = 179.85, .lat = 0, .ident = "E2"},
               {.file = 'N', .lon = 179.90, .lat = 0, .ident = "E3"},
               {.file = 'N', .lon = 179.95, .lat = 0, .ident = "E4"}});
    // E4 is the last index line, where the window's end stops: it is never listed.
    const std::vector<std::string> east = {"E1", "E2", "E3"};
    const std::vector<std::string> west = {"W1", "W2", "W3"};
    // Three of the four moves cross the meridian, so the window has to travel from one end of the
    // index to the other, in both directions.
    struct crossing {
        double lon;
        const std::vector<std::string>& listed;
    } flight[] = {{179.9, east}, {-179.9, west}, {-179.95, west}, {179.95, east}, {-179.9, west}};
    for (const crossing& c : flight) {
        SCOPED_TRACE(c.lon);
        run_scan(db, snapshot_at(0, c.lon, 40));
        EXPECT_EQ(ndb(), c.listed);
    }
    run_scan(db, snapshot_at(0, 179.9, 40));
    EXPECT_EQ(db.window.window_end, db.index_last);
}

TEST_F(NavDbScan, NothingListedBeyondEveryLine) {
    std::vector<station> stations;
    // The kinds take turns, five stations each. The last line, n = 19, is an intersection, so its
    // never being listed does not affect the count of NDBs.
    for (int n = 0; n < 20; ++n) {
        stations.push_back({.file = "VNAI"[n % 4], .lon = 10 + n * 0.01, .lat = 0, .ident = "S"});
    }
    open_with(stations);
    // Two places lie west of all stations, 900 nm off at range 640 and 60 nm off at range 40; the
    // third lies nearly 20 degrees east. The window thus runs out at both ends of the index.
    struct place {
        double lon;
        int range;
    } places[] = {{-5, 640}, {9.0, 40}, {30, 80}};
    for (const place& p : places) {
        SCOPED_TRACE(p.lon);
        run_scan(db, snapshot_at(0, p.lon, p.range, "S"));
        EXPECT_TRUE(listed(db.published.vor).empty());
        EXPECT_TRUE(listed(db.published.ndb).empty());
        EXPECT_TRUE(listed(db.published.runway).empty());
        EXPECT_TRUE(listed(db.published.intersection).empty());
        EXPECT_EQ(db.published.tuned_station.valid, 0);
    }
    // Back among the stations, everything is found again.
    run_scan(db, snapshot_at(0, 10.1, 40, "S"));
    // The NDBs are counted because every VOR here is named S like NAV1, which keeps it out of the
    // VOR list.
    EXPECT_EQ(listed(db.published.ndb).size(), 5u);
    EXPECT_EQ(db.published.tuned_station.valid, 1);
}

TEST_F(NavDbScan, FirstScanStepsTenLinesAndTheNextFindsTheLinesSteppedOver) {
    std::vector<station> stations;
    for (int n = 0; n < 25; ++n)
        stations.push_back({.file = 'I', .lon = -50 + n * 0.01, .lat = 0, .ident = "FAR"});
    for (int n = 0; n < 20; ++n)
        stations.push_back(
            {.file = 'N', .lon = -0.1 + n * 0.01, .lat = 0, .ident = "N" + std::to_string(n)});
    stations.push_back(far_east());
    open_with(stations);
    // Index lines 25 to 44 are in range; ten lines at a time, the first scan starts at line 30.
    run_scan(db, snapshot_at(0, 0, 40));
    EXPECT_EQ(db.window.window_first, 30u);
    EXPECT_EQ(ndb(), names("N", 5, 20));
    // The snapshot is the same, but the window kept from the first scan now moves back from 30 to
    // 25, and N0 to N4 appear.
    run_scan(db, snapshot_at(0, 0, 40));
    EXPECT_EQ(db.window.window_first, 25u);
    EXPECT_EQ(ndb(), names("N", 0, 20));
    EXPECT_TRUE(listed(db.published.intersection).empty());
}

// The window follows the aircraft line by line: after every move the listed stations are those
// within R east and west and within R north and south, the easternmost one in range included.
TEST_F(NavDbScan, WindowFollowsTheAircraft) {
    std::vector<station> stations;
    const double lats[] = {0, 0.3, -0.3, 2.0};
    // Neighbours are 0.05 degree, or 3 nm, apart. Every fourth station lies 120 nm north and the
    // rest within 18 nm of the equator, so the latitude filter has work to do inside the window.
    for (int n = 0; n < 200; ++n)
        stations.push_back({.file = 'N',
                            .lon = -5 + n * 0.05,
                            .lat = lats[n % 4],
                            .ident = "N" + std::to_string(n)});
    stations.push_back(far_east());
    open_with(stations);

    // Works the answer out from the station list alone, so it does not depend on earlier scans as
    // the window does. At the equator k is about 60 nm per degree.
    auto expected_at = [&](double lon, int range) {
        double k = std::cos(0.0) * (M_PI / 180) * EARTH_RADIUS_NM;
        double r = range * SCAN_RANGE_FACTOR;
        std::vector<std::string> expected;
        for (const station& s : stations) {
            double lon_written = std::round(s.lon * 1e6) / 1e6;
            // The limits differ: a station exactly r to the west counts, one exactly r to the
            // east, north or south does not.
            if (std::fabs(s.lat) * 60 < r && (lon - lon_written) * k <= r &&
                (lon_written - lon) * k < r)
                expected.push_back(s.ident);
        }
        return expected;
    };
    // East from beyond the western end, range changes, then west at another range.
    std::vector<std::pair<double, int>> flight;
    // A step of 0.3 degree passes six stations. The odd 0.013 keeps the aircraft off the stations'
    // own longitudes.
    for (double lon = -6.013; lon < 6; lon += 0.3)
        flight.push_back({lon, 40});
    // The aircraft stands still while the range widens and narrows, so both ends of the window
    // have to move out and back in.
    for (int range : {10, 40, 80, 40, 10})
        flight.push_back({1.013, range});
    for (double lon = 6.013; lon > -6; lon -= 0.7)
        flight.push_back({lon, 20});
    for (const auto& [lon, range] : flight) {
        SCOPED_TRACE(std::to_string(lon) + " range " + std::to_string(range));
        run_scan(db, snapshot_at(0, lon, range));
        std::vector<std::string> expected = expected_at(lon, range);
        // From 50 candidates on the scan would publish every second one, and the names could no
        // longer be compared one for one.
        ASSERT_LT(expected.size(), 50u);
        EXPECT_EQ(ndb(), expected);
    }
}

TEST_F(NavDbScan, IndexLinesPointingOutsideTheirFileAreSkipped) {
    // Every index line counts towards the total, whether or not its line number is usable.
    struct bad_index_case {
        const char* what;
        // Four lines here and the closing one make five, matching three data lines in ndb.dat and
        // two in vor.dat; with another total the open would end in 500.
        std::vector<std::pair<char, int>> index; // kind letter and line number, west to east
        std::vector<std::string> ndb, vor;
    } cases[] = {
        {"numbers past the file, negative numbers, other letters",
         {{'N', 0}, {'N', 7}, {'V', -1}, {'Z', 0}},
         {"NDB0"},
         {}},
        {"kinds whose file has no data line",
         {{'I', 0}, {'A', 3}, {'V', 1}, {'N', 1}},
         {"NDB1"},
         {"VOR1"}},
        {"every line usable",
         {{'V', 0}, {'N', 1}, {'V', 1}, {'N', 0}},
         {"NDB1", "NDB0"},
         {"VOR0", "VOR1"}},
    };
    for (const bad_index_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_folder case_folder;
        platform::path_set_base(case_folder.path());
        std::string idx = fixed_line(INDEX_LINE, {{0, "header"}});
        double lon = 0;
        for (const auto& [letter, line] : c.index)
            idx += index_line(lon += 0.01, 0, letter, line);
        idx += index_line(60, 0, 'N', 0); // the last line, never listed
        case_folder.write("NavData/idx.dat", idx);
        case_folder.write("NavData/ndb.dat", fixed_line(NDB_LINE, {{0, "header"}}) +
                                                 fixed_line(NDB_LINE, {{0, zero_filled("NDB0")}}) +
                                                 fixed_line(NDB_LINE, {{0, zero_filled("NDB1")}}) +
                                                 fixed_line(NDB_LINE, {{0, zero_filled("NDB2")}}));
        case_folder.write("NavData/vor.dat", fixed_line(VOR_LINE, {{0, "header"}}) +
                                                 fixed_line(VOR_LINE, {{0, zero_filled("VOR0")}}) +
                                                 fixed_line(VOR_LINE, {{0, zero_filled("VOR1")}}));
        case_folder.write("NavData/apt.dat", "header\n");
        case_folder.write("NavData/int.dat", "header\n");
        nav_db case_db;
        nav_db_open(case_db);
        ASSERT_EQ(case_db.nav_db_error, 0);
        run_scan(case_db, snapshot_at(0, 0.02, 40));
        // The lists follow the index and not the file: in the last case NDB1 comes before NDB0.
        EXPECT_EQ(listed_identifiers(case_db, case_db.published.ndb, NAV_FILE_NDB), c.ndb);
        EXPECT_EQ(listed_identifiers(case_db, case_db.published.vor, NAV_FILE_VOR), c.vor);
        EXPECT_TRUE(listed(case_db.published.runway).empty());
        EXPECT_TRUE(listed(case_db.published.intersection).empty());
        nav_db_close(case_db);
    }
}

TEST_F(NavDbScan, HeaderLongerThanTheLinesStillEndsTheWindowAtTheLastLine) {
    std::string idx = "a header line much longer than the index lines that follow it\n";
    std::string ndb_text = "header\n";
    for (int n = 0; n < 4; ++n) {
        idx += index_line(n * 0.01, 0, 'N', n);
        ndb_text += fixed_line(NDB_LINE, {{0, zero_filled("N" + std::to_string(n))}});
    }
    folder.write("NavData/idx.dat", idx);
    folder.write("NavData/ndb.dat", ndb_text);
    for (const char* name : {"vor", "apt", "int"})
        folder.write(std::string("NavData/") + name + ".dat", "header\n");
    nav_db_open(db);
    ASSERT_EQ(db.nav_db_error, 0);
    EXPECT_EQ(db.index_last, 3u);
    // The trip to 179 drives the window to the end of the index, and the return has to bring it
    // back, with N3 on the last line still unlisted.
    for (double lon : {0.0, 179.0, 0.0})
        run_scan(db, snapshot_at(0, lon, 40));
    EXPECT_EQ(ndb(), (std::vector<std::string>{"N0", "N1", "N2"}));
}

TEST_F(NavDbScan, PublishesTheScaleOfTheScan) {
    open_with({{.file = 'N', .lon = 0, .lat = 45, .ident = "A"}, far_east()});
    run_scan(db, snapshot_at(45, 0, 40));
    // The cosine of 45 degrees times about 60 gives 42.4 nm per degree. A float could not meet the
    // tolerance of 1e-9.
    EXPECT_NEAR(db.nm_per_deg_lon, std::cos(M_PI / 4) * M_PI / 180 * 3438, 1e-9);
    EXPECT_EQ(db.scan_busy.load(), 0);
    EXPECT_EQ(ndb(), std::vector<std::string>{"A"});
}

TEST_F(NavDbScan, StoppedScanPublishesNothing) {
    open_with({{.file = 'N', .lon = 0, .lat = 0, .ident = "A"}, far_east()});
    // The scan is called directly, on the test's own thread, so its snapshot is set by hand first.
    db.snapshot = snapshot_at(0, 0, 40);
    db.scan_stop.store(true);
    station_scan(db);
    EXPECT_FALSE(nav_db_take_redraw(db));
    EXPECT_TRUE(listed(db.published.ndb).empty());
    // With the flag cleared, the same database and snapshot give a full scan, so the stopped one
    // left nothing in its way.
    db.scan_stop.store(false);
    station_scan(db);
    EXPECT_TRUE(nav_db_take_redraw(db));
    EXPECT_EQ(ndb(), std::vector<std::string>{"A"});
}

} // namespace
} // namespace navdb_test
