// The navigation display on small exact databases written by the test, for what the worldwide
// database cannot show exactly: it holds no intersections. The Item field changed while the
// VOR/ILS picture shows is taken without a redraw, and the next map leaves the intersections out;
// an airport's identifier is drawn once for its neighbouring runway lines.
#include "host/core/panel.h"
#include "host/core/scenario.h"
#include "platform/path.h"
#include "tests/navdb/fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The aircraft at 10 N 20 E; the intersection FIXAA 0.05 degrees south and 0.08 west of it, at
// (79, 164) of the rose at range 10 (10.5 pixels a mile, 59.09 miles a degree of longitude).
constexpr const char* SCENARIO = R"(
create shared NDPassData 60
write shared NDPassData 0 "NDMode=0"
write shared NDPassData 10 "MapMode=0"
write shared NDPassData 20 "Item=0x1E"
write shared NDPassData 30 "Range=010"
gauge crt_nd
set LATITUDE 1111305.6
set LONGITUDE 15637496842012.5
set HEADING 0
set HEADING_TRUE 0
set AP_HEADING 0
frame
time +4
# The link's first scan starts from the display's own settings; the next frame takes the
# record's and scans again.
frame
wait threads
frame
wait threads
frame 4
expect no-redraw crt_nd
write shared NDPassData 20 "Item=0x1C"
frame 2
expect no-redraw crt_nd
write shared NDPassData 10 "MapMode=1"
frame
wait threads
frame 3
expect colour crt_nd 148 110 4 0 255 255
expect no-colour crt_nd 79 164 4 0 255 0
write shared NDPassData 20 "Item=0x1E"
frame 2
expect redraw crt_nd
expect colour crt_nd 79 164 3 0 255 0
)";

// A simulator folder of its own: the built gauges and a NavData of these stations.
struct fixture_sim {
    navdb_test::temp_folder folder;
    explicit fixture_sim(const std::vector<navdb_test::station>& stations) {
        navdb_test::write_database(folder, stations);
        std::filesystem::create_directory_symlink(std::filesystem::path(PANEL_SIM_DIR) / "Gauges",
                                                  std::filesystem::path(folder.path()) / "Gauges");
        platform::path_set_base(folder.path());
    }
    host::scenario_result run(const char* scenario) {
        host::panel panel(folder.path());
        return host::scenario_run_text(panel, scenario, "nd.scn", folder.path());
    }
};

TEST(nd_map_items, intersections_left_out_after_the_item_field_changed_in_the_vor_ils_picture) {
    fixture_sim sim({
        {.file = 'V', .lon = 20.03, .lat = 10.03, .ident = "ABC"},
        {.file = 'N', .lon = 20.10, .lat = 9.90, .ident = "XY"},
        {.file = 'A',
         .lon = 19.97,
         .lat = 10.06,
         .ident = "ZZZZ",
         .first_end = "09",
         .second_end = "27",
         .heading = 90,
         .length = 8000},
        {.file = 'I', .lon = 19.92, .lat = 9.95, .ident = "FIXAA"},
    });
    const host::scenario_result r = sim.run(SCENARIO);
    EXPECT_TRUE(r.ok) << r.message;
}

// Two runway lines of ZZZZ next to each other in the index, 0.1 degrees north and south of the
// aircraft: in the plan at range 40 (2.625 pixels a mile) at (128, 118) and (128, 148). The
// identifier stands beside the first only; the second runway is drawn without it.
constexpr const char* TWO_RUNWAYS = R"(
create shared NDPassData 60
write shared NDPassData 0 "NDMode=0"
write shared NDPassData 10 "MapMode=2"
write shared NDPassData 20 "Item=0x1E"
write shared NDPassData 30 "Range=040"
gauge crt_nd
set LATITUDE 1111305.6
set LONGITUDE 15637496842012.5
set HEADING 0
set AP_HEADING 0
frame
time +4
frame
wait threads
frame
wait threads
frame 3
expect colour crt_nd 128 118 1 255 255 255
expect colour crt_nd 128 148 1 255 255 255
expect colour crt_nd 140 112 4 255 255 255
expect no-colour crt_nd 140 142 4 255 255 255
)";

TEST(nd_map_items, an_airport_identifier_is_drawn_once_for_neighbouring_runway_lines) {
    fixture_sim sim({
        {.file = 'A',
         .lon = 20.000,
         .lat = 10.10,
         .ident = "ZZZZ",
         .first_end = "09",
         .second_end = "27",
         .heading = 90,
         .length = 8000},
        {.file = 'A',
         .lon = 20.001,
         .lat = 9.90,
         .ident = "ZZZZ",
         .first_end = "18",
         .second_end = "36",
         .heading = 180,
         .length = 8000},
        // The scan's window never takes in the index's last line: a station east of both.
        {.file = 'I', .lon = 20.50, .lat = 10.0, .ident = "EAST"},
    });
    const host::scenario_result r = sim.run(TWO_RUNWAYS);
    EXPECT_TRUE(r.ok) << r.message;
}

} // namespace
