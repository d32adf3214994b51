// The autopilot and autothrottle: a model of the aircraft's step that reads the autopilot's
// switches and selected values and the aircraft's state from the variable store and writes back
// pitch, bank, the throttle levers and the modes it captures.
//
// Lateral modes, the first that applies: localizer (LOC hold, or NAV hold on a localizer) once
// captured; NAV hold on a VOR once captured; heading hold to the selected heading, the short way;
// wing leveller; attitude hold keeps the bank. NAV and LOC hold arm while heading hold or the wing
// leveller is on, and capture when the needle leaves its stop (deviation within 100 of 127); the
// capture turns heading hold and the wing leveller off. On a course the aircraft steers the course
// plus 30 degrees at full deviation (the flight director's law), corrected for the wind's drift;
// within 2 nm of a VOR it holds the course through the cone over the station. Back course flies a
// localizer's reciprocal with the needle reversed. The localizer course is the NAV1 course the
// pilot selects, as with the course knob of the aircraft.
//
// Vertical modes: take-off/go-around pitches up to 15 degrees once the rotation speed is reached
// and then holds 20 knots above it on the pitch, at most 18 degrees nose up; glideslope hold, once
// the localizer is captured and the glide path is within 40 of 127, follows it (and turns altitude
// and vertical speed hold off); altitude hold climbs or descends to the selected altitude at the
// selected vertical speed (1,500 ft/min when that is 0 or points away) and captures it, the
// vertical speed shrinking in proportion to the distance left; vertical speed hold keeps the
// selected vertical speed; attitude hold keeps the pitch.
//
// Autothrottle: take-off/go-around sets full thrust; with the autothrottle on, airspeed hold keeps
// the selected airspeed and Mach hold the selected Mach number.
//
// Airliner limits: bank 25 degrees at 5 degrees a second; pitch 20 degrees nose up and 10 nose
// down at 3 degrees a second; path changes within 0.15 g.
#include "aircraft.h"

#include "aircraft_airframe.h"

#include <cmath>

