#include "aircraft.h"

#include "aircraft_airframe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {
namespace {

using namespace airframe;

// The engines: spool lags, exhaust temperature, fuel flow, and the start.
constexpr double N1_LAG = 2.5, N2_LAG = 1.8, EGT_LAG = 3.0, FUEL_FLOW_LAG = 1.0; // seconds
constexpr double START_LAG = 6.0;                        // from light-off to idle
constexpr double IDLE_EGT = 420, MAX_EGT = 850;          // degrees C
constexpr double IDLE_FUEL_FLOW = 5, MAX_FUEL_FLOW = 45; // kilograms a minute
constexpr double CRANK_N2 = 25, LIGHT_OFF_N2 = 20;       // percent: the starter turns it to
constexpr double STARTED_N2 = IDLE_N2 - 2;               // the starter switch goes to run here
constexpr double CRANK_N1 = 5;
constexpr double STARTER_OFF = 0, STARTER_START = 1, STARTER_RUN = 2; // starter switch positions

constexpr double ROLLING_FRICTION = 0.015, BRAKE_FRICTION = 0.5;
constexpr double ROTATION_RATE = 3;     // degrees a second
constexpr double MAX_GROUND_PITCH = 15; // degrees nose up

// First-order lag over dt: exact for any step, so a value never passes its target.
double lag(double value, double target, double time_constant, double dt) {
    return target + (value - target) * std::exp(-dt / time_constant);
}

// The tanks a fuel selector feeds its engine from: 1 all, 2 the first, 3 the second, 6 the third
// (centre) tank, any other value but 0 (off) all of them.
std::vector<u32> selected_tanks(i32 selector) {
    switch (selector) {
    case 0:
        return {};
    case 2:
        return {FUEL_TANKS[0]};
    case 3:
        return {FUEL_TANKS[1]};
    case 6:
        return {FUEL_TANKS[2]};
    default:
        return {std::begin(FUEL_TANKS), std::end(FUEL_TANKS)};
    }
}

// N2, EGT and fuel flow of a running engine at an N1.
double running_n2(double n1) {
    return IDLE_N2 + (MAX_N2 - IDLE_N2) * (n1 - IDLE_N1) / (MAX_N1 - IDLE_N1);
}
double power_of(double n1) {
    return clamp((n1 - IDLE_N1) / (MAX_N1 - IDLE_N1), 0, 1);
}
double running_egt(double n1) {
    return IDLE_EGT + (MAX_EGT - IDLE_EGT) * power_of(n1);
}
double running_flow(double n1) {
    return IDLE_FUEL_FLOW + (MAX_FUEL_FLOW - IDLE_FUEL_FLOW) * power_of(n1);
}

} // namespace

aircraft::aircraft(variable_store& vars, const std::string& sim_folder)
    : vars_(vars), radios_(sim_folder) {
    pitch_asked_ = pitch_written_ = read(PITCH);
}

int aircraft::advance(double seconds) {
    double total = remainder_ + std::max(seconds, 0.0);
    int steps = static_cast<int>(std::floor(total / AIRCRAFT_STEP_SECONDS + 1e-9));
    remainder_ = std::max(0.0, total - steps * AIRCRAFT_STEP_SECONDS);
    for (int i = 0; i < steps; ++i)
        step();
    return steps;
}

void aircraft::step() {
    const double dt = AIRCRAFT_STEP_SECONDS;
    run_atmosphere();
    radios_.run(vars_, velocity_north_, velocity_east_); // what the autopilot steers by
    run_autopilot(dt);
    run_engines(dt);
    run_flight(dt);
    run_position(dt);
}

void aircraft::run_atmosphere() {
    standard_atmosphere(read(ALTITUDE_MSL_METRES), &density_, &sound_speed_);
}

