// The default panel.cfg: every deliverable in its place, by the gauge name it is built with, each
// inside its window's picture and clear of the others, at the size it will have when it lands.
#include "core/panel_layout.h"

#include "platform/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace {

// What the default configuration is checked against for one module. The picture's width and height
// serve only as a ratio, from which a height is worked out when the configuration gives none.
struct deliverable {
    const char* module;
    const char* gauge_name;
    int width, height; // of its root picture
    int size_x_mm;     // 0: not stated (the panel gives a width)
    int window;        // where it belongs: 0 main, 1 overhead, 2 pedestal, 3 GPS
};

// Module names must be unique here: the tests below look rows up by module and compare the number
// of rows with the number of gauges placed. A row with 0 mm, such as crt_nd, relies on a width in
// panel.cfg.
const deliverable DELIVERABLES[] = {
    {"crt_pfd", "Vitrel.PFD", 256, 256, 89, 0},
    {"crt_nd", "Vitrel.ND", 256, 256, 0, 0},
    {"mcp_panel", "Korvan-AIRBUS-MCP-v4s", 707, 108, 140, 0},
    {"eicas_display", "Korvan-A320-EICAS-2K-v1s", 266, 249, 100, 0},
    {"fmc_radio", "Korvan-AIRBUS-FMC-2K-v1s", 233, 185, 140, 2},
    {"gps_unit", "gps_unit.gau", 256, 262, 266, 3},
    {"standby_airspeed", "Korvan-AIRBUS-StdbyAirspeed-2k-v1s", 181, 181, 57, 0},
    {"standby_altimeter", "Korvan-AIRBUS-StdbyAlt-2k-v1s", 147, 149, 57, 0},
    {"standby_attitude", "Korvan-R4D-Attitude-FS98-v1s", 302, 302, 100, 0},
    {"baro", "baro", 50, 25, 100, 0},
    {"starter_panel", "Korvan-A330-Starters-2K-v1s", 146, 78, 140, 1},
    {"signs_panel", "Korvan-AIRBUS-SmokBelt-2k-v1s", 150, 65, 100, 1},
    {"heater_panel", "Korvan-AIRBUS-Heaters-2K-v1s", 82, 65, 140, 1},
    {"fuel_panel", "Korvan-AIRBUS-Fuel-2K-v1s", 279, 65, 140, 1},
    {"lights_panel", "Korvan-AIRBUS-Lights-2K-v1s", 150, 78, 140, 1},
    {"fd_switch", "Korvan-B717-FDSW-2K-v1s", 100, 90, 50, 0},
    {"joystick_switch", "Korvan-Airbus-Joystick-Switch-v1s", 50, 50, 40, 0},
    {"gps_switch", "Korvan-Airbus-GPS-Switch-v1s", 50, 50, 40, 0},
    {"avionics_switch", "Korvan-AIRBUS-AV-Switch-2k-v1s", 50, 50, 40, 0},
    {"flap_lever", "Korvan-Airbus-Flaplever5-v1s", 59, 172, 40, 0},
    {"speedbrake_lever", "Korvan-A320-Speedbrake-v2s", 64, 180, 40, 0},
    {"trim_wheel", "Korvan-A320-Trimw", 361, 327, 100, 2},
    {"master_warning", "A320 Warning by Korvan Panels", 94, 59, 94, 0},
};

class DefaultPanel : public ::testing::Test {
protected:
    // Each test gets its own fixture object and so reads the file again. Pointers taken into it
    // stay valid for the whole test.
    host::panel_config config = host::panel_config_read(DEFAULT_PANEL_CFG);
};

