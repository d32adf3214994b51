/*
 * Shows the panel in a window or draws it to a PNG picture, and holds the set-up steps that panel
 * serve shares. parse checks the command line, panel_files_for settles the files and the base
 * folder, and only then are the panel, its configuration and its layout built. After the checks on
 * windows and displays, panel_show hands over to the window or to render_png, which is also the
 * way out when there is no display to open a window on. Status 2 means a bad command line, 1 a
 * failure afterwards. The window numbers users give count from 1, one more than those in the
 * configuration.
 */
#include "show.h"

#include "core/aircraft.h"
#include "core/flight_script.h"
#include "core/panel_layout.h"
#include "sources/flightgear_source.h"
#include "window/display_window.h"
#include "window/panel_window.h"
#include "window/sound_output.h"
#include "window/window_state.h"

#include "platform/clock.h"
#include "platform/path.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr const char* DEFAULT_PANEL = "Aircraft/A320/Panel/panel.cfg";
constexpr const char* DEFAULT_PNG = "panel.png";
constexpr double DEFAULT_SECONDS = 5; // panel time before the picture: the CRTs are past start-up

// An empty string, or a width and height of 0, means the option was not given.
struct show_options {
    std::string sim, cfg, png, fly, flightgear;
    double seconds = DEFAULT_SECONDS;
    // Tells --seconds 5 from the default of 5. render_png needs this, because a flight script runs
    // to its end unless a time was asked for.
    bool seconds_given = false;
    int width = 0, height = 0;
    std::vector<int> open; // window numbers as the keys count them (Shift+N: window N)
    std::vector<std::string>
        displays; // displays in windows of their own (with --png: the one drawn alone)
    bool verbose = false;
};

// --verbose is the one row with a null value name, and parse takes any such row as --verbose; a
// second switch would need a test of its name there.
const std::vector<option_row> SHOW_OPTIONS = {
    {"--cfg", "FILE",
     "the panel.cfg to show (default: the A320's, Aircraft/A320/Panel/ in the simulator folder)"},
    {"--sim", "DIR", "the simulator folder (default: sim/ beside the program's bin/)"},
    {"--png", "FILE", "draw the panel to a PNG picture instead of opening a window"},
    {"--seconds", "N", "panel time before the picture, 0 or more seconds (default 5)"},
    {"--size", "WxH", "the window's or the picture's size in pixels, 1 to 16384 each"},
    {"--open", "N",
     "open window N at the start, numbered as the keys: Shift+N opens window N (repeatable)"},
    {"--display", "NAME",
     "open display NAME (crt_pfd, crt_nd, eicas_display) in a window of its own (repeatable); with "
     "--png, draw that display alone at --size"},
    {"--fly", "FILE",
     "fly a flight script (a scenario whose time +SECONDS lines wait while the aircraft flies)"},
    {"--flightgear", "[HOST:]PORT",
     "follow a running FlightGear: its packets on UDP PORT (from HOST, by default 127.0.0.1), the "
     "panel's events to PORT + 1"},
    {"--verbose", nullptr, "SDL's own diagnostics, and each problem of the panel.cfg line by line"},
};

// A bad command line: the message, and the exit status 2.
int bad(const std::string& message) {
    std::fprintf(stderr, "panel show: %s (panel help lists the options)\n", message.c_str());
    return 2;
}

std::string accepted_options() {
    std::string names;
    for (const option_row& row : SHOW_OPTIONS)
        names += (names.empty() ? "" : ", ") + std::string(row.name);
    return names;
}

