// The web server without a browser: the page's input messages and the request targets as the
// server reads them, the token, and a served panel refusing what it must (and counting it), with a
// page that stops reading or goes away while it holds a knob.
#include "served_panel.h"

#include "sources/flightgear_map.h"
#include "tests/flightgear/fg_test_peer.h"
#include "web/access.h"
#include "web/client_input.h"

#include <utility> // before Asio, whose awaitable.hpp uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

using host::client_input;
using namespace std::chrono_literals;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

TEST(WebClientInput, ReadsTheFormsAndRefusesTheRest) {
    struct row {
        const char* text;
        bool ok;
        client_input::kind what;
        int x, y, notches, key;
        bool shift, ctrl;
    };
    const row ROWS[] = {
        {"down 10 20", true, client_input::down, 10, 20, 0, 0, false, false},
        {"move 0 16384", true, client_input::move, 0, 16384, 0, 0, false, false},
        {"up", true, client_input::up, 0, 0, 0, 0, false, false},
        {"release", true, client_input::release, 0, 0, 0, 0, false, false},
        {"drawn", true, client_input::drawn, 0, 0, 0, 0, false, false},
        {"drawn 1", false},
        {"wheel 5 6 -3", true, client_input::wheel, 5, 6, -3, 0, false, false},
        {"wheel 5 6 16", true, client_input::wheel, 5, 6, 16, 0, false, false},
        {"key 9 1 0", true, client_input::key_down, 0, 0, 0, 9, true, false},
        {"key 254 0 1", true, client_input::key_down, 0, 0, 0, 254, false, true},
        {"keyup 71", true, client_input::key_up, 0, 0, 0, 71, false, false},
        {"", false},
        {"down 10", false},
        {"down 10 20 30", false},
        {"down -1 20", false},
        {"down +1 20", false},
        {"down 16385 0", false},
        {"down 1x 2", false},
        {"down  1 2", false},
        {" up", false},
        {"up ", false},
        {"wheel 1 1 0", false},
        {"wheel 1 1 17", false},
        {"key 0 0 0", false},
        {"key 255 0 0", false},
        {"key 9 2 0", false},
        {"keyup 9 0", false},
        {"jump 1 2", false},
        {"down 999999999999 1", false},
        {"down 1 2\n", false},
    };
    for (const row& r : ROWS) {
        SCOPED_TRACE(r.text);
        const auto in = host::parse_client_input(r.text);
        ASSERT_EQ(in.has_value(), r.ok);
        if (!r.ok) continue;
        EXPECT_EQ(in->what, r.what);
        EXPECT_EQ(in->x, r.x);
        EXPECT_EQ(in->y, r.y);
        EXPECT_EQ(in->notches, r.notches);
        EXPECT_EQ(in->key, r.key);
        EXPECT_EQ(in->shift, r.shift);
        EXPECT_EQ(in->ctrl, r.ctrl);
    }
    EXPECT_FALSE(host::parse_client_input("down " + std::string(100, '1') + " 2"));
}

