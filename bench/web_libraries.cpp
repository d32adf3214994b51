// Boost.Beast beside libwebsockets on the web server's workload, on loopback: a page's WebSocket
// receiving the picture messages one after another, each sent once the page said it drew the last
// ("drawn"), as panel serve sends them. Each library serves from a process of its own (this
// program run with --serve LIBRARY BYTES), single-threaded as panel serve is; the client is the
// same Beast client for both. Messages are the size of a frame of the primary flight display alone
// and of the whole panel, from the measured 32.8 KB and 310 KB a second at 18 frames a second.
//
// Counters: the server process's processor time per message (its CPU-time clock, read from
// here), the delay from the server's send to the client's receipt (median and nine in ten), the
// server's resident memory per open page (VmRSS with 64 pages open, each sent one message, less
// that with one), and the lines of our code each server below needs (the lines between its marks
// in this file that are neither blank nor comments).
//
// Built only with -DPANEL_MEASURE_WEB_LIBRARIES=ON (libwebsockets serves nothing else):
// scripts/measure_web_libraries.sh installs libwebsockets-dev, builds and runs it.
#include <utility> // before Asio, whose awaitable.hpp uses std::exchange without it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <libwebsockets.h>

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

constexpr int FRAMES_PER_SECOND = 18;
constexpr std::size_t PFD_MESSAGE = 32800 / FRAMES_PER_SECOND;    // 1822 bytes
constexpr std::size_t PANEL_MESSAGE = 310000 / FRAMES_PER_SECOND; // 17222 bytes
constexpr std::size_t INPUT_MAX = 64;                             // the page's longest message
constexpr std::size_t HEADER_MAX = 8192;
constexpr int PAGES = 64; // open at once for the memory per page

std::uint64_t now_ns() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// A message of `bytes` that deflates no better than PNG does; its first 8 bytes get the time it
// is sent.
std::string message_of(std::size_t bytes) {
    std::mt19937 random(7);
    std::string m(bytes, 0);
    for (char& c : m)
        c = static_cast<char>(random());
    return m;
}

void stamp(char* message) {
    const std::uint64_t t = now_ns();
    std::memcpy(message, &t, 8);
}

// --- beast server ---
class beast_page : public std::enable_shared_from_this<beast_page> {
public:
    beast_page(tcp::socket s, const std::string& m) : ws_(std::move(s)), message_(m) {}
    void start(http::request<http::empty_body> request) {
        ws_.read_message_max(INPUT_MAX);
        ws_.binary(true);
        ws_.auto_fragment(false);
        ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            self->send();
            self->read();
        });
    }

private:
    // A message asked for while the last is still being written goes once it is.
    void send() {
        if (writing_) {
            asked_ = true;
            return;
        }
        writing_ = true;
        asked_ = false;
        stamp(message_.data());
        ws_.async_write(net::buffer(message_),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            self->writing_ = false;
                            if (!ec && self->asked_) self->send();
                        });
    }
    void read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            const bool drawn = beast::buffers_to_string(self->in_.data()) == "drawn";
            self->in_.consume(self->in_.size());
            if (drawn) self->send();
            self->read();
        });
    }
    websocket::stream<beast::tcp_stream> ws_;
    std::string message_;
    beast::flat_buffer in_;
    bool writing_ = false, asked_ = false;
};

class beast_connection : public std::enable_shared_from_this<beast_connection> {
public:
    beast_connection(tcp::socket s, const std::string& m) : stream_(std::move(s)), message_(m) {}
    void read() {
        parser_.header_limit(HEADER_MAX);
        parser_.body_limit(0);
        http::async_read(stream_, buffer_, parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (!ec) self->handle(self->parser_.release());
                         });
    }

private:
    void handle(http::request<http::empty_body> request) {
        if (websocket::is_upgrade(request))
            return std::make_shared<beast_page>(stream_.release_socket(), message_)
                ->start(std::move(request));
        auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, 11);
        response->set(http::field::content_type, "text/plain");
        response->body() = "ok\n";
        response->prepare_payload();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code, std::size_t) {});
    }
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request_parser<http::empty_body> parser_;
    std::string message_;
};

void beast_accept(tcp::acceptor& acceptor, const std::string& message) {
    acceptor.async_accept([&acceptor, &message](beast::error_code ec, tcp::socket s) {
        if (!ec) {
            s.set_option(tcp::no_delay(true));
            std::make_shared<beast_connection>(std::move(s), message)->read();
        }
        beast_accept(acceptor, message);
    });
}