void aircraft::run_engines(double dt) {
    thrust_ = 0;
    for (const engine_tokens& e : ENGINES) {
        const std::vector<u32> tanks = selected_tanks(static_cast<i32>(read(e.fuel_selector)));
        double fuel = 0;
        for (u32 tank : tanks)
            fuel += std::max(0.0, read(tank));
        const double starter = read(e.starter);
        double n1 = read(e.n1) / PERCENT_RAW, n2 = read(e.n2) / PERCENT_RAW;
        const bool burning = fuel > 0 && starter != STARTER_OFF && n2 >= LIGHT_OFF_N2;
        const bool cranking = starter == STARTER_START && !burning;

        double throttle = clamp(read(e.throttle), THROTTLE_FULL_REVERSE, THROTTLE_FULL);
        const bool starting =
            burning && n2 < STARTED_N2; // lit, accelerating to idle whatever the lever
        double n1_target = starting   ? IDLE_N1 * n2 / IDLE_N2
                           : burning  ? throttle_n1(throttle)
                           : cranking ? CRANK_N1
                                      : 0;
        double n2_target = starting   ? IDLE_N2
                           : burning  ? running_n2(n1_target)
                           : cranking ? CRANK_N2
                                      : 0;
        double n2_lag = starting ? START_LAG : N2_LAG;
        n1 = lag(n1, n1_target, N1_LAG, dt);
        n2 = lag(n2, n2_target, n2_lag, dt);
        double egt_target = burning ? running_egt(n1) : read(OUTSIDE_AIR_TEMP);
        double flow_target = burning ? running_flow(n1) : 0;
        double egt = lag(read(e.egt) / EGT_RAW, egt_target, EGT_LAG, dt);
        double flow = lag(read(e.fuel_flow) / FUEL_FLOW_RAW, flow_target, FUEL_FLOW_LAG, dt);
        write(e.n1, n1 * PERCENT_RAW);
        write(e.n2, n2 * PERCENT_RAW);
        write(e.egt, egt * EGT_RAW);
        write(e.fuel_flow, flow * FUEL_FLOW_RAW);
        if (starter == STARTER_START && burning && n2 >= STARTED_N2) write(e.starter, STARTER_RUN);

        double thrust = engine_thrust(n1, density_, read(MACH) / MACH_RAW);
        thrust_ += throttle < 0 ? -REVERSE_SHARE * thrust : thrust;

        // The burn comes equally from every selected tank that still holds fuel.
        double burn = std::min(flow * dt / 60 / KG_PER_GALLON, fuel);
        for (int pass = 0; pass < 3 && burn > 1e-12; ++pass) {
            int holding = 0;
            for (u32 tank : tanks)
                holding += read(tank) > 0;
            if (holding == 0) break;
            double share = burn / holding;
            for (u32 tank : tanks) {
                double taken = std::min(share, std::max(0.0, read(tank)));
                write(tank, std::max(0.0, read(tank)) - taken);
                burn -= taken;
            }
        }
    }
}

double aircraft::ground_pitch(double dt) {
    if (read(AIRSPEED) >= rotation_speed_knots(vars_))
        rotation_ = std::min(rotation_ + ROTATION_RATE * dt, MAX_GROUND_PITCH);
    else
        rotation_ = std::max(0.0, rotation_ - ROTATION_RATE * dt); // the nose comes down
    return clamp(pitch_asked_, -rotation_, 0);                     // nose down positive
}

void aircraft::run_flight(double dt) {
    const double mass = mass_kg(vars_);
    const double weight = mass * GRAVITY;
    const double ground = read(GROUND_ELEVATION) / 256;
    const aero_coefficients wing = aero(vars_);
    bool on_ground = read(ON_GROUND) != 0;

    // A pitch the aircraft did not write itself is asked for: on the ground the nose follows it as
    // far as the rotation allows; in the air a rotation begun on the ground goes on to it.
    if (read(PITCH) != pitch_written_) pitch_asked_ = read(PITCH);
    double pitch_degrees = read(PITCH);
    if (on_ground)
        pitch_degrees = ground_pitch(dt);
    else
        pitch_degrees +=
            clamp(pitch_asked_ - pitch_degrees, -ROTATION_RATE * dt, ROTATION_RATE * dt);
    const double pitch = -pitch_degrees * DEG; // nose up positive
    if (on_ground) write(BANK, 0);             // the wheels keep the wings level
    const double bank = read(BANK) * DEG;      // left wing down positive

    double tas = std::max(0.0, read(AIRSPEED)) * KNOT / std::sqrt(density_ / SEA_LEVEL_DENSITY);
    double height = read(ALTITUDE_MSL_METRES);
    double heading = read(HEADING);
    double gamma = 0;

    const double q = 0.5 * density_ * tas * tas;
    auto lift_coefficient = [&](double alpha) {
        return clamp(wing.cl_zero + CL_ALPHA * alpha, -wing.cl_max, wing.cl_max);
    };

    if (on_ground) {
        // Rolling along the heading: thrust against drag and the wheels' friction, which can stop
        // the aircraft but never push it backwards; it lifts off once the wing carries it.
        double cl = lift_coefficient(pitch);
        double lift = q * WING_AREA * cl;
        double drag = q * WING_AREA * (wing.cd_zero + CD_INDUCED * cl * cl);
        bool braking = brakes_ || read(PARKING_BRAKE) != 0;
        double friction =
            (braking ? BRAKE_FRICTION : ROLLING_FRICTION) * std::max(0.0, weight - lift);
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
        double drag = q * WING_AREA * (wing.cd_zero + CD_INDUCED * cl * cl);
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
            rotation_ = std::max(0.0, -pitch_degrees); // the nose comes down from where it was
        }
    }

    standard_atmosphere(height, &density_, &sound_speed_);
    tas_ = tas;
    ground_speed_ = tas * std::cos(gamma);
    heading = wrap(heading, 360);
    if (on_ground) pitch_degrees = clamp(pitch_degrees, -rotation_, 0);
    pitch_written_ = pitch_degrees;
    write(PITCH, pitch_degrees);
    write(AIRSPEED, tas * std::sqrt(density_ / SEA_LEVEL_DENSITY) / KNOT);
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
    double across =
        std::cos(north / METRES_PER_DEGREE * DEG) * METRES_PER_DEGREE; // metres a degree east
    if (across > 1e-6) {
        double east = read(LONGITUDE) + velocity_east_ * dt / across * LONGITUDE_RAW_PER_DEGREE;
        write(LONGITUDE, wrap(east, 360 * LONGITUDE_RAW_PER_DEGREE));
    }
}

