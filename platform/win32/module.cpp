// Modules and their resources: the module's HINSTANCE is its handle, its file name comes from
// GetModuleFileNameA, and its resources are its own Windows resources (FindResourceA,
// LoadResource, LockResource). The resource table a module registers is not needed here: the
// Windows build compiles the same pictures and click as real resources.
#include "platform/module.h"

#include <windows.h>

#include <map>
#include <new>
#include <string_view>

namespace platform {

namespace {
// Resource loads per module, for resource_load_count. Never destroyed: a module unregisters from
// its library destructor, which its runtime runs at unload after the function-local statics of
// its own copy of this layer are gone (erasing from a destroyed map frees its node twice). Kept in
// static storage rather than on the heap, so that a module's copy, emptied by its unregister,
// leaves nothing behind at each unload.
using count_map = std::map<module_handle, std::size_t>;
count_map& load_counts() {
    alignas(count_map) static unsigned char storage[sizeof(count_map)];
    static count_map* counts = new (storage) count_map;
    return *counts;
}

// Bitmaps are stored under the system's own bitmap type; other types by their names.
const char* resource_type(const char* type) {
    return std::string_view(type) == "BITMAP" ? reinterpret_cast<const char*>(RT_BITMAP) : type;
}

bool find(module_handle module, const char* type, const char* name, resource_view* out) {
    if (module == 0 || type == nullptr || out == nullptr) return false;
    HMODULE m = reinterpret_cast<HMODULE>(module);
    HRSRC info = FindResourceA(m, name, resource_type(type));
    if (info == nullptr) return false;
    HGLOBAL loaded = LoadResource(m, info);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) return false;
    ++load_counts()[module];
    out->data = static_cast<const unsigned char*>(data);
    out->size = SizeofResource(m, info);
    return true;
}
} // namespace

module_handle module_from_address(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char*>(address), &module))
        return 0;
    return reinterpret_cast<module_handle>(module);
}

module_handle module_register(const void* address_inside, const resource_entry*, std::size_t) {
    return module_from_address(address_inside);
}

void module_unregister(module_handle module) {
    load_counts().erase(module);
}

std::string module_file_name(module_handle module) {
    if (module == 0) return {};
    char name[MAX_PATH];
    const DWORD n = GetModuleFileNameA(reinterpret_cast<HMODULE>(module), name, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(name, n) : std::string();
}

bool resource_find(module_handle module, const char* type, int id, resource_view* out) {
    return find(module, type, MAKEINTRESOURCEA(id), out);
}

bool resource_find(module_handle module, const char* type, const char* name, resource_view* out) {
    return name != nullptr && find(module, type, name, out);
}

std::size_t resource_load_count(module_handle module) {
    auto it = load_counts().find(module);
    return it == load_counts().end() ? 0 : it->second;
}

} // namespace platform
