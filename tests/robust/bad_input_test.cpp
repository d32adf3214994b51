// Bad input never takes the panel down: every input below gives its clear message (file, line,
// what is accepted) and the run goes on to report it. Scenario lines run against the built
// simulator folder, modules against the host's fixture modules (tests/host/fixtures), panel.cfg
// lines through its parser. The readers' own tables hold the finer cases: tests/window
// (panel.cfg), tests/bmp (pictures), tests/sound (WAVE resources), tests/navdb (special files),
// tests/host (modules cut short and bad exported records).
#include "bmp/bmp.h"
#include "core/image.h"
#include "core/panel_layout.h"
#include "core/scenario.h"
#include "navdb/nav_db.h"
#include "navdb/nav_query.h"
#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"
#include "window/window_state.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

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
     "bad.scn:1: standby_airspeed at 16000 0, 1000 x 1000 pixels reaches beyond the panel "
     "picture's 16384 pixels"},
    {"pixel at the smallest 64-bit number", PANEL_SIM,
     "gauge standby_airspeed\nexpect pixel standby_airspeed -9223372036854775808 0 0 0 0",
     "bad.scn:2: x '-9223372036854775808' is out of range (-2147483648 to 2147483647)"},
    {"colour beyond a byte", PANEL_SIM,
     "gauge standby_airspeed\nexpect pixel standby_airspeed 1 1 256 0 0",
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
     "bad.scn:1: value '1e30' is out of range for token NAV1_FREQUENCY (-2147483648 to "
     "4294967295)"},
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
    EXPECT_NE(error.find("bad.scn:2: the navigation database has status "), std::string::npos)
        << error;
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
        EXPECT_NE(config.problems[0].find(c.problem), std::string::npos)
            << c.name << ": " << config.problems[0];
    }
}

// ---------------------------------------------------------------------------------------------
// Files that are no plain files: FIFOs, devices, links, names the file system refuses. Each is
// read through the one reader of outside files, which refuses them at once with its message.

namespace fs = std::filesystem;

// A fresh simulator folder in the test's temporary folder, its modules those of the built one.
fs::path make_sim(const std::string& name, bool link_gauges = true) {
    const fs::path sim = fs::path(testing::TempDir()) / name;
    fs::remove_all(sim);
    fs::create_directories(sim);
    if (link_gauges) fs::create_directory_symlink(fs::path(PANEL_SIM) / "Gauges", sim / "Gauges");
    return sim;
}

void make_fifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// The problems a panel.cfg gives when it is laid out in `sim`.
std::string layout_problems(const fs::path& sim, const std::string& cfg_text) {
    host::panel p(sim.string());
    host::panel_config config = host::panel_config_parse(cfg_text, "panel.cfg");
    host::panel_layout layout(p, config, sim.string());
    std::string all;
    for (const std::string& problem : layout.problems())
        all += problem + "\n";
    return all;
}

TEST(BadInput, ModuleNamesTheFileSystemRefuses) {
    const fs::path sim = make_sim("refused_names", false);
    fs::create_directories(sim / "Gauges");
    fs::create_symlink("loop.gau", sim / "Gauges" / "loop.gau");
    const std::string long_name(300, 'm');
    EXPECT_NE(scenario_error(sim.string(), "gauge " + long_name).find("bad.scn:1: "),
              std::string::npos);
    EXPECT_NE(scenario_error(sim.string(), "gauge " + long_name).find("File name too long"),
              std::string::npos);
    EXPECT_NE(scenario_error(sim.string(), "gauge loop").find("bad.scn:1: "), std::string::npos);
    EXPECT_NE(scenario_error(sim.string(), "gauge loop").find("Too many levels of symbolic links"),
              std::string::npos);
    // In panel.cfg: that gauge is left out with its line, the rest of the panel is built.
    const std::string problems =
        layout_problems(sim, "[Window00]\nsize_mm=100\ngauge00=" + long_name + "!g, 1, 2\n");
    EXPECT_NE(problems.find("panel.cfg:3: "), std::string::npos) << problems;
    EXPECT_NE(problems.find("File name too long"), std::string::npos) << problems;
}

