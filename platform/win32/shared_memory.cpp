// Named shared memory: file mappings in the paging file (CreateFileMappingA on
// INVALID_HANDLE_VALUE, OpenFileMappingA, MapViewOfFile). Windows keeps an object while any handle
// or view of it is open and gives a new one zero-filled, which is what the gauges rely on.
//
// By default objects have their plain names ("NDPassData"), so that the simulator's other modules
// and programs find them; a namespace set by a host is put in front of the name.
#include "platform/shared_memory.h"

#include "process.h"

#include <windows.h>

#include <cctype>
#include <map>
#include <set>

namespace platform {

struct shared_memory {
    HANDLE handle;
    std::size_t size;
};

namespace {
struct state {
    CRITICAL_SECTION section;
    std::string name_space;
    // Sizes of the objects this module created or opened, by system name: Windows reports a
    // mapping's size only in whole pages.
    std::map<std::string, std::size_t> sizes;
    // The views mapped here: UnmapViewOfFile of any other address inside a mapped image (a
    // module's own data) would unmap the module itself.
    std::set<void*> views;
    state() { InitializeCriticalSection(&section); }
};

state& shared() {
    static state s;
    return s;
}

struct guard {
    guard() { EnterCriticalSection(&shared().section); }
    ~guard() { LeaveCriticalSection(&shared().section); }
};

bool valid_namespace(const std::string& name) {
    if (name.size() > 100) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

// The size of a view as Windows reports it (whole pages).
std::size_t mapped_size(HANDLE handle) {
    void* view = MapViewOfFile(handle, FILE_MAP_READ, 0, 0, 0);
    if (view == nullptr) return 0;
    MEMORY_BASIC_INFORMATION info{};
    const std::size_t size = VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
    UnmapViewOfFile(view);
    return size;
}
} // namespace

bool shared_memory_set_namespace(const std::string& name_space) {
    if (!valid_namespace(name_space)) return false;
    guard g;
    shared().name_space = name_space;
    return true;
}

std::string shared_memory_namespace() {
    guard g;
    return shared().name_space;
}

// Windows removes an object with its last handle: nothing is ever left behind.
int shared_memory_reclaim_stale() { return 0; }

void local_name_space(char* out, std::size_t size) {
    if (size == 0) return;
    guard g;
    const std::string& mine = shared().name_space;
    const std::size_t n = mine.size() < size ? mine.size() : size - 1;
    mine.copy(out, n);
    out[n] = '\0';
}

std::string shared_memory_system_name(const std::string& name) {
    std::string plain = name;
    for (char& c : plain)
        if (c == '/' || c == '\\') c = '_';
    char name_space[128] = {};
    if (const process_state* host = host_process()) host->name_space(name_space, sizeof name_space);
    else local_name_space(name_space, sizeof name_space);
    return name_space[0] == '\0' ? plain : std::string(name_space) + "." + plain;
}

shared_memory* shared_memory_create(const char* name, std::size_t size) {
    if (name == nullptr || size == 0) return nullptr;
    const std::string system_name = shared_memory_system_name(name);
    HANDLE h = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  static_cast<DWORD>(size), system_name.c_str());
    if (h == nullptr) return nullptr;
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    guard g;
    auto known = shared().sizes.find(system_name);
    if (!existed || known == shared().sizes.end()) {
        const std::size_t actual = existed ? mapped_size(h) : size;
        known = shared().sizes.insert_or_assign(system_name, actual).first;
    }
    return new shared_memory{h, known->second};
}

shared_memory* shared_memory_open(const char* name) {
    if (name == nullptr) return nullptr;
    const std::string system_name = shared_memory_system_name(name);
    HANDLE h = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, system_name.c_str());
    if (h == nullptr) return nullptr;
    guard g;
    auto known = shared().sizes.find(system_name);
    const std::size_t size = known != shared().sizes.end() ? known->second : mapped_size(h);
    return new shared_memory{h, size};
}

void shared_memory_close(shared_memory* handle) {
    if (handle == nullptr) return;
    CloseHandle(handle->handle);
    delete handle;
}

std::size_t shared_memory_granularity() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwAllocationGranularity;
}

std::size_t shared_memory_size(const shared_memory* handle) { return handle ? handle->size : 0; }

void* shared_memory_map(shared_memory* handle, view_access access) {
    if (handle == nullptr) return nullptr;
    const DWORD wanted = access == view_access::read ? FILE_MAP_READ : FILE_MAP_WRITE;
    void* view = MapViewOfFile(handle->handle, wanted, 0, 0, 0);
    if (view != nullptr) {
        guard g;
        shared().views.insert(view);
    }
    return view;
}

bool shared_memory_unmap(void* view) {
    {
        guard g;
        if (shared().views.erase(view) == 0) return false;
    }
    return UnmapViewOfFile(view) != 0;
}

} // namespace platform
