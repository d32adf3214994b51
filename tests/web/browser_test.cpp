// The served panel in a real browser: Debian's Chromium, headless, driven over its DevTools
// protocol (a WebSocket on loopback). Its screenshots of /display/crt_pfd and / equal the panel's
// own pictures of the same frame pixel for pixel at scale 1, and a click, a held press and a wheel
// notch on the page's heading knob change the heading setting as in the window, and a key held on
// the page is held for the gauges until it is let go or the page goes. Skips only when Chromium
// cannot start.
#include "served_panel.h"

#include "window/frame.h"

#include "platform/keys.h"

#include <utility> // before Asio, whose awaitable.hpp uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto START_LIMIT = 30s; // for Chromium to start and for a page to show its picture

void stop_process(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Chromium, headless, with a profile of its own that is removed when it stops.
class chromium {
public:
    bool start(std::string* why) {
        char folder[] = "/tmp/panel-chromium-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            *why = "no temporary folder";
            return false;
        }
        profile_ = folder;
        const std::string log = profile_ + ".log";
        std::vector<std::string> argv = {"chromium",
                                         "--headless",
                                         "--disable-gpu",
                                         "--disable-quic",
                                         "--no-first-run",
                                         "--disable-background-networking",
                                         "--disable-component-update",
                                         "--disable-sync",
                                         "--user-data-dir=" + profile_,
                                         "--remote-debugging-port=0",
                                         "--remote-allow-origins=*",
                                         "--window-size=1600,1200",
                                         "--force-device-scale-factor=1",
                                         "about:blank"};
        if (geteuid() == 0) argv.push_back("--no-sandbox"); // its sandbox refuses to run as root
        pid_ = fork();
        if (pid_ == 0) {
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            for (int fd = 3; fd < 256; ++fd)
                close(fd);
            // Headless, it needs no display; it is kept from any it could find.
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            std::vector<char*> args;
            for (std::string& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        // It writes its DevTools port and path into the profile once it listens.
        const auto until = std::chrono::steady_clock::now() + START_LIMIT;
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(profile_ + "/DevToolsActivePort");
            if (in >> port_ >> path_ && !path_.empty()) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                *why =
                    "Chromium ended at start (is it installed? scripts/test.sh installs it); see " +
                    log;
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        *why = "Chromium did not open its DevTools port in time; see " + log;
        return false;
    }
    ~chromium() {
        stop_process(pid_);
        std::error_code ec;
        if (!profile_.empty()) fs::remove_all(profile_, ec);
    }
    unsigned short port() const { return port_; }
    const std::string& path() const { return path_; }

private:
    pid_t pid_ = -1;
    std::string profile_, path_;
    unsigned short port_ = 0;
};

// The text of a JSON string or the figure of a number that follows `"key":` in a DevTools answer.
std::string json_value(const std::string& message, const std::string& key) {
    const std::string mark = "\"" + key + "\":";
    std::size_t at = message.find(mark);
    if (at == std::string::npos) return {};
    at += mark.size();
    if (at < message.size() && message[at] == '"') {
        std::string text;
        for (std::size_t i = at + 1; i < message.size() && message[i] != '"'; ++i) {
            if (message[i] == '\\' && i + 1 < message.size()) ++i;
            text += message[i];
        }
        return text;
    }
    const std::size_t end = message.find_first_of(",}", at);
    return message.substr(at, end - at);
}

std::string base64_decode(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : c == '/' ? 63 : -1;
    };
    std::string out;
    int bits = 0, buffer = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) continue;
        buffer = (buffer << 6) | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

host::image png_decode(const std::string& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    host::image picture;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return picture;
    png.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture = host::image(static_cast<int>(png.width), static_cast<int>(png.height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) |
                            (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
    return picture;
}

// A page (tab) of Chromium driven over the DevTools protocol.
class devtools_page {
public:
    devtools_page(const chromium& browser) {
        ws_.next_layer().connect({net::ip::address_v4::loopback(), browser.port()});
        timeval timeout{20, 0}; // an answer that does not come fails the test instead of hanging it
        setsockopt(ws_.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout,
                   sizeof timeout);
        ws_.handshake("127.0.0.1:" + std::to_string(browser.port()), browser.path());
        ws_.read_message_max(64 * 1024 * 1024);
        target_ = json_value(command("Target.createTarget", "{\"url\":\"about:blank\"}", false),
                             "targetId");
        session_ = json_value(command("Target.attachToTarget",
                                      "{\"targetId\":\"" + target_ + "\",\"flatten\":true}", false),
                              "sessionId");
    }
    ~devtools_page() {
        beast::error_code ec;
        command("Target.closeTarget", "{\"targetId\":\"" + target_ + "\"}", false);
        ws_.close(websocket::close_code::normal, ec);
    }

    // Sends a command and gives its answer (events before it are passed over).
    std::string command(const std::string& method, const std::string& params = "{}",
                        bool on_page = true) {
        const int id = ++id_;
        std::string message =
            "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
        if (on_page) message += ",\"sessionId\":\"" + session_ + "\"";
        message += "}";
        beast::error_code ec;
        ws_.text(true);
        ws_.write(net::buffer(message), ec);
        const std::string mark = "{\"id\":" + std::to_string(id) + ",";
        while (!ec) {
            beast::flat_buffer buffer;
            ws_.read(buffer, ec);
            if (ec) break;
            std::string answer = beast::buffers_to_string(buffer.data());
            if (answer.rfind(mark, 0) == 0) return answer;
        }
        ADD_FAILURE() << method << ": " << ec.message();
        return {};
    }

    // The value of a JavaScript expression (a promise is waited for).
    std::string evaluate(const std::string& expression) {
        std::string quoted;
        for (char c : expression) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return json_value(
            command("Runtime.evaluate", "{\"expression\":\"" + quoted +
                                            "\",\"returnByValue\":true,\"awaitPromise\":true}"),
            "value");
    }

    // Opens `url` in a viewport of w x h at one device pixel per CSS pixel and waits for the
    // picture's first message.
    bool open(const std::string& url, int w, int h) {
        command("Emulation.setDeviceMetricsOverride",
                "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) +
                    ",\"deviceScaleFactor\":1,\"mobile\":false}");
        command("Page.navigate", "{\"url\":\"" + url + "\"}");
        const auto until = std::chrono::steady_clock::now() + START_LIMIT;
        while (std::chrono::steady_clock::now() < until) {
            if (std::atoi(evaluate("window.panelStats ? String(panelStats.frames) : '0'").c_str()) >
                0)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Waits until the page has drawn every message it got and painted.
    void settle() {
        evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => "
                 "done('ok'))))");
    }

    host::image screenshot() {
        const std::string answer = command("Page.captureScreenshot", "{\"format\":\"png\"}");
        return png_decode(base64_decode(json_value(answer, "data")));
    }

    void mouse(const std::string& type, int x, int y, const std::string& extra = "") {
        command("Input.dispatchMouseEvent",
                "{\"type\":\"" + type + "\",\"x\":" + std::to_string(x) + ",\"y\":" +
                    std::to_string(y) + ",\"button\":\"left\",\"clickCount\":1" + extra + "}");
    }

private:
    net::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
    std::string target_, session_;
    int id_ = 0;
};

// Pixels of the screenshot's top left w x h that differ from the picture's, with the first.
int differing_pixels(const host::image& shot, const host::image& picture, std::string* first) {
    if (shot.width < picture.width || shot.height < picture.height) {
        *first =
            "the screenshot is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
        return picture.width * picture.height;
    }
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if ((shot.at(x, y) & 0xFFFFFF) != (picture.at(x, y) & 0xFFFFFF) && count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): page %06X, panel %06X", x, y,
                              shot.at(x, y) & 0xFFFFFF, picture.at(x, y) & 0xFFFFFF);
                *first = text;
            }
    return count;
}

class Browser : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        browser = new chromium;
        if (!browser->start(&why_not)) return;
        served = new web_test::served_panel;
    }
    static void TearDownTestSuite() {
        delete served;
        delete browser;
        served = nullptr;
        browser = nullptr;
    }
    void SetUp() override {
        if (served == nullptr) GTEST_SKIP() << why_not;
        served->hold(false);
    }

    // The picture the panel itself shows for a page: the whole screen at scale 1, or a gauge alone
    // with what it draws beyond its picture, at its own pixels.
    static host::image panel_picture(const std::string& gauge) {
        return served->call(
            [gauge](host::panel& panel, host::panel_layout& layout, host::web_server&) {
                if (gauge.empty())
                    return layout.compose(layout.screen_width(1), layout.screen_height(1));
                return panel.compositor().compose_gauge(*panel.find(gauge));
            });
    }

    // Holds the panel still, lets the page take and draw what is on its way, and compares.
    static void expect_page_shows_the_panel(devtools_page& page, const std::string& gauge) {
        served->hold(true);
        for (int i = 0; i < 100; ++i) {
            std::this_thread::sleep_for(20ms);
            if (served->call([](host::panel&, host::panel_layout&, host::web_server& s) {
                    return s.bytes_waiting();
                }) == 0)
                break;
        }
        std::this_thread::sleep_for(200ms);
        page.settle();
        const host::image picture = panel_picture(gauge);
        const host::image shot = page.screenshot();
        std::string first;
        EXPECT_EQ(differing_pixels(shot, picture, &first), 0) << first;
        served->hold(false);
    }

    // What the page measured: messages, bytes, and the delay from the panel's frame to the
    // browser's next paint of it (median and 90th percentile).
    static void report_speed(devtools_page& page, const std::string& name) {
        const std::string stats =
            page.evaluate("(() => { const d = panelStats.delays.slice().sort((a, b) => a - b); "
                          "return panelStats.frames + "
                          "' messages, ' + panelStats.bytes + ' bytes, delay to paint: median ' + "
                          "d[Math.floor(d.length / 2)] + "
                          "' ms, 90% ' + d[Math.floor(d.length * 0.9)] + ' ms'; })()");
        std::printf("%s in the browser: %s\n", name.c_str(), stats.c_str());
        RecordProperty(name, stats);
    }

    static chromium* browser;
    static web_test::served_panel* served;
    static std::string why_not;
};
chromium* Browser::browser = nullptr;
web_test::served_panel* Browser::served = nullptr;
std::string Browser::why_not;

