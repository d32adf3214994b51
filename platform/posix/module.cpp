#include "platform/module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace platform {
namespace {

struct module_record {
    std::string file;
    const void* base; // load address of the module, from dladdr
    const resource_entry* resources;
    std::size_t count;
    // Counts successful lookups, so finding the same resource twice adds two.
    std::size_t loads = 0;
};

std::mutex& registry_lock = *new std::mutex; // outlives every module, as the registry does
// Never destroyed: modules unregister from their library destructors, which may run after this
// library's own static objects are gone at process exit.
std::map<module_handle, module_record>& registry() {
    static auto* modules = new std::map<module_handle, module_record>;
    return *modules;
}
// Handles run 0x10000, 0x20000 and so on, which leaves 0 free as the "no module" answer of
// module_from_address.
module_handle next_handle = 0x10000;

bool same_type(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

} // namespace

module_handle module_register(const void* address_inside, const resource_entry* resources,
                              std::size_t count) {
    Dl_info info{};
    std::string file;
    const void* base = nullptr;
    if (dladdr(address_inside, &info) != 0 && info.dli_fname != nullptr) {
        base = info.dli_fbase;
        // Resolved at registration, so a relative name stays correct if the current directory
        // changes later. When realpath fails, dladdr's own name is kept, and freeing null is
        // harmless.
        char* real = realpath(info.dli_fname, nullptr);
        file = real ? real : info.dli_fname;
        std::free(real);
    }
    std::lock_guard guard(registry_lock);
    module_handle handle = next_handle;
    next_handle += 0x10000;
    registry()[handle] = module_record{file, base, resources, count};
    return handle;
}

void module_unregister(module_handle module) {
    std::lock_guard guard(registry_lock);
    registry().erase(module);
}

module_handle module_from_address(const void* address) {
    Dl_info info{};
    // A null base must be refused here, because it would match records whose own dladdr call
    // failed and left their base null.
    if (dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return 0;
    std::lock_guard guard(registry_lock);
    for (const auto& [handle, record] : registry())
        if (record.base == info.dli_fbase) return handle;
    return 0;
}

std::string module_file_name(module_handle module) {
    std::lock_guard guard(registry_lock);
    auto it = registry().find(module);
    return it == registry().end() ? std::string() : it->second.file;
}

bool resource_find(module_handle module, const char* type, int id, resource_view* out) {
    std::lock_guard guard(registry_lock);
    auto it = registry().find(module);
    if (it == registry().end() || type == nullptr) return false;
    // When two entries share type and id, the first in the array wins.
    for (std::size_t i = 0; i < it->second.count; ++i) {
        const resource_entry& entry = it->second.resources[i];
        if (entry.id == id && same_type(entry.type, type)) {
            ++it->second.loads;
            if (out) *out = resource_view{entry.data, entry.size};
            return true;
        }
    }
    return false;
}

bool resource_find(module_handle module, const char* type, const char* name, resource_view* out) {
    // Accepts numeric names only: "#101" looks up 101, while "#", "#12x" and "#70000" return
    // false. No lock is taken here, as the overload called below takes the non-recursive mutex
    // itself.
    if (name == nullptr || name[0] != '#' || name[1] == '\0') return false;
    char* end = nullptr;
    long id = std::strtol(name + 1, &end, 10);
    if (*end != '\0' || id < 0 || id > 0xFFFF) return false;
    return resource_find(module, type, static_cast<int>(id), out);
}

std::size_t resource_load_count(module_handle module) {
    std::lock_guard guard(registry_lock);
    auto it = registry().find(module);
    return it == registry().end() ? 0 : it->second.loads;
}

} // namespace platform