// Engines running at a throttle position, settled: what a started engine shows once spooled.
static void settle_engines(variable_store& vars, double throttle) {
    for (const engine_tokens& e : ENGINES) {
        if (vars.read_number(e.fuel_selector) == 0) vars.set_number(e.fuel_selector, 1);
        vars.set_number(e.starter, STARTER_RUN);
        vars.set_number(e.throttle, throttle);
        double n1 = throttle_n1(throttle);
        vars.set_number(e.n1, n1 * PERCENT_RAW);
        vars.set_number(e.n2, running_n2(n1) * PERCENT_RAW);
        vars.set_number(e.egt, running_egt(n1) * EGT_RAW);
        vars.set_number(e.fuel_flow, running_flow(n1) * FUEL_FLOW_RAW);
    }
}

void aircraft::start_ground() {
    const double ground = read(GROUND_ELEVATION) / 256;
    settle_engines(vars_, 0);
    write(ON_GROUND, 1);
    write(PARKING_BRAKE, 1);
    write(ALTITUDE_MSL_METRES, ground);
    write(ALTITUDE, ground / FOOT + (read(BARO_INHG) - 29.92) * 1000);
    for (u32 token : {AIRSPEED, MACH, VERTICAL_SPEED, PITCH, BANK})
        write(token, 0);
    pitch_asked_ = pitch_written_ = rotation_ = 0;
    brakes_ = false;
    run_atmosphere();
    radios_.run(vars_, 0, 0);
}

void aircraft::start_air(double feet, double knots) {
    const double height = (feet - (read(BARO_INHG) - 29.92) * 1000) * FOOT;
    write(ON_GROUND, 0);
    write(PARKING_BRAKE, 0);
    write(ALTITUDE_MSL_METRES, height);
    write(ALTITUDE, feet);
    write(AIRSPEED, knots);
    write(VERTICAL_SPEED, 0);
    write(BANK, 0);
    standard_atmosphere(height, &density_, &sound_speed_);
    const double tas = knots * KNOT / std::sqrt(density_ / SEA_LEVEL_DENSITY);
    const double mach = tas / sound_speed_;
    write(MACH, mach * MACH_RAW);

    // Level: lift carries the weight; thrust equals the drag.
    const aero_coefficients wing = aero(vars_);
    const double q = 0.5 * density_ * tas * tas;
    const double cl = mass_kg(vars_) * GRAVITY / (std::max(q, 1.0) * WING_AREA);
    const double alpha = (cl - wing.cl_zero) / CL_ALPHA;
    const double drag = q * WING_AREA * (wing.cd_zero + CD_INDUCED * cl * cl);
    const double full = engine_thrust(100, density_, mach);
    const double n1 = 100 * std::sqrt(clamp(drag / 2 / std::max(full, 1.0), 0, 1));
    settle_engines(vars_, n1_throttle(n1));
    write(PITCH, -alpha / DEG);
    pitch_asked_ = pitch_written_ = -alpha / DEG;
    rotation_ = 0;
    brakes_ = false;
    radios_.run(vars_, 0, 0);
}

} // namespace host
