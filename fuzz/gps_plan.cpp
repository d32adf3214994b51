// The GPS unit's flight plan loader on any file: it returns, keeps the leg being flown inside the
// table and the leg count within it.
#include "gauges/gps_unit/flight_plan.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0; // fmemopen needs a buffer
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (file == nullptr) return 0;
    static flight_plan plan; // as the unit keeps it: each load starts from what the last one left
    i32 status = 0;
    i32 loaded = load_flight_plan(plan, file, &status);
    std::fclose(file);
    if (plan.current_leg < 0 || plan.current_leg >= LEG_TABLE_SIZE) __builtin_trap();
    if (plan.leg_count < 1 || plan.leg_count > LEG_TABLE_SIZE) __builtin_trap();
    if ((loaded == 1) != (status == PLAN_END)) __builtin_trap();
    return 0;
}