// The dynamic loader opens a file once whatever name reaches it: a second name of a loaded module
// is refused, so that the module's records stay linked to the one that holds them.
TEST(BadInput, OneModuleFileUnderTwoNames) {
    const fs::path sim = make_sim("two_names", false);
    fs::create_directories(sim / "Gauges");
    fs::copy_file(fs::path(PANEL_SIM) / "Gauges" / "baro.gau", sim / "Gauges" / "baro.gau");
    fs::create_symlink("baro.gau", sim / "Gauges" / "baro2.gau");
    fs::create_hard_link(sim / "Gauges" / "baro.gau", sim / "Gauges" / "baro3.gau");
    for (const char* second : {"baro2", "baro3"}) {
        const std::string error =
            scenario_error(sim.string(), std::string("gauge baro\ngauge ") + second +
                                             "\nframe\nunload " + second + "\nframe");
        EXPECT_NE(error.find("bad.scn:2: "), std::string::npos) << error;
        EXPECT_NE(error.find("the same module file as"), std::string::npos) << error;
    }
    {
        host::panel p(sim.string());
        EXPECT_THROW(p.load(std::string("baro.gau\0x", 10)), host::host_error);
    }
    const std::string problems = layout_problems(
        sim, std::string("[Window00]\nsize_mm=100\ngauge00=baro.gau") + '\0' + "x!baro, 1, 2\n");
    EXPECT_NE(problems.find("NUL byte"), std::string::npos) << problems;
}

TEST(BadInput, FifosInPlaceOfTheHostsFiles) {
    const fs::path sim = make_sim("fifo_files");
    fs::create_directories(sim / "NavData");
    fs::create_directories(sim / "own" / "Gauges");
    make_fifo(sim / "own" / "Gauges" / "x.gau");
    make_fifo(sim / "PeltoGPSda.dll");
    make_fifo(sim / "vor.dat");
    fs::create_symlink(sim / "vor.dat", sim / "NavData" / "vor.dat");
    make_fifo(sim / "background.bmp");
    make_fifo(sim / "panel.cfg");
    make_fifo(sim / "golden.bmp");

    EXPECT_NE(
        scenario_error((sim / "own").string(), "gauge x").find("x.gau: a FIFO, not a regular file"),
        std::string::npos);
    // The GPS's title opens the companion library: the FIFO is refused and the unit goes on.
    EXPECT_EQ(scenario_error(sim.string(), "gauge gps_unit\nframe\nclick gps_unit 120 15\nframe 3"),
              "");
    // The radios read vor.dat: none is read, and the aircraft flies on.
    EXPECT_EQ(scenario_error(sim.string(), "aircraft on\ntime +2"), "");
    const std::string problems =
        layout_problems(sim, "[Window00]\nfile=background.bmp\nsize_mm=100\n");
    EXPECT_NE(problems.find("background.bmp: a FIFO, not a regular file"), std::string::npos)
        << problems;
    host::panel_config config = host::panel_config_read((sim / "panel.cfg").string());
    ASSERT_EQ(config.problems.size(), 1u);
    EXPECT_NE(config.problems[0].find(
                  "panel.cfg: cannot read the panel configuration: a FIFO, not a regular file"),
              std::string::npos)
        << config.problems[0];
    host::panel p(sim.string());
    host::scenario_result picture = host::scenario_run_text(
        p, "gauge standby_airspeed\nframe\nexpect picture standby_airspeed 0 golden.bmp",
        (sim / "bad.scn").string(), testing::TempDir());
    EXPECT_NE(picture.message.find("golden.bmp: a FIFO, not a regular file"), std::string::npos)
        << picture.message;
}

