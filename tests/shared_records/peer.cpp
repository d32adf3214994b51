// A second program for the cross-process tests of named shared memory:
//   shared_record_peer NAMESPACE read NAME OFFSET   prints the text at OFFSET (up to its zero)
//   shared_record_peer NAMESPACE write NAME OFFSET TEXT   writes TEXT and its zero at OFFSET
//   shared_record_peer NAMESPACE hold NAME          keeps the object open until stdin closes
//   shared_record_peer NAMESPACE abandon NAME SIZE TEXT   creates, writes TEXT at 0, then exits
//                                                   without closing, as a crashed program would
// Exit status: 0 done, 2 no such object, 1 bad use.
#include "platform/shared_memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: shared_record_peer NAMESPACE read|write|hold|abandon NAME ...\n");
    return 1;
}

bool fits(const platform::shared_memory* handle, std::size_t offset, std::size_t length) {
    std::size_t size = platform::shared_memory_size(handle);
    return offset <= size && length <= size - offset;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || !platform::shared_memory_set_namespace(argv[1])) return usage();
    std::string command = argv[2];
    const char* name = argv[3];

    if (command == "abandon" && argc == 6) {
        platform::shared_memory* handle = platform::shared_memory_create(name, std::atoi(argv[4]));
        if (handle == nullptr || !fits(handle, 0, std::strlen(argv[5]) + 1)) return 1;
        auto* view = static_cast<char*>(
            platform::shared_memory_map(handle, platform::view_access::read_write));
        if (view == nullptr) return 1;
        std::memcpy(view, argv[5], std::strlen(argv[5]) + 1);
        _exit(0);
    }

    platform::shared_memory* handle = platform::shared_memory_open(name);
    if (handle == nullptr) return 2;
    int status = 0;
    if (command == "read" && argc == 5) {
        std::size_t offset = std::strtoul(argv[4], nullptr, 10);
        auto* view = static_cast<const char*>(
            platform::shared_memory_map(handle, platform::view_access::read));
        if (view == nullptr || !fits(handle, offset, 0)) return 1;
        std::size_t size = platform::shared_memory_size(handle);
        for (std::size_t i = offset; i < size && view[i] != '\0'; ++i)
            std::putchar(view[i]);
        platform::shared_memory_unmap(const_cast<char*>(view));
    } else if (command == "write" && argc == 6) {
        std::size_t offset = std::strtoul(argv[4], nullptr, 10);
        std::size_t length = std::strlen(argv[5]) + 1;
        auto* view = static_cast<char*>(
            platform::shared_memory_map(handle, platform::view_access::read_write));
        if (view == nullptr || !fits(handle, offset, length)) return 1;
        std::memcpy(view + offset, argv[5], length);
        platform::shared_memory_unmap(view);
    } else if (command == "hold" && argc == 4) {
        std::printf("ready\n");
        std::fflush(stdout);
        char byte;
        while (read(0, &byte, 1) > 0) {
        }
    } else {
        status = usage();
    }
    platform::shared_memory_close(handle);
    return status;
}