TEST_F(Browser, ThePrimaryFlightDisplayAloneIsThePanelsPicture) {
    const host::image pfd = panel_picture("crt_pfd");
    devtools_page page(*browser);
    ASSERT_TRUE(page.open(served->url("/display/crt_pfd"), pfd.width, pfd.height));
    // Past the display's start-up hold (4 s), a few seconds of flight: the page has then drawn
    // many changed rectangles over its first picture.
    served->fly(true);
    std::this_thread::sleep_for(7s);
    served->fly(false);
    EXPECT_GT(std::atoi(page.evaluate("String(panelStats.frames)").c_str()), 30);
    expect_page_shows_the_panel(page, "crt_pfd");
    report_speed(page, "crt_pfd");
}

// The signs panel draws its captions beyond its picture: the page of it alone shows them as the
// panel does, once its two switches, clicked on the page, light them.
TEST_F(Browser, AGaugeAloneShowsWhatItDrawsBeyondItsPicture) {
    const host::image dark = panel_picture("signs_panel");
    const platform::rect own =
        served->call([](host::panel& panel, host::panel_layout&, host::web_server&) {
            const host::image& canvas = panel.compositor().picture(*panel.find("signs_panel"));
            return platform::rect{0, 0, canvas.width, canvas.height};
        });
    ASSERT_TRUE(dark.width > own.right || dark.height > own.bottom);
    auto ink_beyond = [&own](const host::image& picture) {
        int ink = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                ink += !own.contains(x, y) && (picture.at(x, y) & 0xFFFFFF) != 0;
        return ink;
    };
    ASSERT_EQ(ink_beyond(dark), 0); // both captions blank
    devtools_page page(*browser);
    ASSERT_TRUE(page.open(served->url("/display/signs_panel"), dark.width, dark.height));
    constexpr int SWITCH_LEFT_X = 30, SWITCH_RIGHT_X = 115, SWITCH_Y = 30; // gauge pixels
    auto click_switches = [&page] {
        for (int x : {SWITCH_LEFT_X, SWITCH_RIGHT_X}) {
            page.mouse("mousePressed", x, SWITCH_Y);
            page.mouse("mouseReleased", x, SWITCH_Y);
        }
    };
    click_switches();
    host::image lit = panel_picture("signs_panel");
    for (int i = 0; i < 150 && ink_beyond(lit) <= 100; ++i) {
        std::this_thread::sleep_for(20ms);
        lit = panel_picture("signs_panel");
    }
    ASSERT_GT(ink_beyond(lit), 100) << "the captions did not light";
    expect_page_shows_the_panel(page, "signs_panel");
    EXPECT_GT(ink_beyond(page.screenshot()), 100) << "the page shows nothing of the captions";
    click_switches(); // blank again, as the other tests found them
}