// Reads the command line; 0 when it reads, else the exit status of bad().
int parse(const std::vector<std::string>& args, show_options* o) {
    // Values are checked one by one here; rules that join several options come after the loop, so
    // their order on the command line does not matter. An option given twice keeps the last value,
    // except --open and --display, which collect theirs.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const option_row* row = nullptr;
        for (const option_row& r : SHOW_OPTIONS)
            if (a == r.name) row = &r;
        if (row == nullptr)
            return bad("unknown option '" + a + "'; accepted: " + accepted_options());
        if (row->value == nullptr) {
            o->verbose = true;
            continue;
        }
        if (i + 1 >= args.size()) return bad(a + " needs a value: " + a + " " + row->value);
        const std::string& v = args[++i];
        const std::string given = a + " '" + v + "'";
        if (a == "--cfg")
            o->cfg = v;
        else if (a == "--sim")
            o->sim = v;
        else if (a == "--png")
            o->png = v;
        else if (a == "--fly")
            o->fly = v;
        else if (a == "--flightgear") {
            // Used just to check the text, so that a bad address is refused before the panel is
            // built; the text itself goes to follow_flightgear.
            host::fg_address address;
            if (std::string why = host::fg_address_parse(v, &address); !why.empty())
                return bad(given + ": " + why);
            o->flightgear = v;
        } else if (a == "--seconds") {
            char* end = nullptr;
            o->seconds = std::strtod(v.c_str(), &end);
            // The finite test is there because strtod accepts "inf" and "nan". Unlike in panel
            // serve, 0 is allowed: render_png then runs no frame and draws the panel as it was
            // built.
            if (v.empty() || *end != 0 || !std::isfinite(o->seconds) || o->seconds < 0)
                return bad(given + ": the seconds must be a number, 0 or more");
            o->seconds_given = true;
        } else if (a == "--open") {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // A number too large for a long comes back from strtol clamped, so the range test
            // refuses it as well. Whether the panel has such a window is settled in open_windows.
            if (v.empty() || *end != 0 || n < 1 || n > host::WINDOW_NUMBER_MAX + 1)
                return bad(given + ": the window is a number from 1, as Shift+1 opens window 1");
            o->open.push_back(static_cast<int>(n));
        } else if (a == "--display") {
            // This only checks that the name is a known display; check_displays asks later whether
            // this panel has it, which needs the panel itself.
            if (host::display_find(v) == nullptr)
                return bad(given + ": a display is one of " + host::display_names());
            // A repeated name is dropped, so naming one display twice does not trip the rule below
            // that --png takes a single display.
            if (std::find(o->displays.begin(), o->displays.end(), v) == o->displays.end())
                o->displays.push_back(v);
        } else if (a == "--size") {
            char tail = 0;
            // The extra %c catches trailing text: "1280x800" fills two fields and passes,
            // "1280x800p" fills three and "1280" one, and both are refused.
            if (std::sscanf(v.c_str(), "%dx%d%c", &o->width, &o->height, &tail) != 2 ||
                o->width < 1 || o->height < 1 || o->width > host::PANEL_COORDINATE_MAX ||
                o->height > host::PANEL_COORDINATE_MAX)
                return bad(given + ": the size is WIDTHxHEIGHT in pixels, 1 to " +
                           std::to_string(host::PANEL_COORDINATE_MAX) + " each (1280x800)");
        }
    }
    for (const std::string* file : {&o->cfg, &o->fly}) {
        if (file->empty()) continue;
        if (std::string why = unreadable_file(*file); !why.empty())
            return bad((file == &o->cfg ? "--cfg '" : "--fly '") + *file + "': " + why);
    }
    if (!o->png.empty() && o->displays.size() > 1)
        return bad("--png with --display draws one display alone; " +
                   std::to_string(o->displays.size()) + " were named");
    if (!o->fly.empty() && !o->flightgear.empty())
        return bad("--fly and --flightgear: a flight script flies the built-in aircraft, which "
                   "does not run while FlightGear gives the variables");
    // With the error code, a folder that cannot be examined is reported as missing instead of
    // throwing outside panel_show's try block.
    if (std::error_code ec; !o->sim.empty() && !fs::is_directory(o->sim, ec))
        return bad("--sim '" + o->sim + "': no such folder");
    return 0;
}

