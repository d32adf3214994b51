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

// Lets a test hold a thread at a known point. The initial -100 lies outside the nice range of -20
// to 19, so a value never stored cannot pass for a real one.
struct gate {
    std::atomic<bool> open{false};
    std::atomic<int> nice_seen{-100};
    std::atomic<bool> ran{false};
};

void wait_then_report(void* argument) {
    auto* g = static_cast<gate*>(argument);
    while (!g->open.load())
        std::this_thread::yield();
    // The nice value is read only after the gate opens, so it shows whatever priority was set
    // while the thread waited.
    g->nice_seen.store(own_nice());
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
