// The panel window in a real X server (Xvfb): `panel show` opens the main panel, a click on a
// switch changes what the screen shows, Shift+2 opens the overhead and Escape quits. Each time the
// window's pixels are compared, region by region, with what the headless renderer draws for the
// same state in this process.
#include "panel_folder.h"
#include "x_client.h"

#include "core/aircraft.h"
#include "core/help_texts.h"
#include "core/panel_layout.h"
#include "sources/flightgear_map.h"
#include "tests/flightgear/fg_test_peer.h"
#include "window/frame.h"
#include "window/tooltip.h"
#include "window/window_state.h"

#include "runtime/vocabulary/tokens.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/path.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <span>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int WINDOW_W = 400, WINDOW_H = 300; // twice the main picture: the window scales
constexpr auto PATIENCE = 20s;                // only a failing step waits this long

const char* const PANEL_CFG =
    "[Window Titles]\nWindow00=Main\nWindow01=Overhead\nWindow02=Pedestal\n"
    "[Window00]\nfile=main.bmp\nsize_mm=100\n"
    "gauge00=window_switch!Fixture Switch, 20, 30, 80\n"
    "[Window01]\nfile=overhead.bmp\nsize_mm=30\nposition=2\nvisible=0\n"
    "gauge00=window_lamp!Fixture Lamp, 15, 5, 30\n"
    "[Window02]\nfile=pedestal.bmp\nsize_mm=40\nposition=5\nvisible=0\n";
constexpr std::uint32_t OVERHEAD_COLOUR = 0xA08020;

// Starts a program with its output in `log`; the child gets `display` as its DISPLAY and the
// variables of `env` ("NAME=value").
pid_t spawn(const std::vector<std::string>& argv, const std::string& display,
            const std::string& log, int keep_fd = -1, const std::vector<std::string>& env = {}) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Waits for a child to end within `limit`; its exit status, or -1 when it did not end.
