// The platform layer's file mappings, thread and lock.
#include "fixture.h"

#include "platform/file_map.h"
#include "platform/lock.h"
#include "platform/path.h"
#include "platform/thread.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

namespace navdb_test {
namespace {

using PlatformFileMap = folder_test;

TEST_F(PlatformFileMap, ViewOutlivesItsHandles) {
    const std::string content = "header\nline one\nline two\n";
    folder.write("NavData/file.dat", content);
    // The name uses a backslash and is relative; the platform layer resolves it under the base
    // path that folder_test has set.
    platform::file_handle* file = platform::file_open_read("NavData\\file.dat");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(platform::file_size(file), content.size());
    platform::file_mapping* mapping = platform::file_mapping_create(file, "FILEdata");
    ASSERT_NE(mapping, nullptr);
    platform::file_view view = platform::file_view_map(mapping);
    // Both handles are closed before the data is compared, so the comparison proves that the view
    // keeps the mapping alive by itself.
    platform::file_mapping_close(mapping);
    platform::file_close(file);
    ASSERT_NE(view.data, nullptr);
    ASSERT_EQ(view.size, content.size());
    EXPECT_EQ(std::memcmp(view.data, content.data(), content.size()), 0);
    // Unmapping also clears the caller's view, which is what makes the second call below harmless.
    platform::file_view_unmap(view);
    EXPECT_EQ(view.data, nullptr);
    EXPECT_EQ(view.size, 0u);
    platform::file_view_unmap(view); // an empty view is left alone
}

// A FIFO where a file is expected is refused at once instead of waiting for a writer, by the
// read-only open of the database and by the text files' open in every mode.
TEST_F(PlatformFileMap, SpecialFilesAreRefusedAtOnce) {
    // Writing this file creates NavData, which mkfifo would not do, and leaves a regular file for
    // the checks at the end.
    folder.write("NavData/keep", "");
    const std::string fifo = folder.path() + "/NavData/idx.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(platform::file_open_read("NavData\\idx.dat"), nullptr);
    for (const char* mode : {"r", "w", "a", "r+"})
        EXPECT_EQ(platform::file_open("NavData\\idx.dat", mode), nullptr) << mode;
    EXPECT_EQ(platform::file_open("NavData\\keep", "q"), nullptr); // no such mode
    // The same call succeeds on a regular file, so the refusals above come from the kind of file
    // and not from the path or the mode.
    std::FILE* regular = platform::file_open("NavData\\keep", "w");
    ASSERT_NE(regular, nullptr);
    EXPECT_GE(std::fputs("text", regular), 0);
    std::fclose(regular);
}

// Each step reports failure by a null result, and the next step accepts that null, so callers can
// chain the calls and close whatever they hold.
TEST_F(PlatformFileMap, FailuresAtEachStep) {
    EXPECT_EQ(platform::file_open_read("NavData\\missing.dat"), nullptr);
    EXPECT_EQ(platform::file_open_read(nullptr), nullptr);
    folder.write("NavData/folder/inside", "x");
    EXPECT_EQ(platform::file_open_read("NavData\\folder"), nullptr);

    folder.write("NavData/empty.dat", "");
    // Opening an empty file succeeds; only creating its mapping fails. The database reports that
    // as a mapping error, not an opening error.
    platform::file_handle* empty = platform::file_open_read("NavData\\empty.dat");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(platform::file_mapping_create(empty, nullptr), nullptr);
    platform::file_close(empty);

    EXPECT_EQ(platform::file_mapping_create(nullptr, "x"), nullptr);
    EXPECT_EQ(platform::file_view_map(nullptr).data, nullptr);
    platform::file_close(nullptr);
    platform::file_mapping_close(nullptr);
}

int own_nice() {
    // getpriority may return -1 as a real nice value, so errno is cleared beforehand to keep that
    // distinct from an error. Passing gettid asks about the calling thread, as Linux keeps nice
    // values per thread.
    errno = 0;
    return ::getpriority(PRIO_PROCESS, ::gettid());
}

// What a routine saw of the OS thread it ran on, once its gate was opened.
struct gate {
    std::atomic<bool> open{false};
    std::atomic<int> nice_at_entry{-100};
    std::atomic<int> nice_seen{-100};
    std::atomic<int> tid{0};
    std::atomic<bool> ran{false};
};

void wait_then_report(void* argument) {
    auto* g = static_cast<gate*>(argument);
    g->nice_at_entry.store(own_nice());
    while (!g->open.load())
        std::this_thread::yield();
    g->nice_seen.store(own_nice());
    g->tid.store(::gettid());
    g->ran.store(true);
}

TEST(PlatformThread, RunsAndJoins) {
    gate g;
    platform::thread* t = platform::thread_start(wait_then_report, &g);
    ASSERT_NE(t, nullptr);
    // The thread cannot finish while the gate is closed, so this check does not depend on timing.
    EXPECT_TRUE(platform::thread_running(t));
    g.open.store(true);
    // Waits for the end without joining, to show that thread_running turns false by itself. The
    // join is still needed to finish with the thread, and it comes before the gate leaves scope.
    while (platform::thread_running(t))
        std::this_thread::yield();
    EXPECT_TRUE(g.ran.load());
    platform::thread_join(t);
    EXPECT_FALSE(platform::thread_running(nullptr));
    EXPECT_EQ(platform::thread_start(nullptr, nullptr), nullptr);
    platform::thread_join(nullptr);
}

TEST(PlatformThread, LowestPriorityBeforeAndAfterTheThreadHasBegun) {
    int base = own_nice();
    for (bool wait_for_start : {false, true}) {
        SCOPED_TRACE(wait_for_start);
        gate g;
        platform::thread* t = platform::thread_start(wait_then_report, &g);
        ASSERT_NE(t, nullptr);
        // Without the pause the priority may be set before the thread has begun; with it the
        // thread is very likely already spinning on the gate. Both orders must work.
        if (wait_for_start) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(platform::thread_set_priority(t, platform::thread_priority::lowest));
        g.open.store(true);
        platform::thread_join(t);
        // 19 is the weakest nice value on Linux.
        EXPECT_EQ(g.nice_seen.load(), 19);
    }
    EXPECT_EQ(own_nice(), base); // the caller's own priority is untouched
}

// Whether this process may raise a thread's priority back (root, or a nice limit that allows it):
// an OS thread whose routine was lowered is reused only then.
bool may_raise_priority() {
    bool raised = false;
    std::thread probe([&] {
        int base = own_nice();
        raised = ::setpriority(PRIO_PROCESS, ::gettid(), 19) == 0 &&
                 ::setpriority(PRIO_PROCESS, ::gettid(), base) == 0;
    });
    probe.join();
    return raised;
}

// The OS thread of a routine that has returned runs the next thread's routine: that thread
// behaves as a new one. The first thread of each pair is lowered to the lowest priority; the
// second starts at the creator's, on the same OS thread most of the time.
TEST(PlatformThread, AFinishedThreadsWorkerRunsTheNextAsANewThread) {
    const int base = own_nice();
    int reused = 0;
    for (int cycle = 0; cycle < 500; ++cycle) {
        SCOPED_TRACE(cycle);
        gate lowered, next;
        platform::thread* first = platform::thread_start(wait_then_report, &lowered);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(platform::thread_set_priority(first, platform::thread_priority::lowest));
        lowered.open.store(true);
        platform::thread_join(first);
        ASSERT_TRUE(lowered.ran.load()); // joined only after the routine returned
        EXPECT_EQ(lowered.nice_seen.load(), 19);

        platform::thread* second = platform::thread_start(wait_then_report, &next);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(platform::thread_running(second));
        next.open.store(true);
        while (platform::thread_running(second))
            std::this_thread::yield();
        EXPECT_TRUE(next.ran.load()); // no longer running: the routine has returned
        EXPECT_EQ(next.nice_seen.load(), base);
        platform::thread_join(second);
        reused += next.tid.load() == lowered.tid.load();
    }
    EXPECT_EQ(own_nice(), base);
    if (may_raise_priority())
        EXPECT_GT(reused, 250) << "the OS threads of finished routines are hardly ever reused";
    else
        EXPECT_EQ(reused, 0) << "a lowered OS thread was reused at the creator's priority";
}

// Threads started at the lowest priority run their routines lowered from the first instruction,
// one after another on lowered OS threads, without any right to raise a priority; a thread
// started after each at the creator's priority never runs on one of those OS threads, and reuses
// its own kind.
TEST(PlatformThread, ThreadsStartedLoweredReuseLoweredWorkersOnly) {
    const int base = own_nice();
    if (base == 19) GTEST_SKIP() << "the test runs at the lowest priority already";
    std::set<int> lowered_tids;
    int lowered_reused = 0, normal_reused = 0, normal_on_lowered = 0, previous_normal = 0;
    for (int cycle = 0; cycle < 500; ++cycle) {
        SCOPED_TRACE(cycle);
        gate lowered, normal;
        platform::thread* first =
            platform::thread_start(wait_then_report, &lowered, platform::thread_priority::lowest);
        ASSERT_NE(first, nullptr);
        lowered.open.store(true);
        platform::thread_join(first);
        EXPECT_EQ(lowered.nice_at_entry.load(), 19);
        EXPECT_EQ(lowered.nice_seen.load(), 19);
        lowered_reused += lowered_tids.count(lowered.tid.load()) != 0;
        lowered_tids.insert(lowered.tid.load());

        platform::thread* second = platform::thread_start(wait_then_report, &normal);
        ASSERT_NE(second, nullptr);
        normal.open.store(true);
        platform::thread_join(second);
        EXPECT_EQ(normal.nice_at_entry.load(), base);
        normal_reused += normal.tid.load() == previous_normal;
        normal_on_lowered += lowered_tids.count(normal.tid.load()) != 0;
        previous_normal = normal.tid.load();
    }
    EXPECT_EQ(own_nice(), base);
    EXPECT_GT(lowered_reused, 250) << "lowered threads hardly ever run on lowered workers";
    EXPECT_GT(normal_reused, 250) << "the OS threads of finished routines are hardly ever reused";
    EXPECT_EQ(normal_on_lowered, 0)
        << "a lowered OS thread ran a routine at the creator's priority";
}

// A thread started while another's routine runs gets an OS thread of its own; a priority change
// for a thread whose routine has returned does not reach the routine its OS thread runs next.
TEST(PlatformThread, RunningThreadsKeepTheirWorkersToThemselves) {
    const int base = own_nice();
    gate blocked;
    platform::thread* running = platform::thread_start(wait_then_report, &blocked);
    ASSERT_NE(running, nullptr);
    gate finished;
    finished.open.store(true);
    platform::thread* done = platform::thread_start(wait_then_report, &finished);
    ASSERT_NE(done, nullptr);
    while (platform::thread_running(done))
        std::this_thread::yield();
    EXPECT_TRUE(platform::thread_running(running)); // the other ran beside it, to its end

    gate after;
    platform::thread* later = platform::thread_start(wait_then_report, &after);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(platform::thread_set_priority(done, platform::thread_priority::lowest));
    after.open.store(true);
    blocked.open.store(true);
    platform::thread_join(later);
    platform::thread_join(running);
    platform::thread_join(done);
    EXPECT_NE(blocked.tid.load(), finished.tid.load());
    EXPECT_NE(blocked.tid.load(), after.tid.load());
    EXPECT_EQ(after.nice_seen.load(), base);
    EXPECT_EQ(blocked.nice_seen.load(), base);
}

// Many threads started, waited for and joined: each routine runs once, and thread_wait_all
// returns only when every routine has returned.
TEST(PlatformThread, ManyStartsWaitsAndJoins) {
    std::atomic<int> runs{0};
    auto count = [](void* argument) { static_cast<std::atomic<int>*>(argument)->fetch_add(1); };
    for (int round = 0; round < 200; ++round) {
        platform::thread* batch[4];
        for (platform::thread*& t : batch)
            ASSERT_NE(t = platform::thread_start(count, &runs), nullptr);
        platform::thread_wait_all();
        EXPECT_EQ(runs.load(), (round + 1) * 4);
        for (platform::thread* t : batch) {
            EXPECT_FALSE(platform::thread_running(t));
            platform::thread_join(t);
        }
    }
    for (int cycle = 0; cycle < 2000; ++cycle)
        platform::thread_join(platform::thread_start(count, &runs));
    EXPECT_EQ(runs.load(), 200 * 4 + 2000);
}

TEST(PlatformLock, ExcludesOtherThreadsAndLetsItsHolderEnterAgain) {
    platform::lock* lock = platform::lock_create();
    ASSERT_NE(lock, nullptr);
    platform::lock_enter(lock);
    platform::lock_enter(lock); // again, from the thread that holds it
    // Each enter needs its own leave. If one were left over, the threads started below would wait
    // forever.
    platform::lock_leave(lock);
    platform::lock_leave(lock);

    long counter = 0;
    auto add = [&] {
        for (int i = 0; i < 20000; ++i) {
            platform::lock_enter(lock);
            // Reading, yielding and then writing leaves a wide gap in which another thread could
            // make the same update. Without exclusion some increments would be lost and the total
            // would fall short of 2 × 20000.
            long seen = counter;
            std::this_thread::yield();
            counter = seen + 1;
            platform::lock_leave(lock);
        }
    };
    std::thread a(add), b(add);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    // Both threads have been joined, so nobody can still hold or wait for the lock when it is
    // deleted.
    platform::lock_delete(lock);
    platform::lock_delete(nullptr);
}

} // namespace
} // namespace navdb_test
