#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

const char* kind_of(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string too_large(std::uint64_t limit) {
    return "larger than " + std::to_string(limit) + " bytes, the most it may hold";
}

// Opens `path` for reading when it is a regular file of at most `limit` bytes: the descriptor,
// or -1 with result->problem set. O_NONBLOCK keeps the open of a FIFO from waiting for a writer
// (a regular file's reads do not heed it); O_NOCTTY keeps a terminal from becoming the host's.
int open_regular(const std::string& path, std::uint64_t limit, input_file* result) {
    if (path.find('\0') != std::string::npos) {
        result->problem = "its name holds a NUL byte";
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result->missing = errno == ENOENT;
        result->problem = std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result->problem = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result->problem = std::string(kind_of(info.st_mode)) + ", not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > limit) {
        result->problem = too_large(limit);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

input_file input_file_check(const std::string& path, std::uint64_t limit) {
    input_file result;
    int fd = open_regular(path, limit, &result);
    if (fd >= 0) ::close(fd);
    return result;
}

input_file input_file_read(const std::string& path, std::uint64_t limit) {
    input_file result;
    int fd = open_regular(path, limit, &result);
    if (fd < 0) return result;
    // Read to one byte past the bound: a file that grew since fstat is caught there.
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.problem = std::string("cannot be read: ") + std::strerror(errno);
            break;
        }
        if (got == 0) break;
        if (static_cast<std::uint64_t>(got) > limit - result.bytes.size()) {
            result.problem = too_large(limit);
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!result.problem.empty()) result.bytes.clear();
    return result;
}

} // namespace platform
