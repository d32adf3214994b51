#include "aircraft.h"

#include "navdb/nav_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>

namespace host {
namespace {

// Tokens the models read and write.
enum : u32 {
    GROUND_ELEVATION = 2,
    ADF_FREQUENCY = 16, ADF_IDENT = 19, NAV1_FREQUENCY = 24, NAV2_FREQUENCY = 27,
    DME_DISTANCE = 31, DME_SPEED = 32, ADF_BEARING = 39, NAV1_IDENT = 47, NAV2_IDENT = 56,
    NAV2_BEARING = 59, ON_GROUND = 60, AIRSPEED = 61, MACH = 64, VERTICAL_SPEED = 65,
    LATITUDE = 71, LONGITUDE = 72, ALTITUDE_MSL_METRES = 73, ALTITUDE = 74, BARO_INHG = 76,
    PITCH = 78, BANK = 80, HEADING = 81, MAGNETIC_VARIATION = 82, HEADING_TRUE = 86,
    OUTSIDE_AIR_TEMP = 341, WIND_X = 345, WIND_Y = 346, PARKING_BRAKE = 323, SPOILERS = 325,
    FLAPS = 328,
};
constexpr u32 FUEL_TANKS[] = {303, 304, 305};

struct engine_tokens {
    u32 throttle, n1, n2, fuel_flow, egt;
};
constexpr engine_tokens ENGINES[] = {
    {128, 136, 135, 138, 144},
    {163, 171, 170, 173, 179},
};

// Units of the tokens.
constexpr double PERCENT_RAW = 16384.0 / 100; // N1, N2
constexpr double THROTTLE_FULL = 16384, THROTTLE_FULL_REVERSE = -4096;
constexpr double FUEL_FLOW_RAW = 66.138;      // per kilogram a minute
constexpr double EGT_RAW = 19.05;             // per degree C
constexpr double KG_PER_GALLON = 2.9944207565998364;
constexpr double MACH_RAW = 20480;
constexpr double VS_FACTOR = 0.780288;        // feet per minute per unit
constexpr double SURFACE_FULL = 16383;        // flaps and spoilers
constexpr double LONGITUDE_RAW_PER_DEGREE = 281474976710656.0 / 360; // 2^48 a turn

constexpr double KNOT = 0.514444;             // metres per second
constexpr double FOOT = 0.3048;               // metres
constexpr double NAUTICAL_MILE = 1852;        // metres
constexpr double FT_PER_MIN = FOOT / 60;      // metres per second
constexpr double DEG = std::numbers::pi / 180;
constexpr double GRAVITY = 9.80665;

// The engines: idle and full-thrust spool speeds, spool lags, exhaust temperature and fuel flow.
constexpr double IDLE_N1 = 20, MAX_N1 = 100, REVERSE_N1 = 70; // percent
constexpr double IDLE_N2 = 60, MAX_N2 = 100;
constexpr double N1_LAG = 2.5, N2_LAG = 1.8, EGT_LAG = 3.0, FUEL_FLOW_LAG = 1.0; // seconds
constexpr double IDLE_EGT = 420, MAX_EGT = 850;               // degrees C
constexpr double IDLE_FUEL_FLOW = 5, MAX_FUEL_FLOW = 45;      // kilograms a minute
constexpr double MAX_THRUST = 120000;                         // newtons an engine, at sea level
constexpr double REVERSE_SHARE = 0.35;                        // of forward thrust at the same N1
constexpr double THRUST_MACH_LAPSE = 0.5;                     // thrust lost a unit of Mach

// The airframe: wing area, mass without fuel, lift and drag coefficients.
constexpr double WING_AREA = 122.6;         // square metres
constexpr double ZERO_FUEL_MASS = 55000;    // kilograms
constexpr double CL_ZERO = 0.3, CL_ALPHA = 5.0, CL_MAX = 1.45; // clean; per radian
constexpr double FLAPS_CL = 0.9, FLAPS_CL_MAX = 1.1;          // added with full flaps
constexpr double SPOILERS_CL = 0.4;                           // taken with full spoilers
constexpr double CD_ZERO = 0.024, CD_INDUCED = 0.045;         // cd = cd0 + k cl^2
constexpr double FLAPS_CD = 0.08, SPOILERS_CD = 0.06;
constexpr double ROLLING_FRICTION = 0.015, BRAKE_FRICTION = 0.5;

double clamp(double v, double low, double high) { return std::min(std::max(v, low), high); }

double wrap(double v, double turn) {
    v = std::fmod(v, turn);
    return v < 0 ? v + turn : v;
}

// First-order lag over dt: exact for any step, so a value never passes its target.
double lag(double value, double target, double time_constant, double dt) {
    return target + (value - target) * std::exp(-dt / time_constant);
}

// The standard atmosphere at h metres: density (kg/m3) and speed of sound (m/s).
void standard_atmosphere(double h, double* density, double* sound_speed) {
    constexpr double TROPOPAUSE = 11000, T0 = 288.15, LAPSE = 0.0065, T11 = 216.65;
    h = std::max(h, -1000.0);
    double t = h < TROPOPAUSE ? T0 - LAPSE * h : T11;
    double rho = 1.225 * std::pow(t / T0, 4.2559);
    if (h >= TROPOPAUSE) rho *= std::exp(-(h - TROPOPAUSE) / 6341.6); // isothermal above
    *density = rho;
    *sound_speed = std::sqrt(1.4 * 287.053 * t);
}

// A field of a line, up to its first zero byte.
std::string field(const std::string& line, nav_field f) {
    if (f.column >= line.size()) return {};
    std::string text = line.substr(f.column, f.width);
    return text.substr(0, text.find('\0'));
}
double number(const std::string& line, nav_field f) {
    return std::strtod(field(line, f).c_str(), nullptr);
}

int bcd_digit(i32 bcd, int n) { return (bcd >> (4 * n)) & 0xF; }

} // namespace

std::vector<radio_station> read_stations(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<radio_station> stations;
    std::size_t length = text.find('\n') + 1; // the header is as long as every data line
    if (length == 0) return stations;
    for (std::size_t at = length; at + length <= text.size(); at += length) {
        std::string line = text.substr(at, length);
        radio_station s;
        s.ident = field(line, nav_station::IDENTIFIER);
        s.frequency = std::lround(number(line, nav_station::FREQUENCY));
        s.elevation_ft = number(line, nav_station::ELEVATION);
        s.latitude = number(line, nav_station::LATITUDE);
        s.longitude = number(line, nav_station::LONGITUDE);
        stations.push_back(std::move(s));
    }
    return stations;
}

const radio_station* find_station(const std::vector<radio_station>& stations, const std::string& ident,
                                  long frequency) {
    for (const radio_station& s : stations)
        if (s.ident == ident && s.frequency == frequency) return &s;
    return nullptr;
}

long nav_frequency_khz(i32 bcd) {
    return 100000 + (bcd_digit(bcd, 3) * 10 + bcd_digit(bcd, 2)) * 1000 +
           (bcd_digit(bcd, 1) * 10 + bcd_digit(bcd, 0)) * 10;
}

long adf_frequency_khz(i32 bcd) { return bcd_digit(bcd, 2) * 100 + bcd_digit(bcd, 1) * 10 + bcd_digit(bcd, 0); }

double distance_metres(double lat1, double lon1, double lat2, double lon2) {
    const double radius = METRES_PER_DEGREE / DEG;
    double dlat = (lat2 - lat1) * DEG, dlon = (lon2 - lon1) * DEG;
    double h = std::pow(std::sin(dlat / 2), 2) +
               std::cos(lat1 * DEG) * std::cos(lat2 * DEG) * std::pow(std::sin(dlon / 2), 2);
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(h)));
}

