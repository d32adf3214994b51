// A program outside the panel that reads the GPS unit's two mappings by name, as the companion
// dialog or a moving map would:
//   gps_records_reader NAMESPACE
// prints the plan mapping's size and every leg of it that holds anything, then the status
// mapping's size and its record, one field a word. Exit status: 0 read, 2 a mapping is missing.
#include "gauges/gps_unit/gps_format.h"

#include "platform/shared_memory.h"

#include <cstdio>
#include <cstring>

namespace {

void print_coordinate(const coord_record& c) {
    std::printf("%c %d %d %d %.4f", c.hemisphere ? c.hemisphere : '-', c.degrees, c.minutes,
                c.seconds, c.decimal_minutes);
}

// The view of a mapping and its size, or nullptr.
const unsigned char* open_view(const char* name, std::size_t* size) {
    platform::shared_memory* handle = platform::shared_memory_open(name);
    if (handle == nullptr) return nullptr;
    *size = platform::shared_memory_size(handle);
    // The view keeps the object alive; the handle is not needed any more.
    const void* view = platform::shared_memory_map(handle, platform::view_access::read);
    platform::shared_memory_close(handle);
    return static_cast<const unsigned char*>(view);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !platform::shared_memory_set_namespace(argv[1])) {
        std::fprintf(stderr, "usage: gps_records_reader NAMESPACE\n");
        return 1;
    }
    std::size_t plan_size = 0, status_size = 0;
    const unsigned char* plan = open_view(GPS_PLAN_MAPPING, &plan_size);
    const unsigned char* status = open_view(GPS_STATUS_MAPPING, &status_size);
    if (plan == nullptr || status == nullptr) {
        if (plan) platform::shared_memory_unmap(const_cast<unsigned char*>(plan));
        if (status) platform::shared_memory_unmap(const_cast<unsigned char*>(status));
        return 2;
    }

    std::printf("plan %zu\n", plan_size);
    for (int k = 0; k < LEG_TABLE_SIZE; ++k) {
        leg_record leg;
        std::memcpy(&leg, plan + k * sizeof leg, sizeof leg);
        if (leg.ident[0] == '\0' && leg.name[0] == '\0') continue;
        std::printf("leg %d %s|%s|", k + 1, leg.ident, leg.name);
        print_coordinate(leg.longitude);
        std::printf("|");
        print_coordinate(leg.latitude);
        std::printf("\n");
    }

    gps_com_record r;
    std::memcpy(&r, status, sizeof r);
    std::printf("status %zu\nposition ", status_size);
    print_coordinate(r.aircraft_lat);
    std::printf("|");
    print_coordinate(r.aircraft_lon);
    std::printf("\ncourse %d steer %d heading %d altitude %d speed %d distance %.3f ete %d:%02d\n",
                r.course_to_leg, r.steer_heading, r.aircraft_heading, r.altitude_ft,
                r.ground_speed_kt, r.distance_nm, r.ete_hours, r.ete_minutes);
    std::printf("active %d wind %d no-solution %d checksum %d legs %d current %d running %d\n",
                r.gps_active, r.wind_in_use, r.no_wind_solution, r.plan_checksum, r.leg_count,
                r.current_leg, r.running);
    platform::shared_memory_unmap(const_cast<unsigned char*>(plan));
    platform::shared_memory_unmap(const_cast<unsigned char*>(status));
    return 0;
}
