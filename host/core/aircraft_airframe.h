// What the flight model and the autopilot both know of the airframe: its units, masses, wing,
// lift and drag by flap lever position, engine thrust, and the speeds that follow from them. The
// autopilot flies with the same numbers the flight model moves the aircraft by, so its commands
// trim the aircraft exactly where it can be trimmed.
#pragma once

#include "variables.h"

#include "runtime/vocabulary/tokens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::airframe {

// Tokens of the aircraft's models by their names.
using namespace ::token;
constexpr u32 FUEL_TANKS[] = {FUEL_TANK_1, FUEL_TANK_2, FUEL_TANK_3};

struct engine_tokens {
    u32 throttle, starter, n1, n2, fuel_flow, egt, fuel_selector;
};
constexpr engine_tokens ENGINES[] = {
    {THROTTLE_1, STARTER_1, N1_1, N2_1, FUEL_FLOW_1, EGT_1, FUEL_SELECTOR_1},
    {THROTTLE_2, STARTER_2, N1_2, N2_2, FUEL_FLOW_2, EGT_2, FUEL_SELECTOR_2},
};

// Units of the tokens.
constexpr double PERCENT_RAW = 16384.0 / 100; // N1, N2
constexpr double THROTTLE_FULL = 16384, THROTTLE_FULL_REVERSE = -4096;
constexpr double FUEL_FLOW_RAW = 66.138; // per kilogram a minute
constexpr double EGT_RAW = 19.05;        // per degree C
constexpr double KG_PER_GALLON = 2.9944207565998364;
constexpr double MACH_RAW = 20480;
constexpr double VS_FACTOR = 0.780288;                               // feet per minute per unit
constexpr double SURFACE_FULL = 16383;                               // flaps and spoilers
constexpr double LONGITUDE_RAW_PER_DEGREE = 281474976710656.0 / 360; // 2^48 a turn

constexpr double KNOT = 0.514444;        // metres per second
constexpr double FOOT = 0.3048;          // metres
constexpr double NAUTICAL_MILE = 1852;   // metres
constexpr double FT_PER_MIN = FOOT / 60; // metres per second
constexpr double DEG = std::numbers::pi / 180;
constexpr double GRAVITY = 9.80665;
constexpr double SEA_LEVEL_DENSITY = 1.225;

// The engines: idle and full-thrust spool speeds, spool lags, exhaust temperature and fuel flow.
constexpr double IDLE_N1 = 20, MAX_N1 = 100, REVERSE_N1 = 70; // percent
constexpr double IDLE_N2 = 60, MAX_N2 = 100;
constexpr double MAX_THRUST = 120000;     // newtons an engine, at sea level
constexpr double REVERSE_SHARE = 0.35;    // of forward thrust at the same N1
constexpr double THRUST_MACH_LAPSE = 0.5; // thrust lost a unit of Mach

// The airframe: wing area, mass without fuel, lift and drag coefficients.
constexpr double WING_AREA = 122.6;                            // square metres
constexpr double ZERO_FUEL_MASS = 55000;                       // kilograms
constexpr double CL_ZERO = 0.3, CL_ALPHA = 5.5, CL_MAX = 1.45; // clean; per radian
constexpr double SPOILERS_CL = 0.4;                            // taken with full spoilers
constexpr double CD_ZERO = 0.024, CD_INDUCED = 0.045;          // cd = cd0 + k cl^2
constexpr double SPOILERS_CD = 0.06;
constexpr double ROTATION_SPEED_FACTOR = 1.05; // rotation at 1.05 stall speeds

inline double clamp(double v, double low, double high) {
    return std::min(std::max(v, low), high);
}

inline double wrap(double v, double turn) {
    v = std::fmod(v, turn);
    return v < 0 ? v + turn : v;
}
inline double wrap180(double degrees) {
    return std::remainder(degrees, 360.0);
}

// Lift and drag added by the flaps (slats with them) at each lever detent, in between in
// proportion: the first detent is mostly slats, which raise the stall lift more than the drag.
struct flap_detent {
    double lever; // 0 .. 1 of the lever's travel
    double cl_zero, cl_max, cd_zero;
};
constexpr flap_detent FLAP_DETENTS[] = {
    {0.00, 0.00, 0.00, 0.000}, {0.25, 0.45, 0.55, 0.010}, {0.50, 0.60, 0.80, 0.020},
    {0.75, 0.75, 1.00, 0.040}, {1.00, 0.95, 1.30, 0.080},
};

