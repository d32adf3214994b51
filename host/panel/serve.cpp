/*
 * Serves the running panel to web browsers: it turns the command line into options, builds the
 * panel and its layout, and steps them in real time while a web server gets its turns between
 * frames. parse refuses bad input with status 2 before anything is built. panel_serve then makes
 * the panel, the layout, the variable source and the server, in that order, and hands them to the
 * loop in serve. The loop ends when the time is up or when a signal sets stop_requested, and the
 * totals are printed after it. Finding the files, checking the layout, opening windows and
 * connecting to FlightGear are shared with panel show.
 */
#include "serve.h"

#include "core/aircraft.h"
#include "core/flight_script.h"
#include "core/panel_config.h"
#include "core/panel_layout.h"
#include "core/variable_source.h"
#include "sources/flightgear_source.h"
#include "web/access.h"
#include "web/server.h"

#include "platform/path.h"

#include <boost/asio/ip/address.hpp>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

constexpr int DEFAULT_PORT = 8080;

// An empty string means the option was not given, and parse leaves it so. `open` holds window
// numbers as the user types them, from 1.
struct serve_options {
    std::string sim, cfg, fly, flightgear, listen = "127.0.0.1";
    int port = DEFAULT_PORT;
    double seconds = 0; // 0: until stopped
    std::vector<int> open;
};

// Each row needs a value name, since parse takes the word after an option as its value without
// testing for a switch.
const std::vector<option_row> SERVE_OPTIONS = {
    {"--port", "N", "the port it listens on, 1 to 65535, or 0 for a free one (default 8080)"},
    {"--listen", "ADDR",
     "the IP address it listens on (default 127.0.0.1: this machine only; any other asks for a "
     "token)"},
    {"--fly", "FILE", "fly a flight script, as panel show --fly does"},
    {"--flightgear", "[HOST:]PORT", "follow a running FlightGear, as panel show --flightgear does"},
    {"--cfg", "FILE", "the panel.cfg to serve (default: the A320's)"},
    {"--sim", "DIR", "the simulator folder (default: sim/ beside the program's bin/)"},
    {"--open", "N", "open window N at the start, as Shift+N does (repeatable)"},
    {"--seconds", "N", "stop after N seconds (default: run until interrupted)"},
};

int bad(const std::string& message) {
    std::fprintf(stderr, "panel serve: %s (panel help lists the options)\n", message.c_str());
    return 2;
}

// The whole text must be a number within low..high. "80x" fails because strtol stops at the x, and
// a number too big for a long is clamped by strtol and then fails the range. The empty test is
// needed because strtol reads "" as 0 with nothing left over. `*value` is written even when the
// answer is false.
bool whole_number(const std::string& text, long low, long high, long* value) {
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0 && *value >= low && *value <= high;
}

// The loop checks each value by itself; files, the simulator folder and options that exclude each
// other wait until all words are read, so the order of the options does not matter. Returns 0 or
// the status 2 of bad().
int parse(const std::vector<std::string>& args, serve_options* o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const option_row* row = nullptr;
        for (const option_row& r : SERVE_OPTIONS)
            if (a == r.name) row = &r;
        if (row == nullptr) {
            std::string names;
            for (const option_row& r : SERVE_OPTIONS)
                names += (names.empty() ? "" : ", ") + std::string(r.name);
            return bad("unknown option '" + a + "'; accepted: " + names);
        }
        if (i + 1 >= args.size()) return bad(a + " needs a value: " + a + " " + row->value);
        const std::string& v = args[++i];
        const std::string given = a + " '" + v + "'";
        long n = 0;
        if (a == "--cfg")
            o->cfg = v;
        else if (a == "--sim")
            o->sim = v;
        else if (a == "--fly")
            o->fly = v;
        else if (a == "--flightgear") {
            // Parsed here just to refuse a bad address early; the text itself is kept and handed
            // to follow_flightgear later.
            host::fg_address address;
            if (std::string why = host::fg_address_parse(v, &address); !why.empty())
                return bad(given + ": " + why);
            o->flightgear = v;
        } else if (a == "--listen") {
            // The error code keeps a malformed address a command-line error. panel_serve parses
            // the same text again with the form that throws, which relies on this check.
            boost::system::error_code ec;
            boost::asio::ip::make_address(v, ec);
            if (ec) return bad(given + ": the address is an IP address (127.0.0.1, 0.0.0.0, ::1)");
            o->listen = v;
        } else if (a == "--port") {
            if (!whole_number(v, 0, 65535, &n))
                return bad(given + ": the port is a number from 0 to 65535");
            o->port = static_cast<int>(n);
        } else if (a == "--open") {
            if (!whole_number(v, 1, host::WINDOW_NUMBER_MAX + 1, &n))
                return bad(given + ": the window is a number from 1, as Shift+1 opens window 1");
            o->open.push_back(static_cast<int>(n));
        } else if (a == "--seconds") {
            char* end = nullptr;
            o->seconds = std::strtod(v.c_str(), &end);
            // strtod also reads "inf" and "nan", hence the finite test. 0 is refused because it
            // stands for "until stopped" in serve_options.
            if (v.empty() || *end != 0 || !std::isfinite(o->seconds) || o->seconds <= 0)
                return bad(given + ": the seconds must be a number above 0");
        }
    }
    // Comparing the pointer with &o->cfg tells which option's name belongs in the message.
    for (const std::string* file : {&o->cfg, &o->fly})
        if (!file->empty()) {
            if (std::string why = unreadable_file(*file); !why.empty())
                return bad((file == &o->cfg ? "--cfg '" : "--fly '") + *file + "': " + why);
        }
    if (!o->fly.empty() && !o->flightgear.empty())
        return bad(
            "--fly and --flightgear: a flight script flies the built-in aircraft, which does "
            "not run while FlightGear gives the variables");
    if (!o->sim.empty() && !fs::is_directory(o->sim))
        return bad("--sim '" + o->sim + "': no such folder");
    return 0;
}

