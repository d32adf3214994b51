/*
 * Keeps a named shared-memory block as a handle and a view that are either both set or both null.
 * Opening undoes a half-finished result, writing does nothing without a view, and closing nulls
 * both so that a later write has no effect.
 */
#include "gauges/gps_unit/gps_records.h"

#include <cstring>

bool mapping_open(gps_mapping& mapping, const char* name) {
    mapping.handle = platform::shared_memory_create(name, platform::shared_memory_granularity());
    if (mapping.handle == nullptr) return false;
    // An object that another program created smaller than a unit cannot take the records.
    if (platform::shared_memory_size(mapping.handle) >= sizeof(flight_plan::leg_table))
        mapping.view =
            platform::shared_memory_map(mapping.handle, platform::view_access::read_write);
    // The view is still null here when the object was too small as well as when mapping it failed.
    if (mapping.view == nullptr) {
        platform::shared_memory_close(mapping.handle);
        mapping.handle = nullptr;
        return false;
    }
    return true;
}

bool mapping_exists(const gps_mapping& mapping) {
    return mapping.view != nullptr;
}

void mapping_write(gps_mapping& mapping, const void* data, std::size_t size) {
    if (mapping.view != nullptr) std::memcpy(mapping.view, data, size);
}

void mapping_close(gps_mapping& mapping) {
    if (mapping.view != nullptr) platform::shared_memory_unmap(mapping.view);
    platform::shared_memory_close(mapping.handle);
    mapping.view = nullptr;
    mapping.handle = nullptr;
}
