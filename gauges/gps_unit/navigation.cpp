/*
 * Turns coordinates into vectors from the centre of a sphere, so that course and distance both
 * come out as angles between vectors. The wind solver works in a frame with the wind along x and
 * picks between two roots of a quadratic. The functions keep no state. measure_leg gives a true
 * course but solve_wind_triangle takes a magnetic one, so the variation has to come off in
 * between.
 */
#include "gauges/gps_unit/navigation.h"

#include <cmath>
#include <numbers>

namespace {

// The true pi: the unit's own 3.14159265359 put due east at 89.99999999, shown as "089".
constexpr double PI = std::numbers::pi;
constexpr double EARTH_RADIUS_M = 6371030;
constexpr double ONE_SIXTIETH = 0.016666666666666666;
constexpr double ONE_180TH = 0.005555555555555556;
constexpr double KM_PER_METRE_DEGREE =
    5.555555555555556e-06; // per degree of arc and metre of radius
constexpr double NM_PER_KM = 0.539956803456;

struct vec3 {
    double x, y, z;
};
vec3 operator-(vec3 a, vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
vec3 operator*(double k, vec3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
double dot(vec3 a, vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double length(vec3 a) {
    return std::sqrt(dot(a, a));
}

vec3 on_sphere(double longitude, double latitude) {
    return {EARTH_RADIUS_M * std::cos(latitude) * std::cos(longitude),
            EARTH_RADIUS_M * std::cos(latitude) * std::sin(longitude),
            EARTH_RADIUS_M * std::sin(latitude)};
}

// The angle between two directions, from the sine (the cross product) and the cosine together:
// exact where acos is not, near 0 and pi (the aircraft on the waypoint: 0, not a few metres). A
// zero vector (the aircraft at a pole or on the waypoint) gives 0.
double angle_between(vec3 a, vec3 b) {
    const vec3 cross = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return std::atan2(length(cross), dot(a, b));
}

bool same_sign(double a, double b) {
    return (a >= 0) == (b >= 0);
}

} // namespace

double coordinate_radians(char hemisphere, double degrees, double minutes) {
    // The letter carries the sign, so degrees and minutes add as magnitudes: S 33 30 is 2010
    // minutes, 33.5 degrees, about -0.585 radians. Letters other than W and S count as positive.
    double angle = (degrees * 60 + minutes) * ONE_SIXTIETH * ONE_180TH * PI;
    return hemisphere == 'W' || hemisphere == 'S' ? -angle : angle;
}

leg_geometry measure_leg(const coord_record& aircraft_lon, const coord_record& aircraft_lat,
                         const coord_record& waypoint_lon, const coord_record& waypoint_lat) {
    auto radians = [](const coord_record& c) {
        return coordinate_radians(c.hemisphere, c.degrees, c.decimal_minutes);
    };
    double lambda_a = radians(aircraft_lon), phi_a = radians(aircraft_lat);
    double lambda_w = radians(waypoint_lon), phi_w = radians(waypoint_lat);
    double delta_lambda = lambda_w - lambda_a;

    vec3 a = on_sphere(lambda_a, phi_a);
    vec3 w = on_sphere(lambda_w, phi_w);
    vec3 n = on_sphere(0, coordinate_radians('N', 90, 0));
    constexpr double R2 = EARTH_RADIUS_M * EARTH_RADIUS_M;
    // Taking off the part along a leaves both directions in the horizontal plane at the aircraft.
    // Dividing by R2 relies on a having length EARTH_RADIUS_M.
    vec3 north = n - (dot(n, a) / R2) * a;
    vec3 towards = w - (dot(w, a) / R2) * a;

    double theta = angle_between(north, towards);
    // angle_between gives 0 to pi and cannot tell east from west, so westward courses are
    // mirrored. From 170 W to 170 E the difference is +340 degrees, above pi: the short way is
    // west.
    if ((-PI < delta_lambda && delta_lambda < 0) || delta_lambda > PI) theta = (PI + PI) - theta;

    leg_geometry g;
    g.true_course = theta / PI * 180;
    double delta = angle_between(a, w);
    g.km = delta / PI * 180 * EARTH_RADIUS_M * PI * KM_PER_METRE_DEGREE;
    g.distance_nm = g.km * NM_PER_KM;
    return g;
}

double true_airspeed_kt(double outside_air_temp, double mach_raw) {
    // The bracket is a straight-line speed of sound in metres per second; the last factor removes
    // the 20480 and converts to knots.
    return (outside_air_temp * 0.6031 + 327.74411) * mach_raw * 9.491428185749999e-05;
}

wind_solution solve_wind_triangle(double course, double tas, double wind_speed, double wind_x,
                                  double wind_y, double variation) {
    double wind_from_true;
    if (wind_y == 0) {
        wind_from_true = wind_x >= 0 ? 270 : 90;
    } else {
        wind_from_true = 270 - std::atan2(wind_y, wind_x) / PI * 180;
        if (wind_from_true > 360) wind_from_true -= 360;
    }
    double wind_from = positive_degrees(wind_from_true - variation);
    double wind_to = wind_from + 180;
    if (wind_to > 360) wind_to -= 360;

    double alpha = (wind_to - course) * PI * ONE_180TH;
    double s = std::sin(alpha), c = std::cos(alpha), t = std::tan(alpha);
    const double H = tas, S = wind_speed;
    double u = H * H + t * t * (H * H - S * S);

    if (u >= 0) {
        double r = std::sqrt(u);
        // Both roots put airspeed plus wind on the course line, but a root may point backwards
        // along it, hence the sign test below. With course 90, airspeed 100 and a 20 knot wind
        // towards 90, ground_x is -80, then 120: the second passes and gives heading 90, ground
        // speed 120.
        const double roots[2][2] = {{-c * c * (S * t * t + r), (S - r) * c * s},
                                    {c * c * (r - S * t * t), (r + S) * c * s}};
        for (const auto& root : roots) {
            double x = root[0], y = root[1];
            double drift = positive_degrees(std::atan2(y, x) / PI * 180);
            double heading = positive_degrees(wind_to - drift);
            double ground_x = x + S;
            if (same_sign(ground_x, c * H) && same_sign(y, s * H))
                return {heading, std::sqrt(ground_x * ground_x + y * y), false};
        }
    }
    // No heading holds the course: head into the wind.
    return {wind_from, 0, true};
}