// The page's folder beside the program's own folder (build/<preset>/web next to bin/), else the
// sources'.
std::string default_page_folder() {
    // A web folder counts only when it holds index.html; otherwise, or when the link cannot be
    // read, the folder compiled in is used.
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto web = exe.parent_path().parent_path() / "web";
        if (fs::is_regular_file(web / "index.html")) return web.string();
    }
    return PANEL_WEB_PAGE_DIR;
}

// The signal handler does nothing but set this flag, since little else may be done inside one. The
// loop in serve tests it on every pass and then returns normally, so the totals still get printed.
std::atomic<bool> stop_requested{false};
void request_stop(int) {
    stop_requested = true;
}

// The panel runs at its rate, its source moves the variables (the built-in aircraft, flying the
// script if any, or FlightGear), and after each frame every page gets what changed; between
// frames the server answers.
void serve(host::panel& panel, host::web_server& server, const serve_options& o,
           std::shared_ptr<host::variable_source> source) {
    // Held, a stepping knob repeats after a third of a second, as in the window.
    panel.repeat_delay_frames = 6;
    // The script and the aircraft source share one aircraft: the script flies it and the source
    // steps it. With FlightGear as the source there is no script, as parse refuses the two
    // together.
    std::unique_ptr<host::flight_script> script;
    if (!source) {
        auto plane = std::make_shared<host::aircraft>(panel.vars(), panel.sim_folder());
        if (!o.fly.empty())
            script = std::make_unique<host::flight_script>(panel, plane,
                                                           host::flight_script_read(o.fly), o.fly);
        source = std::make_shared<host::aircraft_source>(plane);
    }
    std::string status;
    const auto frame = std::chrono::duration_cast<clock_type::duration>(
        std::chrono::duration<double>(1.0 / host::PANEL_FRAMES_PER_SECOND));
    const auto start = clock_type::now();
    auto next = start;
    while (!stop_requested) {
        const auto now = clock_type::now();
        // The time left until the next frame goes to the server. Going back to the top, not on to
        // the frame, tests the stop flag and the clock again.
        if (now < next) {
            server.serve_for(next - now);
            continue;
        }
        // A turn with no waiting, so that browsers are still answered when frames run late and the
        // branch above is not reached.
        server.serve_for(clock_type::duration::zero());
        // The script moves before the source, so what it sets counts in this same frame. When it
        // ends or fails, one message is printed and it is dropped; the aircraft and the panel go
        // on without it.
        if (script && !script->advance(1.0 / host::PANEL_FRAMES_PER_SECOND)) {
            if (script->failed())
                std::fprintf(stderr, "panel: %s\n", script->message().c_str());
            else
                std::fprintf(stderr, "panel: the flight script %s has ended\n", o.fly.c_str());
            script.reset();
        }
        // The order matters: the source brings the variables up to date, the panel runs its frame
        // on them, and after_frame then sees what that frame did.
        source->advance(1.0 / host::PANEL_FRAMES_PER_SECOND);
        panel.frame();
        source->after_frame();
        // Printed only on a change, so a lasting fault gives one line instead of one per frame. An
        // empty status means all is well; as the loop starts from empty, a source that is well
        // from the start prints nothing.
        if (source->status() != status) {
            status = source->status();
            std::fprintf(stderr, "panel: %s\n",
                         status.empty() ? (source->name() + ": sound again").c_str()
                                        : status.c_str());
        }
        for (const std::string& problem : panel.take_problems())
            std::fprintf(stderr, "panel: %s\n", problem.c_str());
        server.publish();
        // Adding to the planned time, not to the present one, keeps the rate from drifting. Up to
        // ten frames of delay are made up by running frames without a wait; beyond that the plan
        // starts afresh.
        next += frame;
        if (clock_type::now() - next > 10 * frame)
            next = clock_type::now() + frame; // far behind: no catching up
        // Measured in real time and tested after a frame, so even a very short --seconds gives at
        // least one frame unless a signal comes first.
        if (o.seconds > 0 && clock_type::now() - start >= std::chrono::duration<double>(o.seconds))
            break;
    }
}

} // namespace

