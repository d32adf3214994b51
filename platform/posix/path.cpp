#include "platform/path.h"

#include <unistd.h>

#include <cstdio>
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
    if (!base().empty()) return base();
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string path_resolve(const std::string& windows_path) {
    std::string path = windows_path;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (!path.empty() && path[0] == '/') return path;
    while (path.rfind("./", 0) == 0) path.erase(0, 2);
    std::string folder = path_base();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + path;
}

std::FILE* file_open(const char* windows_path, const char* mode) {
    if (windows_path == nullptr || mode == nullptr) return nullptr;
    return std::fopen(path_resolve(windows_path).c_str(), mode);
}

bool file_remove(const char* windows_path) {
    if (windows_path == nullptr) return false;
    return std::remove(path_resolve(windows_path).c_str()) == 0;
}

} // namespace platform