TEST_F(Browser, TheWholePanelIsThePanelsPicture) {
    const host::image screen = panel_picture("");
    devtools_page page(*browser);
    ASSERT_TRUE(page.open(served->url("/"), screen.width, screen.height));
    served->fly(true);
    std::this_thread::sleep_for(3s);
    served->fly(false);
    EXPECT_GT(std::atoi(page.evaluate("String(panelStats.frames)").c_str()), 20);
    expect_page_shows_the_panel(page, "");
    report_speed(page, "whole_panel");
}

// The heading knob of the control panel, as the page of the whole panel shows it at scale 1: its
// increasing half (gauge pixel 410, 55 of the control panel).
platform::point heading_knob(web_test::served_panel& served) {
    return served.call([](host::panel&, host::panel_layout& layout, host::web_server&) {
        layout.compose(layout.screen_width(1), layout.screen_height(1));
        platform::point best{-1, -1};
        int distance = 1 << 30;
        // Only where the control panel lies (its place on the main window, at the screen's origin).
        const host::gauge_instance* mcp = nullptr;
        for (const host::gauge_instance* g : layout.windows()[0].gauges)
            if (g->name == "mcp_panel") mcp = g;
        if (mcp == nullptr) return best;
        for (int y = mcp->y; y < mcp->y + mcp->height; ++y)
            for (int x = mcp->x; x < mcp->x + mcp->width; ++x) {
                const host::screen_point at = layout.locate(x, y);
                if (at.gauge == nullptr || at.gauge->name != "mcp_panel" ||
                    at.hit.cursor != CURSOR_UP)
                    continue;
                const int d = std::abs(at.gauge_x - 410) + std::abs(at.gauge_y - 55);
                if (d < distance) {
                    distance = d;
                    best = {x, y};
                }
            }
        return best;
    });
}

