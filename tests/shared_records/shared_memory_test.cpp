// Named shared memory within one process: creation, opening, lifetime, views and namespaces.
#include "shared_memory_fixture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<int> held_pipes; // write ends that keep the children of child_holding alive

// Asks the system directly instead of going through shared_memory_open, so that a test can tell a
// refused open from an object that is really gone. Without O_CREAT the question itself creates
// nothing.
bool system_object_exists(const std::string& name) {
    int fd = shm_open(shared_memory_system_name(name).c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

// An object as a host that died without closing leaves it: named, holding data, nobody holding it.
void leave_stale_object(const std::string& name, const char* contents) {
    // The object is made with plain system calls, not shared_memory_create. Closing the descriptor
    // later does not remove the name, since only shm_unlink does that. A failed ASSERT returns
    // from this helper alone, not from the test that called it.
    int fd = shm_open(shared_memory_system_name(name).c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    // A new object has size 0 and needs a size first. 60 differs from the 20 bytes a later create
    // asks for, so a test can see whether the old size survived.
    ASSERT_EQ(ftruncate(fd, 60), 0);
    ASSERT_EQ(write(fd, contents, std::strlen(contents) + 1),
              static_cast<ssize_t>(std::strlen(contents) + 1));
    close(fd);
}

using shared_memory_test = shared_memory_fixture;

TEST_F(shared_memory_test, CreatedObjectIsZeroFilledOfItsSize) {
    mapped_object rec = created("Rec", 60);
    // This check is fatal because the loop below reads through the view.
    ASSERT_NE(rec.view(), nullptr);
    EXPECT_EQ(rec.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(rec.view()[i], 0) << "byte " << i;
}

TEST_F(shared_memory_test, OpeningAMissingObjectFails) {
    EXPECT_EQ(shared_memory_open("Missing"), nullptr);
    // A failed open must not leave an empty object behind under the name.
    EXPECT_FALSE(system_object_exists("Missing"));
}

TEST_F(shared_memory_test, BadArgumentsAreRefused) {
    EXPECT_EQ(shared_memory_create("Rec", 0), nullptr);
    EXPECT_EQ(shared_memory_create(nullptr, 10), nullptr);
    EXPECT_EQ(shared_memory_create("", 10), nullptr);
    EXPECT_EQ(shared_memory_open(nullptr), nullptr);
    EXPECT_EQ(shared_memory_map(nullptr, view_access::read), nullptr);
    int local = 0;
    // The address of a local variable was never returned by shared_memory_map, so unmapping it has
    // to report false and not touch that memory.
    EXPECT_FALSE(shared_memory_unmap(&local));
    shared_memory_close(nullptr);
}

// The size given to a create counts only when the object is new. Here the second call asks for 20
// bytes and gets the live object with its 60 bytes and its text.
TEST_F(shared_memory_test, CreatingAnExistingObjectOpensItWithItsSizeAndContents) {
    mapped_object first = created("Rec", 60);
    std::strcpy(first.view(), "Range=040");
    mapped_object second = created("Rec", 20);
    ASSERT_NE(second.view(), nullptr);
    EXPECT_EQ(second.size(), 60u);
    EXPECT_STREQ(second.view(), "Range=040");
    // Index 6 is the first digit after "Range=", so the shared text turns into "Range=140".
    second.view()[6] = '1';
    EXPECT_EQ(first.view()[6], '1') << "both views show the one object";
}

TEST_F(shared_memory_test, ObjectLivesWhileAnyHandleIsOpen) {
    // Raw handles are used in place of mapped_object because the test decides the order in which
    // views and handles are released.
    shared_memory* owner = shared_memory_create("Rec", 20);
    char* owner_view = map_rw(owner);
    std::strcpy(owner_view, "FDMode=2");
    shared_memory* follower = shared_memory_open("Rec");
    ASSERT_NE(follower, nullptr);
    char* follower_view = map_rw(follower);

    shared_memory_unmap(owner_view);
    // From here the follower's handle and view are all that keeps the object alive.
    shared_memory_close(owner);
    EXPECT_STREQ(follower_view, "FDMode=2");

    owner = shared_memory_create("Rec", 20);
    owner_view = map_rw(owner);
    EXPECT_STREQ(owner_view, "FDMode=2") << "a new create finds the surviving object";
    shared_memory_unmap(owner_view);
    shared_memory_close(owner);

    // The owner has let go for the second time, so this unmap and the close after it release the
    // last hold, and the name must disappear with them.
    shared_memory_unmap(follower_view);
    shared_memory_close(follower);
    EXPECT_FALSE(system_object_exists("Rec")) << "the last close removes the system object";
    EXPECT_EQ(shared_memory_open("Rec"), nullptr);
}

TEST_F(shared_memory_test, ViewKeepsObjectAfterItsHandleCloses) {
    shared_memory* handle = shared_memory_create("Rec", 10);
    char* view = map_rw(handle);
    std::strcpy(view, "kept");
    // No handle is left after this call, only the mapped view, yet the open that follows must
    // still find the object and its text.
    shared_memory_close(handle);

    shared_memory* again = shared_memory_open("Rec");
    ASSERT_NE(again, nullptr);
    char* second = map_rw(again);
    EXPECT_STREQ(second, "kept");
    shared_memory_unmap(second);
    shared_memory_close(again);

    // The second view and handle are already released, so this unmap drops the last hold. A
    // repeated unmap reports false, and the name can no longer be opened.
    EXPECT_TRUE(shared_memory_unmap(view));
    EXPECT_FALSE(shared_memory_unmap(view)) << "a view is unmapped once";
    EXPECT_EQ(shared_memory_open("Rec"), nullptr);
}

TEST_F(shared_memory_test, ReadViewSeesWritesButRefusesThem) {
    mapped_object writer = created("Rec", 10);
    // The pointer is volatile so that the compiler performs the read after the other view's write
    // and cannot drop the store that is meant to fault.
    auto* reader =
        static_cast<volatile char*>(shared_memory_map(writer.handle(), view_access::read));
    ASSERT_NE(reader, nullptr);
    writer.view()[0] = 'x';
    EXPECT_EQ(reader[0], 'x');
    // The death test makes the forbidden write in a child process, so the fault ends the child and
    // the checks after it still run here.
    EXPECT_DEATH(reader[1] = 'y', "");
    EXPECT_TRUE(shared_memory_unmap(const_cast<char*>(reader)));
}

TEST_F(shared_memory_test, NamespacesKeepObjectsApart) {
    mapped_object first = created("Rec", 10);
    std::strcpy(first.view(), "first");

    // Changing the namespace affects names looked up from now on. The object behind first stays
    // open and keeps its contents.
    ASSERT_TRUE(shared_memory_set_namespace(name_space + "-other"));
    EXPECT_EQ(shared_memory_open("Rec"), nullptr);
    mapped_object other = created("Rec", 10);
    EXPECT_EQ(other.view()[0], 0) << "the same name in another namespace is another object";

    // Back in the first namespace, the same name must lead to the first object again and not to
    // the one just created.
    ASSERT_TRUE(shared_memory_set_namespace(name_space));
    mapped_object again(shared_memory_open("Rec"));
    ASSERT_NE(again.view(), nullptr);
    EXPECT_STREQ(again.view(), "first");
    EXPECT_EQ(shared_memory_system_name("Rec"), "/" + name_space + ".Rec");
}

TEST_F(shared_memory_test, OnlyPlainNamespacesAreAccepted) {
    for (const char* bad : {"", "a/b", "a b", "a\\b", "..\x01"})
        EXPECT_FALSE(shared_memory_set_namespace(bad)) << bad;
    // The limit is 100 characters: 101 are refused here and exactly 100 are accepted below. The
    // check in between shows that refused names leave the current namespace in force.
    EXPECT_FALSE(shared_memory_set_namespace(std::string(101, 'a')));
    EXPECT_EQ(shared_memory_namespace(), name_space);
    EXPECT_TRUE(shared_memory_set_namespace(std::string(100, 'a')));
}

TEST(shared_memory_namespace_test, DefaultNamespaceIsThisProcesssOwn) {
    // A fresh process (the re-run child of a thread-safe death test) names its pid.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The check runs in the child, where getpid gives the child's own pid, and its outcome comes
    // back as the exit status. This is a plain TEST because the fixture's SetUp would set a
    // namespace and hide the default.
    EXPECT_EXIT(
        {
            std::string own = shared_memory_namespace();
            std::exit(own.find(std::to_string(getpid())) != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(shared_memory_test, SlashesInNamesStayInsideTheNamespace) {
    // The slash in the name becomes an underscore, which leaves the leading slash as the only one
    // in the system name.
    EXPECT_EQ(shared_memory_system_name("a/b"), "/" + name_space + ".a_b");
}

TEST_F(shared_memory_test, ObjectIsReadableAndWritableByItsOwnerOnly) {
    mapped_object rec = created("Rec", 10);
    int fd = shm_open(shared_memory_system_name("Rec").c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    struct stat info = {};
    ASSERT_EQ(fstat(fd, &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    close(fd);
}

TEST_F(shared_memory_test, LeftoverOfADeadHostIsNotOpened) {
    leave_stale_object("Rec", "old secret");
    // The name exists in the system at this point, but no living process holds the object, so
    // opening it must fail as if it were missing.
    EXPECT_EQ(shared_memory_open("Rec"), nullptr);
    EXPECT_FALSE(system_object_exists("Rec")) << "the leftover is cleared away";
}

TEST_F(shared_memory_test, LeftoverOfADeadHostIsEmptiedWhenCreated) {
    leave_stale_object("Rec", "old secret");
    mapped_object rec = created("Rec", 20);
    ASSERT_NE(rec.view(), nullptr);
    // Unlike a create that meets a live object, this one must take neither the 60 bytes nor the
    // old text of the leftover.
    EXPECT_EQ(rec.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rec.view()[i], 0) << "byte " << i;
}

// A child process that creates `name` (in its default namespace unless `name_space` is given),
// writes its system name to the pipe and then either dies without closing anything or stays
// until the pipe it reads from closes.
pid_t child_holding(const char* name, const char* name_space, bool dies, std::string* system_name) {
    // The names pipe carries the system name from child to parent. The hold pipe carries no data:
    // a child that stays blocks on it until the parent closes the write end.
    int names[2], hold[2];
    if (pipe(names) != 0 || pipe(hold) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(names[0]);
        // The child must close its own copy of the write end, or its read below would never see
        // the pipe close.
        close(hold[1]);
        if (name_space) shared_memory_set_namespace(name_space);
        shared_memory* handle = shared_memory_create(name, 8);
        std::string own = shared_memory_system_name(name);
        // The name is sent only after the create, so once the parent has read it the object
        // exists.
        if (handle == nullptr || write(names[1], own.data(), own.size()) < 0) _exit(1);
        close(names[1]);
        char c;
        if (!dies) (void)!read(hold[0], &c, 1);
        _exit(0); // nothing closed: the object stays behind
    }
    // With its own write end closed, the parent's read returns 0 if the child exits without
    // sending a name, instead of waiting forever.
    close(names[1]);
    close(hold[0]);
    char buffer[256];
    ssize_t got = read(names[0], buffer, sizeof buffer);
    close(names[0]);
    *system_name = got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : "";
    if (dies) {
        close(hold[1]);
        // Waiting here makes sure the process is gone before the caller looks at what it left
        // behind.
        waitpid(pid, nullptr, 0);
    } else {
        held_pipes.push_back(hold[1]);
    }
    return pid;
}

// Takes the complete system name, because the name a child reports may come from a namespace other
// than this process's and cannot be rebuilt here from "Rec".
bool named_object_exists(const std::string& system_name) {
    int fd = shm_open(system_name.c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

// Only the objects a dead process left in its own default namespace go; a running process's
// object and a dead process's object in a namespace chosen by name stay.
TEST(shared_memory_reclaim_test, RemovesWhatDeadRunsLeftAndOnlyThat) {
    std::string dead, alive, named;
    ASSERT_GT(child_holding("Rec", nullptr, true, &dead), 0);
    pid_t running = child_holding("Rec", nullptr, false, &alive);
    ASSERT_GT(running, 0);
    const std::string chosen = "srt-chosen-" + std::to_string(getpid());
    ASSERT_GT(child_holding("Rec", chosen.c_str(), true, &named), 0);
    // (A panel run in parallel may already have taken the dead one.)
    ASSERT_TRUE(named_object_exists(alive) && named_object_exists(named));

    // A panel run in parallel may take the dead one first: the outcome counts, not the count.
    shared_memory_reclaim_stale();
    EXPECT_FALSE(named_object_exists(dead)) << dead;
    EXPECT_TRUE(named_object_exists(alive)) << alive;
    EXPECT_TRUE(named_object_exists(named)) << named;

    // Closing the write ends ends the child's read, so it exits and can be waited for. It closes
    // nothing on its way out, and the object in the chosen namespace was kept on purpose, so both
    // names are unlinked by hand.
    for (int fd : held_pipes)
        close(fd);
    held_pipes.clear();
    waitpid(running, nullptr, 0);
    shm_unlink(alive.c_str());
    shm_unlink(named.c_str());
}

} // namespace