double bearing_degrees(double lat1, double lon1, double lat2, double lon2) {
    double dlon = (lon2 - lon1) * DEG;
    double y = std::sin(dlon) * std::cos(lat2 * DEG);
    double x = std::cos(lat1 * DEG) * std::sin(lat2 * DEG) - std::sin(lat1 * DEG) * std::cos(lat2 * DEG) * std::cos(dlon);
    return wrap(std::atan2(y, x) / DEG, 360);
}

double aircraft_latitude(variable_store& vars) { return vars.read_number(LATITUDE) / METRES_PER_DEGREE; }

double aircraft_longitude(variable_store& vars) {
    double degrees = vars.read_number(LONGITUDE) / LONGITUDE_RAW_PER_DEGREE;
    return degrees >= 180 ? degrees - 360 : degrees;
}

aircraft::aircraft(variable_store& vars, const std::string& sim_folder) : vars_(vars) {
    if (sim_folder.empty()) return;
    vors_ = read_stations(sim_folder + "/NavData/vor.dat");
    ndbs_ = read_stations(sim_folder + "/NavData/ndb.dat");
}

int aircraft::advance(double seconds) {
    double total = remainder_ + std::max(seconds, 0.0);
    int steps = static_cast<int>(std::floor(total / AIRCRAFT_STEP_SECONDS + 1e-9));
    remainder_ = std::max(0.0, total - steps * AIRCRAFT_STEP_SECONDS);
    for (int i = 0; i < steps; ++i) step();
    return steps;
}