TEST(WebAccess, RoutesOnlyThePagesAndTheirFiles) {
    using route = host::request_route;
    struct row {
        const char* target;
        route::kind what;
        const char* name;
        const char* token;
    };
    const row ROWS[] = {
        {"/", route::panel_page, "", ""},
        {"/?token=00ff", route::panel_page, "", "00ff"},
        {"/?a=1&token=abc", route::panel_page, "", "abc"},
        {"/?token=ABC", route::panel_page, "", ""}, // only lower-case hexadecimal digits
        {"/display/crt_pfd", route::display_page, "crt_pfd", ""},
        {"/display/crt_pfd?token=12", route::display_page, "crt_pfd", "12"},
        {"/page/panel.js", route::page_file, "panel.js", ""},
        {"/page/a.b.c", route::bad_path, "", ""},
        {"/page/.hidden", route::bad_path, "", ""},
        {"/page/../etc/passwd", route::bad_path, "", ""},
        {"/page/..", route::bad_path, "", ""},
        {"/page/%2e%2e/x", route::bad_path, "", ""},
        {"/page/a\\b", route::bad_path, "", ""},
        {"/page/", route::bad_path, "", ""},
        {"/page/sub/file.js", route::bad_path, "", ""},
        {"/display/", route::bad_path, "", ""},
        {"/display/a.b", route::bad_path, "", ""},
        {"/display/../../x", route::bad_path, "", ""},
        {"//etc/passwd", route::not_found, "", ""},
        {"/favicon.ico", route::not_found, "", ""},
        {"http://x/", route::bad_path, "", ""},
        {"", route::bad_path, "", ""},
    };
    for (const row& r : ROWS) {
        SCOPED_TRACE(r.target);
        const route got = host::route_of(r.target);
        EXPECT_EQ(got.what, r.what);
        EXPECT_EQ(got.name, r.name);
        EXPECT_EQ(got.token, r.token);
    }
    EXPECT_EQ(host::cookie_token("a=1; panel_token=beef; b=2"), "beef");
    EXPECT_EQ(host::cookie_token("panel_token=be ef"), "");
    EXPECT_EQ(host::cookie_token("xpanel_token=beef"), "");
    EXPECT_TRUE(host::loopback_host("127.0.0.1:8080"));
    EXPECT_TRUE(host::loopback_host("localhost"));
    EXPECT_TRUE(host::loopback_host("[::1]:80"));
    EXPECT_FALSE(host::loopback_host("127.0.0.1.evil.example:8080"));
    EXPECT_FALSE(host::loopback_host("localhost:80x"));
    EXPECT_FALSE(host::loopback_host("evil.example"));
    EXPECT_TRUE(host::same_origin("", "127.0.0.1:80"));
    EXPECT_TRUE(host::same_origin("http://127.0.0.1:80", "127.0.0.1:80"));
    EXPECT_FALSE(host::same_origin("http://evil.example", "127.0.0.1:80"));
    EXPECT_FALSE(host::same_origin("http://127.0.0.1:80x", "127.0.0.1:80"));
}

TEST(WebAccess, TokensAreRandomAndComparedWhole) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string t = host::random_token();
        ASSERT_EQ(t.size(), 32u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_TRUE(host::same_token("abc", "abc"));
    EXPECT_FALSE(host::same_token("abc", "abd"));
    EXPECT_FALSE(host::same_token("abc", "ab"));
    EXPECT_FALSE(host::same_token("", "a"));
}

// One HTTP exchange over a plain socket: what the server answered (until it closed or 5 s).
std::string http_exchange(unsigned short port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        ssize_t n;
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return answer;
}

std::string get(unsigned short port, const std::string& target, const std::string& headers = "") {
    return http_exchange(port, "GET " + target +
                                   " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                   "\r\nConnection: close\r\n" + headers + "\r\n");
}

std::string status_line(const std::string& answer) {
    return answer.substr(0, answer.find("\r\n"));
}

// A WebSocket to a page's picture; the handshake's headers from `headers`.
struct page_socket {
    net::io_context io;
    websocket::stream<tcp::socket> ws{io};

    explicit page_socket(unsigned short port, const std::string& path = "/",
                         const std::string& cookie = "", int receive_buffer = 0) {
        if (receive_buffer > 0) {
            ws.next_layer().open(tcp::v4());
            ws.next_layer().set_option(net::socket_base::receive_buffer_size(receive_buffer));
        }
        ws.next_layer().connect({net::ip::address_v4::loopback(), port});
        ws.set_option(websocket::stream_base::decorator([cookie](websocket::request_type& r) {
            if (!cookie.empty()) r.set(beast::http::field::cookie, cookie);
        }));
        ws.handshake("127.0.0.1:" + std::to_string(port), path);
    }
    // The next picture message.
    std::string read() {
        beast::flat_buffer buffer;
        ws.read(buffer);
        return beast::buffers_to_string(buffer.data());
    }
};

class WebServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        served = new web_test::served_panel("0123456789abcdef0123456789abcdef", 8);
    }
    static void TearDownTestSuite() { delete served; }
    static host::web_counts counts() {
        return served->call(
            [](host::panel&, host::panel_layout&, host::web_server& s) { return s.counts(); });
    }
    static std::size_t connections() {
        return served->call(
            [](host::panel&, host::panel_layout&, host::web_server& s) { return s.connections(); });
    }
    // Waits until the server has no connection open (they close a moment after the client's).
    static void wait_for_no_connections() {
        for (int i = 0; i < 200 && connections() > 0; ++i)
            std::this_thread::sleep_for(10ms);
    }
    static web_test::served_panel* served;
    const std::string token = "0123456789abcdef0123456789abcdef";
};
web_test::served_panel* WebServer::served = nullptr;