TEST_F(Browser, TheHeadingKnobTurnsByClickHoldAndWheel) {
    const host::image screen = panel_picture("");
    devtools_page page(*browser);
    ASSERT_TRUE(page.open(served->url("/"), screen.width, screen.height));
    const platform::point knob = heading_knob(*served);
    ASSERT_GE(knob.x, 0);
    auto heading = [] {
        return served->call([](host::panel& p, host::panel_layout&, host::web_server&) {
            return p.vars().read_number(token::AP_HEADING);
        });
    };
    auto set_heading = [](double value) {
        served->call([value](host::panel& p, host::panel_layout&, host::web_server&) {
            p.vars().set_number(token::AP_HEADING, value);
            return 0;
        });
    };
    auto wait_for_heading = [&](auto done) {
        for (int i = 0; i < 150 && !done(heading()); ++i)
            std::this_thread::sleep_for(20ms);
        return heading();
    };
    // A quick click steps once.
    set_heading(100);
    page.mouse("mousePressed", knob.x, knob.y);
    page.mouse("mouseReleased", knob.x, knob.y);
    EXPECT_EQ(wait_for_heading([](double h) { return h != 100; }), 101);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(heading(), 101);
    // Held, it repeats after a third of a second, a step a frame, until it is let go.
    page.mouse("mousePressed", knob.x, knob.y);
    std::this_thread::sleep_for(1500ms);
    page.mouse("mouseReleased", knob.x, knob.y);
    std::this_thread::sleep_for(200ms);
    const double held = heading();
    EXPECT_GE(held, 101 + 10);
    EXPECT_LE(held, 101 + 28);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(heading(), held);
    // A notch of the wheel down is a click on the minus half.
    page.mouse("mouseWheel", knob.x, knob.y, ",\"deltaX\":0,\"deltaY\":120");
    EXPECT_EQ(wait_for_heading([held](double h) { return h != held; }), held - 1);
}

} // namespace