void aircraft::step() {
    const double dt = AIRCRAFT_STEP_SECONDS;
    run_atmosphere();
    run_engines(dt);
    run_flight(dt);
    run_position(dt);
    run_radios();
}

void aircraft::run_atmosphere() { standard_atmosphere(read(ALTITUDE_MSL_METRES), &density_, &sound_speed_); }

void aircraft::run_engines(double dt) {
    fuel_kg_ = 0;
    for (u32 tank : FUEL_TANKS) fuel_kg_ += std::max(0.0, read(tank)) * KG_PER_GALLON;
    const bool fed = fuel_kg_ > 0; // without fuel the engines run down
    thrust_ = 0;
    double burn_kg = 0;
    for (const engine_tokens& e : ENGINES) {
        double throttle = clamp(read(e.throttle), THROTTLE_FULL_REVERSE, THROTTLE_FULL);
        double n1_target = throttle >= 0 ? IDLE_N1 + (MAX_N1 - IDLE_N1) * throttle / THROTTLE_FULL
                                         : IDLE_N1 + (REVERSE_N1 - IDLE_N1) * throttle / THROTTLE_FULL_REVERSE;
        double n2_target = IDLE_N2 + (MAX_N2 - IDLE_N2) * (n1_target - IDLE_N1) / (MAX_N1 - IDLE_N1);
        if (!fed) n1_target = n2_target = 0;
        double n1 = lag(read(e.n1) / PERCENT_RAW, n1_target, N1_LAG, dt);
        double n2 = lag(read(e.n2) / PERCENT_RAW, n2_target, N2_LAG, dt);
        double power = fed ? clamp((n1 - IDLE_N1) / (MAX_N1 - IDLE_N1), 0, 1) : 0;
        double egt_target = fed ? IDLE_EGT + (MAX_EGT - IDLE_EGT) * power : read(OUTSIDE_AIR_TEMP);
        double flow_target = fed ? IDLE_FUEL_FLOW + (MAX_FUEL_FLOW - IDLE_FUEL_FLOW) * power : 0;
        double egt = lag(read(e.egt) / EGT_RAW, egt_target, EGT_LAG, dt);
        double flow = lag(read(e.fuel_flow) / FUEL_FLOW_RAW, flow_target, FUEL_FLOW_LAG, dt);
        write(e.n1, n1 * PERCENT_RAW);
        write(e.n2, n2 * PERCENT_RAW);
        write(e.egt, egt * EGT_RAW);
        write(e.fuel_flow, flow * FUEL_FLOW_RAW);
        double thrust = MAX_THRUST * (n1 / 100) * (n1 / 100) * std::pow(density_ / 1.225, 0.7) *
                        std::max(0.0, 1 - THRUST_MACH_LAPSE * read(MACH) / MACH_RAW);
        thrust_ += throttle < 0 ? -REVERSE_SHARE * thrust : thrust;
        burn_kg += flow * dt / 60;
    }
    // The burn comes equally from every tank that still holds fuel.
    double burn = std::min(burn_kg, fuel_kg_) / KG_PER_GALLON;
    for (int pass = 0; pass < 3 && burn > 1e-12; ++pass) {
        int holding = 0;
        for (u32 tank : FUEL_TANKS) holding += read(tank) > 0;
        if (holding == 0) break;
        double share = burn / holding;
        for (u32 tank : FUEL_TANKS) {
            double taken = std::min(share, std::max(0.0, read(tank)));
            write(tank, std::max(0.0, read(tank)) - taken);
            burn -= taken;
        }
    }
}

