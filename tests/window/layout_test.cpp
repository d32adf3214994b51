// A panel built from a panel.cfg against fixture modules: placement and scaling, what is reported
// while the rest runs, the composed screen, windows opening and closing, and where a point lands.
#include "panel_folder.h"

#include "core/help_texts.h"
#include "core/panel_layout.h"
#include "window/panel_window.h"

#include "platform/audio.h"
#include "platform/path.h"

#include <gtest/gtest.h>

namespace {

using host::panel;
using host::panel_layout;

// Colours are 0xRRGGBB. The two background colours differ from each other and from those of the
// fixture gauges, so a single pixel tells what lies on top there.
constexpr std::uint32_t MAIN_COLOUR = 0x2040A0, OVERHEAD_COLOUR = 0xA08020;
constexpr std::uint32_t BUTTON = 0x606060, LAMP_GREEN = 0x00C000, LAMP_RED = 0xFF0000;

// Puts all problems into one string, so that a test can search it without depending on their order
// and print it whole when it fails.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// A panel folder with a 200 x 150 main picture (100 mm wide: 2 pixels per millimetre) and a
// 60 x 40 overhead picture at the top right, closed.
class LayoutFixture : public ::testing::Test {
protected:
    // The folder carries the running test's name, so tests do not see each other's pictures. The
    // pictures must be written before a layout is built, since the layout reads them from this
    // folder.
    void SetUp() override {
        folder_ = window_test::fresh_folder(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        window_test::write_solid_bmp(folder_ / "main.bmp", 200, 150, MAIN_COLOUR);
        window_test::write_solid_bmp(folder_ / "overhead.bmp", 60, 40, OVERHEAD_COLOUR);
        platform::path_set_base(FIXTURE_SIM);
        platform::audio_select_backend(platform::audio_backend::test); // the switch clicks
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::unique_ptr<panel_layout> build(const std::string& main_gauges,
                                        const std::string& overhead_gauges = "") {
        std::string text = "[Window Titles]\nWindow00=Main\nWindow01=Overhead\n"
                           "[Window00]\nfile=main.bmp\nsize_mm=100\n" +
                           main_gauges +
                           "\n[Window01]\nfile=overhead.bmp\nsize_mm=30\nposition=2\nvisible=0\n" +
                           overhead_gauges + "\n";
        return std::make_unique<panel_layout>(host_, host::panel_config_parse(text, "panel.cfg"),
                                              folder_.string());
    }

    // Gets its folder here because members are built before SetUp() runs. It outlives the layouts
    // a test builds on it, so gauges loaded for one layout can still be there when the next is
    // built.
    panel host_{FIXTURE_SIM};
    std::filesystem::path folder_;
};

TEST_F(LayoutFixture, PlacesAndScalesEachGauge) {
    // The switch's own picture is 40 x 30. A width of 80 therefore gives a height of 80 * 30 / 40
    // = 60, a stated height of 45 overrides that ratio, and 20 mm at 2 pixels per millimetre gives
    // 40 x 30.
    const struct {
        const char* what;
        const char* line;
        int x, y, width, height;
    } cases[] = {
        {"width given: height keeps the proportions",
         "gauge00=window_switch!Fixture Switch, 10, 20, 80", 10, 20, 80, 60},
        {"width and height given", "gauge00=window_switch!Fixture Switch, 10, 20, 80, 45", 10, 20,
         80, 45},
        {"no width: size_x_mm 20 at 2 pixels per mm", "gauge00=window_switch!Fixture Switch, 3, 4",
         3, 4, 40, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto layout = build(c.line);
        EXPECT_TRUE(layout->problems().empty()) << joined(layout->problems());
        ASSERT_EQ(layout->windows()[0].gauges.size(), 1u);
        const host::gauge_instance& g = *layout->windows()[0].gauges[0];
        EXPECT_TRUE(g.installed);
        EXPECT_EQ(g.x, c.x);
        EXPECT_EQ(g.y, c.y);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        // The cases share host_, so the layout goes first, as it points at gauges held there, and
        // then the gauges are unloaded until none is left. Otherwise the next case would meet the
        // switch of this one.
        layout.reset();
        while (!host_.gauges().empty())
            host_.unload(*host_.gauges().back());
    }
}

TEST_F(LayoutFixture, ModuleAndGaugeNamesMatchRegardlessOfCase) {
    auto layout = build("gauge00=Window_SWITCH!fixture SWITCH, 10, 20, 80\n");
    EXPECT_TRUE(layout->problems().empty()) << joined(layout->problems());
    ASSERT_EQ(layout->windows()[0].gauges.size(), 1u);
    // The instance goes by the module's lower-case name and the header by the name inside the
    // module, not by the spelling in the configuration. Lookups such as find("window_switch")
    // depend on that.
    EXPECT_EQ(layout->windows()[0].gauges[0]->name, "window_switch");
    EXPECT_STREQ(layout->windows()[0].gauges[0]->header->name, "Fixture Switch");
    EXPECT_TRUE(layout->windows()[0].gauges[0]->installed);
}

TEST_F(LayoutFixture, WithoutSizeMmAGaugeKeepsItsOwnPixels) {
    // Written out here because build() states size_mm for both windows. Without it there are no
    // pixels per millimetre to turn the gauge's stated size into a width.
    std::string text = "[Window00]\nfile=main.bmp\ngauge00=window_switch!Fixture Switch, 5, 5\n";
    panel_layout layout(host_, host::panel_config_parse(text, "panel.cfg"), folder_.string());
    ASSERT_EQ(layout.windows()[0].gauges.size(), 1u);
    EXPECT_EQ(layout.windows()[0].gauges[0]->width, 40);
    EXPECT_EQ(layout.windows()[0].gauges[0]->height, 30);
}

TEST_F(LayoutFixture, ReportsMissingModulesAndGaugesWhileTheRestRuns) {
    auto layout = build("gauge00=not_built_yet!Some Gauge, 0, 0\n"
                        "gauge01=window_switch!Wrong Name, 0, 0\n"
                        "gauge02=window_lamp!Fixture Lamp, 100, 100, 30\n"
                        "gauge03=window_lamp!Fixture Lamp, 10, 10, 30\n");
    std::string problems = joined(layout->problems());
    EXPECT_NE(problems.find("panel.cfg:7: " + std::string(FIXTURE_SIM) +
                            "/Gauges/not_built_yet.gau: no such gauge module"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("panel.cfg:8: " + std::string(FIXTURE_SIM) +
                            "/Gauges/window_switch.gau holds no gauge named \"Wrong Name\" (it "
                            "holds \"Fixture Switch\")"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("panel.cfg:10: module window_lamp is on the panel already"),
              std::string::npos)
        << problems;
    EXPECT_EQ(host_.find("window_switch"), nullptr); // unloaded again
    // Refused entries leave no empty slots behind: the lamp, third in the text, is at index 0.
    ASSERT_EQ(layout->windows()[0].gauges.size(), 1u);
    host::gauge_instance* lamp = layout->windows()[0].gauges[0];
    EXPECT_EQ(lamp->name, "window_lamp");
    host_.frame();
    host::image screen = layout->compose(200, 150);
    EXPECT_EQ(screen.at(115, 115), LAMP_RED); // the lamp that was found runs
}

TEST_F(LayoutFixture, ReportsMissingAndUnsafePictures) {
    // A file that does not exist, a name that leads out of the folder, and no name at all. The
    // first text starts at the slash because the folder before it changes with each run.
    const struct {
        const char* file;
        const char* problem;
    } cases[] = {
        {"file=absent.bmp", "/absent.bmp"},
        {"file=../main.bmp",
         "picture '../main.bmp' must be a file name in the folder of the panel configuration"},
        {"", "names no background picture (file=)"},
    };
    for (const auto& c : cases) {
        std::string text = std::string("[Window00]\n") + c.file + "\n";
        panel_layout layout(host_, host::panel_config_parse(text, "panel.cfg"), folder_.string());
        std::string problems = joined(layout.problems());
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.file << ": " << problems;
        // A window whose picture cannot be used is kept and still has a background, so the layout
        // can be composed like any other.
        EXPECT_EQ(layout.windows()[0].background->width, 640); // a grey stand-in picture
        EXPECT_EQ(layout.windows()[0].background->at(0, 0), 0x505050u);
    }
}

TEST_F(LayoutFixture, ComposesBackgroundsGaugesAndSeeThroughBlack) {
    // Both gauges are drawn at scale 1 here: the switch is 40 x 30 at (10, 20), the lamp 30 x 30
    // at (100, 50).
    auto layout = build("gauge00=window_switch!Fixture Switch, 10, 20, 40\n"
                        "gauge01=window_lamp!Fixture Lamp, 100, 50, 30\n");
    host_.frame();
    host::image screen = layout->compose(200, 150);
    EXPECT_EQ(screen.at(0, 0), MAIN_COLOUR);
    EXPECT_EQ(screen.at(12, 22), BUTTON); // the switch, its lamp still hidden
    // This is the switch's pixel (15, 12), inside the area where its lamp appears once it is
    // clicked. It must still show the button colour.
    EXPECT_EQ(screen.at(25, 32), BUTTON);
    EXPECT_EQ(screen.at(115, 65), LAMP_RED);    // the lamp's middle
    EXPECT_EQ(screen.at(102, 52), MAIN_COLOUR); // its black surround shows the panel
    // Twice the size: everything at twice the place.
    host::image large = layout->compose(400, 300);
    // The same points as above, doubled: (12, 22), (115, 65) and (102, 52).
    EXPECT_EQ(large.at(24, 44), BUTTON);
    EXPECT_EQ(large.at(230, 130), LAMP_RED);
    EXPECT_EQ(large.at(204, 104), MAIN_COLOUR);
}

TEST_F(LayoutFixture, ClickFoundThroughTheScreenActsOnTheGauge) {
    auto layout = build("gauge00=window_switch!Fixture Switch, 10, 20, 80\n");
    host_.frame();
    // Has to come before locate(), which takes no screen size and so goes by the one composed
    // last.
    layout->compose(400, 300); // scale 2: the switch covers (20, 40) to (180, 160)
    host::screen_point at = layout->locate(100, 100);
    ASSERT_NE(at.gauge, nullptr);
    EXPECT_EQ(at.gauge->name, "window_switch");
    EXPECT_EQ(at.gauge_x, 20); // (100 / 2 - 10) * 40 / 80
    // The same sum downwards: (100 / 2 - 20) * 30 / 60 = 15.
    EXPECT_EQ(at.gauge_y, 15);
    ASSERT_NE(at.hit.child, nullptr);
    EXPECT_EQ(at.hit.cursor, CURSOR_HAND);
    EXPECT_EQ(at.hit.help_id, 42004u);
    // The mouse calls take the gauge's own pixels, not the screen's, so the point goes through
    // locate() first. The frame after the release lets the gauge show its new state.
    host_.mouse_down(*at.gauge, at.gauge_x, at.gauge_y);
    host_.mouse_up();
    host_.frame();
    host::image screen = layout->compose(400, 300);
    EXPECT_EQ(screen.at(100, 100), LAMP_GREEN); // lamp at (10,10)-(30,20) of the gauge
    // The gauge's pixel (2, 2), outside the lamp: (30 / 2 - 10) / 2 = 2.5 across and (50 / 2 - 20)
    // / 2 = 2.5 down. The click changed the lamp's area and nothing around it.
    EXPECT_EQ(screen.at(30, 50), BUTTON);
    // Off the gauge: the window, but no gauge.
    host::screen_point outside = layout->locate(300, 250);
    // The point is (150, 125) in the window, beyond the switch, which ends at (90, 80).
    EXPECT_EQ(outside.window, 0);
    EXPECT_EQ(outside.gauge, nullptr);
    // A point beyond a gauge's edges, as a drag reaches it.
    int gx = 0, gy = 0;
    layout->to_gauge(*at.gauge, 10, 300, &gx, &gy); // window (5.25, 150.25), half scale
    // Rounded down, not towards zero: (5.25 - 10) / 2 = -2.375 gives -3. Cutting off the fraction
    // would give -2. Downwards it is (150.25 - 20) / 2 = 65.125, so 65.
    EXPECT_EQ(gx, -3);
    EXPECT_EQ(gy, 65);
}

TEST_F(LayoutFixture, WindowsOpenOnTopAndClose) {
    // The switch spans x 120 to 170 and the open overhead x 140 to 200, y 0 to 40, so the overhead
    // covers only the right part of the switch.
    auto layout = build("gauge00=window_switch!Fixture Switch, 120, 0, 50\n",
                        "gauge00=window_lamp!Fixture Lamp, 0, 0, 30\n");
    host_.frame();
    EXPECT_FALSE(layout->is_open(1));
    host::image closed = layout->compose(200, 150);
    // On the switch while the overhead is closed. The same point is located again below, once the
    // overhead lies over it.
    EXPECT_EQ(closed.at(150, 5), BUTTON);
    EXPECT_TRUE(layout->toggle(1));
    EXPECT_TRUE(layout->is_open(1));
    // Listed from the bottom up: the window opened last comes last and is drawn over the others.
    EXPECT_EQ(layout->stacking(), (std::vector<int>{0, 1}));
    host::image open = layout->compose(200, 150);
    EXPECT_EQ(open.at(190, 5), OVERHEAD_COLOUR); // position 2: the top right corner
    EXPECT_EQ(open.at(155, 15), LAMP_RED);       // its lamp at (140, 0) + (10..20)
    EXPECT_EQ(open.at(130, 5), BUTTON);          // beside it the main panel still shows
    // Just below both: the overhead ends at y 40 and the switch, 50 wide in a ratio of 40 to 30,
    // at about 38.
    EXPECT_EQ(open.at(150, 45), MAIN_COLOUR);
    host::screen_point on_overhead = layout->locate(150, 5);
    // The point falls on the black surround of the overhead's lamp. Black lets colours through but
    // not the mouse: the window on top still takes the point.
    EXPECT_EQ(on_overhead.window, 1);
    EXPECT_EQ(on_overhead.hit.child, nullptr); // the switch beneath it is covered
    // The result tells whether a window with this number exists, not whether it is open now:
    // closing returns true as well, while number 7, which no window has, returns false.
    EXPECT_TRUE(layout->toggle(1));
    EXPECT_FALSE(layout->is_open(1));
    EXPECT_FALSE(layout->toggle(7));
    EXPECT_TRUE(layout->toggle(0)); // even the main panel closes
    host::image none = layout->compose(200, 150);
    // Says only that the main picture is gone, and leaves open what is shown when no window is.
    EXPECT_NE(none.at(100, 100), MAIN_COLOUR);
}

TEST(ScaleOver, BlackIsSeeThroughAndEdgesMix) {
    host::image source(2, 1);
    source.at(0, 0) = 0xFFFFFF;
    source.at(1, 0) = 0x000000;
    host::image target(4, 1, 0x0000FF);
    // The arguments after the two images are the place and size in the target. Only the first two
    // of its four pixels are written to.
    host::image_scale_over(source, target, 0, 0, 2, 1); // same size: black leaves the target
    EXPECT_EQ(target.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(target.at(1, 0), 0x0000FFu);
    host::image half(1, 1, 0x0000FF);
    host::image_scale_over(source, half, 0, 0, 1, 1); // half white, half see-through
    // Two source pixels fall on one target pixel. The black one lowers the coverage to a half, 128
    // of 255, but adds nothing to the colour, which stays pure white. Averaging it in as a colour
    // would leave dark rims around gauges.
    EXPECT_EQ(half.at(0, 0), host::blend(0x0000FF, 0xFFFFFF, 128));
}

TEST(HostKeys, SubPanelsPauseAndQuit) {
    using action = host::host_key_action;
    // Shift with a digit from 1 to 9 gives the window one below the digit, so '4' means window 3,
    // and '0' has none. Extra modifiers cancel a key rather than being ignored: 'P' pauses only on
    // its own, and Shift with Ctrl turns the digits off.
    const struct {
        int key;
        bool shift, ctrl;
        action::kind what;
        int window;
    } cases[] = {
        {'1', true, false, action::toggle_window, 0},
        {'4', true, false, action::toggle_window, 3},
        {'9', true, false, action::toggle_window, 8},
        {'1', false, false, action::none, 0},
        {'1', true, true, action::none, 0},
        {'0', true, false, action::none, 0},
        {'P', false, false, action::pause, 0},
        {'P', true, true, action::none, 0}, // the ND's plan key
        {'P', true, false, action::none, 0},
        {27, false, false, action::quit, 0},
        {'Q', false, true, action::quit, 0},
        {'Q', false, false, action::none, 0},
        {9, true, false, action::none, 0}, // Shift+Tab belongs to the displays
        {190, false, true, action::toggle_parking_brake, 0},
        {190, false, false, action::brakes, 0},
        {190, true, false, action::none, 0},
    };
    for (const auto& c : cases) {
        action a = host::host_key(c.key, c.shift, c.ctrl);
        EXPECT_EQ(a.what, c.what) << "key " << c.key << " shift " << c.shift << " ctrl " << c.ctrl;
        // The window means something only for this action; the 0 in the other rows is a filler and
        // is not compared.
        if (c.what == action::toggle_window) {
            EXPECT_EQ(a.window, c.window) << "key " << c.key;
        }
    }
}

TEST(HelpTexts, EveryIdHasItsTextAndOthersNone) {
    EXPECT_STREQ(host::help_text(41984), "Altimeter");
    EXPECT_STREQ(host::help_text(42004), "Flaps lever");
    // An unknown id gives a null pointer, not an empty string, so callers have to test for it
    // before using the text.
    EXPECT_EQ(host::help_text(0), nullptr);
    EXPECT_EQ(host::help_text(12345), nullptr);
    for (int i = 0; i < host::HELP_TEXT_COUNT; ++i) {
        EXPECT_GE(host::HELP_TEXTS[i].id, 41000u);
        EXPECT_GT(std::string(host::HELP_TEXTS[i].text).size(), 3u);
        // Compares each id with those before it, which meets each pair once. With an id listed
        // twice, a lookup could return only one of the two texts.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(host::HELP_TEXTS[i].id, host::HELP_TEXTS[j].id);
    }
}

} // namespace

namespace {

// Gauges at the far ends of what panel.cfg accepts, and beyond the window's picture: only what
// falls on the picture is scaled, so composing stays quick and small, and what shows is right.
TEST_F(LayoutFixture, ExtremePlacementsScaleOnlyWhatFallsOnThePicture) {
    // Only the last case covers the window's corner, as -8000 + 16384 = 8384. In the second and
    // third the lamp ends at -16384 + 16384 = 0, just where the picture begins, and the first
    // starts far beyond it.
    const struct {
        const char* what;
        const char* line;
    } cases[] = {
        {"far right and below", "gauge00=window_lamp!Fixture Lamp, 16384, 16384, 16384, 16384"},
        {"far left and above, reaching in",
         "gauge00=window_lamp!Fixture Lamp, -16384, -16384, 16384, 16384"},
        {"one pixel wide, very tall", "gauge00=window_lamp!Fixture Lamp, 50, -16384, 1, 16384"},
        {"the largest size over the picture",
         "gauge00=window_lamp!Fixture Lamp, -8000, -8000, 16384, 16384"},
    };
    for (const auto& c : cases) {
        auto layout = build(c.line);
        ASSERT_TRUE(layout->problems().empty()) << c.what << ": " << joined(layout->problems());
        host_.frame();
        const host::image& screen = layout->compose(400, 300);
        ASSERT_EQ(layout->windows()[0].gauges.size(), 1u);
        const host::gauge_piece* composed =
            host_.compositor().piece_of(*layout->windows()[0].gauges[0]);
        // The compositor keeps a piece even for a gauge of which nothing falls on the picture.
        ASSERT_NE(composed, nullptr) << c.what;
        const host::gauge_piece& piece = *composed;
        // Scaled whole at twice its size, the largest lamp would be 32768 x 32768, over a billion
        // pixels. The piece may hold no more than the window's 400 x 300.
        EXPECT_LE(piece.pixels.covered.width, 400) << c.what; // the window's picture at scale 2
        EXPECT_LE(piece.pixels.covered.height, 300) << c.what;
        const host::gauge_instance& lamp = *layout->windows()[0].gauges[0];
        // Screen (0, 0) shows the lamp's pixel there, or the window's picture where it is not.
        const bool covered =
            lamp.x <= 0 && lamp.y <= 0 && lamp.x + lamp.width > 0 && lamp.y + lamp.height > 0;
        if (covered) {
            // In the covering case the corner falls at 8000 / 16384, about 0.49 of the way across
            // and down the lamp, so on its lit middle and not on the black surround that would
            // show the panel.
            EXPECT_NE(screen.at(0, 0), MAIN_COLOUR) << c.what;
        } else {
            EXPECT_EQ(screen.at(0, 0), MAIN_COLOUR) << c.what;
        }
        // host_ is shared by the cases, and each one places the same module again.
        host_.unload(*host_.find("window_lamp"));
    }
}

// Title bars are composed with their windows in the windows' order, and a point is on a bar only
// where no window above covers it: the bar of a window behind runs under the window in front.
TEST_F(LayoutFixture, TitleBarsLieInTheWindowsOrder) {
    window_test::write_solid_bmp(folder_ / "pedestal.bmp", 80, 60, 0x30A060);
    const std::string text = "[Window00]\nfile=main.bmp\nsize_mm=100\n"
                             "[Window01]\nfile=overhead.bmp\nposition=2\nvisible=0\n"
                             "[Window02]\nfile=pedestal.bmp\nposition=5\nvisible=0\n";
    panel_layout layout(host_, host::panel_config_parse(text, "panel.cfg"), folder_.string());
    constexpr std::uint32_t BAR_COLOUR = 0x123456;
    // The first function gets a window's rectangle on the screen and returns where its bar goes,
    // here a strip 16 pixels high right above it. The second draws a bar of the size asked for.
    // The bar is not scaled with the panel: it stays 16 high at scale 2.
    layout.set_frames({[](const platform::rect& w) {
                           return platform::rect::sized(w.left, w.top - 16, w.width(), 16);
                       },
                       [](int width, int height, const std::string&) {
                           return host::image(width, height, BAR_COLOUR);
                       }});
    layout.toggle(2); // the pedestal, then the overhead over it
    layout.toggle(1);
    const host::image& screen = layout.compose(400, 300);
    const platform::rect pedestal_bar = layout.frame_rect(2), overhead = layout.window_rect(1);
    // At scale 2 the pedestal is 160 x 120 at the right edge, halfway down: (300 - 120) / 2 = 90,
    // and its bar begins at 90 - 16 = 74.
    ASSERT_EQ(pedestal_bar, platform::rect::sized(240, 74, 160, 16));
    // At the very top of the screen, so its own bar would start at -16 and is out of sight. It
    // covers the pedestal's bar from x 280 on, down to y 80.
    ASSERT_EQ(overhead, platform::rect::sized(280, 0, 120, 80));
    EXPECT_TRUE(layout.frame_rect(0).empty()) << "the main panel has no frame";
    // A frame of -1 means that no bar is at the point. On a bar, locate() still names the window
    // the bar belongs to and sets on_frame. The second point lies within both the bar and the
    // overhead, and the overhead wins.
    const struct {
        const char* what;
        int x, y;
        std::uint32_t colour;
        int frame, window;
        bool on_frame;
    } cases[] = {
        {"the pedestal's bar in the open", 250, 85, BAR_COLOUR, 2, 2, true},
        {"the pedestal's bar under the overhead", 300, 77, OVERHEAD_COLOUR, -1, 1, false},
        {"the pedestal's picture", 300, 150, 0x30A060, -1, 2, false},
        {"the main panel", 20, 150, MAIN_COLOUR, -1, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen.at(c.x, c.y), c.colour) << c.what;
        EXPECT_EQ(layout.frame_at(c.x, c.y), c.frame) << c.what;
        const host::screen_point at = layout.locate(c.x, c.y);
        EXPECT_EQ(at.window, c.window) << c.what;
        EXPECT_EQ(at.on_frame, c.on_frame) << c.what;
    }
    // Brought to the top, the pedestal's bar lies over the overhead.
    layout.toggle(2);
    // Closing and opening again is what raises a window: it comes back as the topmost.
    layout.toggle(2);
    EXPECT_EQ(layout.compose(400, 300).at(300, 77), BAR_COLOUR);
    EXPECT_EQ(layout.frame_at(300, 77), 2);
}

// Windows that name the same picture keep one copy of it, and one copy at each screen size.
TEST_F(LayoutFixture, WindowsSharingAPictureKeepOneCopy) {
    std::string text;
    // Every other window spells the name in capitals while the folder holds only main.bmp, so the
    // copy has to be shared by the file found and not by the spelling. Two digits are just enough
    // for windows 00 to 99.
    for (int i = 0; i < 100; ++i) {
        char section[64];
        std::snprintf(section, sizeof section, "[Window%02d]\nfile=%s\nsize_mm=100\n", i,
                      i % 2 ? "MAIN.bmp" : "main.bmp");
        text += section;
    }
    panel_layout layout(host_, host::panel_config_parse(text, "panel.cfg"), folder_.string());
    ASSERT_EQ(layout.windows().size(), 100u);
    const host::image& screen = layout.compose(400, 300);
    for (std::size_t i = 0; i < layout.windows().size(); ++i) {
        // Compares addresses, not pixels: equal copies would look the same but take the memory a
        // hundred times over.
        EXPECT_EQ(layout.windows()[i].background.get(), layout.windows()[0].background.get());
        // Without this check two null pointers would pass as a shared picture below.
        ASSERT_NE(host_.compositor().scaled_background_of(static_cast<int>(i)), nullptr);
        EXPECT_EQ(host_.compositor().scaled_background_of(static_cast<int>(i)),
                  host_.compositor().scaled_background_of(0));
    }
    EXPECT_EQ(screen.at(200, 150), MAIN_COLOUR);
}

} // namespace
