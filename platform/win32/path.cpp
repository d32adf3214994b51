// Paths: Windows paths are Windows's own. A relative path resolves against the host's folder when
// the host has set one, else against the process's working folder, as the simulator's do.
#include "platform/path.h"

#include "process.h"

#include <windows.h>

#include <io.h>

namespace platform {

namespace {
std::string& base() {
    static std::string folder;
    return folder;
}

// The host's folder when the process has a host that set one.
std::string effective_base() {
    const process_state* host = host_process();
    if (host == nullptr) return base();
    char folder[MAX_PATH] = {};
    host->path_base(folder, sizeof folder);
    return folder;
}

bool is_absolute(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') ||
           (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}
} // namespace

void local_path_base(char* out, std::size_t size) {
    if (size == 0) return;
    const std::size_t n = base().size() < size ? base().size() : size - 1;
    base().copy(out, n);
    out[n] = '\0';
}

void path_set_base(const std::string& folder) {
    base() = folder;
}

std::string path_base() {
    if (const std::string folder = effective_base(); !folder.empty()) return folder;
    char folder[MAX_PATH];
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
    return n > 0 && n < MAX_PATH ? std::string(folder, n) : std::string(".");
}

std::string path_resolve(const std::string& windows_path) {
    std::string path = windows_path;
    for (char& c : path)
        if (c == '/') c = '\\';
    std::string folder = effective_base();
    if (folder.empty() || is_absolute(path)) return path;
    if (path.rfind(".\\", 0) == 0) path.erase(0, 2);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder + path;
}

std::FILE* file_open(const char* windows_path, const char* mode) {
    if (windows_path == nullptr || mode == nullptr) return nullptr;
    const std::string path = path_resolve(windows_path);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr) return nullptr;
    // Only a file on disk: a device name ("CON", "NUL") is refused.
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (GetFileType(h) != FILE_TYPE_DISK) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool file_remove(const char* windows_path) {
    return windows_path != nullptr && DeleteFileA(path_resolve(windows_path).c_str()) != 0;
}

std::string folder_make_temporary(const std::string& prefix) {
    char temporary[MAX_PATH];
    const DWORD n = GetTempPathA(MAX_PATH, temporary);
    if (n == 0 || n >= MAX_PATH) return {};
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = std::string(temporary) + prefix +
                                   std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(GetTickCount()) + "-" + std::to_string(++serial);
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

// Symbolic links came with later Windows versions than the simulator's: the call is looked up, so
// that the modules (which carry this file) still load where it is missing.
bool path_link(const std::string& target, const std::string& link) {
    const DWORD attributes = GetFileAttributesA(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    using create_link = BOOLEAN(WINAPI*)(const char*, const char*, DWORD);
    const auto create = reinterpret_cast<create_link>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
    const DWORD folder_flag = 0x1; // SYMBOLIC_LINK_FLAG_DIRECTORY
    if (create != nullptr && create(link.c_str(), target.c_str(), folder ? folder_flag : 0))
        return true;
    return !folder && CopyFileA(target.c_str(), link.c_str(), TRUE);
}

} // namespace platform