const std::vector<option_row>& serve_options_table() {
    return SERVE_OPTIONS;
}

// Returns 2 for a bad command line, 1 when the panel, FlightGear or the server cannot be set up,
// and 0 after a normal stop.
int panel_serve(const std::vector<std::string>& args, const std::string& default_sim) {
    serve_options o;
    if (int status = parse(args, &o)) return status;
    const auto [sim, cfg] = panel_files_for(o.sim, o.cfg, default_sim);
    try {
        // The order of these declarations counts: the layout is built on the panel, and the server
        // on both, so they must be destroyed in reverse.
        host::panel panel(sim);
        host::panel_config config = host::panel_config_read(cfg);
        // Made absolute first, because a bare "panel.cfg" has an empty parent path.
        host::panel_layout layout(panel, config, fs::absolute(cfg).parent_path().string());
        if (int status = check_layout(layout, cfg, false)) return status;
        if (int status = open_windows(layout, o.open)) return status;
        std::shared_ptr<host::variable_source> source;
        // follow_flightgear has already printed the reason when it returns null.
        if (!o.flightgear.empty() && !(source = follow_flightgear(panel, o.flightgear))) return 1;
        host::web_options web;
        web.address = o.listen;
        web.port = static_cast<unsigned short>(o.port);
        web.page_folder = default_page_folder();
        // Beyond this machine, only who has the address with its token sees the panel.
        if (!boost::asio::ip::make_address(o.listen).is_loopback())
            web.token = host::random_token();
        host::web_server server(panel, layout, web);
        std::string gauges;
        for (const auto& g : panel.gauges())
            gauges += (gauges.empty() ? "" : ", ") + g->name;
        std::printf("panel: serving the panel at %s\n", server.url().c_str());
        std::printf("panel: one gauge alone at /display/NAME: %s\n", gauges.c_str());
        if (!web.token.empty())
            std::printf(
                "panel: from another machine, this machine's name or address in the place of %s\n",
                o.listen.c_str());
        // Sent out now because stdout to a pipe or file is buffered: a program waiting for the
        // address would otherwise see nothing while the loop runs.
        std::fflush(stdout);
        // The handlers go in just before the loop that looks at the flag. Earlier, during the
        // set-up, these signals still end the program in the usual way.
        struct sigaction action {};
        action.sa_handler = request_stop;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        // Writing to a connection the browser has closed then gives an error instead of ending the
        // whole program.
        signal(SIGPIPE, SIG_IGN);
        serve(panel, server, o, source);
        const host::web_counts& c = server.counts();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // User and system time together, whole seconds plus microseconds: 2 s and 500000 us of
        // user time with 250000 us of system time print as 2.75.
        const double cpu =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        std::printf(
            "panel: served %llu requests, %llu sockets, %llu messages (%llu bytes); refused %llu; "
            "processor time %.2f s\n",
            static_cast<unsigned long long>(c.requests), static_cast<unsigned long long>(c.sockets),
            static_cast<unsigned long long>(c.messages_sent),
            static_cast<unsigned long long>(c.bytes_sent),
            static_cast<unsigned long long>(c.refused()), cpu);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "panel: %s\n", e.what());
        return 1;
    }
    return 0;
}