void aircraft::run_flight(double dt) {
    const double mass = ZERO_FUEL_MASS + fuel_kg_;
    const double weight = mass * GRAVITY;
    const double ground = read(GROUND_ELEVATION) / 256;
    const double flaps = clamp(read(FLAPS) / SURFACE_FULL, 0, 1);
    const double spoilers = clamp(read(SPOILERS) / SURFACE_FULL, 0, 1);
    const double pitch = -read(PITCH) * DEG; // nose up positive
    const double bank = read(BANK) * DEG;    // left wing down positive
    const double cl_zero = CL_ZERO + FLAPS_CL * flaps - SPOILERS_CL * spoilers;
    const double cl_max = CL_MAX + FLAPS_CL_MAX * flaps - SPOILERS_CL * spoilers;
    const double cd_zero = CD_ZERO + FLAPS_CD * flaps + SPOILERS_CD * spoilers;

    double tas = std::max(0.0, read(AIRSPEED)) * KNOT / std::sqrt(density_ / 1.225);
    double height = read(ALTITUDE_MSL_METRES);
    double heading = read(HEADING);
    bool on_ground = read(ON_GROUND) != 0;
    double gamma = 0;

    const double q = 0.5 * density_ * tas * tas;
    auto lift_coefficient = [&](double alpha) { return clamp(cl_zero + CL_ALPHA * alpha, -cl_max, cl_max); };

    if (on_ground) {
        // Rolling along the heading: thrust against drag and the wheels' friction, which can stop
        // the aircraft but never push it backwards; it lifts off once the wing carries it.
        double cl = lift_coefficient(pitch);
        double lift = q * WING_AREA * cl;
        double drag = q * WING_AREA * (cd_zero + CD_INDUCED * cl * cl);
        double friction = (read(PARKING_BRAKE) != 0 ? BRAKE_FRICTION : ROLLING_FRICTION) * std::max(0.0, weight - lift);
        double push = thrust_ - drag;
        if (tas > 0)
            tas = std::max(0.0, tas + (push - friction) / mass * dt);
        else if (push > friction)
            tas = (push - friction) / mass * dt;
        height = ground;
        if (lift > weight) on_ground = false;
    } else {
        // A point mass on its flight path, the pitch attitude held: the angle of attack is the
        // pitch less the path angle; lift bends the path, thrust less drag and weight speed it up.
        double v = std::max(tas, 1.0);
        gamma = std::asin(clamp(read(VERTICAL_SPEED) * VS_FACTOR * FT_PER_MIN / v, -1, 1));
        double cl = lift_coefficient(pitch - gamma);
        double lift = q * WING_AREA * cl;
        double drag = q * WING_AREA * (cd_zero + CD_INDUCED * cl * cl);
        double accel = (thrust_ - drag) / mass - GRAVITY * std::sin(gamma);
        double climb_rate = (lift * std::cos(bank) - weight * std::cos(gamma)) / (mass * v);
        double turn_rate = -lift * std::sin(bank) / (mass * v * std::max(std::cos(gamma), 0.1));
        tas = std::max(0.0, tas + accel * dt);
        gamma = clamp(gamma + climb_rate * dt, -std::numbers::pi / 2, std::numbers::pi / 2);
        heading += turn_rate * dt / DEG;
        height += tas * std::sin(gamma) * dt;
        if (height <= ground) { // touchdown
            height = ground;
            gamma = 0;
            on_ground = true;
        }
    }

    standard_atmosphere(height, &density_, &sound_speed_);
    tas_ = tas;
    ground_speed_ = tas * std::cos(gamma);
    heading = wrap(heading, 360);
    write(AIRSPEED, tas * std::sqrt(density_ / 1.225) / KNOT);
    write(MACH, tas / sound_speed_ * MACH_RAW);
    write(VERTICAL_SPEED, tas * std::sin(gamma) / FT_PER_MIN / VS_FACTOR);
    write(ALTITUDE_MSL_METRES, height);
    // The altimeter reads about 1,000 feet per inch of mercury set above standard pressure.
    write(ALTITUDE, height / FOOT + (read(BARO_INHG) - 29.92) * 1000);
    write(ON_GROUND, on_ground ? 1 : 0);
    write(HEADING, heading);
    write(HEADING_TRUE, wrap(heading + read(MAGNETIC_VARIATION), 360));
}

