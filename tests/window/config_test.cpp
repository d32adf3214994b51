// panel.cfg parsing: gauge lines, window keys, comments, line ends and the lines left out.
#include "core/panel_config.h"

#include <gtest/gtest.h>

namespace {

using host::panel_config;
using host::panel_config_parse;

std::string in_window(const std::string& lines) {
    return "[Window00]\nfile=a.bmp\n" + lines;
}

// Joins the problems one to a line, so that a failed check prints them all and one substring
// search covers them all. No problems gives an empty string.
std::string all_problems(const panel_config& c) {
    std::string text;
    for (const std::string& p : c.problems)
        text += p + "\n";
    return text;
}

// One gauge line and what it must be read as. A width or height of 0 here means the line gave
// none: a 0 written out in the line is a problem, as the "zero width" case below has it.
struct gauge_case {
    const char* what;
    const char* line;
    const char* module;
    const char* gauge;
    int x, y, width, height;
};

// Blanks around '=', '!' and the commas are dropped, those inside a gauge name stay, and the key
// may be in either case. The parser does not check that a module exists, so an unknown one is no
// problem at this stage. With " baro ! baro , 907 , 662 , 50 " both names come out as "baro", the
// width as 50 and the height, left out, as 0.
TEST(PanelConfigGauges, ReadsModuleGaugeAndPlacement) {
    const gauge_case cases[] = {
        {"all five", "gauge00=crt_pfd!Vitrel.PFD,24,140,256,250", "crt_pfd", "Vitrel.PFD", 24, 140,
         256, 250},
        {"spaces everywhere", "  gauge01 =  baro ! baro ,  907 , 662 ,  50  ", "baro", "baro", 907,
         662, 50, 0},
        {"no width", "gauge02=standby_airspeed!Korvan-AIRBUS-StdbyAirspeed-2k-v1s, 850, 314",
         "standby_airspeed", "Korvan-AIRBUS-StdbyAirspeed-2k-v1s", 850, 314, 0, 0},
        {"blanks inside the gauge name",
         "gauge03=master_warning!A320 Warning by Korvan Panels, 1, 2", "master_warning",
         "A320 Warning by Korvan Panels", 1, 2, 0, 0},
        {"negative and signed places", "gauge04=m!g, -5, +7, 10", "m", "g", -5, 7, 10, 0},
        {"comment after the line", "gauge05=m!g, 3, 4 // the standby group", "m", "g", 3, 4, 0, 0},
        {"upper-case key", "GAUGE06=m!g, 1, 1", "m", "g", 1, 1, 0, 0},
        {"comment after a blank and ';'", "gauge08=m!g, 3, 4, 20 ; the clock", "m", "g", 3, 4, 20,
         0},
        {"unknown module (found when built)", "gauge07=no_such_module!X, 0, 0", "no_such_module",
         "X", 0, 0, 0, 0},
    };
    for (const gauge_case& c : cases) {
        // Each case gets a text of its own, so the gauge is at index 0 whatever number its key
        // has: gauge07 alone is still gauges[0].
        panel_config config = panel_config_parse(in_window(c.line), "panel.cfg");
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(config.problems.empty()) << all_problems(config);
        // The sizes are asserted, not just expected, because the lines below index into both
        // lists; a failure here ends the test with the remaining cases unrun.
        ASSERT_EQ(config.windows.size(), 1u);
        ASSERT_EQ(config.windows[0].gauges.size(), 1u);
        const host::cfg_gauge& g = config.windows[0].gauges[0];
        EXPECT_EQ(g.module, c.module);
        EXPECT_EQ(g.gauge_name, c.gauge);
        EXPECT_EQ(g.x, c.x);
        EXPECT_EQ(g.y, c.y);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        // Lines count from 1, and in_window() put two before this one.
        EXPECT_EQ(g.line, 3);
    }
}

// A faulty text and the message it must give. The message is searched for as a substring, so an
// entry may hold just the telling part of it.
struct problem_case {
    const char* what;
    const char* text;
    const char* problem; // the message, with its line
};

TEST(PanelConfigProblems, LeavesOutBadLinesAndSaysWhere) {
    const problem_case cases[] = {
        {"no module!gauge", "[Window00]\ngauge00=crt_pfd, 1, 2",
         "panel.cfg:2: gauge00: 'crt_pfd' is not module!gauge"},
        {"x not a number", "[Window00]\n\ngauge00=m!g, left, 2",
         "panel.cfg:3: gauge00: x 'left' is not a whole number"},
        {"too few values", "[Window00]\ngauge00=m!g, 1",
         "panel.cfg:2: gauge00 needs module!gauge, x, y[, width[, height]]"},
        {"too many values", "[Window00]\ngauge00=m!g, 1, 2, 3, 4, 5",
         "panel.cfg:2: gauge00 needs module!gauge"},
        {"zero width", "[Window00]\ngauge00=m!g, 1, 2, 0",
         "panel.cfg:2: gauge00: width must be above 0"},
        {"empty gauge name", "[Window00]\ngauge00=m!, 1, 2",
         "panel.cfg:2: gauge00: 'm!' names no module or no gauge"},
        {"module outside the gauges folder", "[Window00]\ngauge00=../../lib/evil!g, 1, 2",
         "panel.cfg:2: gauge00: module '../../lib/evil' must be a file name in the gauges folder"},
        {"module with a backslash", "[Window00]\ngauge00=sub\\m!g, 1, 2",
         "must be a file name in the gauges folder"},
        {"position beyond 8", "[Window00]\nposition=9",
         "panel.cfg:2: position must be 0 to 8, found '9'"},
        {"visible neither 0 nor 1", "[Window00]\nvisible=yes",
         "panel.cfg:2: visible must be 0 or 1, found 'yes'"},
        {"size_mm not a number", "[Window00]\nsize_mm=wide",
         "panel.cfg:2: size_mm needs a width in millimetres"},
        {"size_mm too small", "[Window00]\nsize_mm=0.001",
         "panel.cfg:2: size_mm needs a width in millimetres, 1 to 100000, found '0.001'"},
        {"x at the largest int", "[Window00]\ngauge00=m!g, 2147483647, 2",
         "panel.cfg:2: gauge00: x must be -16384 to 16384, found '2147483647'"},
        {"y at the smallest int", "[Window00]\ngauge00=m!g, 1, -2147483648",
         "panel.cfg:2: gauge00: y must be -16384 to 16384, found '-2147483648'"},
        {"width at the largest int", "[Window00]\ngauge00=m!g, 1, 2, 2147483647",
         "panel.cfg:2: gauge00: width must be at most 16384, found '2147483647'"},
        {"height at the largest int", "[Window00]\ngauge00=m!g, 1, 2, 3, 2147483647",
         "panel.cfg:2: gauge00: height must be at most 16384"},
        {"window number beyond 99", "[Window100]\nfile=a.bmp",
         "panel.cfg:1: [Window100]: windows are numbered 0 to 99"},
        {"line without =", "[Window00]\nfile main.bmp",
         "panel.cfg:2: expected key=value, found 'file main.bmp'"},
        {"section without ]", "[Window00\nfile=a.bmp", "panel.cfg:1: section name without ']'"},
        {"second section of a window", "[Window00]\n[Window00]",
         "panel.cfg:2: [Window00] appears a second time"},
        {"title of no window", "[Window Titles]\nWindow04=Lost\n[Window00]",
         "panel.cfg: Window04 is listed in [Window Titles] but has no section"},
        {"title key not a window", "[Window Titles]\nPanel=Main",
         "panel.cfg:2: 'panel' is not a window name"},
    };
    for (const problem_case& c : cases) {
        panel_config config = panel_config_parse(c.text, "panel.cfg");
        std::string problems = all_problems(config);
        // Looks for the message among all the problems, so a text that gives further ones still
        // passes.
        EXPECT_NE(problems.find(c.problem), std::string::npos) << c.what << ": found\n" << problems;
        // Holds also when no window came out at all, so a case need not say whether its faulty
        // section is kept.
        for (const auto& w : config.windows)
            EXPECT_TRUE(w.gauges.empty()) << c.what;
    }
}

// Window01 stands before Window00 in the text, yet the windows come out by number, each with the
// title listed for it. Keys are read in either case, and an unused key such as zorder is passed
// over without a problem.
TEST(PanelConfigWindows, ReadsTitlesKeysAndOrdersByNumber) {
    const char* text = "[Window Titles]\n"
                       "Window00=Main Panel\n"
                       "Window01 = Overhead\n"
                       "\n"
                       "[Window01]\n"
                       "file=overhead.bmp\n"
                       "size_mm=320\n"
                       "position=1\n"
                       "visible=0\n"
                       "ident=OVERHEAD_PANEL\n"
                       "zorder=3\n" // a key of the format this host has no use for
                       "gauge00=lights_panel!Lights, 20, 20, 300\n"
                       "[Window00]\n"
                       "FILE=main_panel.bmp\n"
                       "Size_MM=356, 254\n"
                       "gauge00=a!A, 1, 2\n"
                       "gauge01=b!B, 3, 4\n"
                       "[Views]\n"
                       "gauge00=ignored!here, 0, 0\n";
    panel_config config = panel_config_parse(text, "panel.cfg");
    EXPECT_TRUE(config.problems.empty()) << all_problems(config);
    ASSERT_EQ(config.windows.size(), 2u);
    const host::cfg_window& main = config.windows[0];
    EXPECT_EQ(main.number, 0);
    EXPECT_EQ(main.title, "Main Panel");
    EXPECT_EQ(main.file, "main_panel.bmp");
    // Of the two values in "356, 254" the first is the width that is kept.
    EXPECT_DOUBLE_EQ(main.size_mm, 356);
    // Window00 gives neither position nor visible, so this and the check of visible below pin the
    // defaults: 0 and shown.
    EXPECT_EQ(main.position, 0);
    EXPECT_TRUE(main.visible);
    // The gauge00 under [Views] belongs to no window: it is neither added to the section read
    // before it nor reported as a repeated number.
    ASSERT_EQ(main.gauges.size(), 2u);
    EXPECT_EQ(main.gauges[0].module, "a");
    EXPECT_EQ(main.gauges[1].module, "b");
    const host::cfg_window& overhead = config.windows[1];
    EXPECT_EQ(overhead.number, 1);
    EXPECT_EQ(overhead.title, "Overhead");
    EXPECT_DOUBLE_EQ(overhead.size_mm, 320);
    EXPECT_EQ(overhead.position, 1);
    EXPECT_FALSE(overhead.visible);
    EXPECT_EQ(overhead.ident, "OVERHEAD_PANEL");
    ASSERT_EQ(overhead.gauges.size(), 1u);
    EXPECT_EQ(overhead.gauges[0].width, 300);
}

// The number in the key sets the order, not the place in the text. Of two lines with the same
// number the earlier is kept and the later reported, with both lines named: behind the two lines
// of in_window(), the gauge00 lines are 4 and 6.
TEST(PanelConfigWindows, GaugesGoByTheirNumbersAndTheFirstOfANumberHolds) {
    panel_config config = panel_config_parse(in_window("gauge02=c!C, 5, 6\n"
                                                       "gauge00=a!A, 1, 2\n"
                                                       "gauge01=b!B, 3, 4\n"
                                                       "gauge00=d!D, 7, 8\n"),
                                             "panel.cfg");
    ASSERT_EQ(config.problems.size(), 1u);
    EXPECT_EQ(config.problems[0],
              "panel.cfg:6: gauge00 appears a second time; the first (line 4) holds");
    ASSERT_EQ(config.windows.size(), 1u);
    // One string checks the order, the count and that the repeated gauge "d" is left out.
    std::string order;
    for (const host::cfg_gauge& g : config.windows[0].gauges)
        order += g.module + " ";
    EXPECT_EQ(order, "a b c ");
}

// The title falls back to the section name as written, small 'w' included, though the section is
// recognised in either case. The window's number is 2 while its index is 0: the two are not the
// same thing.
TEST(PanelConfigWindows, WindowWithoutTitleIsNamedBySection) {
    panel_config config = panel_config_parse("[window02]\nfile=x.bmp", "panel.cfg");
    ASSERT_EQ(config.windows.size(), 1u);
    EXPECT_EQ(config.windows[0].number, 2);
    EXPECT_EQ(config.windows[0].title, "window02");
}

// The same text is read with each kind of line end. Whole-line comments and lines of blanks alone
// give no problem, and the gauge behind "//" is not read. The blanks before the comment on the
// file line are no part of the file name.
TEST(PanelConfigText, CommentsAndEveryLineEnd) {
    const struct {
        const char* what;
        const char* newline;
    } ends[] = {{"Windows", "\r\n"}, {"Unix", "\n"}, {"old Mac", "\r"}};
    for (const auto& end : ends) {
        std::string nl = end.newline;
        std::string text = "// A320 panel" + nl + "; an old-style comment" + nl + "[Window00]" +
                           nl + "file=main.bmp   // the picture" + nl +
                           "//gauge00=commented!out, 1, 1" + nl + "gauge01=m!g, 5, 6, 70" + nl +
                           nl + "   " + nl;
        panel_config config = panel_config_parse(text, "panel.cfg");
        SCOPED_TRACE(end.what);
        EXPECT_TRUE(config.problems.empty()) << all_problems(config);
        ASSERT_EQ(config.windows.size(), 1u);
        EXPECT_EQ(config.windows[0].file, "main.bmp");
        ASSERT_EQ(config.windows[0].gauges.size(), 1u);
        EXPECT_EQ(config.windows[0].gauges[0].gauge_name, "g");
        EXPECT_EQ(config.windows[0].gauges[0].width, 70);
        EXPECT_EQ(config.windows[0].gauges[0].line, 6);
    }
}

// A ';' with no blank or tab before it is part of the value, so "Main;Panel" stays whole. "Main
// ;Panel; more" is cut at the first ';' that follows a blank, and the blank goes too, which leaves
// "Main".
TEST(PanelConfigText, SemicolonAfterABlankStartsAComment) {
    const struct {
        const char* line;
        const char* title;
    } cases[] = {
        {"Window00=Main Panel ; the one that opens", "Main Panel"},
        {"Window00=Main Panel\t; after a tab", "Main Panel"},
        {"Window00=Main;Panel", "Main;Panel"},
        {"Window00=Main ;Panel; more", "Main"},
    };
    for (const auto& c : cases) {
        // The [Window00] section is needed although it is empty: a title without its section would
        // itself be a problem.
        panel_config config = panel_config_parse(
            std::string("[Window Titles]\n") + c.line + "\n[Window00]\n", "panel.cfg");
        EXPECT_TRUE(config.problems.empty()) << c.line << ": " << all_problems(config);
        ASSERT_EQ(config.windows.size(), 1u);
        EXPECT_EQ(config.windows[0].title, c.title) << c.line;
    }
}

// The three bytes EF BB BF must be skipped before the first line is read. Left in, they would
// stand before the '[', and the line would not begin as a section name does.
TEST(PanelConfigText, ByteOrderMarkOfAUtf8FileIsNoPartOfTheFirstLine) {
    panel_config config = panel_config_parse(
        "\xEF\xBB\xBF[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\n", "panel.cfg");
    EXPECT_TRUE(config.problems.empty()) << all_problems(config);
    ASSERT_EQ(config.windows.size(), 1u);
    EXPECT_EQ(config.windows[0].title, "Main");
}

// A file that cannot be read is reported in the same list as faulty lines, with no windows, so
// callers have one place to look for both.
TEST(PanelConfigText, UnreadableFileIsOneProblem) {
    panel_config config = host::panel_config_read("/nonexistent/panel.cfg");
    EXPECT_TRUE(config.windows.empty());
    ASSERT_EQ(config.problems.size(), 1u);
    EXPECT_NE(config.problems[0].find("cannot read the panel configuration"), std::string::npos);
}

} // namespace