void beast_serve(std::size_t bytes, int port_out) {
    const std::string message = message_of(bytes);
    net::io_context io;
    tcp::acceptor acceptor(io, {net::ip::address_v4::loopback(), 0});
    beast_accept(acceptor, message);
    const unsigned short port = acceptor.local_endpoint().port();
    if (write(port_out, &port, sizeof port) != sizeof port) return;
    io.run();
}
// --- end beast server ---

// --- libwebsockets server ---
struct lws_page {
    std::vector<unsigned char>* message; // LWS_PRE bytes, then the message
    std::size_t input;                   // bytes of the page's message so far
};
std::size_t lws_message_bytes = 0;
// A message goes out in one piece, not in pieces of the receive buffer's size (4 KB).
constexpr std::size_t TX_PACKET_MAX = 1 << 16;

int lws_callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t len) {
    auto* page = static_cast<lws_page*>(user);
    switch (reason) {
    case LWS_CALLBACK_HTTP: {
        unsigned char head[LWS_PRE + 512], *start = head + LWS_PRE, *p = start,
                                           *end = head + sizeof head - 1;
        if (lws_add_http_common_headers(wsi, HTTP_STATUS_OK, "text/plain", 3, &p, end) ||
            lws_finalize_write_http_header(wsi, start, &p, end))
            return 1;
        lws_callback_on_writable(wsi);
        return 0;
    }
    case LWS_CALLBACK_HTTP_WRITEABLE: {
        unsigned char body[LWS_PRE + 3];
        std::memcpy(body + LWS_PRE, "ok\n", 3);
        if (lws_write(wsi, body + LWS_PRE, 3, LWS_WRITE_HTTP_FINAL) != 3) return -1;
        return lws_http_transaction_completed(wsi) ? -1 : 0;
    }
    case LWS_CALLBACK_ESTABLISHED:
        page->message = new std::vector<unsigned char>(LWS_PRE + lws_message_bytes);
        std::memcpy(page->message->data() + LWS_PRE, message_of(lws_message_bytes).data(),
                    lws_message_bytes);
        page->input = 0;
        lws_callback_on_writable(wsi);
        return 0;
    case LWS_CALLBACK_SERVER_WRITEABLE: {
        unsigned char* m = page->message->data() + LWS_PRE;
        stamp(reinterpret_cast<char*>(m));
        const int sent = lws_write(wsi, m, lws_message_bytes, LWS_WRITE_BINARY);
        return sent < static_cast<int>(lws_message_bytes) ? -1 : 0;
    }
    case LWS_CALLBACK_RECEIVE:
        page->input += len;
        if (page->input > INPUT_MAX) return -1;
        if (!lws_is_final_fragment(wsi)) return 0;
        if (page->input == 5 && len == 5 && std::memcmp(in, "drawn", 5) == 0)
            lws_callback_on_writable(wsi);
        page->input = 0;
        return 0;
    case LWS_CALLBACK_CLOSED:
        delete page->message;
        return 0;
    default:
        return lws_callback_http_dummy(wsi, reason, user, in, len);
    }
}

void lws_serve(std::size_t bytes, int port_out) {
    lws_message_bytes = bytes;
    lws_set_log_level(LLL_ERR, nullptr);
    static const lws_protocols protocols[] = {
        {"panel", lws_callback, sizeof(lws_page), 0, 0, nullptr, TX_PACKET_MAX},
        {nullptr, nullptr, 0, 0}};
    lws_context_creation_info info{};
    info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS | LWS_SERVER_OPTION_DISABLE_IPV6;
    info.iface = "127.0.0.1";
    info.port = 0;
    info.protocols = protocols;
    info.max_http_header_data = HEADER_MAX;
    lws_context* context = lws_create_context(&info);
    lws_vhost* vhost = context != nullptr ? lws_create_vhost(context, &info) : nullptr;
    if (vhost == nullptr) return;
    const auto port = static_cast<unsigned short>(lws_get_vhost_listen_port(vhost));
    if (write(port_out, &port, sizeof port) != sizeof port) return;
    while (lws_service(context, 0) >= 0) {
    }
    lws_context_destroy(context);
}
// --- end libwebsockets server ---

// Our lines between a server's marks in this file: neither blank nor comments.
int server_lines(const std::string& name) {
    std::ifstream in(__FILE__);
    std::string line;
    int count = 0;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "// --- " + name + " server ---") inside = true;
        if (line == "// --- end " + name + " server ---") return count;
        const std::size_t first = line.find_first_not_of(' ');
        if (inside && first != std::string::npos && line.compare(first, 2, "//") != 0) ++count;
    }
    return -1;
}