// 2 (with the message) when a display --display names is not on the panel.
int check_displays(host::panel& panel, const std::vector<std::string>& displays) {
    // Stops at the first display that is missing. The list of those the panel does have is
    // gathered for the message alone.
    for (const std::string& name : displays) {
        const host::gauge_instance* g = panel.find(name);
        // Being found is not enough: a gauge that is not installed is treated as absent, here and
        // in the list below.
        if (g != nullptr && g->installed) continue;
        std::string on_panel;
        for (const host::display_row& row : host::display_table())
            if (const host::gauge_instance* d = panel.find(row.name); d != nullptr && d->installed)
                on_panel += (on_panel.empty() ? "" : ", ") + std::string(row.name);
        return bad("--display '" + name + "': the panel has no " + name +
                   " (its displays: " + (on_panel.empty() ? std::string("none") : on_panel) + ")");
    }
    return 0;
}

} // namespace

// Sets the base folder for paths as well as returning the two files, so it must run before a panel
// is built. The default panel.cfg lies inside the simulator folder, while one given with --cfg is
// kept as typed and so is relative to the current folder.
panel_files panel_files_for(const std::string& sim_option, const std::string& cfg_option,
                            const std::string& default_sim) {
    panel_files files;
    files.sim = fs::absolute(sim_option.empty() ? default_sim : sim_option).string();
    files.cfg = cfg_option.empty() ? (fs::path(files.sim) / DEFAULT_PANEL).string() : cfg_option;
    platform::path_set_base(files.sim);
    return files;
}

// Problems are reported but do not stop the panel; having no windows at all does. That is status
// 1, not 2, since the command line itself was in order.
int check_layout(const host::panel_layout& layout, const std::string& cfg, bool verbose) {
    report_problems(layout.problems(), verbose);
    if (!layout.windows().empty()) return 0;
    std::fprintf(stderr, "panel: %s has no panel windows\n", cfg.c_str());
    return 1;
}

// Users count windows from 1 and the configuration from 0: --open 2 means the window whose
// config.number is 1. Returns 0, or 2 when the panel has no window of that number.
int open_windows(host::panel_layout& layout, const std::vector<int>& open) {
    std::vector<int> keys; // the key numbers of the panel's windows
    for (const host::panel_window& w : layout.windows())
        keys.push_back(w.config.number + 1);
    for (int number : open) {
        if (std::find(keys.begin(), keys.end(), number) == keys.end()) {
            std::string list;
            for (int k : keys)
                list += (list.empty() ? "" : ", ") + std::to_string(k);
            return bad("--open '" + std::to_string(number) + "': the panel has windows " + list +
                       " (Shift+N opens window N)");
        }
        // is_open takes a position in the list, toggle a configuration number. The is_open test
        // matters because toggle would close a window that is open already, from the configuration
        // or from an earlier --open of the same number.
        for (std::size_t i = 0; i < layout.windows().size(); ++i)
            if (layout.windows()[i].config.number == number - 1 &&
                !layout.is_open(static_cast<int>(i)))
                layout.toggle(number - 1);
    }
    return 0;
}

// Returns null when the source cannot be opened, with the reason printed; callers then just return
// status 1.
std::shared_ptr<host::variable_source> follow_flightgear(host::panel& panel,
                                                         const std::string& address) {
    std::string why;
    std::shared_ptr<host::variable_source> source =
        host::flightgear_source_open(panel, address, &why);
    if (!source)
        std::fprintf(stderr, "panel: --flightgear '%s': %s\n", address.c_str(), why.c_str());
    return source;
}

// The panel.cfg's problems: the gauge modules that are missing in one line (each in detail with
// --verbose), every other problem as it is.
void report_problems(const std::vector<std::string>& problems, bool verbose) {
    // A missing module is known by the end of its message, so this text must match what the layout
    // writes, letter for letter; otherwise the problem is printed as an ordinary one.
    const std::string missing_mark = ": no such gauge module";
    std::vector<std::string> missing;
    for (const std::string& p : problems) {
        // The size test comes first so that the subtraction cannot go below zero, and it asks for
        // at least one character of path before the mark.
        const bool is_missing =
            p.size() > missing_mark.size() &&
            p.compare(p.size() - missing_mark.size(), missing_mark.size(), missing_mark) == 0;
        if (is_missing) {
            // What precedes the mark is the path, and the stem drops folder and extension:
            // "Gauges/abc.gau: no such gauge module" is listed as abc.
            const std::string path = p.substr(0, p.size() - missing_mark.size());
            missing.push_back(fs::path(path).stem().string());
        }
        if (verbose || !is_missing) std::fprintf(stderr, "panel: %s\n", p.c_str());
    }
    if (missing.empty()) return;
    std::string names;
    for (const std::string& m : missing)
        names += (names.empty() ? "" : ", ") + m;
    std::fprintf(stderr, "panel: %zu gauge module%s missing: %s; the rest of the panel runs%s\n",
                 missing.size(), missing.size() == 1 ? "" : "s", names.c_str(),
                 verbose ? "" : " (--verbose for each line)");
}

