// The navigation display on a small exact database written by the test, for what the worldwide
// database cannot show: it holds no intersections. The Item field changed while the VOR/ILS
// picture shows is taken without a redraw, and the next map leaves the intersections out.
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

TEST(nd_map_items, intersections_left_out_after_the_item_field_changed_in_the_vor_ils_picture) {
    navdb_test::temp_folder folder;
    navdb_test::write_database(folder, {
        {.file = 'V', .lon = 20.03, .lat = 10.03, .ident = "ABC"},
        {.file = 'N', .lon = 20.10, .lat = 9.90, .ident = "XY"},
        {.file = 'A', .lon = 19.97, .lat = 10.06, .ident = "ZZZZ", .first_end = "09",
         .second_end = "27", .heading = 90, .length = 8000},
        {.file = 'I', .lon = 19.92, .lat = 9.95, .ident = "FIXAA"},
    });
    std::filesystem::create_directory_symlink(std::filesystem::path(PANEL_SIM_DIR) / "Gauges",
                                              std::filesystem::path(folder.path()) / "Gauges");
    platform::path_set_base(folder.path());
    host::panel panel(folder.path());
    const host::scenario_result r = host::scenario_run_text(panel, SCENARIO, "map_items.scn", folder.path());
    EXPECT_TRUE(r.ok) << r.message;
}

} // namespace
