// The simulated aircraft of the development host: a small flight model that moves the variables
// the gauges read. Its models initialise once (the radios read their stations), then run in a
// fixed order every step (atmosphere, radios, autopilot, engines, flight, position), each
// reading its inputs from the variable store and writing its outputs back to it. So a value set
// from outside (a scenario's `set`, an event, a key) is where the next step starts from, and pitch
// and bank stay at whatever was set unless the autopilot flies them.
//
// Modelled: two engines that run only with fuel selected and after a start (a starter switch at
// 1 cranks the engine, which lights at 20 % N2, accelerates to idle and puts its switch to 2, run;
// at 0, or without fuel, it runs down), whose N2, N1, EGT and fuel flow follow the throttle levers
// with spool lag, burning fuel from the tanks their selectors name; a point mass with thrust, drag
// (flaps, spoilers), lift and weight, rolling on the ground with wheel friction and the brakes,
// the nose held on the runway until the rotation speed for its weight and flaps, then rotating at
// no more than 3 degrees a second, lifting off when the wing carries it and landing when it
// reaches the ground; turns from the bank; the position moved along the true heading at the
// ground speed (with the wind in the air); the autopilot (aircraft_autopilot.cpp) and the radios
// (aircraft_radios.h).
#pragma once

#include "aircraft_radios.h"
#include "variables.h"

#include <string>
#include <vector>

namespace host {

constexpr double AIRCRAFT_STEP_SECONDS = 1.0 / 18; // the simulator's frame rate

class aircraft {
public:
    // The NavData files are read from sim_folder (none: no radio values are derived).
    aircraft(variable_store& vars, const std::string& sim_folder);

    void step(); // one fixed step of every model, in order
    int
    advance(double seconds); // whole steps for the seconds plus the carried remainder; returns them
    double remainder() const { return remainder_; }
    void set_remainder(double seconds) { remainder_ = seconds; }

    // Where the variables put it, at rest on the ground: engines running at idle with fuel
    // selected, throttles closed, parking brake set, wings level and the nose on the runway.
    void start_ground();
    // In flight at this indicated altitude and airspeed, wings level and trimmed level: pitch at
    // the angle of attack that carries the weight, the engines at the thrust that holds the speed.
    void start_air(double feet, double knots);

    // The wheel brakes (a held key); the parking brake is token PARKING_BRAKE.
    void set_brakes(bool on) { brakes_ = on; }

    // Values passed between the models within a step (no token holds them).
    double thrust_newtons() const { return thrust_; }
    double true_airspeed() const { return tas_; } // metres per second

    const radio_set& radios() const { return radios_; }

private:
    void run_atmosphere();
    void run_autopilot(double dt); // aircraft_autopilot.cpp
    void run_engines(double dt);
    void run_flight(double dt);
    void run_position(double dt);
    double ground_pitch(double dt); // the nose held on the runway until rotation

    double read(u32 token) { return vars_.read_number(token); }
    void write(u32 token, double value) { vars_.set_number(token, value); }

    variable_store& vars_;
    radio_set radios_;
    double remainder_ = 0;
    bool brakes_ = false;

    double density_ = 1.225, sound_speed_ = 340.3; // at the aircraft
    double thrust_ = 0;                            // newtons, both engines
    double tas_ = 0;                               // metres per second along the flight path
    double ground_speed_ = 0;                      // metres per second, horizontal, through the air
    double velocity_north_ = 0, velocity_east_ = 0; // over the ground, metres per second
    // On the ground: the pitch last asked for (a value of PITCH the aircraft did not write itself)
    // and how far the nose may have risen since the rotation speed.
    double pitch_asked_ = 0, pitch_written_ = 0, rotation_ = 0;
};

} // namespace host
