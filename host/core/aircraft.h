// The simulated aircraft of the development host: a small flight model that moves the variables
// the gauges read. Its models initialise once (the radios read their stations), then run in a
// fixed order every step (atmosphere, engines, flight, position, radios), each reading its
// inputs from the variable store and writing its outputs back to it; they keep nothing of their own
// between steps. So a value set from outside (a scenario's `set`, an event) is where the next step
// starts from, and pitch and bank stay at whatever was set.
//
// Modelled: two engines whose N2, N1, EGT and fuel flow follow the throttle levers with spool lag,
// burning fuel from the tanks; a point mass with thrust, drag (flaps, spoilers), lift and weight,
// rolling on the ground with wheel friction and the parking brake, lifting off when the wing carries
// it and landing when it reaches the ground; turns from the bank; the position moved along the true
// heading at the ground speed (with the wind in the air); the DME distance and closing speed of the
// NAV1 station, and the bearings of the NAV2 station and the ADF beacon, from the NavData files.
#pragma once

#include "variables.h"

#include <string>
#include <vector>

namespace host {

constexpr double AIRCRAFT_STEP_SECONDS = 1.0 / 18; // the simulator's frame rate

// A radio station of NavData's vor.dat or ndb.dat.
struct radio_station {
    std::string ident;  // up to 5 characters
    long frequency = 0; // kHz (115350 for 115.35 MHz)
    double latitude = 0, longitude = 0; // degrees, north and east positive
    double elevation_ft = 0;
};

// Reads a station file (fixed-length lines after a header line: 0-4 identifier, 35-41 frequency
// in kHz, 51-56 elevation in feet, 62-76 latitude, 78-93 longitude). A missing file gives none.
std::vector<radio_station> read_stations(const std::string& path);

// The station with that identifier and frequency; nullptr when there is none.
const radio_station* find_station(const std::vector<radio_station>& stations, const std::string& ident,
                                  long frequency);

// Frequencies of the radio tokens in kHz: NAV (BCD without the leading 1) and ADF (BCD kHz).
long nav_frequency_khz(i32 bcd);
long adf_frequency_khz(i32 bcd);

// Great-circle distance in metres and initial true bearing in degrees, on the sphere the latitude
// token measures (METRES_PER_DEGREE along a meridian).
constexpr double METRES_PER_DEGREE = 1.0 / 8.998425275576774e-6;
double distance_metres(double lat1, double lon1, double lat2, double lon2);
double bearing_degrees(double lat1, double lon1, double lat2, double lon2);

// The aircraft's position in degrees, from tokens 71 and 72.
double aircraft_latitude(variable_store& vars);
double aircraft_longitude(variable_store& vars); // -180 .. 180

class aircraft {
public:
    // The NavData files are read from sim_folder (none: no radio values are derived).
    aircraft(variable_store& vars, const std::string& sim_folder);

    void step();                  // one fixed step of every model, in order
    int advance(double seconds);  // whole steps for the seconds plus the carried remainder; returns them
    double remainder() const { return remainder_; }
    void set_remainder(double seconds) { remainder_ = seconds; }

    // Values passed between the models within a step (no token holds them).
    double thrust_newtons() const { return thrust_; }
    double true_airspeed() const { return tas_; } // metres per second

private:
    void run_atmosphere();
    void run_engines(double dt);
    void run_flight(double dt);
    void run_position(double dt);
    void run_radios();

    double read(u32 token) { return vars_.read_number(token); }
    void write(u32 token, double value) { vars_.set_number(token, value); }

    variable_store& vars_;
    std::vector<radio_station> vors_, ndbs_;
    // The station a radio was last found tuned to, searched again only when its identifier or
    // frequency changes: a search of the lists every step would cost more than the whole step.
    struct tuned_radio {
        std::string ident;
        long khz = -1;
        const radio_station* station = nullptr;
    };
    tuned_radio nav1_, nav2_, adf_;
    double remainder_ = 0;

    double density_ = 1.225, sound_speed_ = 340.3; // at the aircraft
    double thrust_ = 0;                            // newtons, both engines
    double fuel_kg_ = 0;
    double tas_ = 0;                               // metres per second along the flight path
    double ground_speed_ = 0;                      // metres per second, horizontal, through the air
    double velocity_north_ = 0, velocity_east_ = 0; // over the ground, metres per second
};

} // namespace host
