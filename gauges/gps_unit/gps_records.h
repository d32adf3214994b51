// The two named mappings in which the GPS unit publishes its plan and its status for programs
// outside the panel (the companion dialog among them). The unit only writes them.
//
//   "PeltoGPS98_PGR_IPC"  plan mapping: its first 6831 bytes are a copy of the leg table
//   "PeltoGPS98_COM_IPC"  status mapping: its first 106 bytes are a gps_com_record
//
// Each is one allocation-granularity unit of the system's paging file, mapped whole for writing.
#pragma once

#include "flight_plan.h"

#include "platform/shared_memory.h"

constexpr const char* GPS_PLAN_MAPPING = "PeltoGPS98_PGR_IPC";
constexpr const char* GPS_STATUS_MAPPING = "PeltoGPS98_COM_IPC";

#pragma pack(push, 1)

// The unit's status, refreshed every navigation cycle (106 bytes).
struct gps_com_record {
    coord_record aircraft_lat;  // 'N' or 'S'
    coord_record aircraft_lon;  // 'E' or 'W'
    i32 course_to_leg;          // magnetic, whole degrees
    i32 steer_heading;          // whole degrees
    i32 aircraft_heading;       // variable 81, truncated
    i32 altitude_ft;            // variable 74, truncated
    i32 ground_speed_kt;
    double distance_nm;
    i32 ete_hours;
    i32 ete_minutes;
    i32 gps_active;             // 1 while steering
    i32 wind_in_use;
    i32 no_wind_solution;
    i32 plan_checksum;          // 0 while no valid plan is loaded
    i32 leg_count;
    i32 current_leg;            // 0-based; 0 while no valid plan is loaded
    i32 running;                // 1 while the unit runs, 0 once it has been killed
};

#pragma pack(pop)

static_assert(sizeof(gps_com_record) == 106);
static_assert(offsetof(gps_com_record, aircraft_lon) == 21);
static_assert(offsetof(gps_com_record, course_to_leg) == 42);
static_assert(offsetof(gps_com_record, ground_speed_kt) == 58);
static_assert(offsetof(gps_com_record, distance_nm) == 62);
static_assert(offsetof(gps_com_record, ete_hours) == 70);
static_assert(offsetof(gps_com_record, gps_active) == 78);
static_assert(offsetof(gps_com_record, plan_checksum) == 90);
static_assert(offsetof(gps_com_record, current_leg) == 98);
static_assert(offsetof(gps_com_record, running) == 102);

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
