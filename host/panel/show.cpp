#include "show.h"

#include "core/aircraft.h"
#include "core/flight_script.h"
#include "core/panel_config.h"
#include "window/panel_window.h"
#include "window/sound_output.h"

#include "platform/clock.h"
#include "platform/path.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr const char* DEFAULT_PANEL = "Aircraft/A320/Panel/panel.cfg";
constexpr const char* DEFAULT_PNG = "panel.png";
constexpr double DEFAULT_SECONDS = 5; // panel time before the picture: the CRTs are past start-up

struct show_options {
    std::string sim, cfg, png, fly;
    double seconds = DEFAULT_SECONDS;
    bool seconds_given = false;
    int width = 0, height = 0;
    std::vector<int> open; // window numbers to open at the start
};

int usage() {
    std::fprintf(stderr,
                 "usage: panel show [--cfg FILE] [--sim DIR] [--png FILE] [--seconds N] [--size WxH]\n"
                 "                  [--open WINDOW]... [--fly FILE]\n");
    return 2;
}

bool parse(const std::vector<std::string>& args, show_options* o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool has_value = i + 1 < args.size();
        if (!has_value) return false;
        const std::string& v = args[++i];
        try {
            if (a == "--cfg") o->cfg = v;
            else if (a == "--sim") o->sim = v;
            else if (a == "--png") o->png = v;
            else if (a == "--seconds") o->seconds = std::stod(v), o->seconds_given = true;
            else if (a == "--fly") o->fly = v;
            else if (a == "--open") o->open.push_back(std::stoi(v));
            else if (a == "--size") {
                if (std::sscanf(v.c_str(), "%dx%d", &o->width, &o->height) != 2) return false;
            } else return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return o->seconds >= 0 && o->width >= 0 && o->height >= 0;
}

constexpr double LONGEST_FLIGHT_SECONDS = 4 * 3600; // a script that never ends stops here

// Runs the panel for `seconds` of its own time at the panel rate, then writes the screen. With a
// flight script the aircraft flies it, to its end unless --seconds says otherwise.
int render_png(host::panel& panel, host::panel_layout& layout, const show_options& o,
               const std::string& path) {
    host::sound_output_none();
    platform::clock_set_manual(true);
    std::shared_ptr<host::aircraft> plane;
    std::unique_ptr<host::flight_script> script;
    if (!o.fly.empty()) {
        plane = std::make_shared<host::aircraft>(panel.vars(), panel.sim_folder());
        script = std::make_unique<host::flight_script>(panel, plane, host::flight_script_read(o.fly), o.fly);
    }
    const double seconds = script && !o.seconds_given ? LONGEST_FLIGHT_SECONDS : o.seconds;
    const long frames = std::lround(seconds * host::PANEL_FRAMES_PER_SECOND);
    const double frame_seconds = 1.0 / host::PANEL_FRAMES_PER_SECOND;
    for (long i = 0; i < frames; ++i) {
        platform::clock_advance_ms(static_cast<std::uint64_t>((i + 1) * 1000 / host::PANEL_FRAMES_PER_SECOND -
                                                              i * 1000 / host::PANEL_FRAMES_PER_SECOND));
        if (script && !script->advance(frame_seconds)) {
            platform::clock_set_manual(false);
            if (script->failed()) {
                std::fprintf(stderr, "panel: %s\n", script->message().c_str());
                return 1;
            }
            if (!o.seconds_given) break;
            script.reset();
        }
        if (plane) plane->advance(frame_seconds);
        panel.frame();
    }
    platform::clock_set_manual(false);
    for (const std::string& problem : panel.take_problems()) std::fprintf(stderr, "panel: %s\n", problem.c_str());
    int w = o.width > 0 ? o.width : layout.screen_width(1);
    int h = o.height > 0 ? o.height : layout.screen_height(1);
    host::image screen = layout.compose(w, h);
    std::string error;
    if (!host::png_write(path, screen, &error)) {
        std::fprintf(stderr, "panel: %s\n", error.c_str());
        return 1;
    }
    std::printf("panel: wrote %s (%dx%d)\n", fs::absolute(path).c_str(), w, h);
    return 0;
}

} // namespace

int panel_show(const std::vector<std::string>& args, const std::string& default_sim) {
    show_options o;
    if (!parse(args, &o)) return usage();
    std::string sim = fs::absolute(o.sim.empty() ? default_sim : o.sim).string();
    std::string cfg = o.cfg.empty() ? (fs::path(sim) / DEFAULT_PANEL).string() : o.cfg;
    platform::path_set_base(sim);
    try {
        host::panel panel(sim);
        host::panel_config config = host::panel_config_read(cfg);
        host::panel_layout layout(panel, config, fs::absolute(cfg).parent_path().string());
        for (const std::string& problem : layout.problems()) std::fprintf(stderr, "panel: %s\n", problem.c_str());
        if (layout.windows().empty()) {
            std::fprintf(stderr, "panel: %s has no panel windows\n", cfg.c_str());
            return 1;
        }
        for (int number : o.open)
            for (std::size_t i = 0; i < layout.windows().size(); ++i)
                if (layout.windows()[i].config.number == number && !layout.is_open(static_cast<int>(i)))
                    layout.toggle(number);
        if (!o.png.empty()) return render_png(panel, layout, o, o.png);
        host::window_options window{"A320 panel", o.width, o.height};
        if (!o.fly.empty()) {
            window.flight_script = host::flight_script_read(o.fly);
            window.flight_script_name = o.fly;
        }
        host::window_result result = host::window_run(panel, layout, window);
        if (result.outcome == host::window_outcome::no_display) {
            std::fprintf(stderr, "panel: %s: rendering the panel to %s instead\n", result.message.c_str(),
                         fs::absolute(DEFAULT_PNG).c_str());
            return render_png(panel, layout, o, DEFAULT_PNG);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "panel: %s\n", e.what());
        return 1;
    }
    return 0;
}
