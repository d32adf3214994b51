#include "platform/path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {
std::mutex base_lock;
std::string& base() {
    static std::string folder;
    return folder;
}
} // namespace

void path_set_base(const std::string& folder) {
    std::lock_guard guard(base_lock);
    base() = folder;
}

std::string path_base() {
    std::lock_guard guard(base_lock);
    // The fallback is worked out on each call, not stored, so it follows later directory changes.
    if (!base().empty()) return base();
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string path_resolve(const std::string& windows_path) {
    std::string path = windows_path;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (!path.empty() && path[0] == '/') return path;
    while (path.rfind("./", 0) == 0)
        path.erase(0, 2);
    std::string folder = path_base();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + path;
}

std::FILE* file_open(const char* windows_path, const char* mode) {
    if (windows_path == nullptr || mode == nullptr) return nullptr;
    int flags = 0;
    bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return nullptr;
    }
    // Only regular files: a FIFO or a device in their place would block or never end. O_NONBLOCK
    // keeps the open of a FIFO from waiting; it is cleared before the stream is made.
    int fd = ::open(path_resolve(windows_path).c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode);
    if (file == nullptr) ::close(fd);
    return file;
}

bool file_remove(const char* windows_path) {
    if (windows_path == nullptr) return false;
    return std::remove(path_resolve(windows_path).c_str()) == 0;
}

std::string folder_make_temporary(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X characters in place, so the string must be writable and
    // afterwards holds the real folder name.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

bool path_link(const std::string& target, const std::string& link) {
    return symlink(target.c_str(), link.c_str()) == 0;
}

} // namespace platform
