// The records of the GPS unit as they lie in memory and in its two named mappings, where programs
// outside the panel read them: packed, little-endian, the same on every target (a 32-bit compile
// checks them too).
//
//   "PeltoGPS98_PGR_IPC"  plan mapping: its first 6831 bytes are the leg table, 99 leg_records
//   "PeltoGPS98_COM_IPC"  status mapping: its first 106 bytes are a gps_com_record
#pragma once

#include "runtime/gauge.h"

#include <cstddef>

#pragma pack(push, 1)

// A longitude ('E', 'W') or a latitude ('N', 'S') in degrees and minutes (21 bytes).
struct coord_record {
    char hemisphere;
    i32 degrees;
    i32 minutes; // whole minutes
    i32 seconds; // (minutes - whole minutes) x 60, truncated
    double decimal_minutes;
};

// One waypoint of the plan (69 bytes).
struct leg_record {
    char ident[6]; // at most 5 characters and the NUL
    char name[21]; // at most 20 characters and the NUL; also where load errors are shown
    coord_record longitude;
    coord_record latitude;
};

constexpr int LEG_TABLE_SIZE = 99;

constexpr const char* GPS_PLAN_MAPPING = "PeltoGPS98_PGR_IPC";
constexpr const char* GPS_STATUS_MAPPING = "PeltoGPS98_COM_IPC";

// The unit's status, refreshed every navigation cycle (106 bytes).
struct gps_com_record {
    coord_record aircraft_lat; // 'N' or 'S'
    coord_record aircraft_lon; // 'E' or 'W'
    i32 course_to_leg;         // magnetic, whole degrees
    i32 steer_heading;         // whole degrees
    i32 aircraft_heading;      // variable 81, truncated
    i32 altitude_ft;           // variable 74, truncated
    i32 ground_speed_kt;
    double distance_nm;
    i32 ete_hours;
    i32 ete_minutes;
    i32 gps_active; // 1 while steering
    i32 wind_in_use;
    i32 no_wind_solution;
    i32 plan_checksum; // 0 while no valid plan is loaded
    i32 leg_count;
    i32 current_leg; // 0-based; 0 while no valid plan is loaded
    i32 running;     // 1 while the unit runs, 0 once it has been killed
};

#pragma pack(pop)

static_assert(sizeof(coord_record) == 21);
static_assert(offsetof(coord_record, decimal_minutes) == 13);
static_assert(sizeof(leg_record) == 69);
static_assert(offsetof(leg_record, name) == 6);
static_assert(offsetof(leg_record, longitude) == 27);
static_assert(offsetof(leg_record, latitude) == 48);
static_assert(sizeof(leg_record) * LEG_TABLE_SIZE == 6831);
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
