// The GPS unit in the host: what its two mappings hold as a second program reads them, the
// companion dialog editing the plan file before the reload, and plans of 99 legs and more.
#include "core/scenario.h"
#include "gauges/gps_unit/navigation.h"

#include "platform/shared_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class gps_test : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        name_space = "gps-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        ASSERT_TRUE(platform::shared_memory_set_namespace(name_space));
        unsetenv("GPS_DIALOG_INPUT");
    }
    void TearDown() override { unsetenv("GPS_DIALOG_INPUT"); }

    void run(const std::string& text) {
        host::scenario_result r = host::scenario_run_text(host, text, "gps.scn", "");
        ASSERT_TRUE(r.ok) << r.message;
    }

    // The lines the reader program prints, and its exit status.
    std::vector<std::string> read_records(int* status) {
        std::string command = std::string(READER_PROGRAM) + " " + name_space;
        std::FILE* pipe = popen(command.c_str(), "r");
        std::vector<std::string> lines;
        if (pipe == nullptr) return lines;
        std::string text;
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        int result = pclose(pipe);
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The dialog's commands, read instead of a terminal.
    void dialog_script(const std::string& commands) {
        script = ::testing::TempDir() + "gps_dialog_" + std::to_string(getpid()) + ".txt";
        std::ofstream(script) << commands;
        setenv("GPS_DIALOG_INPUT", script.c_str(), 1);
    }

    std::string name_space;
    std::string script;
    host::panel host{PANEL_SIM};
};

