// The GPS unit's flight plan: the plan file, its loader with its status codes, and the leg table.
//
// The loader is shared by the unit and by its companion dialog, which reads the file the same way
// before editing it.
#pragma once

#include "gauges/gps_unit/gps_format.h"

#include <cstdio>

constexpr int LEG_IDENT_CHARS = 5;
constexpr int LEG_NAME_CHARS = 20;
constexpr int PLAN_LINE_BUFFER = 256; // a line holds at most 255 characters
constexpr int PLAN_LINES_PER_LEG = 5;

// The plan file, relative to the simulator's folder.
constexpr const char* PLAN_FILE = ".\\Pelto-GPS.dat";

enum coordinate_form { LONGITUDE_FORM, LATITUDE_FORM };

// Status codes of the loader; 1 while all is well, 0 at the end of the file.
enum plan_status : i32 {
    PLAN_END = 0,
    PLAN_OK = 1,
    PLAN_LINE_TOO_LONG = 100,
    PLAN_WRONG_HEMISPHERE = 101,
    PLAN_DIGITS_MISSING = 102,
    PLAN_LONGITUDE_ABOVE_180 = 103,
    PLAN_LATITUDE_ABOVE_90 = 104,
    PLAN_MINUTES_OUT_OF_RANGE = 105,
    PLAN_POINT_WITHOUT_DIGIT = 108,
    PLAN_TOO_MANY_LEGS = 109,
    PLAN_ENDS_INSIDE_LEG = 110,
    PLAN_READ_ERROR = 999,
};

// The legs loaded and the leg being flown. The table starts all zero; a load overwrites the
// entries it reads and leaves the rest as an earlier load left them.
struct flight_plan {
    leg_record leg_table[LEG_TABLE_SIZE] = {};
    i32 leg_count = 1;     // 1 after a failed load
    i32 current_leg = 0;   // always inside the table
    i32 plan_checksum = 0; // of the lines last loaded
};

static_assert(sizeof(flight_plan::leg_table) == 6831);

// Parses one coordinate line into `record`. Returns `status` (1) on success, else a code.
i32 parse_coordinate(coord_record& record, const char* line, coordinate_form form, i32 status);

// Loads the plan file. Returns 1 on success; 0 on failure, with the error text ("Open data file
// error", "Leg %d Line %d (%03d)") in the name of the current leg and leg_count 1.
i32 load_flight_plan(flight_plan& plan, const char* path = PLAN_FILE);
// The same from an open file (not closed here); `status` receives the loader's final status.
i32 load_flight_plan(flight_plan& plan, std::FILE* file, i32* status = nullptr);
