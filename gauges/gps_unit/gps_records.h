// The two named mappings in which the GPS unit publishes its plan and its status for programs
// outside the panel (the companion dialog among them; their records: gps_format.h). The unit only
// writes them. Each is one allocation-granularity unit of the system's paging file, mapped whole
// for writing.
#pragma once

#include "gauges/gps_unit/flight_plan.h"

#include "platform/shared_memory.h"

// One named mapping held by the unit: absent when it could not be created or mapped.
struct gps_mapping {
    platform::shared_memory* handle = nullptr;
    void* view = nullptr;
};

// Creates (or opens) the mapping and maps it whole; on failure the mapping stays absent.
bool mapping_open(gps_mapping& mapping, const char* name);
bool mapping_exists(const gps_mapping& mapping);
// Copies `size` bytes to the start of the view (nothing when the mapping is absent).
void mapping_write(gps_mapping& mapping, const void* data, std::size_t size);
void mapping_close(gps_mapping& mapping);