void aircraft::run_position(double dt) {
    const double track = read(HEADING_TRUE) * DEG;
    velocity_north_ = ground_speed_ * std::cos(track);
    velocity_east_ = ground_speed_ * std::sin(track);
    if (read(ON_GROUND) == 0) { // in the air the wind carries the aircraft
        velocity_north_ += read(WIND_Y) * KNOT;
        velocity_east_ += read(WIND_X) * KNOT;
    }
    const double pole = 90 * METRES_PER_DEGREE;
    double north = clamp(read(LATITUDE) + velocity_north_ * dt, -pole, pole);
    write(LATITUDE, north);
    double across = std::cos(north / METRES_PER_DEGREE * DEG) * METRES_PER_DEGREE; // metres a degree east
    if (across > 1e-6) {
        double east = read(LONGITUDE) + velocity_east_ * dt / across * LONGITUDE_RAW_PER_DEGREE;
        write(LONGITUDE, wrap(east, 360 * LONGITUDE_RAW_PER_DEGREE));
    }
}

void aircraft::run_radios() {
    const double lat = aircraft_latitude(vars_), lon = aircraft_longitude(vars_);
    const double heading = read(HEADING_TRUE);
    auto tuned = [&](tuned_radio& radio, const std::vector<radio_station>& list, u32 ident, long khz) {
        const std::string name = vars_.read_text(ident);
        if (radio.khz != khz || radio.ident != name) radio = {name, khz, find_station(list, name, khz)};
        return radio.station;
    };
    auto relative_bearing = [&](const radio_station& s) {
        return wrap(bearing_degrees(lat, lon, s.latitude, s.longitude) - heading, 360);
    };
    if (const radio_station* s = tuned(nav1_, vors_, NAV1_IDENT, nav_frequency_khz(static_cast<i32>(read(NAV1_FREQUENCY))))) {
        double across = distance_metres(lat, lon, s->latitude, s->longitude);
        double up = read(ALTITUDE_MSL_METRES) - s->elevation_ft * FOOT;
        write(DME_DISTANCE, std::hypot(across, up) / NAUTICAL_MILE);
        double towards = bearing_degrees(lat, lon, s->latitude, s->longitude) * DEG;
        double closing = velocity_north_ * std::cos(towards) + velocity_east_ * std::sin(towards);
        write(DME_SPEED, std::abs(closing) / KNOT);
    }
    if (const radio_station* s = tuned(nav2_, vors_, NAV2_IDENT, nav_frequency_khz(static_cast<i32>(read(NAV2_FREQUENCY)))))
        write(NAV2_BEARING, relative_bearing(*s));
    if (const radio_station* s = tuned(adf_, ndbs_, ADF_IDENT, adf_frequency_khz(static_cast<i32>(read(ADF_FREQUENCY)))))
        write(ADF_BEARING, relative_bearing(*s));
}

} // namespace host
