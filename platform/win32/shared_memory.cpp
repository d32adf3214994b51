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
    // Sizes of the objects made in the process, by system name (kept in the host's copy where
    // there is a host): Windows reports a mapping's size only in whole pages.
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
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'))
            return false;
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
int shared_memory_reclaim_stale() {
    return 0;
}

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
    if (const process_state* host = host_process())
        host->name_space(name_space, sizeof name_space);
    else
        local_name_space(name_space, sizeof name_space);
    return name_space[0] == '\0' ? plain : std::string(name_space) + "." + plain;
}

// The size an object was created with, as the process knows it (the host's copy keeps the sizes
// of every object made in the process); `created` records it for a new object. 0: not known.
std::size_t local_shared_size(const char* system_name, std::size_t created) {
    guard g;
    if (created != 0) return shared().sizes[system_name] = created;
    auto known = shared().sizes.find(system_name);
    return known == shared().sizes.end() ? 0 : known->second;
}

namespace {
std::size_t process_size(const std::string& system_name, std::size_t created) {
    if (const process_state* host = host_process())
        return host->shared_size(system_name.c_str(), created);
    return local_shared_size(system_name.c_str(), created);
}

// An object made outside the process has the size Windows reports for it (whole pages).
std::size_t size_of(const std::string& system_name, HANDLE handle) {
    const std::size_t known = process_size(system_name, 0);
    return known != 0 ? known : mapped_size(handle);
}
} // namespace

shared_memory* shared_memory_create(const char* name, std::size_t size) {
    if (name == nullptr || size == 0) return nullptr;
    const std::string system_name = shared_memory_system_name(name);
    HANDLE h = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                  static_cast<DWORD>(size), system_name.c_str());
    if (h == nullptr) return nullptr;
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    return new shared_memory{h,
                             existed ? size_of(system_name, h) : process_size(system_name, size)};
}

shared_memory* shared_memory_open(const char* name) {
    if (name == nullptr) return nullptr;
    const std::string system_name = shared_memory_system_name(name);
    HANDLE h = OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, system_name.c_str());
    if (h == nullptr) return nullptr;
    return new shared_memory{h, size_of(system_name, h)};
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

std::size_t shared_memory_size(const shared_memory* handle) {
    return handle ? handle->size : 0;
}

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
