// What the window says over the controls: a help text for every help id the default panel's
// gauges use, event names in plain words, and the file that keeps the window's state.
#include "core/events.h"
#include "core/help_texts.h"
#include "core/panel_layout.h"
#include "window/tooltip.h"
#include "window/window_state.h"

#include "platform/audio.h"
#include "platform/path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The default panel, laid out headless.
class DefaultPanelTips : public ::testing::Test {
protected:
    static bool prepare() {
        platform::path_set_base(PANEL_SIM);
        platform::audio_select_backend(platform::audio_backend::test);
        return true;
    }
    bool prepared = prepare(); // before the panel loads its gauges
    host::panel host{PANEL_SIM};
    host::panel_layout layout{host, host::panel_config_read(DEFAULT_PANEL_CFG),
                              std::filesystem::path(DEFAULT_PANEL_CFG).parent_path().string()};
};

TEST_F(DefaultPanelTips, EveryHelpIdOfTheDefaultPanelHasItsTextAndEveryEventItsName) {
    int boxes = 0;
    for (host::panel_window& w : layout.windows())
        for (host::gauge_instance* g : w.gauges) {
            if (g->rects == nullptr) continue;
            for (const mouse_rect* r = g->rects; r->type != MOUSE_LIST_END; ++r) {
                if (r->help_id != 0) {
                    EXPECT_NE(host::help_text(r->help_id), nullptr)
                        << g->name << ": help id " << r->help_id;
                }
                if (r->event_id != 0) {
                    const host::event_info* info = host::event_lookup(r->event_id);
                    ASSERT_NE(info, nullptr) << g->name << ": event " << r->event_id;
                    EXPECT_FALSE(host::event_plain_words(info->name).empty()) << info->name;
                }
                boxes += r->type == MOUSE_CHILD;
            }
        }
    EXPECT_GT(boxes, 50) << "the default panel's gauges were not all loaded";
}

// Every mouse box of the default panel says what it is the first time the pointer rests on it,
// before any click: boxes whose event a mouse routine sends included.
TEST_F(DefaultPanelTips, EveryMouseBoxOfTheDefaultPanelHasATipBeforeAnyClick) {
    int boxes = 0;
    std::string missing;
    for (host::panel_window& w : layout.windows())
        for (host::gauge_instance* g : w.gauges) {
            if (g->rects == nullptr) continue;
            int index = 0;
            for (const mouse_rect* r = g->rects; r->type != MOUSE_LIST_END; ++r, ++index) {
                if (r->type != MOUSE_CHILD) continue;
                // A point of the gauge where this box is the one under the pointer.
                host::mouse_hit hit;
                for (int y = -32; y < g->gauge_height() + 32 && hit.child != r; ++y)
                    for (int x = -32; x < g->gauge_width() + 32 && hit.child != r; ++x)
                        hit = host.hit_test(*g, x, y);
                if (hit.child != r)
                    continue; // covered by earlier boxes everywhere: never under the pointer
                ++boxes;
                const std::string tip = host::control_tip(*g, hit);
                if (tip.empty()) missing += " " + g->name + "#" + std::to_string(index);
            }
        }
    EXPECT_GT(boxes, 100) << "the default panel's gauges were not all loaded";
    EXPECT_EQ(missing, "") << "boxes without a tip (gauge#entry of its mouse list)";
}

