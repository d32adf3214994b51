// What the navigation display costs in the development host: an update that redraws the station
// map with 200 stations (50 VORs and DMEs, 50 NDBs, 50 runways, 50 intersections), one that
// redraws the VOR/ILS picture with every needle and figure on, and one in which nothing changed.
// The display is the real module at 256 x 256; a redraw is forced by turning the heading a tenth
// of a degree. An update is what the display does in a frame (the icon callback, the drawing and
// the copy into the icon's pictures); the host's own drawing of the panel is measured apart, in a
// whole frame with nothing changed.
#include "core/panel.h"

#include "navdb/nav_format.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "platform/shared_memory.h"
#include "platform/thread.h"
#include "runtime/vocabulary/tokens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double CENTRE_LAT = 50.0, CENTRE_LON = 8.0;
constexpr int PER_KIND = 50;

// A data line of `length` bytes (line feed included), blank but for the fields written into it.
struct nav_line {
    std::string text;
    explicit nav_line(std::size_t length) : text(length - 1, ' ') { text += '\n'; }
    void put(nav_field f, const std::string& value) {
        text.replace(f.column, std::min(f.width, value.size()), value.substr(0, f.width));
    }
    // Identifiers are followed by zero bytes.
    void ident(nav_field f, const std::string& value) {
        std::string filled = value;
        filled.resize(f.width, '\0');
        text.replace(f.column, f.width, filled);
    }
    void number(nav_field f, const char* format, double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, static_cast<int>(f.width), value);
        put(f, buffer);
    }
};

struct placed {
    double lat, lon;
    char file;
    int line;
};

// Stations spread over a disc of 30 nautical miles about the centre, the same every run.
std::vector<placed> spread(char file, int count, unsigned seed) {
    std::vector<placed> out;
    unsigned state = seed;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % 10000 / 10000.0;
    };
    for (int i = 0; i < count; ++i) {
        const double radius = 30 * std::sqrt(next()), angle = 2 * 3.141592653589793 * next();
        out.push_back({CENTRE_LAT + radius * std::sin(angle) / 60,
                       CENTRE_LON + radius * std::cos(angle) /
                                        (60 * std::cos(CENTRE_LAT * 3.141592653589793 / 180)),
                       file, i});
    }
    return out;
}

std::string header(std::size_t length) {
    return std::string(length - 1, '#') + "\n";
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ident_for(char file, int i) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%c%02d", file, i);
    return buffer;
}

// A simulator folder with the built gauges and a NavData of exactly these 200 stations.
fs::path make_sim() {
    const fs::path sim = fs::temp_directory_path() / "bench_nd_sim";
    fs::remove_all(sim);
    fs::create_directories(sim / "NavData");
    fs::create_directory_symlink(fs::path(PANEL_SIM_DIR) / "Gauges", sim / "Gauges");

    std::vector<placed> all;
    std::string vor = header(NAV_STATION_LINE_LENGTH), ndb = vor,
                apt = header(NAV_RUNWAY_LINE_LENGTH), fixes = header(NAV_STATION_LINE_LENGTH);
    for (const placed& p : spread('V', PER_KIND, 1)) {
        nav_line l(NAV_STATION_LINE_LENGTH);
        l.ident(nav_station::IDENTIFIER, ident_for('V', p.line));
        l.put(nav_station::KIND, p.line % 5 == 0 ? "D" : "V");
        vor += l.text;
        all.push_back(p);
    }
    for (const placed& p : spread('N', PER_KIND, 2)) {
        nav_line l(NAV_STATION_LINE_LENGTH);
        l.ident(nav_station::IDENTIFIER, ident_for('N', p.line));
        l.put(nav_station::KIND, "N");
        ndb += l.text;
        all.push_back(p);
    }
    for (const placed& p : spread('A', PER_KIND, 3)) {
        nav_line l(NAV_RUNWAY_LINE_LENGTH);
        l.ident(nav_runway::AIRPORT, ident_for('A', p.line / 2)); // two runways an airport
        l.ident(nav_runway::FIRST_END, p.line % 2 ? "09" : "18");
        l.ident(nav_runway::SECOND_END, p.line % 2 ? "27" : "36");
        l.number(nav_runway::HEADING, "%*.0f", p.line % 2 ? 90 : 180);
        l.number(nav_runway::DRAWN_LENGTH, "%*.0f", 5000);
        apt += l.text;
        all.push_back(p);
    }
    for (const placed& p : spread('I', PER_KIND, 4)) {
        nav_line l(NAV_STATION_LINE_LENGTH);
        l.ident(nav_intersection::IDENTIFIER, ident_for('I', p.line));
        fixes += l.text;
        all.push_back(p);
    }
    std::sort(all.begin(), all.end(),
              [](const placed& a, const placed& b) { return a.lon < b.lon; });
    std::string idx = header(NAV_INDEX_LINE_LENGTH);
    for (const placed& p : all) {
        nav_line l(NAV_INDEX_LINE_LENGTH);
        l.number(nav_index::LONGITUDE, "%*.6f", p.lon);
        l.number(nav_index::LATITUDE, "%*.6f", p.lat);
        l.put(nav_index::KIND, std::string(1, p.file));
        l.number(nav_index::LINE, "%*.0f", p.line);
        idx += l.text;
    }
    write_file(sim / "NavData" / "idx.dat", idx);
    write_file(sim / "NavData" / "vor.dat", vor);
    write_file(sim / "NavData" / "ndb.dat", ndb);
    write_file(sim / "NavData" / "apt.dat", apt);
    write_file(sim / "NavData" / "int.dat", fixes);
    return sim;
}