namespace {

// That is 14400 seconds of panel time, used when a script flies and no --seconds was given.
constexpr double LONGEST_FLIGHT_SECONDS = 4 * 3600; // a script that never ends stops here

// Runs the panel for `seconds` of its own time at the panel rate, then writes the screen. With a
// flight script the aircraft flies it, to its end unless --seconds says otherwise.
int render_png(host::panel& panel, host::panel_layout& layout, const show_options& o,
               const std::string& path, std::shared_ptr<host::variable_source> source) {
    host::sound_output_none();
    // FlightGear flies in its own time: the panel follows it in real time, frame by frame.
    const bool real_time = source != nullptr;
    // Without an outside source the loop itself moves the clock, so frames run as fast as they can
    // be drawn and panel time does not hang on the machine's speed. Each way out after the loop
    // starts puts the clock back.
    platform::clock_set_manual(!real_time);
    std::unique_ptr<host::flight_script> script;
    // Script and source share one aircraft, as in panel serve. A null `source` is what asks for
    // the built-in aircraft.
    if (!source) {
        // The aircraft the window flies, flown here too: its radios tune the stations the
        // displays show.
        auto plane = std::make_shared<host::aircraft>(panel.vars(), panel.sim_folder());
        if (!o.fly.empty())
            script = std::make_unique<host::flight_script>(panel, plane,
                                                           host::flight_script_read(o.fly), o.fly);
        source = std::make_shared<host::aircraft_source>(plane);
    }
    // A display drawn alone at a size is drawn at that size.
    if (!o.displays.empty() && o.width > 0 && host::display_find(o.displays[0]) != nullptr)
        panel.scale_pictures(*panel.find(o.displays[0]), std::min(o.width, host::DISPLAY_DRAWN_MAX),
                             std::min(o.height, host::DISPLAY_DRAWN_MAX));
    // A script without --seconds gets the long limit and normally leaves the loop by ending; in
    // any other case the time asked for, or the default, decides.
    const double seconds = script && !o.seconds_given ? LONGEST_FLIGHT_SECONDS : o.seconds;
    const long frames = std::lround(seconds * host::PANEL_FRAMES_PER_SECOND);
    const double frame_seconds = 1.0 / host::PANEL_FRAMES_PER_SECOND;
    const auto started = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        // Real time sleeps until a moment counted from the start, so a late frame does not delay
        // those after it. The manual clock steps by the difference of two whole-number quotients,
        // which keeps rounding from adding up: at 30 frames a second the steps would be 33, 33 and
        // 34 ms, 100 in all.
        if (real_time)
            std::this_thread::sleep_until(started +
                                          std::chrono::duration<double>((i + 1) * frame_seconds));
        else
            platform::clock_advance_ms(
                static_cast<std::uint64_t>((i + 1) * 1000 / host::PANEL_FRAMES_PER_SECOND -
                                           i * 1000 / host::PANEL_FRAMES_PER_SECOND));
        // A failed script gives status 1 and no picture. One that has ended leaves the loop, so
        // the picture shows that moment; with --seconds the aircraft flies on without it until the
        // time is up.
        if (script && !script->advance(frame_seconds)) {
            platform::clock_set_manual(false);
            if (script->failed()) {
                std::fprintf(stderr, "panel: %s\n", script->message().c_str());
                return 1;
            }
            if (!o.seconds_given) break;
            script.reset();
        }
        // Same order as in panel serve: variables first, then the panel's frame, then the source's
        // look at the result.
        source->advance(frame_seconds);
        panel.frame();
        source->after_frame();
    }
    // Reported once, as it stands after the last frame; troubles that came and went during the run
    // are not printed.
    if (!source->status().empty()) std::fprintf(stderr, "panel: %s\n", source->status().c_str());
    platform::clock_set_manual(false);
    for (const std::string& problem : panel.take_problems())
        std::fprintf(stderr, "panel: %s\n", problem.c_str());
    host::image screen;
    int w = o.width, h = o.height;
    if (!o.displays.empty()) { // the display alone, at the size asked for or in its own pixels
        // The dereference relies on check_displays having found this display before render_png was
        // called.
        host::gauge_instance& display = *panel.find(o.displays[0]);
        screen = panel.compositor().compose_gauge(display, w, h);
        // The size is read back from the picture, since w and h are 0 without --size and the final
        // message should give the real one.
        w = screen.width;
        h = screen.height;
    } else {
        // Without --size both are 0, and the layout's own screen size is used.
        w = w > 0 ? w : layout.screen_width(1);
        h = h > 0 ? h : layout.screen_height(1);
        screen = layout.compose(w, h);
    }
    std::string error;
    if (!host::png_write(path, screen, &error)) {
        std::fprintf(stderr, "panel: %s\n", error.c_str());
        return 1;
    }
    std::printf("panel: wrote %s (%dx%d)\n", fs::absolute(path).c_str(), w, h);
    return 0;
}

} // namespace