TEST(Tips, EventNamesInPlainWords) {
    const struct {
        const char* name;
        const char* words;
    } cases[] = {
        {"EXT_LIGHT_MIDDLE_TOGGLE", "Strobe lights"},
        {"FUEL_SELECTOR_1_1", "Engine 1 fuel: all"},
        {"FUEL_SELECTOR_2_0", "Engine 2 fuel: off"},
        {"AP_ALT_VAR_INC", "Autopilot altitude setting increase"},
        {"BARO_DEC", "Altimeter setting decrease"},
        {"XPDR_1000_INC", "Transponder 1000 increase"},
        {"SPOILERS_ARM", "Spoilers arm"},
        {"AP_MASTER_TOGGLE", "Autopilot master"},
        {"COM_FRACT_DEC", "COM fraction decrease"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::event_plain_words(c.name), c.words) << c.name;
}

// A box's help text first; without one, its own event's name, else the event a click on it sent.
TEST(Tips, HelpTextFirstThenTheEventsName) {
    mouse_rect with_event{.type = MOUSE_CHILD, .event_id = 65560};
    mouse_rect with_function{.type = MOUSE_CHILD};
    // The rectangle's event is 65560 in both of the first two calls; only the help id, 42004 and
    // then 0, decides which text wins.
    EXPECT_EQ(host::control_tip({&with_event, CURSOR_HAND, 42004}), "Flaps lever");
    EXPECT_EQ(host::control_tip({&with_event, CURSOR_HAND, 0}), "Strobe lights");
    EXPECT_EQ(host::control_tip({&with_function, CURSOR_HAND, 0}), "");
    // The second argument stands in for the event of a rectangle that names none.
    EXPECT_EQ(host::control_tip({&with_function, CURSOR_HAND, 0}, 65956), "Engine 1 fuel: all");
    EXPECT_EQ(host::control_tip({nullptr, CURSOR_NONE, 0}), "");
    EXPECT_EQ(host::control_tip({nullptr, CURSOR_NONE, 41984}), "Altimeter") << "a region's help";
}

// A CRT display given pictures of a window's size draws its own picture at that size, its place on
// the panel unchanged (the panel shows it scaled down there); given its own pictures again, the
// panel draws exactly as it did before.
TEST_F(DefaultPanelTips, DisplayDrawnAtAWindowsSizeAndBackAsItWas) {
    for (const char* name : {"crt_pfd", "crt_nd"}) {
        host::gauge_instance& g = *host.find(name);
        const platform::rect place{g.x, g.y, g.x + g.width, g.y + g.height};
        host.frame();
        const host::image before = layout.compose(layout.screen_width(1), layout.screen_height(1));
        const int own_w = g.gauge_width(), own_h = g.gauge_height();

        host.scale_pictures(g, 640, 480);
        host.frame();
        EXPECT_EQ(g.gauge_width(), 640) << name;
        EXPECT_EQ(g.gauge_height(), 480) << name;
        const host::image& drawn = host.compositor().picture(g);
        EXPECT_EQ(drawn.width, 640) << name;
        EXPECT_EQ(drawn.height, 480) << name;
        EXPECT_EQ((platform::rect{g.x, g.y, g.x + g.width, g.y + g.height}), place)
            << name << ": its place stays";
        const host::image alone = host.compositor().compose_gauge(g, 640, 480);
        EXPECT_EQ(alone.pixels, drawn.pixels)
            << name << ": alone at its size, its own pixels unscaled";

        host.scale_pictures(g, 0, 0);
        EXPECT_EQ(g.gauge_width(), own_w) << name;
        EXPECT_EQ(g.gauge_height(), own_h) << name;
        EXPECT_EQ((platform::rect{g.x, g.y, g.x + g.width, g.y + g.height}), place) << name;
        host.frame();
        const host::image after = layout.compose(layout.screen_width(1), layout.screen_height(1));
        int differ = 0, first = -1;
        for (std::size_t i = 0; i < after.pixels.size(); ++i)
            if (after.pixels[i] != before.pixels[i] && differ++ == 0) first = static_cast<int>(i);
        EXPECT_EQ(differ, 0) << name << ": the panel as it was; first at (" << first % after.width
                             << ", " << first / after.width << ")";
    }
}

TEST(WindowState, ReadsWhatItWritesAndLeavesOutLinesThatDoNotRead) {
    host::window_state state;
    state.width = 1280;
    state.height = 800;
    state.windows[1] = {120, -40};
    state.windows[3] = {0, 7};
    const host::window_state back = host::window_state_parse(host::window_state_text(state));
    EXPECT_EQ(back.width, 1280);
    EXPECT_EQ(back.height, 800);
    EXPECT_EQ(back.windows, state.windows);

    const host::window_state bad =
        host::window_state_parse("size=0x600\nsize=-5x5\nwindow100=1,1\nwindowx=1,2\nwindow02="
                                 "5\nwindow02=9999999,1\nrubbish\n");
    EXPECT_EQ(bad.width, 0);
    EXPECT_TRUE(bad.windows.empty());

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "window_state_test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / host::WINDOW_STATE_FILE).string();
    std::string error;
    ASSERT_TRUE(host::window_state_write(path, state, &error)) << error;
    EXPECT_EQ(host::window_state_read(path).windows, state.windows);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_FALSE(
        host::window_state_write((folder / "no" / "such" / "folder").string(), state, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(host::window_state_read((folder / "missing").string()).width, 0);
    std::filesystem::remove_all(folder);
}

// The window lays the help text as a piece over the screen: the area it names holds every pixel
// tooltip_draw changes, and the piece is the screen there with the text drawn, wherever the box
// lands (clamped at the screen's edges, above the pointer near the bottom) and whatever the glyphs
// reach ('j' and 'f' overhang their advance).
TEST(Tooltip, PieceAndAreaAreWhatTheTextDrawsOverTheScreen) {
    struct tip_case {
        int width, height, x, y;
        const char* text;
    };
    const tip_case cases[] = {
        {400, 300, 100, 100, "Strobe lights"},
        {400, 300, 395, 10, "Altimeter setting increase"}, // past the right edge
        {400, 300, 50, 295, "jiffy fjord"},                // near the bottom: above the pointer
        {120, 30, 0, 0, "A text longer than the screen is wide"},
    };
    for (const tip_case& c : cases) {
        host::image screen(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                screen.at(x, y) =
                    static_cast<std::uint32_t>(x * 0x010203 + y * 0x030201) & 0xFFFFFF;
        host::image drawn = screen;
        host::tooltip_draw(drawn, c.x, c.y, c.text);
        const platform::rect area = host::tooltip_area(c.width, c.height, c.x, c.y, c.text);
        ASSERT_FALSE(area.empty()) << c.text;
        int outside = 0, differs = 0;
        const host::image piece = host::tooltip_piece(screen, area, c.x, c.y, c.text);
        ASSERT_EQ(piece.width, area.width());
        ASSERT_EQ(piece.height, area.height());
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (!area.contains(x, y))
                    outside += drawn.at(x, y) != screen.at(x, y);
                else
                    differs += piece.at(x - area.left, y - area.top) != drawn.at(x, y);
            }
        EXPECT_EQ(outside, 0) << c.text << ": pixels drawn beyond the area";
        EXPECT_EQ(differs, 0) << c.text << ": pixels of the piece that are not the drawn screen's";
    }
    EXPECT_TRUE(host::tooltip_area(400, 300, 10, 10, "").empty()) << "no text, no area";
}

} // namespace

// The displays' own windows in the state file: each kept by its name, lines that do not read left
// out, and on a smaller screen each held to the screen and to a place where some of it shows.
TEST(WindowState, KeepsTheDisplaysWindows) {
    host::window_state state;
    state.displays["crt_pfd"] = {900, 40, 800, 800};
    state.displays["crt_nd"] = {-20, 0, 512, 300};
    const host::window_state back = host::window_state_parse(host::window_state_text(state));
    EXPECT_EQ(back.displays, state.displays);

    const host::window_state bad = host::window_state_parse(
        "display.crt_pfd=1,2,0x5\ndisplay.crt_nd=1,2,3\ndisplay.=1,2,3x4\ndisplay.a b=1,2,3x4\n"
        "display.crt_pfd=1,2,3x4x\ndisplay.x=99999,2,3x4\n"
        "display.abcdefghijklmnopqrstuvwxyz0123456789=1,2,3x4\ndisplay.eicas_display=+5,-6,7x8\n");
    const std::map<std::string, host::display_place> read_back = {{"eicas_display", {5, -6, 7, 8}}};
    EXPECT_EQ(bad.displays, read_back);

    const struct {
        host::display_place kept, fitted;
    } cases[] = {
        {{900, 40, 800, 800}, {900, 40, 800, 700}},     // fits across, held to the height
        {{3000, 3000, 200, 200}, {984, 660, 200, 200}}, // far off: back where 40 pixels show
        {{-500, -50, 200, 200}, {-160, 0, 200, 200}},   // left and above
        {{0, 0, 16384, 16384}, {0, 0, 1024, 700}},
    };
    for (const auto& c : cases) {
        host::window_state one;
        one.displays["crt_pfd"] = c.kept;
        EXPECT_EQ(host::window_state_fit(one, 1024, 700).displays.at("crt_pfd"), c.fitted)
            << c.kept.x << "," << c.kept.y << "," << c.kept.width << "x" << c.kept.height;
    }
}
