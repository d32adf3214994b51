// The scan thread beside the panel thread: requests while a scan runs, publication under the
// lock, and closing while a scan runs. Run under ThreadSanitizer by the tsan preset.
#include "fixture.h"

#include "platform/path.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace navdb_test {
namespace {

class NavDbThreads : public folder_test {
protected:
    void SetUp() override {
        folder_test::SetUp();
        // Two groups of NDBs a degree apart, and a long run of index lines between the western
        // end and them, so that a first scan has a long way to walk.
        std::vector<station> stations;
        for (int n = 0; n < 20000; ++n)
            stations.push_back({.file = 'I', .lon = -170 + n * 0.008, .lat = 0, .ident = "WALK"});
        for (int n = 0; n < 10; ++n) {
            stations.push_back({.file = 'N', .lon = 10 + n * 0.01, .lat = 0, .ident = "A"});
            stations.push_back({.file = 'N', .lon = 11 + n * 0.01, .lat = 0, .ident = "B"});
        }
        stations.push_back({.file = 'N', .lon = 60, .lat = 0, .ident = "EAST"});
        write_database(folder, stations);
        nav_db_open(db);
        ASSERT_EQ(db.nav_db_error, 0);
    }
};

TEST_F(NavDbThreads, RequestWhileAScanRunsWaitsForTheNextPoll) {
    nav_db_lock(db); // the scan cannot publish, so it stays alive
    nav_db_request_scan(db, 1);
    ASSERT_TRUE(nav_db_poll(db, snapshot_at(0, 10.05, 40)));
    EXPECT_EQ(db.scan_request, 0);
    EXPECT_EQ(db.scan_busy.load(), 1);
    nav_db_request_scan(db, 1);
    EXPECT_FALSE(nav_db_poll(db, snapshot_at(0, 11.05, 40)));
    EXPECT_EQ(db.scan_request, 1);
    EXPECT_EQ(db.scan_busy.load(), 1);
    EXPECT_FALSE(nav_db_take_redraw(db));
    nav_db_unlock(db);

    // The finished thread is joined by the next poll, which starts the pending scan.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (platform::thread_running(db.scan_thread) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(platform::thread_running(db.scan_thread));
    EXPECT_TRUE(nav_db_take_redraw(db));
    nav_db_lock(db);
    EXPECT_EQ(listed_identifiers(db, db.published.ndb, NAV_FILE_NDB),
              std::vector<std::string>(10, "A"));
    nav_db_unlock(db);
    ASSERT_TRUE(nav_db_poll(db, snapshot_at(0, 11.05, 40)));
    nav_db_wait(db);
    EXPECT_TRUE(nav_db_take_redraw(db));
    EXPECT_EQ(db.scan_busy.load(), 0);
    EXPECT_EQ(listed_identifiers(db, db.published.ndb, NAV_FILE_NDB),
              std::vector<std::string>(10, "B"));
}

// The drawing reads the lists under the lock while scans replace them: it sees one scan's lists
// whole, never a mixture of two.
TEST_F(NavDbThreads, ListsAreReplacedWhole) {
    int seen_a = 0, seen_b = 0;
    for (int round = 0; round < 200; ++round) {
        nav_db_request_scan(db, 1);
        nav_db_poll(db, snapshot_at(0, round % 2 ? 11.05 : 10.05, 40));
        for (int look = 0; look < 20; ++look) {
            nav_db_lock(db);
            std::set<std::string> idents;
            for (const std::string& ident : listed_identifiers(db, db.published.ndb, NAV_FILE_NDB))
                idents.insert(ident);
            std::size_t count = listed(db.published.ndb).size();
            nav_db_unlock(db);
            if (count == 0) continue; // before the first publication
            ASSERT_EQ(count, 10u);
            ASSERT_EQ(idents.size(), 1u);
            (*idents.begin() == "A" ? seen_a : seen_b)++;
        }
        nav_db_wait(db);
    }
    EXPECT_GT(seen_a, 0);
    EXPECT_GT(seen_b, 0);
}

// Closing ends a running scan before the views go: the first scan, walking the index from the
// western end, is still running at close in most rounds.
TEST_F(NavDbThreads, CloseWhileAScanRuns) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        nav_db case_db;
        nav_db_open(case_db);
        ASSERT_EQ(case_db.nav_db_error, 0);
        nav_db_request_scan(case_db, round % 2 ? 1 : 2);
        ASSERT_TRUE(nav_db_poll(case_db, snapshot_at(0, 10.05, 640)));
        if (round % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200 * round));
        nav_db_close(case_db);
        EXPECT_EQ(case_db.scan_thread, nullptr);
        EXPECT_EQ(case_db.nd_lock, nullptr);
        for (const nav_file_view& file : case_db.files)
            EXPECT_EQ(file.view.data, nullptr);
    }
}