// The sample plan of the simulator folder (LFPG, ABB, LYD, BIG, OCK, EGLL), written into the
// scenario's private folder, so that the dialog never changes the real one.
std::string sample_plan_file() {
    std::ifstream in(std::string(PANEL_SIM) + "/Pelto-GPS.dat", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return "file Pelto-GPS.dat\n" + text.str() + "end\n";
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// One leg: an ident cut to ABCDE, a name of one byte 0xE9 (-23 as a signed 8-bit code), and no
// separator. Checksum by hand, n counting the characters kept: A..E 65x1 + 66x2 + 67x3 + 68x4 +
// 69x5 = 1015; 0xE9: -23x6 = -138; "E1 0": 69x7 + 49x8 + 32x9 + 48x10 = 1643; "N1 0": 78x11 +
// 49x12 + 32x13 + 48x14 = 2534. Total 5054.
const char* const CHECKSUM_PLAN = "ABCDEFG\n\xE9\nE1 0\nN1 0\n";

TEST_F(gps_test, SecondProgramReadsThePlanAndTheStatusAndSeesTheUnitStop) {
    run(std::string("file Pelto-GPS.dat unterminated\n") + CHECKSUM_PLAN +
        "end\n"
        "gauge gps_unit\n"
        "set LATITUDE 5556526\n"
        "set LONGITUDE 0\n"
        "set HEADING 85.9\n"
        "set ALTITUDE 3500.7\n"
        "frame 18\n");
    int status = -1;
    std::vector<std::string> lines = read_records(&status);
    ASSERT_EQ(status, 0) << "both mappings exist while the unit runs";
    std::string all = joined(lines);
    EXPECT_TRUE(has_line(lines, "plan 65536")) << all;
    EXPECT_TRUE(has_line(lines, "status 65536")) << all;
    EXPECT_TRUE(has_line(lines, "leg 1 ABCDE|\xE9|E 1 0 0 0.0000|N 1 0 0 0.0000")) << all;
    EXPECT_EQ(lines.size(), 6u) << "one leg in the table: " << all;
    EXPECT_TRUE(has_line(lines, "position N 50 0 0 0.0005|E 0 0 0 0.0000")) << all;
    EXPECT_TRUE(
        has_line(lines, "active 0 wind 0 no-solution 0 checksum 5054 legs 1 current 0 running 1"))
        << all;
    int course = 0, steer = 0, heading = 0, altitude = 0;
    bool found = false;
    for (const std::string& l : lines)
        found |= std::sscanf(l.c_str(), "course %d steer %d heading %d altitude %d", &course,
                             &steer, &heading, &altitude) == 4;
    ASSERT_TRUE(found) << all;
    EXPECT_EQ(heading, 85);
    EXPECT_EQ(altitude, 3500);
    EXPECT_EQ(course, steer) << "no wind: the heading to steer is the course";
    EXPECT_EQ(course, 177) << "south, a little east, less a degree of variation";

    // Another program holds both mappings; at kill the unit writes its last status, running 0.
    platform::shared_memory* plan = platform::shared_memory_open("PeltoGPS98_PGR_IPC");
    platform::shared_memory* com = platform::shared_memory_open("PeltoGPS98_COM_IPC");
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(com, nullptr);
    run("kill gps_unit\n");
    lines = read_records(&status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(
        has_line(lines, "active 0 wind 0 no-solution 0 checksum 5054 legs 1 current 0 running 0"))
        << joined(lines);
    platform::shared_memory_close(plan);
    platform::shared_memory_close(com);
    lines = read_records(&status);
    EXPECT_EQ(status, 2) << "the unit and this program were the last holders";
}

// The aircraft's position strings keep the status record's copy of the position: the record that
// the unit writes at kill holds where the aircraft was at the last update, not at the last cycle.
TEST_F(gps_test, StatusWrittenAtKillHoldsThePositionOfTheLastUpdate) {
    run(std::string("file Pelto-GPS.dat unterminated\n") + CHECKSUM_PLAN +
        "end\n"
        "gauge gps_unit\n"
        "set LATITUDE 5556526\n"
        "set LONGITUDE 0\n"
        "frame 18\n");
    int status = -1;
    std::vector<std::string> lines = read_records(&status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(has_line(lines, "position N 50 0 0 0.0005|E 0 0 0 0.0000")) << joined(lines);

    platform::shared_memory* plan = platform::shared_memory_open("PeltoGPS98_PGR_IPC");
    platform::shared_memory* com = platform::shared_memory_open("PeltoGPS98_COM_IPC");
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(com, nullptr);
    run("set LATITUDE 0\nframe 2\nexpect text gps_unit 10 \"N  0\xC2\xBA"
        "00'00\\\"\"\nkill gps_unit\n");
    lines = read_records(&status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has_line(lines, "position N 0 0 0 0.0000|E 0 0 0 0.0000")) << joined(lines);
    platform::shared_memory_close(plan);
    platform::shared_memory_close(com);
}

TEST_F(gps_test, ChecksumCountsTheKeptCharactersOnlyAndIsZeroWithoutAValidPlan) {
    struct row {
        const char* options;
        const char* plan;
        const char* status_line;
        const char* leg_line;
    };
    const row rows[] = {
        {" unterminated", CHECKSUM_PLAN,
         "active 0 wind 0 no-solution 0 checksum 5054 legs 1 current 0 running 1", nullptr},
        {" crlf unterminated", CHECKSUM_PLAN,
         "active 0 wind 0 no-solution 0 checksum 5054 legs 1 current 0 running 1", nullptr},
        {"", "ABB\nABBEVILLE VOR\nW181 00.0\nN50 08.11\n",
         "active 0 wind 0 no-solution 0 checksum 0 legs 1 current 0 running 1",
         "leg 1 ABB|Leg 1 Line 3 (103)|W 0 0 0 0.0000|- 0 0 0 0.0000"},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.plan);
        run(std::string("file Pelto-GPS.dat") + c.options + "\n" + c.plan +
            "end\ngauge gps_unit\nframe 18\n");
        int status = -1;
        std::vector<std::string> lines = read_records(&status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(has_line(lines, c.status_line)) << joined(lines);
        if (c.leg_line) {
            EXPECT_TRUE(has_line(lines, c.leg_line)) << joined(lines);
        }
        run("unload gps_unit\n");
    }
}

TEST_F(gps_test, SecondTitleClickDuringTheReloadCallsTheDialogButKeepsTheCountdown) {
    dialog_script("delete 2\nsave\n");
    run(sample_plan_file() +
        "gauge gps_unit\n"
        "frame\n"
        "expect text gps_unit 1 \"01/06\"\n"
        // On the last leg, then the dialog: it deletes leg 2 and the reload starts.
        "click gps_unit 30 100\n"
        "expect text gps_unit 1 \"06/06\"\n"
        "click gps_unit 120 15\n"
        "expect text gps_unit 3 \"DATA RELOADING\"\n"
        "expect text gps_unit 2 \"-----\"\n"
        "expect text gps_unit 1 \"--/--\"\n"
        "expect text gps_unit 6 \"---\"\n"
        "frame 20\n"
        // The dialog again: it deletes leg 2 once more; the countdown goes on.
        "click gps_unit 120 15\n"
        "frame 14\n"
        "expect text gps_unit 2 \"-----\"\n"
        "frame\n"
        // 35 updates after the first click: four legs, the current leg clamped to the last.
        "expect text gps_unit 1 \"04/04\"\n"
        "expect text gps_unit 2 \"EGLL\"\n"
        "expect text gps_unit 3 \"LONDON HEATHROW 27L\"\n"
        "click gps_unit 30 100\n"
        "click gps_unit 30 100\n"
        "click gps_unit 30 100\n"
        "expect text gps_unit 2 \"LFPG\"\n"
        "click gps_unit 30 80\n"
        "expect text gps_unit 2 \"BIG\"\n");
    // The entries after the new last leg keep the first load's contents, and leg 6 the reload
    // text it showed, in the table and in the plan mapping.
    int status = -1;
    std::vector<std::string> lines = read_records(&status);
    ASSERT_EQ(status, 0);
    std::string all = joined(lines);
    EXPECT_TRUE(
        has_line(lines, "leg 4 EGLL|LONDON HEATHROW 27L|W 0 26 2 26.0400|N 51 27 53 27.9000"))
        << all;
    EXPECT_TRUE(has_line(lines, "leg 5 OCK|OCKHAM VOR|W 0 26 49 26.8300|N 51 18 18 18.3000"))
        << all;
    EXPECT_TRUE(has_line(lines, "leg 6 EGLL|DATA RELOADING|W 0 26 2 26.0400|N 51 27 53 27.9000"))
        << all;
    // The status of the cycle that followed the reload: four legs, the last one current.
    int active = -1, wind = -1, no_solution = -1, checksum = 0, leg_count = 0, current = -1,
        running = 0;
    bool found = false;
    for (const std::string& l : lines)
        found |= std::sscanf(
                     l.c_str(),
                     "active %d wind %d no-solution %d checksum %d legs %d current %d running %d",
                     &active, &wind, &no_solution, &checksum, &leg_count, &current, &running) == 7;
    ASSERT_TRUE(found) << all;
    EXPECT_EQ(leg_count, 4);
    EXPECT_EQ(current, 3);
    EXPECT_NE(checksum, 0) << "a valid plan is loaded again";
    EXPECT_EQ(running, 1);
}

TEST_F(gps_test, DialogEditsThePlanFileThatTheReloadReads) {
    struct row {
        const char* script;
        const char* leg_number;
        const char* ident;
        const char* name;
    };
    const row rows[] = {
        // A leg inserted before the first; a latitude of 91 degrees is refused and asked again.
        {"insert 1\nNEW\nNEW POINT\nN91 00\nN45 30.5\nE007 15.25\nsave\n", "01/07", "NEW",
         "NEW POINT"},
        // Edit: empty answers keep a field.
        {"edit 1\n\nPARIS CDG\n\n\nsave\n", "01/06", "LFPG", "PARIS CDG"},
        {"delete 1\nquit\n", "01/06", "LFPG", "PARIS CDG 09R"},
        {"delete 1\n", "01/06", "LFPG", "PARIS CDG 09R"}, // the input ends: not saved
        {"delete 1\ndelete 1\ndelete 1\ndelete 1\ndelete 1\ndelete 1\nsave\nquit\n", "01/06",
         "LFPG", "PARIS CDG 09R"}, // no leg left: not saved
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.script);
        dialog_script(c.script);
        run(sample_plan_file() +
            "gauge gps_unit\n"
            "frame\n"
            "click gps_unit 120 15\n"
            "frame 35\n"
            "expect text gps_unit 1 \"" +
            c.leg_number +
            "\"\n"
            "expect text gps_unit 2 \"" +
            c.ident +
            "\"\n"
            "expect text gps_unit 3 \"" +
            c.name +
            "\"\n"
            "unload gps_unit\n");
    }
    dialog_script("insert 1\nNEW\nNEW POINT\nN91 00\nN45 30.5\nE007 15.25\nsave\n");
    run(sample_plan_file() + "gauge gps_unit\n"
                             "click gps_unit 120 15\n"
                             "frame 35\n"
                             "expect text gps_unit 5 \"N 45º30'30\\\"\"\n"
                             "expect text gps_unit 4 \"E  7º15'15\\\"\"\n"
                             "click gps_unit 30 190\n"
                             "expect text gps_unit 5 \"N 45º30.50'\"\n"
                             "expect text gps_unit 4 \"E  7º15.25'\"\n"
                             "click gps_unit 30 80\n"
                             "expect text gps_unit 2 \"LFPG\"\n");
}

// 99 legs, each a degree further east.
std::string legs(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        char leg[96];
        std::snprintf(leg, sizeof leg, "W%03d\nWAYPOINT %d\nE%03d 00.0\nN10 00.0\n\n", k, k + 1, k);
        text += leg;
    }
    return text;
}

TEST_F(gps_test, NinetyNineLegsLoadAndAHundredthLineIsTooMany) {
    run("file Pelto-GPS.dat\n" + legs(99) +
        "end\ngauge gps_unit\nframe\n"
        "expect text gps_unit 1 \"01/99\"\n"
        "click gps_unit 30 100\n"
        "expect text gps_unit 1 \"99/99\"\n"
        "expect text gps_unit 3 \"WAYPOINT 99\"\n"
        "unload gps_unit\n");
    run("file Pelto-GPS.dat\n" + legs(99) + "W100\n" +
        "end\ngauge gps_unit\nframe\n"
        "expect text gps_unit 3 \"Leg 100 Line 1 (109)\"\n"
        "expect text gps_unit 1 \"--/--\"\n"
        "unload gps_unit\n");
    // The 99th leg without its separator loads as well.
    std::string four_line_end = legs(99);
    four_line_end.pop_back();
    run("file Pelto-GPS.dat\n" + four_line_end +
        "end\ngauge gps_unit\nframe\n"
        "expect text gps_unit 1 \"01/99\"\n");
}

// The simulated aircraft takes off from runway 09R at Paris Charles de Gaulle and flies straight
// on along its heading (086 true) over two waypoints ahead of it, 6 and 16 nm out; the unit,
// ACTIVE from the start, sequences to the second leg past the first and stands by past the second.
TEST_F(gps_test, PlanFlownByTheSimulatedAircraftSequencesItsLegs) {
    run("file Pelto-GPS.dat\n"
        "ONE\nSIX MILES OUT\nE002 39.91\nN49 01.65\n\n"
        "TWO\nSIXTEEN MILES OUT\nE002 55.12\nN49 02.31\n"
        "end\n"
        "gauge gps_unit\n"
        "frame 18\n"
        "click gps_unit 30 240\n"
        "expect event AP_MASTER_TOGGLE 0\n"
        "frame\n"
        "expect text gps_unit 11 \"ACTIVE\"\n"
        "expect text gps_unit 1 \"01/02\"\n"
        "aircraft start ground\n" // engines running on the runway
        "set PARKING_BRAKE 0\n"
        "set THROTTLE_1 16384\n"
        "set THROTTLE_2 16384\n");
    host::gauge_instance* gps = host.find("gps_unit");
    ASSERT_NE(gps, nullptr);
    auto text = [&](int element) {
        return std::string(reinterpret_cast<string_element*>(gps->element(element)->element)->text);
    };
    // Three seconds of flight a navigation cycle (under a quarter of a mile at take-off speeds).
    int second_leg_at = -1, standby_at = -1;
    double closest_to_first = 1e9;
    for (int second = 3; second <= 600 && standby_at < 0; second += 3) {
        // Each run is a scenario of its own: the aircraft is turned on in each.
        run(std::string(second == 30 ? "set PITCH -8\n" : "") + "aircraft on\ntime +3\nframe 17\n");
        if (second_leg_at < 0)
            closest_to_first = std::min(closest_to_first, std::atof(text(8).c_str()));
        run("frame\n");
        if (second_leg_at < 0 && text(1) == "02/02") second_leg_at = second;
        if (text(11) == "STANDBY") standby_at = second;
    }
    EXPECT_LT(closest_to_first, 1.0) << "the aircraft passes the first waypoint";
    ASSERT_GT(second_leg_at, 0) << "the second leg became current";
    EXPECT_GT(standby_at, second_leg_at) << "the route ends past the second waypoint";
    EXPECT_EQ(text(2), "TWO");
    EXPECT_EQ(host.vars().read_number(103), 1) << "the autopilot master the unit engaged";
}

// Objects of those names that another program made too small for the records: the unit leaves
// them alone (no mapping) and runs on.
TEST_F(gps_test, MappingsTooSmallForTheRecordsAreLeftAlone) {
    platform::shared_memory* plan = platform::shared_memory_create("PeltoGPS98_PGR_IPC", 16);
    platform::shared_memory* com = platform::shared_memory_create("PeltoGPS98_COM_IPC", 16);
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(com, nullptr);
    run(sample_plan_file() +
        "gauge gps_unit\nframe 18\nexpect text gps_unit 2 \"LFPG\"\nkill gps_unit\n");
    for (platform::shared_memory* object : {plan, com}) {
        EXPECT_EQ(platform::shared_memory_size(object), 16u);
        auto* view = static_cast<const unsigned char*>(
            platform::shared_memory_map(object, platform::view_access::read));
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(view[i], 0) << "byte " << i;
        platform::shared_memory_unmap(const_cast<unsigned char*>(view));
        platform::shared_memory_close(object);
    }
}

// The aircraft on the waypoint: the directions' cosines come out a hair beyond 1 and are held at
// 1, so the distance is 0 and the course stays a number.
TEST(gps_navigation_test, AircraftOnTheWaypointIsNoDistanceAway) {
    const coord_record points[][2] = {
        {{'E', 2, 30, 47, 30.79}, {'N', 49, 1, 14, 1.24}},
        {{'W', 73, 30, 30, 30.5}, {'S', 33, 56, 18, 56.3}},
        {{'E', 0, 0, 0, 0}, {'N', 5, 0, 0, 0}}, // the cosine is 1.0000000000000002 here
        {{'E', 0, 0, 0, 0}, {'N', 10, 1, 14, 1.24}},
    };
    for (const auto& p : points) {
        leg_geometry g = measure_leg(p[0], p[1], p[0], p[1]);
        EXPECT_EQ(g.distance_nm, 0) << p[1].degrees;
        EXPECT_FALSE(std::isnan(g.true_course)) << p[1].degrees;
    }
}

} // namespace