int wait_for(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (wait_for(pid, 3s) < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// An Xvfb of our own on a display number it picks itself.
class x_server {
public:
    bool start(const std::string& log, std::string* why,
               const std::string& screen = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "no pipe";
            return false;
        }
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                      "-nolisten", "tcp"},
                     "", log, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            *why = "Xvfb did not start (is it installed? scripts/setup.sh installs it); see " + log;
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    ~x_server() { stop(pid_); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct region {
    const char* name;
    int x, y, w, h;
};

// The screen regions that the steps change, and the rest of the main panel.
const region REGIONS[] = {
    {"switch", 40, 60, 160, 120},
    {"overhead", 280, 0, 120, 80},
    {"main panel", 0, 180, 400, 120},
};

class PanelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = window_test::fresh_folder("xvfb");
        window_test::write_solid_bmp(folder_ / "main.bmp", 200, 150, 0x2040A0);
        window_test::write_solid_bmp(folder_ / "overhead.bmp", 60, 40, OVERHEAD_COLOUR);
        window_test::write_solid_bmp(folder_ / "pedestal.bmp", 80, 60, 0x30A060);
        window_test::write_text(folder_ / "panel.cfg", PANEL_CFG);
        std::string why;
        if (!server_.start((folder_ / "xvfb.log").string(), &why))
            GTEST_SKIP() << "no X server: " << why;
        x_ = window_test::x_client::open(server_.display());
        ASSERT_NE(x_, nullptr) << "cannot open " << server_.display();
        x_->move(0, 1020, 760); // the pointer out of the way
        program_ = spawn({PANEL_PROGRAM, "show", "--cfg", (folder_ / "panel.cfg").string(), "--sim",
                          FIXTURE_SIM, "--size",
                          std::to_string(WINDOW_W) + "x" + std::to_string(WINDOW_H)},
                         server_.display(), log_path(), -1,
                         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound_path()});
        // The same panel, drawn headless, to compare with.
        platform::path_set_base(FIXTURE_SIM);
        platform::audio_select_backend(platform::audio_backend::test);
        layout_ = std::make_unique<host::panel_layout>(
            host_, host::panel_config_read((folder_ / "panel.cfg").string()), folder_.string());
        ASSERT_TRUE(layout_->problems().empty()) << layout_->problems()[0];
        layout_->set_frames(host::sub_panel_frames());
    }

    void TearDown() override {
        stop(program_);
        x_.reset();
        layout_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string log_path() const { return (folder_ / "panel.log").string(); }
    // What the window's audio output played (SDL's disk driver writes it there).
    std::string sound_path() const { return (folder_ / "sound.raw").string(); }

    // Waits until the audio output has played something other than silence.
    bool wait_for_sound() const {
        auto until = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(sound_path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            for (char b : bytes)
                if (b != 0) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    std::string program_log() const {
        std::ifstream in(log_path());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    unsigned long wait_for_window() {
        auto until = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < until) {
            if (unsigned long w = x_->find_window("A320 panel")) return w;
            std::this_thread::sleep_for(50ms);
        }
        return 0;
    }

    // Regions whose pixels differ between the window and the headless picture (every region of
    // the steps, or the whole window).
    std::string differences(const host::image& shown, const host::image& expected) const {
        std::string text;
        const region whole[] = {{"window", 0, 0, expected.width, expected.height}};
        for (const region& r :
             whole_window_ ? std::span<const region>(whole) : std::span<const region>(REGIONS)) {
            int wrong = 0, first_x = -1, first_y = -1;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    if (shown.at(x, y) != expected.at(x, y) && wrong++ == 0)
                        first_x = x, first_y = y;
            if (wrong == 0) continue;
            char line[160];
            std::snprintf(line, sizeof line,
                          "%s: %d pixels differ, first at (%d, %d): shown %06X, headless %06X\n",
                          r.name, wrong, first_x, first_y, shown.at(first_x, first_y),
                          expected.at(first_x, first_y));
            text += line;
        }
        return text;
    }

    // Waits until the window shows what the headless renderer draws now; "" when it does.
    std::string expect_window_shows_headless(unsigned long w) {
        return expect_window_shows(w, headless());
    }

    // The headless picture, the open sub-panels in their frames as the window shows them.
    host::image headless() {
        host_.frame();
        return layout_->compose(WINDOW_W, WINDOW_H);
    }

    // Waits until the window shows `expected`; "" when it does.
    std::string expect_window_shows(unsigned long w, const host::image& expected) {
        std::string found;
        auto until = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < until) {
            found = differences(x_->screenshot(w, expected.width, expected.height), expected);
            if (found.empty()) return "";
            std::this_thread::sleep_for(50ms);
        }
        return found + "panel said:\n" + program_log();
    }

    // Clicks, then rests the pointer where no help text shows; the headless panel gets the same
    // click.
    void click(unsigned long w, int x, int y) {
        x_->click(w, x, y);
        x_->move(w, 5, WINDOW_H - 5);
        host::screen_point at = layout_->locate(x, y);
        ASSERT_NE(at.gauge, nullptr);
        host_.mouse_down(*at.gauge, at.gauge_x, at.gauge_y);
        host_.mouse_up();
    }

    std::filesystem::path folder_;
    x_server server_;
    std::unique_ptr<window_test::x_client> x_;
    pid_t program_ = -1;
    host::panel host_{FIXTURE_SIM};
    std::unique_ptr<host::panel_layout> layout_;
    bool whole_window_ = false;
};

TEST_F(PanelWindow, OpensClicksOpensTheOverheadAndQuits) {
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();

    EXPECT_EQ(expect_window_shows_headless(w), "") << "the main panel as it opens";

    // The switch covers (40, 60) to (200, 180) of the window; its lamp lights on a click.
    click(w, 100, 100);
    EXPECT_EQ(expect_window_shows_headless(w), "") << "after the click on the switch";
    EXPECT_EQ(layout_->compose(WINDOW_W, WINDOW_H).at(100, 100),
              0x00C000u); // the lamp is what changed
    EXPECT_TRUE(wait_for_sound()) << "the click did not reach the audio output; panel said:\n"
                                  << program_log();

    x_->keys(w, {"Shift_L", "2"});
    layout_->toggle(1);
    EXPECT_EQ(expect_window_shows_headless(w), "") << "after Shift+2 opened the overhead";

    x_->keys(w, {"Escape"});
    int status = wait_for(program_, 5s);
    EXPECT_EQ(status, 0) << "Escape should quit; panel said:\n" << program_log();
    if (status >= 0) program_ = -1;
}

// The pointer over the switch: the hand, and after a rest the help text of the switch's region
// beside it; over the panel around it the arrow and no text; none either once it leaves the window.
TEST_F(PanelWindow, PointerShowsTheHandAndTheHelpTextOverTheSwitch) {
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    EXPECT_EQ(expect_window_shows_headless(w), "") << "the main panel as it opens";
    host::image with_help = headless();
    host::tooltip_draw(with_help, 100, 100, host::help_text(42004));

    x_->move(w, 100, 100);
    ASSERT_EQ(expect_window_shows(w, with_help), "")
        << "the help text beside the pointer on the switch";
    const std::vector<unsigned long> hand = x_->cursor();
    x_->move(w, 5, WINDOW_H - 5);
    ASSERT_EQ(expect_window_shows_headless(w), "")
        << "no help text over the panel around the switch";
    const std::vector<unsigned long> arrow = x_->cursor();
    EXPECT_GT(hand.size(), 2u);
    EXPECT_NE(hand, arrow) << "the switch's cursor is the panel's";

    x_->move(w, 100, 100);
    ASSERT_EQ(expect_window_shows(w, with_help), "") << "the help text again";
    EXPECT_EQ(x_->cursor(), hand);
    x_->move(0, 1020, 760);
    EXPECT_EQ(expect_window_shows_headless(w), "")
        << "the help text after the pointer left the window";
}

// Input as it comes when the machine is quick or the person is: the click that brings the window
// to the front, and a Shift+2 whose four key events arrive together.
TEST_F(PanelWindow, ClickThatFocusesTheWindowAndAQuickShiftAct) {
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    EXPECT_EQ(expect_window_shows_headless(w), "") << "the main panel as it opens";

    x_->focus(0);
    x_->focus(w);
    click(w, 100, 100);
    EXPECT_EQ(expect_window_shows_headless(w), "")
        << "after a click as the window gained the focus";

    x_->keys(w, {"Shift_L", "2"}, 0);
    layout_->toggle(1);
    EXPECT_EQ(expect_window_shows_headless(w), "") << "after Shift+2 pressed and released at once";
}

// The overhead in its frame: moved by its title bar, closed by its close box, opened again by
// Shift+2 where it was left; its place and the window's size are kept beside panel.cfg.
TEST_F(PanelWindow, SubPanelMovedAndClosedWithTheMouseReopensWhereItWasLeft) {
    whole_window_ = true;
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    x_->keys(w, {"Shift_L", "2"});
    layout_->toggle(1);
    ASSERT_EQ(expect_window_shows_headless(w), "") << "the overhead opened in its frame";
    const platform::rect opened = layout_->window_rect(1);
    const platform::rect bar = host::frame_bar(opened);
    EXPECT_EQ(bar.top, opened.top)
        << "at the top of the screen the title bar lies over the window's edge";

    // Grabbed by its title bar 20 pixels from its left edge, let go at (150, 158): its top left
    // corner at (130, 150) on the screen, (65, 75) on the main panel's picture at scale 2.
    x_->drag(w, opened.left + 20, bar.top + 8, 150, 158);
    layout_->move_window(1, {65, 75});
    ASSERT_EQ(expect_window_shows_headless(w), "") << "after the overhead was dragged";
    EXPECT_EQ(layout_->window_rect(1), platform::rect::sized(130, 150, 120, 80));

    const platform::rect close = host::frame_close_box(host::frame_bar(layout_->window_rect(1)));
    x_->click(w, close.centre().x, close.centre().y);
    x_->move(w, 5, WINDOW_H - 5);
    layout_->toggle(1);
    ASSERT_EQ(expect_window_shows_headless(w), "") << "after a click on the close box";

    x_->keys(w, {"Shift_L", "2"});
    layout_->toggle(1);
    ASSERT_EQ(expect_window_shows_headless(w), "") << "Shift+2 opens it where it was left";

    x_->keys(w, {"Escape"});
    ASSERT_EQ(wait_for(program_, 5s), 0) << program_log();
    program_ = -1;
    const host::window_state kept =
        host::window_state_read((folder_ / host::WINDOW_STATE_FILE).string());
    EXPECT_EQ(kept.width, WINDOW_W);
    EXPECT_EQ(kept.height, WINDOW_H);
    ASSERT_EQ(kept.windows.count(1), 1u);
    EXPECT_EQ(kept.windows.at(1), (platform::point{65, 75}));
    EXPECT_EQ(window_test::read_text(folder_ / "panel.cfg"), PANEL_CFG)
        << "panel.cfg is never written";
}

// Two sub-panels open, the pedestal (Shift+3) and then the overhead (Shift+2) over it: where the
// pedestal's title bar runs under the overhead the overhead shows, and a press there is on the
// overhead, not on the pedestal's bar.
TEST_F(PanelWindow, TheTitleBarOfTheSubPanelBehindStaysBehind) {
    whole_window_ = true;
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    x_->keys(w, {"Shift_L", "3"});
    layout_->toggle(2);
    ASSERT_EQ(expect_window_shows_headless(w), "") << "the pedestal opened in its frame";
    x_->keys(w, {"Shift_L", "2"});
    layout_->toggle(1);
    ASSERT_EQ(expect_window_shows_headless(w), "") << "the overhead opened over the pedestal";
    const platform::rect crossing = layout_->frame_rect(2).intersected(layout_->window_rect(1));
    ASSERT_FALSE(crossing.empty()) << "the overhead does not reach the pedestal's title bar";
    const platform::point under{crossing.left + 2, crossing.top + crossing.height() / 2};
    EXPECT_EQ(x_->screenshot(w, WINDOW_W, WINDOW_H).at(under.x, under.y), OVERHEAD_COLOUR)
        << "the pedestal's title bar is drawn over the overhead";
    EXPECT_EQ(layout_->frame_at(under.x, under.y), -1);
    EXPECT_EQ(layout_->locate(under.x, under.y).window, 1);

    // A drag from there moves neither window.
    x_->drag(w, under.x, under.y, 100, 200);
    x_->move(w, 5, WINDOW_H - 5);
    ASSERT_EQ(expect_window_shows_headless(w), "")
        << "a press on the overhead took the pedestal's title bar";
}

// A state file no screen can show (a window larger than the screen, the overhead far off it) is
// held to the screen and to a place the overhead can be dragged from; a hang-up ends the panel
// as SIGTERM does, saving what it holds.
TEST_F(PanelWindow, StateHeldToTheScreenAndSavedOnAHangUp) {
    stop(program_);
    window_test::write_text(folder_ / host::WINDOW_STATE_FILE,
                            "size=16000x16000\nwindow01=-16000,-16000\n");
    program_ = spawn(
        {PANEL_PROGRAM, "show", "--cfg", (folder_ / "panel.cfg").string(), "--sim", FIXTURE_SIM},
        server_.display(), log_path(), -1, {"SDL_AUDIODRIVER=dummy"});
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    kill(program_, SIGHUP);
    ASSERT_EQ(wait_for(program_, 5s), 0) << program_log();
    program_ = -1;
    const host::window_state kept =
        host::window_state_read((folder_ / host::WINDOW_STATE_FILE).string());
    EXPECT_GT(kept.width, 0);
    EXPECT_LE(kept.width, 1024) << "the screen of the X server is 1024 x 768";
    EXPECT_GT(kept.height, 0);
    EXPECT_LE(kept.height, 768);
    ASSERT_EQ(kept.windows.count(1), 1u);
    // 40 pixels of the 60-pixel overhead over the main panel's picture, its title bar below its
    // top.
    EXPECT_EQ(kept.windows.at(1), (platform::point{40 - 60, host::FRAME_BAR_HEIGHT}));
}

// The lamp's middle has no help id but sends the strobe lights' event: the tooltip names it.
TEST_F(PanelWindow, TooltipNamesTheEventOfABoxWithoutHelp) {
    whole_window_ = true;
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    x_->keys(w, {"Shift_L", "2"});
    layout_->toggle(1);
    ASSERT_EQ(expect_window_shows_headless(w), "");
    // The lamp: (15, 5) on the overhead's picture, 30 pixels wide, its box (10, 10)-(20, 20).
    const platform::rect overhead = layout_->window_rect(1);
    const int x = overhead.left + 2 * (15 + 15), y = overhead.top + 2 * (5 + 15);
    host::image expected = headless();
    host::tooltip_draw(expected, x, y, "Strobe lights");
    x_->move(w, x, y);
    EXPECT_EQ(expect_window_shows(w, expected), "") << "the event's name beside the pointer";
}

// The pointer resting on the switch with its help text, then the window made half as large: what
// lies under the pointer now is the panel beside the switch, and the help text goes.
TEST_F(PanelWindow, TooltipFollowsThePointerAfterAResize) {
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    EXPECT_EQ(expect_window_shows_headless(w), "");
    host::image with_help = headless();
    host::tooltip_draw(with_help, 100, 100, host::help_text(42004));
    x_->move(w, 100, 100);
    ASSERT_EQ(expect_window_shows(w, with_help), "") << "the help text on the switch";
    x_->resize(w, WINDOW_W / 2, WINDOW_H / 2);
    host_.frame();
    const host::image smaller = layout_->compose(WINDOW_W / 2, WINDOW_H / 2);
    ASSERT_EQ(layout_->locate(100, 100).hit.child, nullptr)
        << "the switch is still under the pointer";
    whole_window_ = true;
    EXPECT_EQ(expect_window_shows(w, smaller), "") << "no help text once the switch has moved away";
}

// F11 and Alt+Enter: the window fills the screen and comes back to its size.
TEST_F(PanelWindow, FullScreenByF11AndAltEnter) {
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();
    // The panel is drawn, so the program runs its loop and takes keys (on a busy machine the window
    // can be mapped well before that).
    ASSERT_EQ(expect_window_shows_headless(w), "") << "the main panel as it opens";
    auto size_becomes = [&](int want_w, int want_h) {
        int width = 0, height = 0;
        auto until = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < until) {
            x_->size(w, &width, &height);
            if (width == want_w && height == want_h) return std::string();
            std::this_thread::sleep_for(50ms);
        }
        return std::to_string(width) + "x" + std::to_string(height) + "; panel said:\n" +
               program_log();
    };
    x_->keys(w, {"F11"});
    EXPECT_EQ(size_becomes(1024, 768), "") << "F11: the whole screen";
    EXPECT_EQ(expect_window_shows(w,
                                  [&] {
                                      host_.frame();
                                      return layout_->compose(1024, 768);
                                  }()),
              "")
        << "the panel drawn at the screen's size";
    x_->keys(w, {"F11"});
    EXPECT_EQ(size_becomes(WINDOW_W, WINDOW_H), "") << "F11 again: back to the window";
    x_->keys(w, {"Alt_L", "Return"});
    EXPECT_EQ(size_becomes(1024, 768), "") << "Alt+Enter";
    x_->keys(w, {"Alt_L", "Return"});
    EXPECT_EQ(size_becomes(WINDOW_W, WINDOW_H), "") << "Alt+Enter again";
}

// The wheel over the barometric knob of the default panel: a notch up steps it one way, a notch
// down the other, wherever on the knob the pointer is; the standby altimeter shows the setting.
TEST(DefaultPanelWindow, WheelOverTheBarometricKnobStepsItBothWays) {
    const std::filesystem::path folder = window_test::fresh_folder("xvfb_baro");
    for (const auto& entry : std::filesystem::directory_iterator(DEFAULT_PANEL_DIR))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    x_server server;
    std::string why;
    if (!server.start((folder / "xvfb.log").string(), &why)) GTEST_SKIP() << "no X server: " << why;
    auto x = window_test::x_client::open(server.display());
    ASSERT_NE(x, nullptr);
    x->move(0, 1020, 760);

    // Where the knob's halves and the altimeter lie, from the same panel laid out here.
    platform::path_set_base(PANEL_SIM);
    platform::audio_select_backend(platform::audio_backend::test);
    host::panel host(PANEL_SIM);
    host::panel_layout layout(host, host::panel_config_read((folder / "panel.cfg").string()),
                              folder.string());
    const int width = layout.screen_width(1), height = layout.screen_height(1);
    layout.compose(width, height);
    platform::point plus{-1, -1}, minus{-1, -1};
    region altimeter{"altimeter", 0, 0, 0, 0};
    for (const host::gauge_instance* g : layout.windows()[0].gauges) {
        if (g->name == "standby_altimeter") {
            // The left two thirds of its setting's box (44, 80, 60 x 22 of its own pixels), clear
            // of the needles that sweep over the box's right end.
            const double f = static_cast<double>(g->width) / g->gauge_width();
            altimeter = {"altimeter setting", g->x + static_cast<int>(44 * f),
                         g->y + static_cast<int>(80 * f), static_cast<int>(40 * f),
                         static_cast<int>(22 * f)};
        }
        if (g->name != "baro") continue;
        for (int y = g->y; y < g->y + g->height; ++y)
            for (int px = g->x; px < g->x + g->width; ++px) {
                host::screen_point at = layout.locate(px, y);
                if (at.hit.child == nullptr) continue;
                if (at.hit.cursor == CURSOR_UP && plus.x < 0) plus = {px, y};
                if (at.hit.cursor == CURSOR_DOWN && minus.x < 0) minus = {px, y};
            }
    }
    ASSERT_GE(plus.x, 0) << "no plus half on the barometric knob";
    ASSERT_GE(minus.x, 0) << "no minus half";
    ASSERT_GT(altimeter.w, 0) << "no standby altimeter on the main panel";

    const std::string log = (folder / "panel.log").string();
    pid_t program =
        spawn({PANEL_PROGRAM, "show", "--cfg", (folder / "panel.cfg").string(), "--sim", PANEL_SIM,
               "--size", std::to_string(width) + "x" + std::to_string(height)},
              server.display(), log, -1, {"SDL_AUDIODRIVER=dummy"});
    unsigned long w = 0;
    for (auto until = std::chrono::steady_clock::now() + PATIENCE;
         w == 0 && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
        w = x->find_window("A320 panel");
    ASSERT_NE(w, 0u) << window_test::read_text(log);

    auto shot = [&] {
        host::image screen = x->screenshot(w, width, height);
        host::image part(altimeter.w, altimeter.h);
        for (int y = 0; y < altimeter.h; ++y)
            for (int px = 0; px < altimeter.w; ++px)
                part.at(px, y) = screen.at(altimeter.x + px, altimeter.y + y);
        return part.pixels;
    };
    // Waits until the altimeter shows `want` (or, with `differ`, anything else); "" when it does.
    auto shows = [&](const std::vector<std::uint32_t>& want, bool differ) {
        for (auto until = std::chrono::steady_clock::now() + PATIENCE;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
            if ((shot() == want) != differ) return std::string();
        return std::string(differ ? "the altimeter did not change"
                                  : "the altimeter shows another setting") +
               "; panel said:\n" + window_test::read_text(log);
    };
    // Steady first: the standby instruments are past their start.
    std::vector<std::uint32_t> before = shot();
    for (int same = 0; same < 30; std::this_thread::sleep_for(100ms)) {
        std::vector<std::uint32_t> now = shot();
        same = now == before ? same + 1 : 0;
        before = now;
    }
    // Wheel only: a held click may repeat on a slow machine, a notch never does.
    x->wheel(w, minus.x, minus.y, 1);
    ASSERT_EQ(shows(before, true), "") << "a notch up with the pointer on the minus half";
    std::this_thread::sleep_for(300ms);
    const std::vector<std::uint32_t> one_up = shot();
    x->wheel(w, plus.x, plus.y, -1);
    EXPECT_EQ(shows(before, false), "") << "a notch down, on the plus half, undoes it";
    x->wheel(w, plus.x, plus.y, -1);
    EXPECT_EQ(shows(before, true), "") << "a notch down lowers it";
    EXPECT_NE(shot(), one_up) << "down is not up";
    x->wheel(w, minus.x, minus.y, 2);
    EXPECT_EQ(shows(one_up, false), "") << "two notches up: two steps, one above the start";
    x->wheel(w, minus.x, minus.y, -1);
    EXPECT_EQ(shows(before, false), "") << "and back to the start";

    stop(program);
    std::filesystem::remove_all(folder);
}

// Following FlightGear: the window's title says it waits for FlightGear's first packet, loses the
// words while packets come (the test sends them as FlightGear would, 30 a second on 127.0.0.1),
// and says "no packet from FlightGear for 2 s" once they stop.
TEST(FlightGearWindow, TitleTellsWhenFlightGearIsSilent) {
    const std::filesystem::path folder = window_test::fresh_folder("xvfb_flightgear");
    x_server server;
    std::string why;
    if (!server.start((folder / "xvfb.log").string(), &why)) GTEST_SKIP() << "no X server: " << why;
    auto x = window_test::x_client::open(server.display());
    ASSERT_NE(x, nullptr);
    const int port = 48000 + (getpid() % 1000) * 2;
    const std::string log = (folder / "panel.log").string();
    pid_t program = spawn({PANEL_PROGRAM, "show", "--sim", PANEL_SIM, "--size", "640x400",
                           "--flightgear", std::to_string(port)},
                          server.display(), log, -1, {"SDL_AUDIODRIVER=dummy"});
    auto titled = [&](const std::string& title) {
        for (auto until = std::chrono::steady_clock::now() + PATIENCE;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
            if (x->find_window(title) != 0) return true;
        return false;
    };
    EXPECT_TRUE(
        titled("A320 panel (waiting for FlightGear on UDP port " + std::to_string(port) + ")"))
        << window_test::read_text(log);

    const std::string packet = fg_test::packet_of(host::fg_tables().front());
    fg_test::udp_peer flightgear("127.0.0.1");
    bool following = false;
    for (auto until = std::chrono::steady_clock::now() + PATIENCE;
         !following && std::chrono::steady_clock::now() < until;) {
        flightgear.send(port, packet);
        std::this_thread::sleep_for(33ms);
        following = x->find_window("A320 panel") != 0;
    }
    EXPECT_TRUE(following) << "the title still says FlightGear is silent; panel said:\n"
                           << window_test::read_text(log);
    EXPECT_TRUE(titled("A320 panel (no packet from FlightGear for 2 s)"))
        << window_test::read_text(log);
    stop(program);
    std::filesystem::remove_all(folder);
}

// Reads an 8-bit RGB or RGBA PNG picture as the host writes them; an empty image when it cannot.
host::image png_read(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return {};
    host::image picture(static_cast<int>(png.width), static_cast<int>(png.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
            picture.at(x, y) = static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        }
    return picture;
}

// The default panel in the window, and the same panel laid out headless in this process (at the
// window's size) to find where its gauges lie and what they show.
class DefaultPanel : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = window_test::fresh_folder("xvfb_default");
        for (const auto& entry : std::filesystem::directory_iterator(DEFAULT_PANEL_DIR))
            if (entry.path().filename() != host::WINDOW_STATE_FILE)
                std::filesystem::copy_file(entry.path(), folder_ / entry.path().filename());
        std::string why;
        if (!server_.start((folder_ / "xvfb.log").string(), &why))
            GTEST_SKIP() << "no X server: " << why;
        x_ = window_test::x_client::open(server_.display());
        ASSERT_NE(x_, nullptr);
        x_->move(0, 1020, 760);
        platform::path_set_base(PANEL_SIM);
        platform::audio_select_backend(platform::audio_backend::test);
        layout_ = std::make_unique<host::panel_layout>(host_, host::panel_config_read(cfg()),
                                                       folder_.string());
        width_ = layout_->screen_width(1);
        height_ = layout_->screen_height(1);
        layout_->compose(width_, height_);
    }
    void TearDown() override {
        stop(program_);
        x_.reset();
        layout_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string cfg() const { return (folder_ / "panel.cfg").string(); }
    std::string log() const { return window_test::read_text(folder_ / "panel.log"); }

    // Starts the panel at the headless layout's size and waits for its window.
    unsigned long open(std::vector<std::string> extra = {},
                       const std::string& audio = "SDL_AUDIODRIVER=dummy") {
        std::vector<std::string> argv = {
            PANEL_PROGRAM, "show",
            "--cfg",       cfg(),
            "--sim",       PANEL_SIM,
            "--size",      std::to_string(width_) + "x" + std::to_string(height_)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        program_ = spawn(argv, server_.display(), (folder_ / "panel.log").string(), -1, {audio});
        unsigned long w = 0;
        for (auto until = std::chrono::steady_clock::now() + PATIENCE;
             w == 0 && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
            w = x_->find_window("A320 panel");
        if (w == 0) return 0;
        // Drawn, so it takes the pointer and the keys: the AVIONICS switch as it starts.
        host_.frame();
        const region lamp = on_screen("avionics_switch", 0, 0, 50, 50);
        if (!wait_shows(w, lamp, part(layout_->compose(width_, height_), lamp), false, "").empty())
            return 0;
        return w;
    }

    host::gauge_instance& gauge(const std::string& name) {
        host::gauge_instance* g = host_.find(name);
        if (g == nullptr) throw std::runtime_error("no " + name + " on the default panel");
        return *g;
    }
    // A box of a gauge's own pixels on the screen.
    region on_screen(const std::string& name, int gx, int gy, int gw, int gh) {
        const host::gauge_instance& g = gauge(name);
        const double f = static_cast<double>(g.width) / g.gauge_width();
        return {name.c_str(), g.x + static_cast<int>(gx * f), g.y + static_cast<int>(gy * f),
                static_cast<int>(gw * f), static_cast<int>(gh * f)};
    }
    static std::vector<std::uint32_t> part(const host::image& screen, const region& r) {
        std::vector<std::uint32_t> pixels;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                pixels.push_back(screen.at(x, y));
        return pixels;
    }
    std::vector<std::uint32_t> shown(unsigned long w, const region& r) {
        return part(x_->screenshot(w, width_, height_), r);
    }
    // Waits until the window shows `want` in `r` (or, with `differ`, anything else); "" when it
    // does.
    std::string wait_shows(unsigned long w, const region& r, const std::vector<std::uint32_t>& want,
                           bool differ, const std::string& what) {
        for (auto until = std::chrono::steady_clock::now() + PATIENCE;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
            if ((shown(w, r) == want) != differ) return "";
        return what + "; panel said:\n" + log();
    }
    // The headless panel run on for `ms` of its clock, a frame every 1/18 s.
    void run_headless(int ms) {
        platform::clock_set_manual(true);
        for (int t = 0; t < ms; t += 1000 / host::PANEL_FRAMES_PER_SECOND) {
            platform::clock_advance_ms(1000 / host::PANEL_FRAMES_PER_SECOND);
            host_.frame();
        }
    }

    // Ctrl+Shift with a key on the headless panel; the screen a few frames later.
    const host::image& chord_headless(int key) {
        platform::key_set_modifiers(true, true);
        platform::key_press(key);
        host_.frame();
        platform::key_release(key);
        platform::key_set_modifiers(false, false);
        host_.frame();
        host_.frame();
        return layout_->compose(width_, height_);
    }

    std::filesystem::path folder_;
    x_server server_;
    std::unique_ptr<window_test::x_client> x_;
    host::panel host_{PANEL_SIM};
    std::unique_ptr<host::panel_layout> layout_;
    int width_ = 0, height_ = 0;
    pid_t program_ = -1;
};

// The navigation display's shortcuts typed as quick chords, every press and release reaching the
// window at once: Ctrl+Shift+M turns the map on, Ctrl+Shift+G halves the range. The control panel's
// mode and range selectors follow the display's record, so they show what the display took.
TEST_F(DefaultPanel, NavigationDisplayShortcutsTypedAsQuickChords) {
    const region nd =
        on_screen("crt_nd", 0, 0, gauge("crt_nd").gauge_width(), gauge("crt_nd").gauge_height());
    const region selectors = on_screen("mcp_panel", 97, 29, 160, 42); // mode and range selectors
    host_.frame();
    const host::image start = layout_->compose(width_, height_);
    unsigned long w = open();
    ASSERT_NE(w, 0u) << log();
    // The display links to the control panel when its start-up picture goes; only then do its
    // shortcuts act.
    ASSERT_EQ(wait_shows(w, nd, part(start, nd), false, "the display's start-up picture"), "");
    ASSERT_EQ(wait_shows(w, nd, part(start, nd), true, "the display past its start-up"), "");
    const std::vector<std::uint32_t> before = shown(w, selectors);
    ASSERT_EQ(before, part(start, selectors)) << "the selectors as they start";

    run_headless(5000);
    x_->keys(w, {"Control_L", "Shift_L", "m"}, 0);
    const host::image map = chord_headless('M'); // a copy: the next compose changes the screen
    ASSERT_NE(part(map, selectors), before) << "the headless display did not take Ctrl+Shift+M";
    EXPECT_EQ(
        wait_shows(w, selectors, part(map, selectors), false, "Ctrl+Shift+M as a quick chord"), "");

    x_->keys(w, {"Control_L", "Shift_L", "g"}, 0);
    const host::image closer = chord_headless('G');
    ASSERT_NE(part(closer, selectors), part(map, selectors))
        << "the headless display did not take Ctrl+Shift+G";
    EXPECT_EQ(
        wait_shows(w, selectors, part(closer, selectors), false, "Ctrl+Shift+G as a quick chord"),
        "");
}

// The pointer resting on AP1, then on the ARC position of the display-mode selector, before any
// click: each control's tip shows at once.
TEST_F(DefaultPanel, ControlsWhoseRoutineSendsTheEventNameThemselvesOnTheFirstHover) {
    unsigned long w = open();
    ASSERT_NE(w, 0u) << log();
    const struct {
        int gx, gy;
        const char* tip;
    } controls[] = {{467, 65, "AP1: autopilot master"},
                    {135, 36, "Navigation display ARC: arc with the map"}};
    for (const auto& c : controls) {
        const region at = on_screen("mcp_panel", c.gx, c.gy, 1, 1);
        // The tip's box, drawn over what the window shows, is what must appear there.
        host::image expected = x_->screenshot(w, width_, height_);
        host::tooltip_draw(expected, at.x, at.y, c.tip);
        const region box{c.tip, at.x, at.y + 18, host::label_width(c.tip) + 8, 14};
        x_->move(w, at.x, at.y);
        EXPECT_EQ(wait_shows(w, box, part(expected, box), false, std::string("the tip ") + c.tip),
                  "");
        x_->move(0, 1020, 760);
    }
}

// `panel show --png` draws the panel the window shows: the aircraft sitting on the runway tunes
// its radios in both, so the navigation display shows the stations' identifiers, bearing pointers
// and deviation dots in the picture as in the window.
TEST_F(DefaultPanel, PictureShowsTheNavigationDisplayTheWindowShows) {
    const std::string png = (folder_ / "panel.png").string();
    pid_t drawing = spawn({PANEL_PROGRAM, "show", "--cfg", cfg(), "--sim", PANEL_SIM, "--png", png,
                           "--size", std::to_string(width_) + "x" + std::to_string(height_)},
                          "", (folder_ / "png.log").string());
    ASSERT_EQ(wait_for(drawing, PATIENCE), 0) << window_test::read_text(folder_ / "png.log");
    const host::image picture = png_read(png);
    ASSERT_EQ(picture.width, width_) << "cannot read " << png;
    const region nd =
        on_screen("crt_nd", 0, 0, gauge("crt_nd").gauge_width(), gauge("crt_nd").gauge_height());
    unsigned long w = open();
    ASSERT_NE(w, 0u) << log();
    EXPECT_EQ(wait_shows(w, nd, part(picture, nd), false,
                         "the window's navigation display as in the picture"),
              "");
}

// `panel show --png --display NAME --size WxH` draws that display alone at that size: the
// navigation display's start-up picture drawn at 300 x 200 pixels of its own, as the panel here
// draws it with pictures of that size.
TEST_F(DefaultPanel, PictureOfOneDisplayAloneAtTheSizeAskedFor) {
    const std::string png = (folder_ / "nd.png").string();
    pid_t drawing = spawn({PANEL_PROGRAM, "show", "--cfg", cfg(), "--sim", PANEL_SIM, "--png", png,
                           "--display", "crt_nd", "--size", "300x200", "--seconds", "1"},
                          "", (folder_ / "png.log").string());
    ASSERT_EQ(wait_for(drawing, PATIENCE), 0) << window_test::read_text(folder_ / "png.log");
    const host::image picture = png_read(png);
    ASSERT_EQ(picture.width, 300) << "cannot read " << png;
    ASSERT_EQ(picture.height, 200);
    host_.scale_pictures(gauge("crt_nd"), 300, 200);
    run_headless(1000);
    ASSERT_EQ(host_.compositor().picture(gauge("crt_nd")).width, 300) << "drawn at its own size";
    const host::image expected = host_.compositor().compose_gauge(gauge("crt_nd"), 300, 200);
    EXPECT_EQ(picture.pixels, expected.pixels);
    const std::set<std::uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    EXPECT_GT(colours.size(), 2u) << "a picture of the display, not a blank one";
}

// A display in a window of its own: `--display crt_pfd` opens it at twice its gauge's pixels,
// drawing at that size (as `--png --display crt_pfd --size` draws it), and the main panel shows
// that drawing scaled down; resized, it draws at its new size once the resize has settled, and
// neither there nor on the main panel when the window closes does it show its start-up picture
// again; Ctrl+1 closes it and opens it again at the size it was left at; its place and size are
// kept in the state file.
TEST_F(DefaultPanel, PrimaryFlightDisplayInAWindowOfItsOwn) {
    const char* const TITLE = "A320 panel: primary flight display";
    // Waits until the display's window is there (or, with `gone`, no longer there); 0 when not.
    auto display_window = [&](bool gone) {
        for (auto until = std::chrono::steady_clock::now() + PATIENCE;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
            if (unsigned long found = x_->find_window(TITLE); (found != 0) != gone)
                return gone ? 1ul : found;
        return 0ul;
    };
    // The picture `panel show --png` draws of the panel (or, at a size, of the display alone) past
    // the display's start-up.
    auto png_of = [&](const std::string& size) {
        const std::string png = (folder_ / ("pfd" + size + ".png")).string();
        std::vector<std::string> argv = {PANEL_PROGRAM, "show",    "--cfg", cfg(),
                                         "--sim",       PANEL_SIM, "--png", png,
                                         "--seconds",   "6",       "--size"};
        if (size.empty())
            argv.push_back(std::to_string(width_) + "x" + std::to_string(height_));
        else
            argv.insert(argv.end(), {size, "--display", "crt_pfd"});
        pid_t drawing = spawn(argv, "", (folder_ / "png.log").string());
        EXPECT_EQ(wait_for(drawing, PATIENCE), 0) << window_test::read_text(folder_ / "png.log");
        return png_read(png);
    };
    // The start-up picture the panel here draws for the display loaded with pictures of w x h.
    auto start_up = [&](int dw, int dh) {
        host_.scale_pictures(gauge("crt_pfd"), dw, dh);
        host_.frame();
        return host_.compositor().compose_gauge(gauge("crt_pfd"), dw, dh);
    };
    // Waits until `window` shows `want` in `r`, never showing `never` there meanwhile; "" when it
    // does.
    auto shows_never_before = [&](unsigned long window, int ww, int wh, const region& r,
                                  const std::vector<std::uint32_t>& want,
                                  const std::vector<std::uint32_t>& never,
                                  const std::string& what) {
        for (auto until = std::chrono::steady_clock::now() + PATIENCE;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(20ms)) {
            const std::vector<std::uint32_t> now = part(x_->screenshot(window, ww, wh), r);
            if (now == never) return what + ": its start-up picture showed; panel said:\n" + log();
            if (now == want) return std::string();
        }
        return what + ": never shown; panel said:\n" + log();
    };
    const host::image at_512 = png_of("512x512"), at_600 = png_of("600x400"), panel = png_of("");
    ASSERT_EQ(at_512.width, 512);
    ASSERT_EQ(at_600.width, 600);

    unsigned long w = open({"--display", "crt_pfd"});
    ASSERT_NE(w, 0u) << log();
    unsigned long pfd = display_window(false);
    ASSERT_NE(pfd, 0u) << "no display window; panel said:\n" << log();
    int dw = 0, dh = 0;
    x_->size(pfd, &dw, &dh);
    EXPECT_EQ(dw, 2 * gauge("crt_pfd").gauge_width());
    EXPECT_EQ(dh, 2 * gauge("crt_pfd").gauge_height());
    const region whole_512{"display window", 0, 0, 512, 512};
    EXPECT_EQ(shows_never_before(pfd, 512, 512, whole_512, part(at_512, whole_512), {},
                                 "the display drawn at 512 x 512 past its start-up"),
              "");
    // On the main panel the same drawing, scaled down to its place (its left half, which no
    // other gauge covers).
    const host::gauge_instance& g = gauge("crt_pfd");
    const region on_panel{"crt_pfd", g.x, g.y, g.width, g.height};
    const region left_half{"crt_pfd", g.x, g.y, g.width / 2, g.height};
    host::image scaled_down(width_, height_, 0);
    host::image_scale_into(at_512, scaled_down, g.x, g.y, g.width, g.height);
    EXPECT_EQ(wait_shows(w, left_half, part(scaled_down, left_half), false,
                         "the main panel's display scaled down from the window's size"),
              "");

    // Resized, it draws at its new size once the resize has settled, without starting up again.
    x_->resize(pfd, 600, 400);
    const region whole_600{"display window", 0, 0, 600, 400};
    EXPECT_EQ(shows_never_before(pfd, 600, 400, whole_600, part(at_600, whole_600),
                                 part(start_up(600, 400), whole_600), "resized to 600 x 400"),
              "");

    // Closed, the main panel's display is drawn at its own size again, as the panel draws it,
    // without starting up again.
    const host::image panel_start_up = [&] {
        host_.scale_pictures(gauge("crt_pfd"), 0, 0);
        host_.frame();
        return layout_->compose(width_, height_);
    }();
    x_->keys(w, {"Control_L", "1"});
    EXPECT_NE(display_window(true), 0u)
        << "Ctrl+1 did not close the display's window; panel said:\n"
        << log();
    EXPECT_EQ(shows_never_before(w, width_, height_, on_panel, part(panel, on_panel),
                                 part(panel_start_up, on_panel), "the main panel after the close"),
              "");
    x_->keys(w, {"Control_L", "1"});
    pfd = display_window(false);
    ASSERT_NE(pfd, 0u) << "Ctrl+1 did not open the display's window again; panel said:\n" << log();
    x_->size(pfd, &dw, &dh);
    EXPECT_EQ(dw, 600);
    EXPECT_EQ(dh, 400);

    x_->keys(w, {"Escape"});
    ASSERT_EQ(wait_for(program_, 5s), 0) << log();
    program_ = -1;
    const host::window_state kept =
        host::window_state_read((folder_ / host::WINDOW_STATE_FILE).string());
    ASSERT_EQ(kept.displays.count("crt_pfd"), 1u)
        << window_test::read_text(folder_ / host::WINDOW_STATE_FILE);
    EXPECT_EQ(kept.displays.at("crt_pfd").width, 600);
    EXPECT_EQ(kept.displays.at("crt_pfd").height, 400);
}

// The engine display, which the host draws from its elements, in a window of its own: Ctrl+3
// opens it at twice its gauge's pixels, drawn there at that size from its elements (as the panel
// here draws it with pictures of that size), not its picture scaled.
TEST_F(DefaultPanel, EngineDisplayInAWindowOfItsOwnByCtrl3) {
    unsigned long w = open();
    ASSERT_NE(w, 0u) << log();
    x_->keys(w, {"Control_L", "3"});
    unsigned long engines = 0;
    for (auto until = std::chrono::steady_clock::now() + PATIENCE;
         engines == 0 && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms))
        engines = x_->find_window("A320 panel: engine display");
    ASSERT_NE(engines, 0u) << "Ctrl+3 opened no window; panel said:\n" << log();
    int dw = 0, dh = 0;
    x_->size(engines, &dw, &dh);
    EXPECT_EQ(dw, 2 * gauge("eicas_display").gauge_width());
    EXPECT_EQ(dh, 2 * gauge("eicas_display").gauge_height());
    // Its picture drawn there: more colours than a blank window has.
    std::set<std::uint32_t> colours;
    for (auto until = std::chrono::steady_clock::now() + PATIENCE;
         colours.size() < 3 && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms)) {
        const host::image shown = x_->screenshot(engines, dw, dh);
        colours = std::set<std::uint32_t>(shown.pixels.begin(), shown.pixels.end());
    }
    EXPECT_GE(colours.size(), 3u) << "the engine display's window shows nothing; panel said:\n"
                                  << log();
    host_.scale_pictures(gauge("eicas_display"), dw, dh);
    host_.frame();
    ASSERT_EQ(host_.compositor().picture(gauge("eicas_display")).width, dw) << "drawn at its size";
    const region whole{"engine display window", 0, 0, dw, dh};
    const std::vector<std::uint32_t> drawn =
        part(host_.compositor().compose_gauge(gauge("eicas_display"), dw, dh), whole);
    bool same = false;
    for (auto until = std::chrono::steady_clock::now() + PATIENCE;
         !same && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
        same = part(x_->screenshot(engines, dw, dh), whole) == drawn;
    EXPECT_TRUE(same) << "the window does not show the display drawn at its size; panel said:\n"
                      << log();
}

// F puts the flight back to its start, the gauges with it: the AVIONICS lamp a click lit is dark
// again, as it was when the window opened.
TEST_F(DefaultPanel, ResetPutsTheGaugesBackAsTheyStarted) {
    host_.frame();
    const host::image start = layout_->compose(width_, height_);
    const region lamp = on_screen("avionics_switch", 14, 14, 20, 20);
    unsigned long w = open();
    ASSERT_NE(w, 0u) << log();
    ASSERT_EQ(wait_shows(w, lamp, part(start, lamp), false, "the AVIONICS lamp dark at the start"),
              "");
    const region button = on_screen("avionics_switch", 24, 30, 1, 1);
    x_->click(w, button.x, button.y);
    x_->move(0, 1020, 760);
    ASSERT_EQ(wait_shows(w, lamp, part(start, lamp), true, "the AVIONICS lamp lit by a click"), "");
    x_->keys(w, {"f"});
    EXPECT_EQ(wait_shows(w, lamp, part(start, lamp), false, "the AVIONICS lamp dark again after F"),
              "");
    x_->click(w, button.x, button.y);
    x_->move(0, 1020, 760);
    EXPECT_EQ(wait_shows(w, lamp, part(start, lamp), true, "a click after F lights it again"), "");
}

// The flap lever dragged from its top detent to its bottom one, as the speedbrake and the throttles
// are: the handle follows to full.
TEST_F(DefaultPanel, FlapLeverDragsToFull) {
    const host::gauge_instance& flaps = gauge("flap_lever");
    const region lever = on_screen("flap_lever", 0, 0, flaps.gauge_width(), flaps.gauge_height());
    host_.frame();
    const std::vector<std::uint32_t> up = part(layout_->compose(width_, height_), lever);
    host_.vars().set_number(token::FLAPS, 16383);
    host_.frame();
    const std::vector<std::uint32_t> full = part(layout_->compose(width_, height_), lever);
    ASSERT_NE(up, full);
    unsigned long w = open();
    ASSERT_NE(w, 0u) << log();
    ASSERT_EQ(wait_shows(w, lever, up, false, "the flap lever up at the start"), "");
    const region from = on_screen("flap_lever", 30, 10, 1, 1),
                 to = on_screen("flap_lever", 30, 165, 1, 1);
    x_->drag(w, from.x, from.y, to.x, to.y);
    x_->move(0, 1020, 760);
    EXPECT_EQ(wait_shows(w, lever, full, false, "the flap lever dragged to full"), "");
}

// A click on a machine whose audio library finds no sound card (here: ALSA, which this machine may
// lack a card for): the library's own errors are not printed; with --verbose they may be.
TEST_F(DefaultPanel, ClickWithoutASoundCardPrintsNoAudioErrors) {
    host_.frame();
    const host::image start = layout_->compose(width_, height_);
    const region lamp = on_screen("avionics_switch", 14, 14, 20, 20);
    unsigned long w = open({}, "SDL_AUDIODRIVER=alsa");
    ASSERT_NE(w, 0u) << log();
    const region button = on_screen("avionics_switch", 24, 30, 1, 1);
    x_->click(w, button.x, button.y);
    x_->move(0, 1020, 760);
    ASSERT_EQ(wait_shows(w, lamp, part(start, lamp), true, "the AVIONICS lamp lit by the click"),
              "");
    EXPECT_EQ(log().find("ALSA lib"), std::string::npos) << log();
}

// The first window of the default panel takes the panel's shape as large as fits 90 % of the
// screen it opens on, larger than the panel's picture on a large screen and smaller on a small one,
// unless the kept state gives its size.
TEST(FirstWindow, FitsTheScreenItOpensOnUnlessTheKeptStateSaysOtherwise) {
    const struct {
        int screen_w, screen_h;
        const char* kept; // the state file's size line, or none
        int want_w, want_h;
    } cases[] = {
        {1920, 1080, nullptr, static_cast<int>(1024 * (0.9 * 1080 / 704)),
         static_cast<int>(704 * (0.9 * 1080 / 704))},
        {800, 600, nullptr, static_cast<int>(1024 * (0.9 * 800 / 1024)),
         static_cast<int>(704 * (0.9 * 800 / 1024))},
        {1920, 1080, "size=1100x760\n", 1100, 760},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::to_string(c.screen_w) + "x" + std::to_string(c.screen_h) + (c.kept ? " kept" : "");
        const std::filesystem::path folder = window_test::fresh_folder("xvfb_first_window");
        for (const auto& entry : std::filesystem::directory_iterator(DEFAULT_PANEL_DIR))
            if (entry.path().filename() != host::WINDOW_STATE_FILE)
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        if (c.kept) window_test::write_text(folder / host::WINDOW_STATE_FILE, c.kept);
        x_server server;
        std::string why;
        if (!server.start((folder / "xvfb.log").string(), &why,
                          name.substr(0, name.find(' ')) + "x24"))
            GTEST_SKIP() << "no X server: " << why;
        auto x = window_test::x_client::open(server.display());
        ASSERT_NE(x, nullptr);
        const std::string log = (folder / "panel.log").string();
        pid_t program = spawn(
            {PANEL_PROGRAM, "show", "--cfg", (folder / "panel.cfg").string(), "--sim", PANEL_SIM},
            server.display(), log, -1, {"SDL_AUDIODRIVER=dummy"});
        unsigned long w = 0;
        for (auto until = std::chrono::steady_clock::now() + PATIENCE;
             w == 0 && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
            w = x->find_window("A320 panel");
        ASSERT_NE(w, 0u) << name << ": " << window_test::read_text(log);
        int width = 0, height = 0;
        x->size(w, &width, &height);
        EXPECT_EQ(width, c.want_w) << name;
        EXPECT_EQ(height, c.want_h) << name;
        stop(program);
        std::filesystem::remove_all(folder);
    }
}

} // namespace