namespace {

// A key held on the page is held for the gauges that poll it, and let go with it; so is one held
// when the page loses the focus.
TEST_F(Browser, KeysReachTheGaugesAndAreLetGo) {
    const host::image pfd = panel_picture("crt_pfd");
    devtools_page page(*browser);
    ASSERT_TRUE(page.open(served->url("/display/crt_pfd"), pfd.width, pfd.height));
    auto down = [](int key) {
        return served->call([key](host::panel&, host::panel_layout&, host::web_server&) {
            return platform::key_is_down(key);
        });
    };
    auto wait_for = [&](int key, bool held) {
        for (int i = 0; i < 150 && down(key) != held; ++i)
            std::this_thread::sleep_for(20ms);
        return down(key);
    };
    constexpr int TAB = 9;
    const std::string tab = ",\"windowsVirtualKeyCode\":9,\"code\":\"Tab\",\"key\":\"Tab\"}";
    page.command("Input.dispatchKeyEvent", "{\"type\":\"rawKeyDown\"" + tab);
    EXPECT_TRUE(wait_for(TAB, true));
    page.command("Input.dispatchKeyEvent", "{\"type\":\"keyUp\"" + tab);
    EXPECT_FALSE(wait_for(TAB, false));
    page.command("Input.dispatchKeyEvent", "{\"type\":\"rawKeyDown\"" + tab);
    EXPECT_TRUE(wait_for(TAB, true));
    page.command("Page.navigate", "{\"url\":\"about:blank\"}"); // the page goes with the key down
    EXPECT_FALSE(wait_for(TAB, false));
}

} // namespace

namespace {

// Shift+2 on the page of the whole panel opens the overhead in its frame, as on the screen, and a
// click on the frame's close box closes it.
TEST_F(Browser, ShiftNOpensASubPanelInItsFrameAndItsCloseBoxClosesIt) {
    const host::image screen = panel_picture("");
    devtools_page page(*browser);
    ASSERT_TRUE(page.open(served->url("/"), screen.width, screen.height));
    auto overhead = [] { // the overhead's index, its close box's centre, and whether it is open
        return served->call([](host::panel&, host::panel_layout& layout, host::web_server&) {
            for (std::size_t i = 0; i < layout.windows().size(); ++i)
                if (layout.windows()[i].config.number == 1) {
                    const int index = static_cast<int>(i);
                    const platform::point box =
                        host::frame_close_box(layout.frame_rect(index)).centre();
                    return std::make_tuple(index, box, layout.is_open(index));
                }
            return std::make_tuple(-1, platform::point{}, false);
        });
    };
    auto wait_for_open = [&](bool open) {
        for (int i = 0; i < 150 && std::get<2>(overhead()) != open; ++i)
            std::this_thread::sleep_for(20ms);
        return std::get<2>(overhead());
    };
    ASSERT_GE(std::get<0>(overhead()), 0);
    ASSERT_FALSE(std::get<2>(overhead()));
    const std::string two =
        ",\"windowsVirtualKeyCode\":50,\"code\":\"Digit2\",\"key\":\"@\",\"modifiers\":8}";
    page.command("Input.dispatchKeyEvent", "{\"type\":\"rawKeyDown\"" + two);
    page.command("Input.dispatchKeyEvent", "{\"type\":\"keyUp\"" + two);
    ASSERT_TRUE(wait_for_open(true));
    expect_page_shows_the_panel(page, "");
    const platform::point box = std::get<1>(overhead());
    page.mouse("mousePressed", box.x, box.y);
    page.mouse("mouseReleased", box.x, box.y);
    EXPECT_FALSE(wait_for_open(false));
}

} // namespace