// A server process of one library, stopped by its pid when it goes.
class server_process {
public:
    server_process(const std::string& library, std::size_t bytes) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        const std::string fd = std::to_string(pipe_ends[1]), size = std::to_string(bytes);
        std::vector<std::string> args = {"bench_web_libraries", "--serve", library, size, fd};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_ends[1]);
        const bool told = spawned == 0 && read(pipe_ends[0], &port_, sizeof port_) == sizeof port_;
        close(pipe_ends[0]);
        if (!told) throw std::runtime_error(library + " server did not start");
    }
    ~server_process() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    unsigned short port() const { return port_; }
    // Processor time the process has taken, in microseconds.
    double cpu_us() const {
        clockid_t clock;
        timespec t{};
        if (clock_getcpuclockid(pid_, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
    // Its resident memory, in KB.
    long rss_kb() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
        std::string word;
        while (in >> word)
            if (word == "VmRSS:") {
                long kb = 0;
                in >> kb;
                return kb;
            }
        return 0;
    }

private:
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

// A page: the WebSocket, reading one picture message and saying it drew it.
class page_client {
public:
    explicit page_client(unsigned short port) {
        ws_.next_layer().connect({net::ip::address_v4::loopback(), port});
        ws_.next_layer().set_option(tcp::no_delay(true));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/");
        ws_.text(true);
    }
    // The next message: its size and the delay since it was sent, in microseconds.
    std::pair<std::size_t, double> receive() {
        buffer_.clear();
        ws_.read(buffer_);
        const std::uint64_t received = now_ns();
        std::uint64_t sent = 0;
        std::memcpy(&sent, buffer_.data().data(), 8);
        return {buffer_.size(), static_cast<double>(received - sent) / 1e3};
    }
    void drawn() { ws_.write(net::buffer(std::string_view("drawn"))); }

private:
    net::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
    beast::flat_buffer buffer_;
};

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// One iteration: a message received and drawn.
void stream(benchmark::State& state, const std::string& library, std::size_t bytes) {
    server_process server(library, bytes);
    page_client page(server.port());
    page.receive(); // the first, sent at once
    page.drawn();
    std::vector<double> delays;
    const double cpu_before = server.cpu_us();
    for (auto _ : state) {
        const auto [size, delay] = page.receive();
        if (size != bytes) state.SkipWithError("a message of the wrong size");
        delays.push_back(delay);
        page.drawn();
    }
    const double cpu = server.cpu_us() - cpu_before;
    state.counters["server_cpu_us_per_message"] = cpu / static_cast<double>(state.iterations());
    state.counters["delay_median_us"] = quantile(delays, 0.5);
    state.counters["delay_p90_us"] = quantile(delays, 0.9);
    state.counters["server_lines"] = server_lines(library);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The server's resident memory per page open, each sent its first message.
void pages(benchmark::State& state, const std::string& library, std::size_t bytes) {
    double per_page = 0;
    for (auto _ : state) {
        server_process server(library, bytes);
        std::vector<std::unique_ptr<page_client>> open;
        open.push_back(std::make_unique<page_client>(server.port()));
        open.back()->receive();
        const long one = server.rss_kb();
        for (int i = 1; i < PAGES; ++i) {
            open.push_back(std::make_unique<page_client>(server.port()));
            open.back()->receive();
        }
        per_page = static_cast<double>(server.rss_kb() - one) / (PAGES - 1);
    }
    state.counters["server_rss_kb_per_page"] = per_page;
}

const int registered = [] {
    for (const char* library : {"beast", "libwebsockets"})
        for (const auto& [name, bytes] :
             {std::pair{"pfd", PFD_MESSAGE}, std::pair{"whole_panel", PANEL_MESSAGE}}) {
            const std::string suffix = std::string(library) + "/" + name;
            benchmark::RegisterBenchmark(("stream/" + suffix).c_str(),
                                         [library, bytes = bytes](benchmark::State& state) {
                                             stream(state, library, bytes);
                                         })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(
                ("pages/" + suffix).c_str(),
                [library, bytes = bytes](benchmark::State& state) { pages(state, library, bytes); })
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    return 0;
}();

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--serve") {
        signal(SIGPIPE, SIG_IGN);
        const std::size_t bytes = std::stoul(argv[3]);
        const int port_out = std::stoi(argv[4]);
        if (std::string(argv[2]) == "beast")
            beast_serve(bytes, port_out);
        else
            lws_serve(bytes, port_out);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
