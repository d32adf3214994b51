// The panel window in a real X server (Xvfb): `panel show` opens the main panel, a click on a
// switch changes what the screen shows, Shift+2 opens the overhead and Escape quits. Each time the
// window's pixels are compared, region by region, with what the headless renderer draws for the
// same state in this process.
#include "panel_folder.h"
#include "x_client.h"

#include "core/help_texts.h"
#include "core/panel_config.h"
#include "window/tooltip.h"

#include "platform/audio.h"
#include "platform/path.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int WINDOW_W = 400, WINDOW_H = 300; // twice the main picture: the window scales
constexpr auto PATIENCE = 20s; // only a failing step waits this long

const char* const PANEL_CFG =
    "[Window Titles]\nWindow00=Main\nWindow01=Overhead\n"
    "[Window00]\nfile=main.bmp\nsize_mm=100\n"
    "gauge00=window_switch!Fixture Switch, 20, 30, 80\n"
    "[Window01]\nfile=overhead.bmp\nsize_mm=30\nposition=2\nvisible=0\n"
    "gauge00=window_lamp!Fixture Lamp, 15, 5, 30\n";

// Starts a program with its output in `log`; the child gets `display` as its DISPLAY and the
// variables of `env` ("NAME=value").
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, const std::string& log,
            int keep_fd = -1, const std::vector<std::string>& env = {}) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Waits for a child to end within `limit`; its exit status, or -1 when it did not end.
int wait_for(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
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
    bool start(const std::string& log, std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "no pipe";
            return false;
        }
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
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
        window_test::write_solid_bmp(folder_ / "overhead.bmp", 60, 40, 0xA08020);
        window_test::write_text(folder_ / "panel.cfg", PANEL_CFG);
        std::string why;
        if (!server_.start((folder_ / "xvfb.log").string(), &why)) GTEST_SKIP() << "no X server: " << why;
        x_ = window_test::x_client::open(server_.display());
        ASSERT_NE(x_, nullptr) << "cannot open " << server_.display();
        x_->move(0, 1020, 760); // the pointer out of the way
        program_ = spawn({PANEL_PROGRAM, "show", "--cfg", (folder_ / "panel.cfg").string(), "--sim", FIXTURE_SIM,
                          "--size", std::to_string(WINDOW_W) + "x" + std::to_string(WINDOW_H)},
                         server_.display(), log_path(), -1,
                         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound_path()});
        // The same panel, drawn headless, to compare with.
        platform::path_set_base(FIXTURE_SIM);
        platform::audio_select_backend(platform::audio_backend::test);
        layout_ = std::make_unique<host::panel_layout>(host_, host::panel_config_read((folder_ / "panel.cfg").string()),
                                                       folder_.string());
        ASSERT_TRUE(layout_->problems().empty()) << layout_->problems()[0];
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
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

    // Regions whose pixels differ between the window and the headless picture.
    static std::string differences(const host::image& shown, const host::image& expected) {
        std::string text;
        for (const region& r : REGIONS) {
            int wrong = 0, first_x = -1, first_y = -1;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    if (shown.at(x, y) != expected.at(x, y) && wrong++ == 0) first_x = x, first_y = y;
            if (wrong == 0) continue;
            char line[160];
            std::snprintf(line, sizeof line, "%s: %d pixels differ, first at (%d, %d): shown %06X, headless %06X\n",
                          r.name, wrong, first_x, first_y, shown.at(first_x, first_y), expected.at(first_x, first_y));
            text += line;
        }
        return text;
    }

    // Waits until the window shows what the headless renderer draws now; "" when it does.
    std::string expect_window_shows_headless(unsigned long w) { return expect_window_shows(w, headless()); }

    host::image headless() {
        host_.frame();
        return layout_->compose(WINDOW_W, WINDOW_H);
    }

    // Waits until the window shows `expected`; "" when it does.
    std::string expect_window_shows(unsigned long w, const host::image& expected) {
        std::string found;
        auto until = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < until) {
            found = differences(x_->screenshot(w, WINDOW_W, WINDOW_H), expected);
            if (found.empty()) return "";
            std::this_thread::sleep_for(50ms);
        }
        return found + "panel said:\n" + program_log();
    }

    // Clicks, then rests the pointer where no help text shows; the headless panel gets the same click.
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
};

TEST_F(PanelWindow, OpensClicksOpensTheOverheadAndQuits) {
    unsigned long w = wait_for_window();
    ASSERT_NE(w, 0u) << "no window appeared; panel said:\n" << program_log();

    EXPECT_EQ(expect_window_shows_headless(w), "") << "the main panel as it opens";

    // The switch covers (40, 60) to (200, 180) of the window; its lamp lights on a click.
    click(w, 100, 100);
    EXPECT_EQ(expect_window_shows_headless(w), "") << "after the click on the switch";
    EXPECT_EQ(layout_->compose(WINDOW_W, WINDOW_H).at(100, 100), 0x00C000u); // the lamp is what changed
    EXPECT_TRUE(wait_for_sound()) << "the click did not reach the audio output; panel said:\n" << program_log();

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
    ASSERT_EQ(expect_window_shows(w, with_help), "") << "the help text beside the pointer on the switch";
    const std::vector<unsigned long> hand = x_->cursor();
    x_->move(w, 5, WINDOW_H - 5);
    ASSERT_EQ(expect_window_shows_headless(w), "") << "no help text over the panel around the switch";
    const std::vector<unsigned long> arrow = x_->cursor();
    EXPECT_GT(hand.size(), 2u);
    EXPECT_NE(hand, arrow) << "the switch's cursor is the panel's";

    x_->move(w, 100, 100);
    ASSERT_EQ(expect_window_shows(w, with_help), "") << "the help text again";
    EXPECT_EQ(x_->cursor(), hand);
    x_->move(0, 1020, 760);
    EXPECT_EQ(expect_window_shows_headless(w), "") << "the help text after the pointer left the window";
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
    EXPECT_EQ(expect_window_shows_headless(w), "") << "after a click as the window gained the focus";

    x_->keys(w, {"Shift_L", "2"}, 0);
    layout_->toggle(1);
    EXPECT_EQ(expect_window_shows_headless(w), "") << "after Shift+2 pressed and released at once";
}

} // namespace