namespace {

// A press on a sub-panel's title bar on the page of the whole panel brings it to the top and
// moves it with the pointer, its bar kept on the picture, as in the panel's window.
TEST_F(Browser, ASubPanelIsMovedByItsTitleBar) {
    const host::image screen = panel_picture("");
    devtools_page page(*browser);
    ASSERT_TRUE(page.open(served->url("/"), screen.width, screen.height));
    // The overhead (window 1) and the pedestal (window 2) open, the pedestal on top.
    struct sub_panel {
        int index = -1;
        platform::rect place, bar;
        bool on_top = false;
    };
    auto find = [](int number) {
        return served->call([number](host::panel&, host::panel_layout& layout, host::web_server&) {
            sub_panel found;
            for (std::size_t i = 0; i < layout.windows().size(); ++i)
                if (layout.windows()[i].config.number == number) {
                    found.index = static_cast<int>(i);
                    found.place = layout.window_rect(found.index);
                    found.bar = layout.frame_rect(found.index);
                    found.on_top =
                        !layout.stacking().empty() && layout.stacking().back() == found.index;
                }
            return found;
        });
    };
    served->call([](host::panel&, host::panel_layout& layout, host::web_server&) {
        for (int number : {1, 2})
            for (std::size_t i = 0; i < layout.windows().size(); ++i)
                if (layout.windows()[i].config.number == number &&
                    !layout.is_open(static_cast<int>(i)))
                    layout.toggle(number);
        return 0;
    });
    auto wait_for = [&](int number, auto done) {
        sub_panel now = find(number);
        for (int i = 0; i < 150 && !done(now); ++i) {
            std::this_thread::sleep_for(20ms);
            now = find(number);
        }
        return now;
    };
    const sub_panel overhead = wait_for(1, [](const sub_panel& s) { return !s.bar.empty(); });
    ASSERT_FALSE(overhead.bar.empty());
    ASSERT_FALSE(overhead.on_top);
    // Pressed on a part of its bar the pedestal leaves uncovered, it comes to the top; moved by
    // (-60, +40) in steps, it follows.
    const platform::point grab =
        served->call([&overhead](host::panel&, host::panel_layout& layout, host::web_server&) {
            const platform::rect box = host::frame_close_box(overhead.bar);
            const int y = overhead.bar.top + overhead.bar.height() / 2;
            for (int x = overhead.bar.left; x < box.left; ++x)
                if (layout.frame_at(x, y) == overhead.index) return platform::point{x, y};
            return platform::point{-1, -1};
        });
    ASSERT_GE(grab.x, 0);
    const std::string held = ",\"buttons\":1";
    page.mouse("mousePressed", grab.x, grab.y);
    EXPECT_TRUE(wait_for(1, [](const sub_panel& s) { return s.on_top; }).on_top);
    for (int step = 1; step <= 4; ++step)
        page.mouse("mouseMoved", grab.x - 15 * step, grab.y + 10 * step, held);
    const platform::point to = overhead.place.top_left() + platform::point{-60, 40};
    const sub_panel moved =
        wait_for(1, [to](const sub_panel& s) { return s.place.top_left() == to; });
    EXPECT_EQ(moved.place.left, to.x);
    EXPECT_EQ(moved.place.top, to.y);
    // Pulled to the picture's far corner, FRAME_KEEP pixels of it stay on the picture; pulled to
    // its top left corner, its bar stays on the picture, just below the top edge.
    auto pull_to = [&](int x, int y, platform::point expected) {
        page.mouse("mouseMoved", x, y, held);
        const sub_panel now =
            wait_for(1, [expected](const sub_panel& s) { return s.place.top_left() == expected; });
        EXPECT_EQ(now.place.left, expected.x) << "pulled to " << x << ", " << y;
        EXPECT_EQ(now.place.top, expected.y) << "pulled to " << x << ", " << y;
    };
    pull_to(screen.width - 1, screen.height - 1,
            {screen.width - host::FRAME_KEEP, screen.height - host::FRAME_KEEP});
    const platform::point kept{overhead.place.left - grab.x, host::FRAME_BAR_HEIGHT};
    pull_to(0, 0, kept);
    page.mouse("mouseReleased", 0, 0);
    // Let go, the pointer moves nothing; the page shows the panel with the window where it lies.
    page.mouse("mouseMoved", grab.x, grab.y);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(find(1).place.top_left(), kept);
    expect_page_shows_the_panel(page, "");
    served->call([](host::panel&, host::panel_layout& layout, host::web_server&) {
        for (int number : {1, 2})
            layout.toggle(number);
        return 0;
    });
}

} // namespace