TEST_F(WebServer, AnswersWithTheTokenOnlyAndSetsItAsACookie) {
    const unsigned short port = served->port();
    const host::web_counts before = counts();
    EXPECT_EQ(status_line(get(port, "/")), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(status_line(get(port, "/?token=0123456789abcdef0123456789abcdee")),
              "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(status_line(get(port, "/page/panel.js", "Cookie: panel_token=00\r\n")),
              "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(counts().refused_token, before.refused_token + 3);
    const std::string page = get(port, "/?token=" + token);
    EXPECT_EQ(status_line(page), "HTTP/1.1 200 OK");
    EXPECT_NE(page.find("Set-Cookie: panel_token=" + token + "; Path=/; HttpOnly; SameSite=Strict"),
              std::string::npos);
    EXPECT_NE(page.find("<canvas id=\"panel\""), std::string::npos);
    const std::string script = get(port, "/page/panel.js", "Cookie: panel_token=" + token + "\r\n");
    EXPECT_EQ(status_line(script), "HTTP/1.1 200 OK");
    EXPECT_NE(script.find("Content-Type: text/javascript"), std::string::npos);
    EXPECT_EQ(status_line(get(port, "/display/crt_pfd?token=" + token)), "HTTP/1.1 200 OK");
    EXPECT_EQ(status_line(get(port, "/display/no_such_gauge?token=" + token)),
              "HTTP/1.1 404 Not Found");
    EXPECT_EQ(status_line(get(port, "/page/missing.js?token=" + token)), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(counts().refused_token, before.refused_token + 3);
    wait_for_no_connections();
}

TEST_F(WebServer, RefusesBadRequestsAndCountsThem) {
    const unsigned short port = served->port();
    const std::string with_token = "Cookie: panel_token=" + token + "\r\n";
    const host::web_counts before = counts();
    // Paths that could leave the page's folder, whatever the token.
    for (const char* target :
         {"/page/../index.html", "/page/%2e%2e/x", "/display/..", "/page/.hidden"})
        EXPECT_EQ(status_line(get(port, target, with_token)), "HTTP/1.1 400 Bad Request") << target;
    // A header longer than the server reads.
    const std::string long_header = "X-Long: " + std::string(host::WEB_HEADER_MAX, 'a') + "\r\n";
    EXPECT_EQ(status_line(get(port, "/", with_token + long_header)),
              "HTTP/1.1 431 Request Header Fields Too Large");
    // Anything but GET, and a body.
    EXPECT_EQ(status_line(http_exchange(
                  port, "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: "
                        "close\r\n" +
                            with_token + "\r\n")),
              "HTTP/1.1 405 Method Not Allowed");
    EXPECT_EQ(status_line(
                  http_exchange(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n" +
                                          with_token + "\r\nhello")),
              "HTTP/1.1 413 Payload Too Large");
    // Not HTTP at all: the connection is closed without an answer.
    EXPECT_EQ(http_exchange(port, "\x16\x03\x01 hello\r\n\r\n"), "");
    const host::web_counts after = counts();
    EXPECT_EQ(after.refused_path, before.refused_path + 4);
    EXPECT_EQ(after.refused_size, before.refused_size + 2);
    EXPECT_EQ(after.refused_method, before.refused_method + 1);
    wait_for_no_connections();
}

TEST_F(WebServer, RefusesASocketOfAnotherSiteAndAFlood) {
    const unsigned short port = served->port();
    const std::string cookie = "panel_token=" + token;
    const host::web_counts before = counts();
    {
        page_socket page(port, "/display/crt_pfd", cookie);
        EXPECT_EQ(page.read().substr(0, 2), "PF"); // the whole picture first
        // Far more messages than a page sends: the socket is closed.
        beast::error_code ec;
        page.ws.text(true);
        for (int i = 0; i < 5 * host::WEB_INPUT_BURST && !ec; ++i)
            page.ws.write(net::buffer(std::string("move 1 1")), ec);
        beast::flat_buffer buffer;
        while (!ec)
            page.ws.read(buffer, ec);
        EXPECT_TRUE(ec == websocket::error::closed || ec == net::error::eof ||
                    ec == net::error::connection_reset)
            << ec.message();
    }
    EXPECT_EQ(counts().refused_flood, before.refused_flood + 1);
    // A page of another site may not open the socket.
    const std::string upgrade =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + cookie +
        "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nOrigin: http://evil.example\r\n\r\n";
    EXPECT_EQ(status_line(http_exchange(port, upgrade)), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(counts().refused_host, before.refused_host + 1);
    wait_for_no_connections();
}

TEST_F(WebServer, BoundsItsConnections) {
    const unsigned short port = served->port();
    const host::web_counts before = counts();
    std::vector<std::unique_ptr<page_socket>> pages;
    for (int i = 0; i < 8; ++i)
        pages.push_back(std::make_unique<page_socket>(port, "/", "panel_token=" + token));
    // The ninth is closed at once, without an answer.
    EXPECT_EQ(get(port, "/?token=" + token), "");
    EXPECT_EQ(counts().refused_connections, before.refused_connections + 1);
    pages.clear();
    wait_for_no_connections();
    EXPECT_EQ(status_line(get(port, "/?token=" + token)), "HTTP/1.1 200 OK");
    wait_for_no_connections();
}

// A page gets a message only once it has drawn the last one: a page that stops reading, or that
// reads but does not draw, costs one message while another page goes on getting every change, and
// the one that did not draw gets the latest picture once it has; a page that goes away while it
// holds a repeating knob lets it go.
TEST_F(WebServer, APageThatStopsReadingCostsNothing) {
    const unsigned short port = served->port();
    const std::string cookie = "panel_token=" + token;
    auto stalled = std::make_unique<page_socket>(port, "/", cookie, 4096);
    page_socket idle(port, "/", cookie);
    EXPECT_EQ(idle.read().substr(0, 2), "PF");
    page_socket reading(port, "/", cookie);
    reading.ws.text(true);
    std::atomic<int> received{0};
    std::atomic<bool> done{false};
    std::thread reader([&] {
        beast::error_code ec;
        beast::flat_buffer buffer;
        while (!done && !ec) {
            reading.ws.read(buffer, ec);
            buffer.consume(buffer.size());
            if (ec) break;
            ++received;
            reading.ws.write(net::buffer(std::string("drawn")), ec);
        }
    });
    while (received == 0)
        std::this_thread::sleep_for(5ms);
    const std::uint64_t sent_before = counts().messages_sent;
    const int received_before = received;
    // Every frame the overhead opens or closes: the whole picture changes.
    served->each_frame([](host::panel&, host::panel_layout& layout) { layout.toggle(1); });
    served->fast(true);
    const std::uint64_t frames_before = served->frames();
    while (served->frames() < frames_before + 300)
        std::this_thread::sleep_for(5ms);
    served->fast(false);
    served->each_frame(nullptr);
    std::this_thread::sleep_for(200ms);
    const std::uint64_t sent = counts().messages_sent - sent_before;
    const std::size_t waiting = served->call(
        [](host::panel&, host::panel_layout&, host::web_server& s) { return s.bytes_waiting(); });
    // The reading page got most frames; the other two at most the first picture they were sent.
    const int got = received - received_before;
    EXPECT_GT(got, 150);
    EXPECT_LE(sent, static_cast<std::uint64_t>(got) + 1);
    // What waits for the stalled page is one message at most, not a queue of them.
    EXPECT_LT(waiting, 2u * 1024 * 1024);
    // The page that did not draw got nothing more, until it has drawn: then the latest picture.
    EXPECT_EQ(idle.ws.next_layer().available(), 0u);
    idle.ws.text(true);
    idle.ws.write(net::buffer(std::string("drawn")));
    EXPECT_EQ(idle.read().substr(0, 2), "PF");
    done = true;
    reading.ws.next_layer().shutdown(tcp::socket::shutdown_both);
    reader.join();

    // A page holding the heading knob (it repeats while held) goes away: the knob is let go.
    page_socket holder(port, "/display/mcp_panel", cookie);
    holder.read();
    holder.ws.text(true);
    holder.ws.write(net::buffer(std::string("down 410 55")));
    bool held = false;
    for (int i = 0; i < 100 && !held; ++i) {
        held = served->call(
            [](host::panel& p, host::panel_layout&, host::web_server&) { return p.mouse_held(); });
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(held);
    holder.ws.next_layer().close();
    bool released = false;
    for (int i = 0; i < 200 && !released; ++i) {
        released = !served->call(
            [](host::panel& p, host::panel_layout&, host::web_server&) { return p.mouse_held(); });
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(released);
    stalled.reset();
    wait_for_no_connections();
}

// Without a token the server answers only to this machine's own names, so a site whose name
// leads to 127.0.0.1 cannot reach it from a browser.
TEST(WebServerLoopback, AnswersOnlyToTheMachinesOwnNames) {
    web_test::served_panel served;
    EXPECT_EQ(status_line(get(served.port(), "/")), "HTTP/1.1 200 OK");
    EXPECT_EQ(status_line(http_exchange(
                  served.port(),
                  "GET / HTTP/1.1\r\nHost: evil.example:8080\r\nConnection: close\r\n\r\n")),
              "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(served.call([](host::panel&, host::panel_layout&, host::web_server& s) {
        return s.counts().refused_host;
    }),
              1u);
}

} // namespace

namespace {

// `panel serve --flightgear PORT` follows FlightGear's packets (sent here as FlightGear would, 30 a
// second on 127.0.0.1) and says on stderr when it waits for them, when they come and when they
// stop.
TEST(ServeCommand, FollowsFlightGearAndSaysWhenItIsSilent) {
    const int port = 49000 + (getpid() % 500) * 2;
    char log_name[] = "/tmp/panel-serve-fg-XXXXXX";
    const int log = mkstemp(log_name);
    ASSERT_GE(log, 0);
    const pid_t program = fork();
    if (program == 0) {
        dup2(log, 1);
        dup2(log, 2);
        execl(PANEL_PROGRAM, PANEL_PROGRAM, "serve", "--port", "0", "--flightgear",
              std::to_string(port).c_str(), "--seconds", "8", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(log);
    const std::string packet = fg_test::packet_of(host::fg_tables().front());
    fg_test::udp_peer flightgear("127.0.0.1");
    auto said_so_far = [&] {
        std::ifstream in(log_name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The panel is loaded and listens once it says it waits.
    for (int i = 0; i < 600 && said_so_far().find("waiting for FlightGear") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(50ms);
    for (int i = 0; i < 30; ++i) {
        flightgear.send(port, packet);
        std::this_thread::sleep_for(33ms);
    }
    int status = 0;
    waitpid(program, &status, 0);
    const std::string said = said_so_far();
    std::remove(log_name);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    const std::size_t waiting =
        said.find("waiting for FlightGear on UDP port " + std::to_string(port));
    const std::size_t sound =
        said.find(": sound again", waiting == std::string::npos ? 0 : waiting);
    const std::size_t silent =
        said.find("no packet from FlightGear for 2 s", sound == std::string::npos ? 0 : sound);
    EXPECT_NE(waiting, std::string::npos) << said;
    EXPECT_NE(sound, std::string::npos) << said;
    EXPECT_NE(silent, std::string::npos) << said;
}

} // namespace