struct aero_coefficients {
    double cl_zero, cl_max, cd_zero;
};

// The wing's coefficients with the flap lever and spoiler positions of the tokens.
inline aero_coefficients aero(variable_store& vars) {
    double flaps = clamp(vars.read_number(FLAPS) / SURFACE_FULL, 0, 1);
    double spoilers = clamp(vars.read_number(SPOILERS) / SURFACE_FULL, 0, 1);
    const flap_detent* low = &FLAP_DETENTS[0];
    const flap_detent* high = &FLAP_DETENTS[1];
    for (std::size_t i = 1; i < std::size(FLAP_DETENTS); ++i) {
        low = &FLAP_DETENTS[i - 1];
        high = &FLAP_DETENTS[i];
        if (flaps <= high->lever) break;
    }
    double f = (flaps - low->lever) / (high->lever - low->lever);
    auto mix = [f](double a, double b) { return a + (b - a) * f; };
    return {CL_ZERO + mix(low->cl_zero, high->cl_zero) - SPOILERS_CL * spoilers,
            CL_MAX + mix(low->cl_max, high->cl_max) - SPOILERS_CL * spoilers,
            CD_ZERO + mix(low->cd_zero, high->cd_zero) + SPOILERS_CD * spoilers};
}

inline double fuel_kg(variable_store& vars) {
    double kg = 0;
    for (u32 tank : FUEL_TANKS)
        kg += std::max(0.0, vars.read_number(tank)) * KG_PER_GALLON;
    return kg;
}
inline double mass_kg(variable_store& vars) {
    return ZERO_FUEL_MASS + fuel_kg(vars);
}

// Indicated airspeed (knots) at which the wing carries the weight at its highest lift: the
// stall speed in level flight; the aircraft rotates at ROTATION_SPEED_FACTOR times it.
inline double stall_speed_knots(variable_store& vars) {
    double lift_max = std::max(0.1, aero(vars).cl_max);
    return std::sqrt(2 * mass_kg(vars) * GRAVITY / (SEA_LEVEL_DENSITY * WING_AREA * lift_max)) /
           KNOT;
}
inline double rotation_speed_knots(variable_store& vars) {
    return ROTATION_SPEED_FACTOR * stall_speed_knots(vars);
}

// Thrust of one engine at N1 percent, at this air density and Mach number; reverse thrust pushes
// back with REVERSE_SHARE of it.
inline double engine_thrust(double n1, double density, double mach) {
    return MAX_THRUST * (n1 / 100) * (n1 / 100) * std::pow(density / SEA_LEVEL_DENSITY, 0.7) *
           std::max(0.0, 1 - THRUST_MACH_LAPSE * mach);
}

// N1 percent a forward throttle lever position asks for, and the lever for an N1.
inline double throttle_n1(double throttle) {
    return throttle >= 0
               ? IDLE_N1 + (MAX_N1 - IDLE_N1) * std::min(throttle, THROTTLE_FULL) / THROTTLE_FULL
               : IDLE_N1 + (REVERSE_N1 - IDLE_N1) * std::max(throttle, THROTTLE_FULL_REVERSE) /
                               THROTTLE_FULL_REVERSE;
}
inline double n1_throttle(double n1) {
    return clamp((n1 - IDLE_N1) / (MAX_N1 - IDLE_N1), 0, 1) * THROTTLE_FULL;
}

// The standard atmosphere at h metres: density (kg/m3) and speed of sound (m/s).
inline void standard_atmosphere(double h, double* density, double* sound_speed) {
    constexpr double TROPOPAUSE = 11000, T0 = 288.15, LAPSE = 0.0065, T11 = 216.65;
    h = std::max(h, -1000.0);
    double t = h < TROPOPAUSE ? T0 - LAPSE * h : T11;
    double rho = SEA_LEVEL_DENSITY * std::pow(t / T0, 4.2559);
    if (h >= TROPOPAUSE) rho *= std::exp(-(h - TROPOPAUSE) / 6341.6); // isothermal above
    *density = rho;
    *sound_speed = std::sqrt(1.4 * 287.053 * t);
}

} // namespace host::airframe
