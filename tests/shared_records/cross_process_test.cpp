// Named shared memory between two processes: the peer program opens objects by name under a
// namespace given on its command line.
#include "shared_memory_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// Starts a second program beside the test and checks that both sides see the same named objects,
// that an object outlives its creator while the peer holds it, and that one left behind is not
// carried into the next use. run_peer covers a whole run: it spawns the program, reads its output
// to the end, then collects the exit status through finish. The hold test calls start_peer and
// finish itself, because it has to act while the peer is still running.
extern char** environ;

using namespace platform;

namespace {

struct peer_process {
    pid_t pid = -1;
    int input = -1;  // its stdin
    int output = -1; // its stdout
};

// If a pipe fails, all three fields stay -1. If only the spawn fails, pid is -1 but the pipe ends
// are still handed over, so finish closes them and reports -1.
peer_process start_peer(const std::vector<std::string>& args) {
    int to_peer[2], from_peer[2];
    peer_process peer;
    if (pipe(to_peer) != 0 || pipe(from_peer) != 0) return peer;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_peer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_peer[1], 1);
    // A peer that kept its copy of the write end of its own stdin would never see end of file
    // there.
    posix_spawn_file_actions_addclose(&actions, to_peer[1]);
    posix_spawn_file_actions_addclose(&actions, from_peer[0]);
    std::vector<char*> argv;
    std::string program = PEER_PROGRAM;
    argv.push_back(program.data());
    // argv points into these strings, so they must stay unchanged until posix_spawn has returned.
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&peer.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        peer.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With from_peer[1] still open in this process, read_all would wait forever for end of file.
    close(to_peer[0]);
    close(from_peer[1]);
    peer.input = to_peer[1];
    peer.output = from_peer[0];
    return peer;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

int finish(peer_process& peer) {
    // Stdin closes before the wait, so a peer that reads until end of input can exit; waiting
    // first could block both sides.
    if (peer.input >= 0) close(peer.input);
    if (peer.output >= 0) close(peer.output);
    int status = 0;
    if (peer.pid < 0 || waitpid(peer.pid, &status, 0) != peer.pid) return -1;
    // A peer ended by a signal gives -1, which no real exit status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct peer_result {
    int status;
    std::string output;
};

peer_result run_peer(const std::vector<std::string>& args) {
    peer_process peer = start_peer(args);
    close(peer.input);
    // Keeps finish from closing the same descriptor number twice.
    peer.input = -1;
    // Reading comes before waiting, since a peer with more output than the pipe holds would never
    // exit.
    std::string output = read_all(peer.output);
    return {finish(peer), output};
}

using cross_process_test = shared_memory_fixture;

TEST_F(cross_process_test, PeerReadsWhatThisProcessWroteUnderTheSameNamespaceOnly) {
    mapped_object record = created("NDPassData", 60);
    std::strcpy(record.view() + 30, "Range=040");

    peer_result same = run_peer({name_space, "read", "NDPassData", "30"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "Range=040");

    peer_result other = run_peer({name_space + "-x", "read", "NDPassData", "30"});
    EXPECT_EQ(other.status, 2) << "another namespace has no such object";
    EXPECT_EQ(other.output, "");
}

TEST_F(cross_process_test, ThisProcessSeesWhatThePeerWrote) {
    mapped_object record = created("NDPassData", 60);
    EXPECT_EQ(run_peer({name_space, "write", "NDPassData", "20", "Item=0x0E"}).status, 0);
    EXPECT_STREQ(record.view() + 20, "Item=0x0E");
}

TEST_F(cross_process_test, ObjectSurvivesItsCreatorWhileThePeerHoldsIt) {
    shared_memory* handle = shared_memory_create("PassData", 20);
    char* view = map_rw(handle);
    std::strcpy(view, "FDMode=1");

    peer_process holder = start_peer({name_space, "hold", "PassData"});
    char ready[6] = {};
    // Blocks until the peer reports in; closing our handle earlier could make it the last one and
    // lose the contents.
    ASSERT_EQ(read(holder.output, ready, 6), 6);
    ASSERT_EQ(std::string(ready, 6), "ready\n");

    shared_memory_unmap(view);
    shared_memory_close(handle);
    handle = shared_memory_create("PassData", 20);
    view = map_rw(handle);
    EXPECT_STREQ(view, "FDMode=1") << "the peer's hold kept the object and its contents";
    shared_memory_unmap(view);
    shared_memory_close(handle);

    EXPECT_EQ(finish(holder), 0);
    EXPECT_EQ(shared_memory_open("PassData"), nullptr) << "the peer's close was the last";
}

TEST_F(cross_process_test, ObjectOfACrashedPeerDoesNotLeakIntoTheNextRun) {
    EXPECT_EQ(run_peer({name_space, "abandon", "PassData", "20", "old secret"}).status, 0);
    // Looks the object up by its system name, past the library's own open, to prove that there is
    // a leftover to deal with.
    int fd = shm_open(shared_memory_system_name("PassData").c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0) << "the crashed peer left its object behind";
    close(fd);

    EXPECT_EQ(run_peer({name_space, "read", "PassData", "0"}).status, 2);
    // Lays down a leftover again, so that the create below meets one whatever the read did to the
    // first.
    EXPECT_EQ(run_peer({name_space, "abandon", "PassData", "20", "old secret"}).status, 0);
    mapped_object record = created("PassData", 20);
    ASSERT_NE(record.view(), nullptr);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(record.view()[i], 0) << "byte " << i;
}

} // namespace
