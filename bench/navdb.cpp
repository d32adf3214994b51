// The navigation database on the worldwide data: opening and validation, scans as the display
// asks for them, and the builder that makes the files. A scan runs on a thread of its own, which
// the CPU column (the calling thread's) does not see: the scans also report "process_cpu_us",
// the processor time of every thread of the process a scan (clock_gettime with
// CLOCK_PROCESS_CPUTIME_ID, counted over the timed part of the loop), and "scan_thread_cpu_us",
// its part outside the calling thread.
#include "builder.h"
#include "navdb/nav_db.h"

#include "platform/path.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <filesystem>

#include <pthread.h>
#include <time.h>

namespace {

constexpr double FRANKFURT_LAT = 50.0333, FRANKFURT_LON = 8.5706;
// One position cell of the display's scan requests, in degrees of longitude (1e11 units).
constexpr double LONGITUDE_CELL = 1e11 * 1.2789770768341246e-12;

scan_snapshot at(double lat, double lon, int range) {
    scan_snapshot s;
    s.latitude_token = lat / 8.998425275576774e-6;
    s.longitude_token = (lon < 0 ? lon + 360 : lon) / 1.2789770768341246e-12;
    s.nd_range = range;
    return s;
}

double cpu_seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of the whole process and of the calling thread over the timed parts of a
// benchmark loop: started and stopped with the timing, reported per iteration on destruction.
class processor_time {
public:
    explicit processor_time(benchmark::State& state) : state_(state) { start(); }
    void start() {
        process_start_ = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
        thread_start_ = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
    }
    void stop() {
        process_ += cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start_;
        thread_ += cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_start_;
    }
    ~processor_time() {
        stop();
        const double n =
            static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
        state_.counters["process_cpu_us"] = process_ / n * 1e6;
        state_.counters["scan_thread_cpu_us"] = (process_ - thread_) / n * 1e6;
    }

private:
    benchmark::State& state_;
    double process_start_ = 0, thread_start_ = 0, process_ = 0, thread_ = 0;
};

struct world_database {
    world_database() {
        platform::path_set_base(PANEL_SIM_DIR);
        nav_db_open(db);
    }
    ~world_database() { nav_db_close(db); }
    nav_db db;
};

// A whole scan as the display runs it: started by the update routine on a thread of its own,
// finished when it has published.
void scan(nav_db& db, const scan_snapshot& s) {
    nav_db_request_scan(db, 2);
    nav_db_poll(db, s);
    nav_db_wait(db);
}

void BM_OpenAndValidate(benchmark::State& state) {
    platform::path_set_base(PANEL_SIM_DIR);
    for (auto _ : state) {
        nav_db db;
        nav_db_open(db);
        if (db.nav_db_error != 0) state.SkipWithError("the worldwide database does not open");
        nav_db_close(db);
    }
}
BENCHMARK(BM_OpenAndValidate)->Unit(benchmark::kMicrosecond);

void BM_FirstScanFromWesternEnd(benchmark::State& state) {
    world_database world;
    int range = static_cast<int>(state.range(0));
    processor_time cpu(state);
    for (auto _ : state) {
        cpu.stop();
        state.PauseTiming();
        world.db.window = {};
        world.db.index_blocks.clear(); // nothing read yet, as at a first scan
        state.ResumeTiming();
        cpu.start();
        scan(world.db, at(FRANKFURT_LAT, FRANKFURT_LON, range));
    }
}
BENCHMARK(BM_FirstScanFromWesternEnd)->Arg(40)->Arg(320)->Unit(benchmark::kMicrosecond);

// The aircraft at Frankfurt after its first two scans, then a position cell east and back,
// alternately.
struct cell_moves : world_database {
    explicit cell_moves(int range) : range(range) {
        scan(db, at(FRANKFURT_LAT, FRANKFURT_LON, range));
        scan(db, at(FRANKFURT_LAT, FRANKFURT_LON, range));
    }
    scan_snapshot next() {
        return at(FRANKFURT_LAT, FRANKFURT_LON + (++moves % 2) * LONGITUDE_CELL, range);
    }
    int range;
    int moves = 0;
};

// A cell move waited for: the calling thread sleeps in nav_db_wait until the scan has ended, so
// the scan thread also wakes it.
void BM_ScanAfterCellMoveWaitedFor(benchmark::State& state) {
    cell_moves world(static_cast<int>(state.range(0)));
    processor_time cpu(state);
    for (auto _ : state)
        scan(world.db, world.next());
}
BENCHMARK(BM_ScanAfterCellMoveWaitedFor)->Arg(40)->Arg(320)->Unit(benchmark::kMicrosecond);

// A cell move as the display runs it: a normal request (the scan at the lowest priority) started
// by one update and, the scan having ended, collected by a later one, which does not sleep on it.
// The updates in between are the display's own frames, not the scan's cost: "process_cpu_us" is
// the scan thread's processor time and the calling thread's inside nav_db_poll only, less what
// reading the thread's clock around the call adds (an empty interval's, "clock_read_us").
void BM_ScanAfterCellMove(benchmark::State& state) {
    cell_moves world(static_cast<int>(state.range(0)));
    constexpr int CLOCK_READS = 2000;
    double empty_intervals = 0;
    for (int k = 0; k < CLOCK_READS; ++k) {
        double before = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        empty_intervals += cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - before;
    }
    const double clock_read = empty_intervals / CLOCK_READS;
    double polls = 0, outside_polls = 0;
    double process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
    double thread_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        double before = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        nav_db_request_scan(world.db, 1);
        nav_db_poll(world.db, world.next()); // collects the last scan and starts the next
        double after = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        polls += after - before;
        while (platform::thread_running(world.db.scan_thread)) {
            timespec frame{0, 20'000};
            nanosleep(&frame, nullptr);
        }
        outside_polls += cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - after;
    }
    const double process = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start;
    const double caller = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_start;
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    polls -= clock_read * n;
    state.counters["process_cpu_us"] = (process - caller + polls) / n * 1e6;
    state.counters["scan_thread_cpu_us"] = (process - caller) / n * 1e6;
    state.counters["poll_cpu_us"] = polls / n * 1e6;
    state.counters["clock_read_us"] = clock_read * 1e6;
    state.counters["between_polls_cpu_us"] = outside_polls / n * 1e6;
}
BENCHMARK(BM_ScanAfterCellMove)->Arg(40)->Arg(320)->Unit(benchmark::kMicrosecond);

// The floor under a scan as the display runs it: a thread that does nothing, started and joined.
// Its routine runs on the OS thread of the previous one, parked since it returned.
void BM_EmptyThreadStartAndJoin(benchmark::State& state) {
    processor_time cpu(state);
    for (auto _ : state)
        platform::thread_join(platform::thread_start([](void*) {}, nullptr));
}
BENCHMARK(BM_EmptyThreadStartAndJoin)->Unit(benchmark::kMicrosecond);

// What that floor would be with a new OS thread made and ended for every thread.
void BM_EmptyOSThreadCreateAndJoin(benchmark::State& state) {
    processor_time cpu(state);
    for (auto _ : state) {
        pthread_t id{};
        if (pthread_create(
                &id, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
            state.SkipWithError("no thread");
        pthread_join(id, nullptr);
    }
}
BENCHMARK(BM_EmptyOSThreadCreateAndJoin)->Unit(benchmark::kMicrosecond);

// The same, the scan called on this thread: the scan's own cost without the thread's start.
void BM_StationScanAfterCellMove(benchmark::State& state) {
    cell_moves world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.db.snapshot = world.next();
        station_scan(world.db);
    }
}
BENCHMARK(BM_StationScanAfterCellMove)->Arg(40)->Arg(320)->Unit(benchmark::kMicrosecond);

void BM_ScanAfterRangeChange10To640(benchmark::State& state) {
    world_database world;
    scan(world.db, at(FRANKFURT_LAT, FRANKFURT_LON, 10));
    processor_time cpu(state);
    for (auto _ : state) {
        cpu.stop();
        state.PauseTiming();
        scan(world.db, at(FRANKFURT_LAT, FRANKFURT_LON, 10));
        state.ResumeTiming();
        cpu.start();
        scan(world.db, at(FRANKFURT_LAT, FRANKFURT_LON, 640));
    }
}
BENCHMARK(BM_ScanAfterRangeChange10To640)->Unit(benchmark::kMicrosecond);

void BM_BuildWorldDatabase(benchmark::State& state) {
    std::filesystem::path out = std::filesystem::temp_directory_path() / "bench-navdata";
    for (auto _ : state) {
        navdata::build_report report;
        std::string error;
        if (!navdata::build_database(NAVDB_SOURCE_DIR, out.string(), &report, &error))
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_BuildWorldDatabase)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