// Endless files: a device never ends; it is refused before a byte is read.
TEST(BadInput, EndlessFilesInPlaceOfPanelConfigAndNavigationData) {
    const fs::path sim = make_sim("endless_files");
    fs::create_directories(sim / "NavData");
    fs::create_symlink("/dev/zero", sim / "panel.cfg");
    fs::create_symlink("/dev/zero", sim / "NavData" / "vor.dat");
    host::panel_config config = host::panel_config_read((sim / "panel.cfg").string());
    ASSERT_EQ(config.problems.size(), 1u);
    EXPECT_NE(config.problems[0].find("a character device, not a regular file"), std::string::npos)
        << config.problems[0];
    EXPECT_EQ(scenario_error(sim.string(), "aircraft on\ntime +2"), "");
}

// The window state file: values no screen can show are left out, nothing wraps, and the size
// kept is held to the screen's.
TEST(BadInput, WindowStateValuesHeldToAScreen) {
    struct state_case {
        const char* text;
        int width, height;
        int windows;
    };
    const state_case cases[] = {
        {"size=1280x800\nwindow01=120,40\n", 1280, 800, 1},
        {"size=4294967297x4294967297\n", 0, 0, 0},
        {"size=30000x30000\n", 0, 0, 0},
        {"size=1280x800junk\n", 0, 0, 0},
        {"size=-5x800\n", 0, 0, 0},
        {"window01=-100000,-100000\n", 0, 0, 0},
        {"window01=4294967416,40\n", 0, 0, 0},
        {"window100=1,1\n", 0, 0, 0},
        {"window01=-16384,16384\r\n", 0, 0, 1},
    };
    for (const state_case& c : cases) {
        host::window_state state = host::window_state_parse(c.text);
        EXPECT_EQ(state.width, c.width) << c.text;
        EXPECT_EQ(state.height, c.height) << c.text;
        EXPECT_EQ(static_cast<int>(state.windows.size()), c.windows) << c.text;
    }
    host::window_state big = host::window_state_parse("size=16000x9000\n");
    host::window_state fitted = host::window_state_fit(big, 1024, 768);
    EXPECT_EQ(fitted.width, 1024);
    EXPECT_EQ(fitted.height, 768);

    const fs::path folder = make_sim("state_files", false);
    make_fifo(folder / "fifo.state");
    fs::create_symlink("/dev/zero", folder / "zero.state");
    for (const char* name : {"fifo.state", "zero.state"}) {
        std::string problem;
        host::window_state state = host::window_state_read((folder / name).string(), &problem);
        EXPECT_EQ(state.width, 0) << name;
        EXPECT_NE(problem.find(name), std::string::npos) << problem;
        EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
    }
    std::string problem;
    host::window_state_read((folder / "missing.state").string(), &problem);
    EXPECT_EQ(problem, "") << "a missing file is the first start";
}

// The index cut short while the database is open: the scan reads the view as it was mapped.
TEST(BadInput, IndexCutShortWhileTheDatabaseIsOpen) {
    const fs::path sim = make_sim("cut_index", false);
    fs::copy(fs::path(PANEL_SIM) / "NavData", sim / "NavData");
    platform::path_set_base(sim.string());
    nav_db db;
    nav_db_open(db);
    ASSERT_EQ(db.nav_db_error, 0);
    fs::resize_file(sim / "NavData" / "idx.dat", 40000);
    scan_snapshot at_paris;
    at_paris.latitude_token = 49.0 / 8.998425275576774e-6;
    at_paris.longitude_token = 2.55 / 1.2789770768341246e-12;
    at_paris.nd_range = 40;
    nav_db_request_scan(db, 2);
    ASSERT_TRUE(nav_db_poll(db, at_paris));
    nav_db_wait(db);
    EXPECT_FALSE(nav_db_published(db, nav_list::vor).empty()) << "the stations around Paris";
    nav_db_close(db);
    platform::path_set_base("");
}