// A thread of this process as the kernel shows it.
struct task_state {
    int tid;
    char state; // 'R' running, 'S' sleeping ...
    int nice;
    std::uintptr_t futex_word; // the word it sleeps on in a futex call; 0 when in none
};

// The first argument of the system call the thread is blocked in when that call is a futex.
std::uintptr_t futex_word_of(const std::filesystem::path& task) {
    constexpr long FUTEX_CALL = 202; // x86-64
    std::ifstream in(task / "syscall");
    long call = -1;
    std::string word;
    if (!(in >> call >> word) || call != FUTEX_CALL) return 0;
    return static_cast<std::uintptr_t>(std::stoull(word, nullptr, 16));
}

std::vector<task_state> tasks() {
    std::vector<task_state> all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t name_end = stat.rfind(')');
        if (name_end == std::string::npos) continue;
        std::istringstream fields(stat.substr(name_end + 2));
        task_state t{std::stoi(entry.path().filename().string()), 0, 0, 0};
        std::string skip;
        fields >> t.state;
        for (int field = 4; field < 19; ++field)
            fields >> skip; // ppid ... priority
        fields >> t.nice;
        t.futex_word = futex_word_of(entry.path());
        all.push_back(t);
    }
    return all;
}

// The scan thread is the one asleep on nd_lock, whose mutex (and its futex word) is the first
// thing in the lock. It may be an OS thread that ran an earlier routine: the platform hands a new
// thread's routine to a finished one.
TEST_F(NavDbThreads, FirstRequestScansAtNormalPriorityLaterOnesAtTheLowest) {
    int own_nice = ::getpriority(PRIO_PROCESS, ::gettid());
    const auto lock_word = reinterpret_cast<std::uintptr_t>(db.nd_lock);
    for (int priority : {2, 1, 2, 1}) {
        SCOPED_TRACE(priority);
        nav_db_lock(db); // the scan sleeps on the lock once it has its lists
        nav_db_request_scan(db, priority);
        ASSERT_TRUE(nav_db_poll(db, snapshot_at(0, 10.05, 40)));
        task_state scan_task{0, 0, 0, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (scan_task.tid == 0 && std::chrono::steady_clock::now() < deadline) {
            for (const task_state& t : tasks())
                if (t.tid != ::gettid() && t.state == 'S' && t.futex_word == lock_word)
                    scan_task = t;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        nav_db_unlock(db);
        nav_db_wait(db);
        ASSERT_NE(scan_task.tid, 0) << "no scan thread seen waiting for the lock";
        EXPECT_EQ(scan_task.nice, priority == 2 ? own_nice : 19);
    }
}

TEST_F(NavDbThreads, CloseWithoutScanAndTwice) {
    nav_db_close(db);
    nav_db_close(db);
    EXPECT_EQ(db.nd_lock, nullptr);
    nav_db_open(db); // TearDown closes it again
    EXPECT_EQ(db.nav_db_error, 0);
}

} // namespace
} // namespace navdb_test
