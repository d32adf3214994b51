// Bad input never takes the panel down: every input below gives its clear message (file, line,
// what is accepted) and the run goes on to report it. Scenario lines run against the built
// simulator folder, modules against the host's fixture modules (tests/host/fixtures), panel.cfg
// lines through its parser. The readers' own tables hold the finer cases: tests/window
// (panel.cfg), tests/bmp (pictures), tests/sound (WAVE resources), tests/navdb (special files),
// tests/host (modules cut short and bad exported records).
#include "core/panel_config.h"
#include "core/scenario.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

struct bad_input {
    const char* name;
    const char* sim; // the simulator folder the scenario runs in
    const char* scenario;
    const char* message;
};

// The message a scenario stops with; "" when it passes.
std::string scenario_error(const std::string& sim, const std::string& text) {
    host::panel p(sim);
    host::scenario_result result = host::scenario_run_text(p, text, "bad.scn", testing::TempDir());
    return result.ok ? "" : result.message;
}

const bad_input scenario_cases[] = {
    {"picture width of 100000", PANEL_SIM, "gauge standby_airspeed width 100000",
     "bad.scn:1: width '100000' is out of range (1 to 16384)"},
    {"width that wraps to 1 in 32 bits", PANEL_SIM, "gauge standby_airspeed width 4294967297",
     "bad.scn:1: width '4294967297' is out of range (1 to 16384)"},
    {"position at the largest int", PANEL_SIM, "gauge standby_airspeed at 2147483647 0",
     "bad.scn:1: x '2147483647' is out of range (-16384 to 16384)"},
    {"height that follows from the width", PANEL_SIM, "gauge flap_lever width 16384",
     "flap_lever.gau: placed at 16384 x 47764 pixels, beyond 16384 on a side"},
    {"gauge whose far edge is beyond the panel picture", PANEL_SIM,
     "gauge standby_airspeed at 16000 0 width 1000",
     "bad.scn:1: standby_airspeed at 16000 0, 1000 x 1000 pixels reaches beyond the panel picture's 16384 pixels"},
    {"pixel at the smallest 64-bit number", PANEL_SIM,
     "gauge standby_airspeed\nexpect pixel standby_airspeed -9223372036854775808 0 0 0 0",
     "bad.scn:2: x '-9223372036854775808' is out of range (-2147483648 to 2147483647)"},
    {"colour beyond a byte", PANEL_SIM, "gauge standby_airspeed\nexpect pixel standby_airspeed 1 1 256 0 0",
     "bad.scn:2: red '256' is out of range (0 to 255)"},
    {"disc of a huge radius", PANEL_SIM,
     "gauge standby_airspeed\nexpect no-colour standby_airspeed 5 5 3037000500 0 0 0",
     "bad.scn:2: radius '3037000500' is out of range (0 to 16384)"},
    {"a million seconds of flight", PANEL_SIM, "aircraft on\ntime +1e6",
     "bad.scn:2: time +1e6 is more than an hour (3600 seconds) in one line"},
    {"an hour and a second", PANEL_SIM, "time +3601",
     "bad.scn:1: time +3601 is more than an hour (3600 seconds) in one line"},
    {"time beyond any clock", PANEL_SIM, "time +1e300",
     "bad.scn:1: time +1e300 is more than an hour (3600 seconds) in one line"},
    {"frame count beyond 64 bits", PANEL_SIM, "frame 99999999999999999999",
     "bad.scn:1: frame count '99999999999999999999' is out of range"},
    {"aircraft started beyond its envelope", PANEL_SIM, "aircraft start air 1e300 250",
     "bad.scn:1: an aircraft starts in the air at -2000 to 100000 feet and up to 2000 knots"},
    {"failure key beyond 32 bits", PANEL_SIM, "fail 4294967297",
     "bad.scn:1: failure key '4294967297' is out of range (0 to 4294967295)"},
    {"token number that wraps to a known one", PANEL_SIM, "set 4294967357 1",
     "bad.scn:1: unknown token '4294967357'"},
    {"event number beyond 32 bits", PANEL_SIM, "expect event 4294967297",
     "bad.scn:1: unknown event '4294967297'"},
    {"whole-number token beyond 32 bits", PANEL_SIM, "set NAV1_FREQUENCY 1e30",
     "bad.scn:1: value '1e30' is out of range for token NAV1_FREQUENCY (-2147483648 to 4294967295)"},
    {"module with a 4-byte Linkage", FIXTURE_SIM, "gauge short_linkage",
     "short_linkage.gau: Linkage is 4 bytes, a gauge module's is"},
    {"module with a 4-byte ImportTable", FIXTURE_SIM, "gauge short_imports",
     "short_imports.gau: ImportTable is 4 bytes, a gauge module's is"},
    {"module whose gauge list is not closed", FIXTURE_SIM, "gauge open_list",
     "open_list.gau: Linkage's gauge list is not closed by 0 (a module holds one gauge)"},
    {"module with a null install routine", FIXTURE_SIM, "gauge null_install",
     "null_install.gau: gauge header's install routine is null (a gauge has all seven)"},
};