// A declination that is no number ("nan", "inf") gives no variation: after a minute of taxi the
// aircraft's position and heading are numbers.
TEST(BadInput, DeclinationThatIsNotANumber) {
    const fs::path sim = make_sim("nan_declination");
    fs::copy(fs::path(PANEL_SIM) / "NavData", sim / "NavData");
    std::string text;
    {
        std::ifstream in(sim / "NavData" / "vor.dat", std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t first = text.find('\n') + 1;
    const std::size_t length = text.find('\n', first) + 1 - first;
    int n = 0;
    for (std::size_t at = first; at + length <= text.size(); at += length, ++n)
        text.replace(at + 43, 7, n % 2 ? "    nan" : "   -inf");
    {
        std::ofstream out(sim / "NavData" / "vor.dat", std::ios::binary | std::ios::trunc);
        out << text;
    }
    host::panel p(sim.string());
    host::scenario_result result = host::scenario_run_text(
        p, "aircraft on\nset PARKING_BRAKE 0\nset THROTTLE_1 3000\nset THROTTLE_2 3000\ntime +60",
        "bad.scn", testing::TempDir());
    ASSERT_TRUE(result.ok) << result.message;
    for (u32 t : {token::LATITUDE, token::LONGITUDE, token::HEADING_TRUE, token::HEADING,
                  token::MAGNETIC_VARIATION})
        EXPECT_TRUE(std::isfinite(p.vars().read_number(t))) << "token " << t;
}

// One scenario line of 4,000 nested expect error: refused at its first level, without the
// memory its copies would take.
TEST(BadInput, ExpectErrorNestedDeepInOneLine) {
    std::string line;
    for (int i = 0; i < 4000; ++i)
        line += "expect error \"x\" ";
    line += "frame x";
    const std::string error = scenario_error(PANEL_SIM, line);
    EXPECT_NE(
        error.find("bad.scn:1: expect error holds 3999 more expect error in one line, at most 3"),
        std::string::npos)
        << error.substr(0, 200);
    EXPECT_EQ(scenario_error(PANEL_SIM, "expect error \"expected\" expect error \"x\" frame"), "")
        << "two levels still work";
}

// A picture that cannot be written whole is an error, not a file of 0 bytes.
TEST(BadInput, PictureWrittenToAFullDisk) {
    std::string why;
    EXPECT_FALSE(host::png_write("/dev/full", host::image(4, 4, 0x808080), &why));
    EXPECT_NE(why.find("cannot write /dev/full: No space left on device"), std::string::npos)
        << why;
    EXPECT_NE(scenario_error(PANEL_SIM, "gauge baro\nframe\npng /dev/full baro")
                  .find("bad.scn:3: cannot write /dev/full: No space left on device"),
              std::string::npos);
}

// Windows whose pictures are links to one file share one decoded copy.
TEST(BadInput, LinksToOnePictureMakeOneCopy) {
    const fs::path sim = make_sim("linked_pictures");
    bmp::image picture;
    picture.width = 64;
    picture.height = 32;
    picture.pixels.assign(64 * 32, 1);
    picture.palette[1] = 0x336699;
    std::string why;
    ASSERT_TRUE(bmp::write((sim / "one.bmp").string(), picture, &why)) << why;
    std::string cfg = "[Window Titles]\n";
    for (int i = 0; i < 5; ++i) {
        fs::create_symlink("one.bmp", sim / ("link" + std::to_string(i) + ".bmp"));
        cfg += "[Window0" + std::to_string(i) + "]\nfile=link" + std::to_string(i) +
               ".bmp\nsize_mm=100\n";
    }
    host::panel p(sim.string());
    host::panel_layout layout(p, host::panel_config_parse(cfg, "panel.cfg"), sim.string());
    ASSERT_EQ(layout.windows().size(), 5u);
    for (const host::panel_window& w : layout.windows()) {
        EXPECT_EQ(w.background, layout.windows()[0].background);
        EXPECT_EQ(w.background->width, 64);
    }
}

} // namespace