TEST_F(DefaultPanel, ReadsWithoutProblemsIntoFourWindows) {
    for (const auto& p : config.problems)
        ADD_FAILURE() << p;
    // Stops the test here on a wrong count, because the loop below indexes windows 0 to 3.
    ASSERT_EQ(config.windows.size(), 4u);
    const char* titles[] = {"Main Panel", "Overhead", "Pedestal", "GPS"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(config.windows[i].number, i);
        EXPECT_EQ(config.windows[i].title, titles[i]);
        EXPECT_EQ(config.windows[i].visible, i == 0) << titles[i];
    }
}

TEST_F(DefaultPanel, HoldsEveryDeliverableOnceByItsGaugeName) {
    // Keyed by module across all windows, so a module placed in two different windows counts as a
    // repeat too. emplace() keeps the first entry and returns false for the second.
    std::map<std::string, std::pair<const host::cfg_gauge*, int>> placed;
    for (const host::cfg_window& w : config.windows)
        for (const host::cfg_gauge& g : w.gauges)
            EXPECT_TRUE(placed.emplace(g.module, std::make_pair(&g, w.number)).second)
                << g.module << " twice";
    // Together with the lookups below, the equal count rules out gauges that have no row: 23
    // distinct modules, and each of the 23 rows found among them.
    EXPECT_EQ(placed.size(), std::size(DELIVERABLES));
    for (const deliverable& d : DELIVERABLES) {
        auto it = placed.find(d.module);
        ASSERT_NE(it, placed.end()) << d.module << " has no place";
        EXPECT_EQ(it->second.first->gauge_name, d.gauge_name) << d.module;
        EXPECT_EQ(it->second.second, d.window) << d.module;
    }
}

TEST_F(DefaultPanel, GaugesFitTheirPicturesAndDoNotOverlap) {
    std::filesystem::path folder = std::filesystem::path(PANEL_SIM) / "Aircraft/A320/Panel";
    std::map<std::string, const deliverable*> by_module;
    for (const deliverable& d : DELIVERABLES)
        by_module[d.module] = &d;
    for (const host::cfg_window& w : config.windows) {
        host::image picture;
        std::string error;
        ASSERT_TRUE(host::bmp_read((folder / w.file).string(), &picture, &error)) << error;
        const double pixels_per_mm = picture.width / w.size_mm;
        std::vector<std::pair<std::string, platform::rect>> rects;
        for (const host::cfg_gauge& g : w.gauges) {
            // A module without a row makes at() throw, which fails the test.
            const deliverable& d = *by_module.at(g.module);
            ASSERT_TRUE(g.width > 0 || d.size_x_mm > 0) << g.module << " needs a width";
            // A width in panel.cfg wins over the millimetres. At 2 pixels per millimetre, 57 mm
            // gives 114 pixels.
            int width =
                g.width > 0 ? g.width : static_cast<int>(std::lround(d.size_x_mm * pixels_per_mm));
            // A missing height follows the picture's proportions. A 147 x 149 picture drawn 114
            // wide gets 149 * 114 / 147 = 115.55, so 116; the cast to double keeps the fraction
            // that integer division would drop.
            int height = g.height > 0 ? g.height
                                      : static_cast<int>(std::lround(static_cast<double>(d.height) *
                                                                     width / d.width));
            const platform::rect r = platform::rect::sized(g.x, g.y, width, height);
            const platform::rect whole = platform::rect::sized(0, 0, picture.width, picture.height);
            // Cutting the gauge to the picture leaves it unchanged only if no side sticks out, so
            // one comparison covers all four edges.
            EXPECT_EQ(r.intersected(whole), r)
                << g.module << " at " << r.left << "," << r.top << " " << width << "x" << height
                << " leaves the " << picture.width << "x" << picture.height << " picture of "
                << w.title;
            // Compares with the gauges already seen in this window, which meets each pair once.
            // The list starts empty for each window, as positions in different windows have
            // nothing to do with each other.
            for (const auto& [other, o] : rects)
                EXPECT_TRUE(r.intersected(o).empty()) << g.module << " overlaps " << other;
            rects.emplace_back(g.module, r);
        }
    }
}

} // namespace
