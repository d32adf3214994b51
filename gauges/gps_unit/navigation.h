// The GPS unit's navigation arithmetic: course and distance on the sphere from the aircraft to a
// waypoint, true airspeed, and the wind triangle that gives the heading to steer and the ground
// speed. Plain functions of their inputs; the unit calls them once a navigation cycle.
#pragma once

#include "gauges/gps_unit/flight_plan.h"

// The angle of a coordinate in radians, negative west and south.
double coordinate_radians(char hemisphere, double degrees, double minutes);

struct leg_geometry {
    double true_course; // degrees, 0 to 360
    double km;
    double distance_nm;
};
// From the aircraft (longitude, latitude) to the waypoint.
leg_geometry measure_leg(const coord_record& aircraft_lon, const coord_record& aircraft_lat,
                         const coord_record& waypoint_lon, const coord_record& waypoint_lat);

// Knots from the outside air temperature (degrees C) and Mach x 20480.
double true_airspeed_kt(double outside_air_temp, double mach_raw);

struct wind_solution {
    double heading;      // magnetic heading to steer, degrees
    double ground_speed; // knots; 0 without a solution
    bool no_solution;
};
// The heading that holds magnetic course `course` with true airspeed `tas` in the wind of speed
// `wind_speed` moving (x east, y north); `variation` is subtracted from true directions. Both
// speeds must be above 0.
wind_solution solve_wind_triangle(double course, double tas, double wind_speed, double wind_x,
                                  double wind_y, double variation);

// Degrees into 0 to 360: plus 360 when negative.
inline double positive_degrees(double degrees) {
    return degrees < 0 ? degrees + 360 : degrees;
}