TEST(BadInput, ScenarioLinesAndModules) {
    for (const bad_input& c : scenario_cases) {
        std::string error = scenario_error(c.sim, c.scenario);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// The longest line flies its hour in bounded work (each simulated second costs a few
// microseconds: the aircraft looks its radios' stations up only when they are retuned).
TEST(BadInput, AnHourOfFlightInOneLine) {
    EXPECT_EQ(scenario_error(PANEL_SIM, "aircraft on\nset PARKING_BRAKE 0\nset THROTTLE_1 16384\n"
                                        "set THROTTLE_2 16384\nset PITCH -8\ntime +3600"),
              "");
}

// The database's files as FIFOs: the open returns at once with its error status.
TEST(BadInput, NavigationFilesThatAreFifos) {
    namespace fs = std::filesystem;
    const fs::path sim = fs::path(testing::TempDir()) / "fifo_sim";
    fs::remove_all(sim);
    fs::create_directories(sim / "NavData");
    for (const char* file : {"idx.dat", "vor.dat", "ndb.dat", "apt.dat", "int.dat"})
        ASSERT_EQ(::mkfifo((sim / "NavData" / file).c_str(), 0600), 0);
    std::string error = scenario_error(sim.string(), "navdb open\nexpect navdb status 0");
    EXPECT_NE(error.find("bad.scn:2: the navigation database has status "), std::string::npos) << error;
}

struct config_case {
    const char* name;
    const char* text;
    const char* problem;
};

const config_case config_cases[] = {
    {"x at the largest int", "[Window00]\ngauge00=m!g, 2147483647, 2",
     "panel.cfg:2: gauge00: x must be -16384 to 16384, found '2147483647'"},
    {"x at the smallest int", "[Window00]\ngauge00=m!g, -2147483648, 2",
     "panel.cfg:2: gauge00: x must be -16384 to 16384, found '-2147483648'"},
    {"width at the largest int", "[Window00]\ngauge00=m!g, 1, 2, 2147483647",
     "panel.cfg:2: gauge00: width must be at most 16384, found '2147483647'"},
    {"height at the largest int", "[Window00]\ngauge00=m!g, 1, 2, 3, 2147483647",
     "panel.cfg:2: gauge00: height must be at most 16384"},
    {"size_mm of a thousandth", "[Window00]\nsize_mm=0.001",
     "panel.cfg:2: size_mm needs a width in millimetres, 1 to 100000, found '0.001'"},
};

TEST(BadInput, PanelConfigLines) {
    for (const config_case& c : config_cases) {
        host::panel_config config = host::panel_config_parse(c.text, "panel.cfg");
        ASSERT_EQ(config.problems.size(), 1u) << c.name;
        EXPECT_NE(config.problems[0].find(c.problem), std::string::npos) << c.name << ": " << config.problems[0];
    }
}

} // namespace
