// The navigation database built from FlightGear's data beside the one built from OurAirports: the
// build itself, and the display's scans on each (first scan, a position cell's move) with the
// stations of the index window they walk. Arg 0 is the OurAirports database of sim/, 1 the
// FlightGear one of sim_flightgear/ (skipped where FlightGear's data is not installed).
#include "builder.h"
#include "navdb/nav_db.h"

#include "platform/path.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Paris, between Charles de Gaulle and Beauvais, and Frankfurt; ranges 40 and 320 nm.
constexpr double PLACES[][2] = {{49.2, 2.3}, {50.0333, 8.5706}};
constexpr double LONGITUDE_CELL = 1e11 * 1.2789770768341246e-12; // degrees

const char* sim_folder(int database) {
    return database == 0 ? PANEL_SIM_DIR : NAVDB_FG_SIM_DIR;
}

bool present(int database) {
    return std::filesystem::exists(std::string(sim_folder(database)) + "/NavData/idx.dat");
}

scan_snapshot at(double lat, double lon, int range) {
    scan_snapshot s;
    s.latitude_token = lat / 8.998425275576774e-6;
    s.longitude_token = (lon < 0 ? lon + 360 : lon) / 1.2789770768341246e-12;
    s.nd_range = range;
    return s;
}

void scan(nav_db& db, const scan_snapshot& s) {
    nav_db_request_scan(db, 2);
    nav_db_poll(db, s);
    nav_db_wait(db);
}

struct database {
    explicit database(benchmark::State& state) {
        if (!present(static_cast<int>(state.range(0)))) {
            state.SkipWithError("no database here (FlightGear's data not installed?)");
            return;
        }
        platform::path_set_base(sim_folder(static_cast<int>(state.range(0))));
        nav_db_open(db);
        if (db.nav_db_error != 0) state.SkipWithError("the database does not open");
    }
    ~database() { nav_db_close(db); }
    void count_window(benchmark::State& state) {
        state.counters["index_lines"] = static_cast<double>(db.files[0].line_count);
        state.counters["window_stations"] =
            static_cast<double>(db.window.window_end - db.window.window_first);
    }
    nav_db db;
};

void BM_FirstScan(benchmark::State& state) {
    database d(state);
    if (d.db.nav_db_error != 0 || !present(static_cast<int>(state.range(0)))) return;
    const double* place = PLACES[state.range(1)];
    int range = static_cast<int>(state.range(2));
    for (auto _ : state) {
        state.PauseTiming();
        d.db.window = {};
        state.ResumeTiming();
        scan(d.db, at(place[0], place[1], range));
    }
    d.count_window(state);
}
BENCHMARK(BM_FirstScan)
    ->ArgNames({"fg", "place", "range"})
    ->ArgsProduct({{0, 1}, {0, 1}, {40, 320}})
    ->Unit(benchmark::kMicrosecond);

// After two scans at the place, a position cell east and back, alternately.
void BM_ScanAfterCellMove(benchmark::State& state) {
    database d(state);
    if (d.db.nav_db_error != 0 || !present(static_cast<int>(state.range(0)))) return;
    const double* place = PLACES[state.range(1)];
    int range = static_cast<int>(state.range(2));
    scan(d.db, at(place[0], place[1], range));
    scan(d.db, at(place[0], place[1], range));
    int moves = 0;
    for (auto _ : state)
        scan(d.db, at(place[0], place[1] + (++moves % 2) * LONGITUDE_CELL, range));
    d.count_window(state);
}
BENCHMARK(BM_ScanAfterCellMove)
    ->ArgNames({"fg", "place", "range"})
    ->ArgsProduct({{0, 1}, {0, 1}, {40, 320}})
    ->Unit(benchmark::kMicrosecond);

void BM_BuildFromFlightGear(benchmark::State& state) {
    if (!std::filesystem::exists(FLIGHTGEAR_DATA_DIR "/Navaids/nav.dat.gz")) {
        state.SkipWithError("FlightGear's data is not installed");
        return;
    }
    std::filesystem::path out = std::filesystem::temp_directory_path() / "bench-navdata-flightgear";
    for (auto _ : state) {
        navdata::build_report report;
        std::string error;
        if (!navdata::build_flightgear_database(FLIGHTGEAR_DATA_DIR, NAVDB_SOURCE_DIR, out.string(),
                                                &report, &error))
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_BuildFromFlightGear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
