// Modules and their resources.
//
// A gauge module registers itself from its library entry point: the platform keeps its file path
// and its compiled-in resources behind an instance handle, as the real platform keeps them behind
// the module's HINSTANCE. The handle is what the gauge header's instance field carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using module_handle = std::uintptr_t;

// One compiled-in resource. `type` is the resource type's name ("BITMAP", "WAVE"); bitmaps are
// stored as the real platform stores them: a DIB (info header, colour table, pixels) without the
// 14-byte file header.
struct resource_entry {
    const char* type;
    int id;
    const unsigned char* data;
    std::size_t size;
};

// Registers the module that contains `address_inside` with its resource table (which must stay
// valid while the module is loaded). Returns the module's instance handle, never 0.
module_handle module_register(const void* address_inside, const resource_entry* resources,
                              std::size_t count);
void module_unregister(module_handle module);

// The handle of the registered module whose code or data contains `address`; 0 when none.
module_handle module_from_address(const void* address);

// The module's own file name, as an absolute path; empty for an unknown handle.
std::string module_file_name(module_handle module);

// Finds a resource by type name and integer id. A name of the form "#4096" also names id 4096.
struct resource_view {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};
bool resource_find(module_handle module, const char* type, int id, resource_view* out);
bool resource_find(module_handle module, const char* type, const char* name, resource_view* out);

// The number of resource loads made through resource_find since start (tests use it to see that a
// cached resource is not loaded twice).
std::size_t resource_load_count(module_handle module);

} // namespace platform