const std::vector<option_row>& show_options_table() {
    return SHOW_OPTIONS;
}

// Each step returns its own status at the first failure: the options, then the layout, the
// windows, the displays and the source. Nothing is drawn before all of them pass.
int panel_show(const std::vector<std::string>& args, const std::string& default_sim) {
    show_options o;
    if (int status = parse(args, &o)) return status;
    const auto [sim, cfg] = panel_files_for(o.sim, o.cfg, default_sim);
    try {
        host::panel panel(sim);
        host::panel_config config = host::panel_config_read(cfg);
        // Both the layout and the window's state file use this folder. It is made absolute so that
        // a bare file name still has a parent.
        const fs::path panel_folder = fs::absolute(cfg).parent_path();
        host::panel_layout layout(panel, config, panel_folder.string());
        if (int status = check_layout(layout, cfg, o.verbose)) return status;
        if (int status = open_windows(layout, o.open)) return status;
        if (int status = check_displays(panel, o.displays)) return status;
        std::shared_ptr<host::variable_source> source;
        if (!o.flightgear.empty() && !(source = follow_flightgear(panel, o.flightgear))) return 1;
        // Comes before any of the window's set-up, so drawing a picture needs no display.
        if (!o.png.empty()) return render_png(panel, layout, o, o.png, source);
        host::window_options window{"A320 panel", o.width, o.height};
        // The script is read here, before the window opens, so that an error thrown while reading
        // it ends in the message below with status 1.
        if (!o.fly.empty()) {
            window.flight_script = host::flight_script_read(o.fly);
            window.flight_script_name = o.fly;
        }
        // Kept beside the panel.cfg, so panels in different folders do not share their window
        // state.
        window.state_file = (panel_folder / host::WINDOW_STATE_FILE).string();
        window.verbose = o.verbose;
        window.displays = o.displays;
        window.source = source;
        // A hang-up (the terminal closed) ends the panel as SIGTERM does, which the window's event
        // loop turns into a quit that keeps the window's state.
        std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
        host::window_result result = host::window_run(panel, layout, window);
        // No display is not an error: the same panel is drawn to panel.png in the current folder,
        // and the status is render_png's. The source already opened is passed on, so FlightGear is
        // still followed.
        if (result.outcome == host::window_outcome::no_display) {
            std::fprintf(stderr, "panel: %s: rendering the panel to %s instead\n",
                         result.message.c_str(), fs::absolute(DEFAULT_PNG).c_str());
            return render_png(panel, layout, o, DEFAULT_PNG, source);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "panel: %s\n", e.what());
        return 1;
    }
    return 0;
}