namespace host {
namespace {

using namespace airframe;

constexpr double BANK_LIMIT = 25, ROLL_RATE = 5; // degrees, degrees a second
constexpr double PITCH_UP_LIMIT = 20, PITCH_DOWN_LIMIT = 10, PITCH_RATE = 3;
constexpr double LOAD_FACTOR = 0.15;       // g, for path changes
constexpr double HEADING_GAIN = 1.5;       // degrees of bank a degree of heading error
constexpr double COURSE_GAIN = 30.0 / 127; // degrees of intercept a unit of deviation
constexpr double CAPTURE_DEVIATION = 100;  // of 127: the needle off its stop
constexpr double GLIDESLOPE_CAPTURE = 40;
constexpr double STATION_CONE_NM = 2;
constexpr double PATH_TIME = 2;    // seconds to close a path angle error
constexpr double CAPTURE_GAIN = 4; // feet a minute of climb a foot still to go
constexpr double DEFAULT_VERTICAL_SPEED = 1500;
constexpr double GLIDE_PATH = 3;              // degrees
constexpr double GLIDESLOPE_GAIN = 2000;      // feet a minute a degree above or below the path
constexpr double GLIDESLOPE_FULL_SCALE = 0.7; // degrees at 127
constexpr double TOGA_PITCH = 15, TOGA_SPEED_MARGIN = 20; // degrees nose up; knots over rotation
constexpr double TOGA_PITCH_LIMIT = 18; // nose up: above it the speed grows instead
constexpr double SPEED_TIME = 10;       // seconds to close a speed error on the pitch
constexpr double THRUST_TIME = 8;       // on the throttles
constexpr i32 STATUS_NONE = 0x08, STATUS_DME = 0x01, STATUS_LOCALIZER = 0x80;

double move_toward(double from, double to, double rate, double dt) {
    return from + clamp(to - from, -rate * dt, rate * dt);
}

// What the laws need of the aircraft's state, read once a step.
struct flight_state {
    double density, sound_speed;
    double tas;   // metres per second
    double gamma; // flight path angle, radians
    double mass;
    double drift; // degrees the wind turns the track right of the heading
    double ground_knots;
};

flight_state read_state(variable_store& vars) {
    flight_state s{};
    standard_atmosphere(vars.read_number(ALTITUDE_MSL_METRES), &s.density, &s.sound_speed);
    s.tas =
        std::max(1.0, vars.read_number(AIRSPEED) * KNOT / std::sqrt(s.density / SEA_LEVEL_DENSITY));
    s.gamma =
        std::asin(clamp(vars.read_number(VERTICAL_SPEED) * VS_FACTOR * FT_PER_MIN / s.tas, -1, 1));
    s.mass = mass_kg(vars);
    const double heading = vars.read_number(HEADING_TRUE) * DEG;
    const double north = s.tas * std::cos(heading) + vars.read_number(WIND_Y) * KNOT;
    const double east = s.tas * std::sin(heading) + vars.read_number(WIND_X) * KNOT;
    s.drift = wrap180(std::atan2(east, north) / DEG - heading / DEG);
    s.ground_knots = std::hypot(north, east) / KNOT;
    return s;
}

bool on(variable_store& vars, u32 token) {
    return vars.read_number(token) != 0;
}
i32 status(variable_store& vars) {
    return static_cast<i32>(vars.read_number(NAV1_STATUS));
}
bool localizer_received(variable_store& vars) {
    i32 s = status(vars);
    return (s & STATUS_NONE) == 0 && (s & STATUS_LOCALIZER) != 0;
}
bool vor_received(variable_store& vars) {
    i32 s = status(vars);
    return (s & STATUS_NONE) == 0 && (s & STATUS_LOCALIZER) == 0;
}

// The bank that turns to a magnetic heading the short way.
double bank_for_heading(variable_store& vars, double heading) {
    double error = wrap180(heading - vars.read_number(HEADING));
    return -clamp(HEADING_GAIN * error, -BANK_LIMIT, BANK_LIMIT); // right wing down is negative
}

// The heading that flies a course with the needle's intercept and the wind's drift taken out.
double heading_for_course(double course, double deviation, double drift) {
    return course + COURSE_GAIN * deviation - drift;
}

// Lateral modes: the bank to fly, or NAN to leave the bank as it is.
double lateral_bank(variable_store& vars, const flight_state& s) {
    if (on(vars, ON_GROUND)) return 0;
    const bool armed_on_heading = on(vars, AP_HEADING_HOLD) || on(vars, AP_WING_LEVELER);
    const bool localizer_mode =
        (on(vars, AP_LOCALIZER_HOLD) || on(vars, AP_NAV1_HOLD)) && localizer_received(vars);
    const bool nav_mode = on(vars, AP_NAV1_HOLD) && vor_received(vars);
    const double deviation = vars.read_number(NAV1_DEVIATION);
    if ((localizer_mode || nav_mode) &&
        (!armed_on_heading || std::abs(deviation) < CAPTURE_DEVIATION)) {
        vars.set_number(AP_HEADING_HOLD, 0);
        vars.set_number(AP_WING_LEVELER, 0);
        double course = vars.read_number(NAV1_COURSE);
        double needle = deviation;
        if (localizer_mode && on(vars, AP_BACK_COURSE)) course += 180, needle = -needle;
        bool over_station = nav_mode && (status(vars) & STATUS_DME) != 0 &&
                            vars.read_number(DME_DISTANCE) < STATION_CONE_NM;
        if (over_station) needle = 0;
        return bank_for_heading(vars, heading_for_course(course, needle, s.drift));
    }
    if (on(vars, AP_HEADING_HOLD)) return bank_for_heading(vars, vars.read_number(AP_HEADING));
    if (on(vars, AP_WING_LEVELER)) return 0;
    return NAN;
}

// The nose-up pitch (degrees) that bends the flight path toward a climb angle.
double pitch_for_path(variable_store& vars, const flight_state& s, double gamma_wanted) {
    const aero_coefficients wing = aero(vars);
    double turn = std::max(0.3, std::cos(vars.read_number(BANK) * DEG));
    double limit = LOAD_FACTOR * GRAVITY / s.tas;
    double bend = clamp((gamma_wanted - s.gamma) / PATH_TIME, -limit, limit);
    double lift = s.mass * (s.tas * bend + GRAVITY * std::cos(s.gamma)) / turn;
    double q = 0.5 * s.density * s.tas * s.tas;
    double cl = std::min(lift / (q * WING_AREA), wing.cl_max);
    double alpha = (cl - wing.cl_zero) / CL_ALPHA;
    return (s.gamma + alpha) / DEG;
}

double pitch_for_vertical_speed(variable_store& vars, const flight_state& s,
                                double feet_per_minute) {
    return pitch_for_path(vars, s,
                          std::asin(clamp(feet_per_minute * FT_PER_MIN / s.tas, -0.3, 0.3)));
}

// Pitch on the speed: the climb angle the thrust can hold, steeper when faster than wanted.
double pitch_for_speed(variable_store& vars, const flight_state& s, double thrust, double knots) {
    const aero_coefficients wing = aero(vars);
    double weight = s.mass * GRAVITY;
    double q = 0.5 * s.density * s.tas * s.tas;
    double cl = weight / (q * WING_AREA);
    double drag = q * WING_AREA * (wing.cd_zero + CD_INDUCED * cl * cl);
    double excess = (thrust - drag) / weight +
                    (vars.read_number(AIRSPEED) - knots) * KNOT / (GRAVITY * SPEED_TIME);
    return pitch_for_path(vars, s, std::asin(clamp(excess, -0.2, 0.35)));
}

// The vertical speed (ft/min) that climbs or descends to the selected altitude and captures it.
double vertical_speed_to_altitude(variable_store& vars) {
    double to_go = vars.read_number(AP_ALTITUDE) - vars.read_number(ALTITUDE);
    double selected = vars.read_number(AP_VERTICAL_SPEED);
    double rate = selected != 0 && (selected > 0) == (to_go > 0) ? std::abs(selected)
                                                                 : DEFAULT_VERTICAL_SPEED;
    return std::copysign(std::min(rate, CAPTURE_GAIN * std::abs(to_go)), to_go);
}

bool glideslope_mode(variable_store& vars, bool localizer_captured) {
    if (!on(vars, AP_GLIDESLOPE_HOLD) || !localizer_captured || !on(vars, GLIDESLOPE_AVAILABLE))
        return false;
    bool armed = on(vars, AP_ALTITUDE_HOLD) || on(vars, AP_VS_HOLD);
    if (armed && std::abs(vars.read_number(GLIDESLOPE_DEVIATION)) >= GLIDESLOPE_CAPTURE)
        return false;
    vars.set_number(AP_ALTITUDE_HOLD, 0);
    vars.set_number(AP_VS_HOLD, 0);
    return true;
}

// Vertical modes: the nose-up pitch to fly, or NAN to leave the pitch as it is.
double vertical_pitch(variable_store& vars, const flight_state& s, double thrust,
                      bool localizer_captured) {
    if (on(vars, TOGA)) {
        if (on(vars, ON_GROUND)) return TOGA_PITCH;
        return std::min(
            TOGA_PITCH_LIMIT,
            pitch_for_speed(vars, s, thrust, rotation_speed_knots(vars) + TOGA_SPEED_MARGIN));
    }
    if (glideslope_mode(vars, localizer_captured)) {
        double above = vars.read_number(GLIDESLOPE_DEVIATION) / 127 * GLIDESLOPE_FULL_SCALE;
        double down = s.ground_knots * NAUTICAL_MILE / 60 / FOOT * std::tan(GLIDE_PATH * DEG);
        return pitch_for_vertical_speed(vars, s, -down - GLIDESLOPE_GAIN * above);
    }
    if (on(vars, AP_ALTITUDE_HOLD))
        return pitch_for_vertical_speed(vars, s, vertical_speed_to_altitude(vars));
    if (on(vars, AP_ATTITUDE_HOLD)) return NAN;
    if (on(vars, AP_VS_HOLD))
        return pitch_for_vertical_speed(vars, s, vars.read_number(AP_VERTICAL_SPEED));
    return NAN;
}

// Throttle lever position for a total thrust.
double throttle_for_thrust(const flight_state& s, double thrust) {
    double full = 2 * engine_thrust(100, s.density, s.tas / s.sound_speed);
    return n1_throttle(100 * std::sqrt(clamp(thrust / std::max(full, 1.0), 0, 1)));
}

// The throttles, or NAN to leave them.
double autothrottle(variable_store& vars, const flight_state& s) {
    if (on(vars, TOGA)) return THROTTLE_FULL;
    if (!on(vars, AUTOTHROTTLE)) return NAN;
    double wanted = 0; // true airspeed, metres per second
    if (on(vars, AP_AIRSPEED_HOLD))
        wanted = vars.read_number(AP_AIRSPEED) * KNOT / std::sqrt(s.density / SEA_LEVEL_DENSITY);
    else if (on(vars, AP_MACH_HOLD))
        wanted = vars.read_number(AP_MACH) * s.sound_speed;
    else
        return NAN;
    const aero_coefficients wing = aero(vars);
    double weight = s.mass * GRAVITY;
    double q = 0.5 * s.density * s.tas * s.tas;
    double cl = weight * std::cos(s.gamma) / (q * WING_AREA);
    double drag = q * WING_AREA * (wing.cd_zero + CD_INDUCED * cl * cl);
    double thrust = drag + weight * std::sin(s.gamma) + s.mass * (wanted - s.tas) / THRUST_TIME;
    return throttle_for_thrust(s, thrust);
}

} // namespace

void aircraft::run_autopilot(double dt) {
    const flight_state s = read_state(vars_);
    double throttle = autothrottle(vars_, s);
    if (!std::isnan(throttle))
        for (const engine_tokens& e : ENGINES)
            write(e.throttle, throttle);
    if (read(AP_MASTER) == 0) return;

    double bank = lateral_bank(vars_, s);
    if (!std::isnan(bank)) write(BANK, move_toward(read(BANK), bank, ROLL_RATE, dt));
    const bool localizer_captured = localizer_received(vars_) && read(AP_HEADING_HOLD) == 0 &&
                                    read(AP_WING_LEVELER) == 0 &&
                                    (read(AP_LOCALIZER_HOLD) != 0 || read(AP_NAV1_HOLD) != 0);
    double nose_up = vertical_pitch(vars_, s, thrust_, localizer_captured);
    if (!std::isnan(nose_up)) {
        nose_up = clamp(nose_up, -PITCH_DOWN_LIMIT, PITCH_UP_LIMIT);
        write(PITCH, move_toward(read(PITCH), -nose_up, PITCH_RATE,
                                 dt)); // the token is nose down positive
    }
}

} // namespace host