// The control panel's record, held for the benchmark's length.
struct nd_pass_data {
    platform::shared_memory* handle = nullptr;
    char* view = nullptr;
    nd_pass_data(const char* nd_mode, const char* map_mode, const char* range) {
        handle = platform::shared_memory_create("NDPassData", 60);
        view = static_cast<char*>(
            platform::shared_memory_map(handle, platform::view_access::read_write));
        std::strcpy(view, nd_mode);
        std::strcpy(view + 10, map_mode);
        std::strcpy(view + 20, "Item=0x1E");
        std::strcpy(view + 30, range);
    }
    ~nd_pass_data() {
        platform::shared_memory_unmap(view);
        platform::shared_memory_close(handle);
    }
};

// The display linked, scanned and settled, the variables of a full VOR/ILS picture set.
host::gauge_instance& settled_display(host::panel& p) {
    host::variable_store& v = p.vars();
    v.set_number(token::LATITUDE, CENTRE_LAT / 8.998425275576774e-6);
    v.set_number(token::LONGITUDE, CENTRE_LON / 1.2789770768341246e-12);
    v.set_number(token::NAV1_STATUS, 0x81); // NAV1: localizer with DME
    v.set_number(token::NAV1_FREQUENCY, 0x1095);
    v.set_number(token::NAV1_COURSE, 40);
    v.set_number(token::NAV1_DEVIATION, 30);
    v.set_number(token::DME_DISTANCE, 12.3);
    v.set_number(token::GLIDESLOPE_AVAILABLE, 1);
    v.set_number(token::GLIDESLOPE_DEVIATION, 20);
    v.set_number(token::NAV2_STATUS, 0);
    v.set_number(token::NAV2_BEARING, 30);
    v.set_number(token::ADF_IN_USE, 1);
    v.set_number(token::ADF_BEARING, -20);
    v.set_number(token::MARKER_BEACON, 1);
    v.set_text(token::NAV1_IDENT, "V01");
    host::gauge_instance& g = p.load("crt_nd");
    p.install(g);
    p.frame();
    platform::clock_advance_ms(4100);
    for (int i = 0; i < 4; ++i) {
        p.frame();
        platform::thread_wait_all();
    }
    p.frame();
    return g;
}

int pictures_drawn(const host::gauge_instance& g) {
    for (const auto& e : g.elements)
        if (e->element->element_type == ELEMENT_ICON && e->value_changed) return 1;
    return 0;
}

enum class measured { update, frame };

void run(benchmark::State& state, const char* map_mode, bool turn_heading, measured what) {
    platform::clock_set_manual(true);
    const fs::path sim = make_sim();
    platform::path_set_base(sim.string());
    nd_pass_data record("NDMode=0", map_mode, "Range=040");
    {
        host::panel p(sim.string());
        host::gauge_instance& g = settled_display(p);
        double heading = 100;
        long drawn = 0;
        for (auto _ : state) {
            if (turn_heading) {
                heading = heading >= 359 ? 100 : heading + 0.1;
                p.vars().set_number(token::HEADING, heading);
            }
            if (what == measured::update)
                p.update(g);
            else
                p.frame();
            drawn += pictures_drawn(g);
        }
        state.counters["pictures_per_frame"] =
            benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
        p.unload(g);
    }
    fs::remove_all(sim);
}

void nd_map_redraw_200_stations(benchmark::State& state) {
    run(state, "MapMode=2", true, measured::update);
}
void nd_vor_ils_redraw(benchmark::State& state) {
    run(state, "MapMode=0", true, measured::update);
}
void nd_update_unchanged(benchmark::State& state) {
    run(state, "MapMode=2", false, measured::update);
}
void nd_host_frame_unchanged(benchmark::State& state) {
    run(state, "MapMode=2", false, measured::frame);
}

BENCHMARK(nd_map_redraw_200_stations)->Unit(benchmark::kMicrosecond);
BENCHMARK(nd_vor_ils_redraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(nd_update_unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(nd_host_frame_unchanged)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
