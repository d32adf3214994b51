// GPS unit: flies a flight plan of up to 99 legs read from the plan file. It shows the current
// leg's waypoint, the aircraft's position and the magnetic course, distance and time to the
// waypoint; in ACTIVE mode it keeps the autopilot's heading hold on and sets the selected heading
// to the course or, with true airspeed and wind known, to the wind-corrected heading. It sequences
// to the next leg when a waypoint is passed and at the end of the route goes to standby, sends an
// event or circles. All work but drawing runs once every 18 updates; texts blink with that period.
//
// It publishes its plan and its status in two named mappings, and opens the companion dialog (a
// library in the simulator's folder) when the pilot clicks the title; the plan is reloaded on the
// 35th update after the dialog returns.
#include "gauges/gps_unit/flight_plan.h"
#include "gauges/gps_unit/gps_records.h"
#include "gauges/gps_unit/layout.h"
#include "gauges/gps_unit/navigation.h"

#include "runtime/elements.h"
#include "runtime/text.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/tokens.h"

#include "platform/library.h"
#include "platform/path.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int NAV_CYCLE = 18; // updates per navigation cycle
// Together with the flip at the end of the cycle this gives a blink of 9 updates on and 9 off.
constexpr int BLINK_TICK = 9;
constexpr int RELOAD_AT = 36; // the countdown value at which the plan is reloaded
// Counted down at each navigation cycle, so a click shows the speed for 55 to 72 updates,
// depending on where in the cycle it falls.
constexpr int ETA_SPEED_CYCLES = 4;
constexpr double PASSING_NM = 4.0;     // a waypoint counts as passed inside this distance
constexpr double COURSE_HOLD_NM = 2.0; // closer, course and heading to steer are kept
constexpr double ETE_MIN_NM = 8.0;
// Keeps the hours within the two digits that the five-character time text has for them.
constexpr double ETE_MAX_HOURS = 99.99;
constexpr double KMH_PER_KNOT = 1.851999999999052;

// Position words: upper 32 bits of the 64-bit storage, to hundredths of a minute.
constexpr double LAT_HUNDREDTHS_PER_UNIT = 0.053990578644026614;
// The unsigned longitude word covers the whole turn: 2^32 times this factor is about 2,160,000, so
// 0x40000000 gives about 540,000 hundredths, which is 90 degrees east.
constexpr double LON_HUNDREDTHS_PER_UNIT = 0.0005029142201840742;
constexpr double HALF_TURN_HUNDREDTHS = 1080000; // 180 degrees
constexpr double FULL_TURN_HUNDREDTHS = 2160000;
constexpr int HUNDREDTHS_PER_DEGREE = 6000;

constexpr const char* COMPANION_LIBRARY = ".\\PeltoGPSda.dll";
constexpr const char* COMPANION_FUNCTION = "OpenMainDialog";

// Colours, 0x00BBGGRR.
constexpr u32 RED = 0x0000FF;
constexpr u32 GREEN = 0x00FF00;
constexpr u32 YELLOW = 0x28BEC8; // RGB(200, 190, 40)
// The same value as the background colour set in screen_box, so text drawn in it disappears; the
// blinking heading relies on this.
constexpr u32 INVISIBLE = 0x080808;
constexpr u32 GREY_200 = 0xC8C8C8;
constexpr u32 GREY_210 = 0xD2D2D2;
constexpr u32 HIGHLIGHT = 0x5C5C5C;

constexpr char DEGREE_MARK = '\xBA'; // the display font's degree mark

// ---------------------------------------------------------------------------------------------
// Unit state

// What the unit keeps between updates: its flight plan, its modes, what its last navigation cycle
// found, and the records it publishes.
struct unit_state {
    flight_plan plan;
    // True from start_reload() until a load succeeds, and after a failed load at install. While it
    // is set the unit does not navigate, and the plan's name field carries a message instead of a
    // waypoint name.
    bool data_invalid = false;
    // 0 when no reload is pending; otherwise it counts up from 1 towards RELOAD_AT, despite its
    // name.
    i32 reload_countdown = 0;

    bool gps_active = false;
    // When set, passing the current waypoint ends the route even if more legs follow.
    bool single_destination = false;
    i32 end_mode = 0; // 0 Of, 1 Ps, 2 Ci
    bool decimal_minutes = false;
    bool show_steer_heading = false;
    i32 eta_speed_countdown = 0;
    // Updates since the last navigation cycle; navigation_cycle() sets it back to 0.
    i32 nav_tick = 0;
    bool blink_phase = false;
    bool wind_in_use = false;
    bool no_wind_solution = false;
    // Set in the cycle that passes the final waypoint and acted on from the next cycle onward;
    // while the unit stays active it stops navigation towards the leg.
    bool route_end_reached = false;
    // The second value is the distance one cycle earlier. A waypoint counts as passed when the
    // distance starts to grow, so the two must belong to the same leg for the comparison to mean
    // anything.
    double distance_nm = 0, last_distance_nm = 0;
    i32 course_to_leg = 0, steer_heading = 0;
    i32 ete_hours = 0, ete_minutes = 0, ground_speed_kt = 0;
    // False when no time can be shown; the three values above then keep their older contents and
    // must not be displayed.
    bool ete_valid = false;
    // Filled by the two aircraft position text routines, not by the navigation code, which merely
    // reads them. Removing those texts would leave navigation without a position.
    coord_record aircraft_lat = {}, aircraft_lon = {};

    gps_mapping plan_mapping, status_mapping;
    // Kept between updates so that kill() can change one field and publish the rest as last
    // written.
    gps_com_record com_record = {};
};
unit_state unit;

// The simulator variables the unit reads, bound at install in this order.
struct simulator_inputs {
    module_var ap_master{.token = token::AP_MASTER};             // 0 off
    module_var ap_heading_hold{.token = token::AP_HEADING_HOLD}; // 0 off
    module_var ap_heading{.token = token::AP_HEADING_GPS};       // selected heading, degrees
    module_var magnetic_variation{.token = token::MAGNETIC_VARIATION};
    module_var heading{.token = token::HEADING};
    module_var mach{.token = token::MACH}; // x 20480
    module_var wind_x{.token = token::WIND_X};
    module_var wind_y{.token = token::WIND_Y};
    module_var wind_speed{.token = token::WIND_SPEED};    // knots
    module_var airspeed_known{.token = token::ON_GROUND}; // 0: no true airspeed is computed
    module_var outside_air_temp{.token = token::OUTSIDE_AIR_TEMP}; // degrees C
    module_var altitude{.token = token::ALTITUDE};                 // feet
};
simulator_inputs inputs;

// Install binds exactly the variables in this list, so a new member of simulator_inputs has to be
// added here as well before it is read.
module_var* const stand_alone_vars[] = {&inputs.ap_master,        &inputs.ap_heading_hold,
                                        &inputs.ap_heading,       &inputs.magnetic_variation,
                                        &inputs.heading,          &inputs.mach,
                                        &inputs.wind_x,           &inputs.wind_y,
                                        &inputs.wind_speed,       &inputs.airspeed_known,
                                        &inputs.outside_air_temp, &inputs.altitude};

// Fetches a fresh value and also leaves it in var.value. Code later in the same cycle uses that
// stored value directly, as is done with the heading.
double read(module_var& var) {
    host_var_read(&var);
    return var.value.real;
}

const leg_record& current() {
    return unit.plan.leg_table[unit.plan.current_leg];
}

// ---------------------------------------------------------------------------------------------
// Texts

extern string_element leg_number_text, ident_text, name_text, waypoint_lon_text, waypoint_lat_text,
    heading_text, eta_text, distance_text, aircraft_lon_text, aircraft_lat_text, status_text,
    end_mode_text;

// Decimal minutes as "%2.2f" shows them, except that a value which would round up to "60.00"
// shows "59.99": the minutes of a coordinate are always below 60.
double shown_minutes(double minutes) {
    return minutes >= 59.995 ? 59.99 : minutes;
}

// Degrees as "%c%3d" (the waypoint's two coordinates and the aircraft's longitude) or "%c %2d"
// (the aircraft's latitude), then the degree mark and the minutes in the format chosen.
void show_coordinate(string_element& text, const coord_record& c, bool narrow_degrees) {
    char degrees[16];
    // With the degree mark and the minutes both formats fit the 11-character boxes: longitude 2
    // degrees 30.5 minutes east becomes "E  2", the mark and "30.50'", which is 4 + 1 + 6
    // characters.
    std::snprintf(degrees, sizeof degrees, narrow_degrees ? "%c %2d" : "%c%3d", c.hemisphere,
                  c.degrees);
    if (unit.decimal_minutes)
        text_format(text, "%s%c%2.2f'", degrees, DEGREE_MARK, shown_minutes(c.decimal_minutes));
    else
        text_format(text, "%s%c%02d'%02d\"", degrees, DEGREE_MARK, c.minutes, c.seconds);
}

void show_no_coordinate(string_element& text) {
    // The dashes take the same 11 places as a real coordinate, so the text does not shift when a
    // plan becomes valid.
    if (unit.decimal_minutes)
        text_format(text, " ---%c--.--'", DEGREE_MARK);
    else
        text_format(text, " ---%c--'--\"", DEGREE_MARK);
}

double HOST_CALL show_leg_number(double value) {
    // The index is 0-based and the display 1-based: index 0 of a 12-leg plan shows "01/12", or
    // "01-SD" with single destination on.
    if (unit.data_invalid)
        text_format(leg_number_text, "--/--");
    else if (unit.single_destination)
        text_format(leg_number_text, "%02d-SD", unit.plan.current_leg + 1);
    else
        text_format(leg_number_text, "%02d/%02d", unit.plan.current_leg + 1, unit.plan.leg_count);
    return value;
}

double HOST_CALL show_ident(double value) {
    // A pending reload shows dashes; "ERROR" therefore means that a load was tried and failed.
    if (unit.data_invalid)
        text_format(ident_text, unit.reload_countdown != 0 ? "-----" : "ERROR");
    else
        text_format(ident_text, "%s", current().ident);
    return value;
}

// Also the place of the error and reload texts while no valid plan is loaded.
double HOST_CALL show_name(double value) {
    text_format(name_text, "%s", current().name);
    return value;
}

double HOST_CALL show_waypoint_lon(double value) {
    if (unit.data_invalid)
        show_no_coordinate(waypoint_lon_text);
    else
        show_coordinate(waypoint_lon_text, current().longitude, false);
    return value;
}

double HOST_CALL show_waypoint_lat(double value) {
    if (unit.data_invalid)
        show_no_coordinate(waypoint_lat_text);
    else
        show_coordinate(waypoint_lat_text, current().latitude, false);
    return value;
}

double HOST_CALL show_heading(double value) {
    // The colour stays in the element between calls, so it is set back to red before the branch
    // that may turn it yellow or hide it.
    heading_text.text_colour = RED;
    if (unit.data_invalid) {
        text_format(heading_text, "---");
        return value;
    }
    i32 shown;
    // The heading to steer differs from the course through the wind correction, so it is offered
    // only while wind is in use.
    if (unit.wind_in_use && unit.show_steer_heading) {
        heading_text.text_colour = unit.no_wind_solution && unit.blink_phase ? INVISIBLE : YELLOW;
        shown = unit.steer_heading;
    } else {
        shown = unit.course_to_leg;
        // Dropping the choice here means that the display stays on the course when wind becomes
        // available again, until the pilot clicks once more.
        unit.show_steer_heading = false;
    }
    // North is shown the way compasses name it, 360 and not 000; the stored value stays 0.
    if (shown == 0)
        text_format(heading_text, "360");
    else
        text_format(heading_text, "%03d", shown);
    return value;
}

double HOST_CALL show_eta(double value) {
    // The order of the tests matters: a missing time wins over the speed display, so a speed from
    // an earlier valid cycle is not shown once the time is invalid.
    if (unit.data_invalid || !unit.ete_valid)
        text_format(eta_text, "--:--");
    else if (unit.eta_speed_countdown > 0)
        text_format(eta_text, " %d", unit.ground_speed_kt);
    else
        text_format(eta_text, "%02d:%02d", unit.ete_hours, unit.ete_minutes);
    return value;
}

double HOST_CALL show_distance(double value) {
    if (unit.data_invalid)
        text_format(distance_text, "-----nm");
    else
        text_format(distance_text, "%5dnm", whole_part(unit.distance_nm));
    return value;
}

// The upper 32 bits of the 64-bit position word behind a variable's storage.
std::uint32_t position_word_high(const module_var& var) {
    // Without storage the word is 0, which the callers turn into 0 degrees east or north.
    if (var.storage == nullptr) return 0;
    std::uint64_t word;
    // Copying the bytes avoids any demand on the alignment or declared type of the storage.
    std::memcpy(&word, var.storage, sizeof word);
    return static_cast<std::uint32_t>(word >> 32);
}

// Hundredths of a minute into degrees, whole minutes, seconds and decimal minutes.
void fill_coordinate(coord_record& c, char hemisphere, double hundredths) {
    c.hemisphere = hemisphere;
    // Example: 15,250 hundredths give 15,250 / 6,000 = 2 degrees; the remaining 3,250 hundredths
    // are 32.5 minutes, split into 32 whole minutes and 30 seconds.
    c.degrees = whole_part(hundredths) / HUNDREDTHS_PER_DEGREE;
    c.decimal_minutes = (hundredths - c.degrees * HUNDREDTHS_PER_DEGREE) * 0.01;
    c.minutes = whole_part(c.decimal_minutes);
    c.seconds = whole_part((c.decimal_minutes - c.minutes) * 60);
}

double HOST_CALL show_aircraft_lon(double value) {
    double v = position_word_high(aircraft_lon_text.vars[0]) * LON_HUNDREDTHS_PER_UNIT;
    char hemisphere = 'E';
    // The word runs eastward through the full turn, so its upper half is west: 0xC0000000 gives
    // about 1,620,000, and 2,160,000 less that is 540,000, or 90 degrees west. Exactly half a turn
    // counts as west.
    if (v >= HALF_TURN_HUNDREDTHS) {
        hemisphere = 'W';
        v = FULL_TURN_HUNDREDTHS - v;
    }
    // This drawing routine is the one place where the unit's longitude is set; navigate() and
    // publish_status() use what it left here.
    fill_coordinate(unit.aircraft_lon, hemisphere, v);
    unit.com_record.aircraft_lon = unit.aircraft_lon;
    show_coordinate(aircraft_lon_text, unit.aircraft_lon, false);
    return value;
}

double HOST_CALL show_aircraft_lat(double value) {
    // Latitude is a signed word, unlike longitude, so the cast must come before the conversion to
    // double; without it a southern position would become a huge northern one.
    double v = static_cast<std::int32_t>(position_word_high(aircraft_lat_text.vars[0])) *
               LAT_HUNDREDTHS_PER_UNIT;
    char hemisphere = 'N';
    if (v < 0) {
        hemisphere = 'S';
        v = -v;
    }
    fill_coordinate(unit.aircraft_lat, hemisphere, v);
    unit.com_record.aircraft_lat = unit.aircraft_lat;
    show_coordinate(aircraft_lat_text, unit.aircraft_lat, true);
    return value;
}

double HOST_CALL show_status(double value) {
    if (!unit.gps_active) {
        status_text.text_colour = RED;
        text_format(status_text, "STANDBY");
    } else {
        // Only the colour alternates, between red and green, so the mode stays readable while it
        // warns that the wind triangle has no solution.
        status_text.text_colour = unit.no_wind_solution && unit.blink_phase ? RED : GREEN;
        text_format(status_text, unit.wind_in_use ? "ACTIVE WND" : "ACTIVE");
    }
    return value;
}

double HOST_CALL show_end_mode(double value) {
    static const char* const names[] = {"Of", "Ps", "Ci"};
    // The index needs no check because next_end_mode() keeps end_mode within 0 to 2.
    text_format(end_mode_text, "%s", names[unit.end_mode]);
    return value;
}

// The routine in the status string's slot at offset 168: whether the unit steers.
double HOST_CALL active_value(u32) {
    return unit.gps_active ? 1 : 0;
}

string_box screen_box(const box_layout& box, u32 chars, u32 colour) {
    return {.box = box,
            .char_count = chars,
            .text_colour = colour,
            .background_colour = INVISIBLE,
            .highlight_colour = HIGHLIGHT};
}

string_element leg_number_text =
    text_string(screen_box(layout::LEG_NUMBER, 5, GREY_200), show_leg_number, {});
string_element ident_text = text_string(screen_box(layout::LEG_IDENT, 5, GREY_210), show_ident, {});
string_element name_text = text_string(screen_box(layout::LEG_NAME, 20, YELLOW), show_name, {});
string_element waypoint_lon_text =
    text_string(screen_box(layout::WAYPOINT_LON, 11, GREY_210), show_waypoint_lon, {});
string_element waypoint_lat_text =
    text_string(screen_box(layout::WAYPOINT_LAT, 11, GREY_210), show_waypoint_lat, {});
string_element heading_text = text_string(screen_box(layout::HEADING, 3, RED), show_heading, {});
string_element eta_text = text_string(screen_box(layout::ETA, 5, RED), show_eta, {});
string_element distance_text =
    text_string(screen_box(layout::DISTANCE, 7, GREY_210), show_distance, {});
// Read through the variables' storage as 64-bit position words.
string_element aircraft_lon_text = text_string(screen_box(layout::AIRCRAFT_LON, 11, GREY_210),
                                               show_aircraft_lon, {token::LONGITUDE});
string_element aircraft_lat_text = text_string(screen_box(layout::AIRCRAFT_LAT, 11, GREY_210),
                                               show_aircraft_lat, {token::LATITUDE});
// The lambda lets the extra routine be put in its slot while the element is being initialised; the
// cast is needed because the slot holds an untyped pointer.
string_element status_text = [] {
    string_element s = text_string(screen_box(layout::STATUS, 10, RED), show_status, {});
    s.aux_routine = reinterpret_cast<void*>(active_value);
    return s;
}();
string_element end_mode_text =
    text_string(screen_box(layout::END_MODE, 2, YELLOW), show_end_mode, {});

element_header* screen_children[] = {&leg_number_text.header,
                                     &ident_text.header,
                                     &name_text.header,
                                     &waypoint_lon_text.header,
                                     &waypoint_lat_text.header,
                                     &heading_text.header,
                                     &eta_text.header,
                                     &distance_text.header,
                                     &aircraft_lon_text.header,
                                     &aircraft_lat_text.header,
                                     &status_text.header,
                                     &end_mode_text.header,
                                     nullptr};

static_element screen = static_picture({.resource_id = layout::SCREEN.id,
                                        .image_flags = IMAGE_FLAGS_BACKGROUND,
                                        .children = screen_children});

element_header* elements[] = {&screen.header, nullptr};

// Rewrites the eight texts that depend on the plan and the navigation results, then has the host
// initialise the element tree again. The callbacks are called directly with a dummy 0, since they
// ignore the value apart from returning it. The position, status and end mode texts are not
// rewritten here.
void refresh_gps_texts() {
    show_leg_number(0);
    show_ident(0);
    show_name(0);
    show_waypoint_lon(0);
    show_waypoint_lat(0);
    show_heading(0);
    show_eta(0);
    show_distance(0);
    host_elements_initialize(frame_root());
}

// ---------------------------------------------------------------------------------------------
// Navigation

void navigate() {
    const leg_record& leg = current();
    leg_geometry g = measure_leg(unit.aircraft_lon, unit.aircraft_lat, leg.longitude, leg.latitude);
    double variation = read(inputs.magnetic_variation);
    // Subtracting the variation turns the true course into a magnetic one, to match the
    // autopilot's heading: true 100 with variation 10 gives 90.
    double course = positive_degrees(g.true_course - variation);
    unit.distance_nm = g.distance_nm;

    double wind = read(inputs.wind_speed);
    // A zero airspeed stands for unknown. It switches off the wind correction and, as the ground
    // speed starts from it, the time to the waypoint too.
    double tas = read(inputs.airspeed_known) == 0
                     ? 0
                     : true_airspeed_kt(read(inputs.outside_air_temp), read(inputs.mach));

    // These are the still-air answers, which stand unless the wind branch below replaces them.
    double steer = course;
    double ground_speed = tas;
    unit.wind_in_use = false;
    unit.no_wind_solution = false;
    if (tas > 0 && wind > 0) {
        unit.wind_in_use = true;
        wind_solution w = solve_wind_triangle(course, tas, wind, read(inputs.wind_x),
                                              read(inputs.wind_y), variation);
        steer = w.heading;
        ground_speed = w.ground_speed;
        unit.no_wind_solution = w.no_solution;
    }

    // Cleared first, so that every failed condition below leaves the time hidden without a branch
    // of its own.
    unit.ete_valid = false;
    if (ground_speed > 0) {
        // Example: 463 km at 100 knots is 463 / 185.2 = 2.5 hours, shown as 02:30.
        double hours = g.km / (ground_speed * KMH_PER_KNOT);
        if (hours <= ETE_MAX_HOURS && unit.distance_nm >= ETE_MIN_NM) {
            unit.ete_hours = whole_part(hours);
            unit.ete_minutes = whole_part((hours - unit.ete_hours) * 60);
            unit.ground_speed_kt = whole_part(ground_speed);
            unit.ete_valid = true;
        }
    }
    // Close to the waypoint the bearing swings quickly, so the last course and heading are held.
    // The distance above is still updated, because detecting the passage depends on it.
    if (unit.distance_nm >= COURSE_HOLD_NM) {
        unit.course_to_leg = whole_part(course);
        unit.steer_heading = whole_part(steer);
    }
}

void send_steer_heading() {
    host_send_event(event::AP_HDG_HOLD_ON, 0);
    host_send_event(event::HEADING_BUG_SET, unit.steer_heading);
}

// Flies the plan for one cycle: sequences past waypoints and handles the end of the route.
void fly_plan() {
    if (!unit.gps_active) {
        // Keeping the earlier distance current in standby means that activation does not compare
        // against a value from the last time the unit was steering.
        unit.last_distance_nm = unit.distance_nm;
        // Circling in mode 2 leaves the selected heading 30 degrees ahead of the aircraft. Once
        // the unit goes to standby, selecting the present heading ends that turn.
        if (unit.route_end_reached && unit.end_mode == 2)
            host_send_event(event::HEADING_BUG_SET, whole_part(inputs.heading.value.real));
        unit.route_end_reached = false;
    }
    if (!unit.route_end_reached) {
        navigate();
        // Both conditions are needed: going from 3.2 to 3.5 nm is a passage, while going from 9 to
        // 10 nm is merely flying away from a distant waypoint.
        if (unit.gps_active && unit.distance_nm < PASSING_NM &&
            unit.last_distance_nm < unit.distance_nm) {
            if (unit.single_destination || unit.plan.current_leg == unit.plan.leg_count - 1) {
                // This cycle still ends normally with refreshed texts; the end mode is carried out
                // from the next cycle.
                unit.route_end_reached = true;
            } else {
                ++unit.plan.current_leg;
                // Navigating again gives the new leg's course and distance in this same cycle. It
                // also makes the distance stored below belong to the new leg, so the old one
                // cannot trigger another passage.
                navigate();
            }
        }
        if (unit.gps_active) unit.last_distance_nm = unit.distance_nm;
        refresh_gps_texts();
        return;
    }
    // Reached when the route had already ended before this cycle and the unit is still active.
    // Modes 0 and 1 go to standby here, so the next cycle clears the end flag and navigates again.
    switch (unit.end_mode) {
    case 0:
        unit.gps_active = false;
        break;
    case 1:
        unit.gps_active = false;
        host_send_event(event::GPS_END_OF_ROUTE, 0);
        break;
    default: {
        // Aiming 30 degrees to the right of the present heading in every cycle keeps the aircraft
        // turning. From 345 the sum is 375, which wraps to 15. link_autopilot() then sends the new
        // value in the same cycle.
        unit.steer_heading = whole_part(inputs.heading.value.real) + 30;
        if (unit.steer_heading >= 360) unit.steer_heading -= 360;
        refresh_gps_texts();
    }
    }
}

// Keeps the autopilot on the heading to steer while the unit is active.
void link_autopilot() {
    double master = read(inputs.ap_master);
    double hold = read(inputs.ap_heading_hold);
    double selected = read(inputs.ap_heading);
    // The unit cannot steer without the autopilot, so switching the master off puts it in standby
    // instead of letting it resume by surprise when the master returns.
    if (master == 0) unit.gps_active = false;
    // Events go out when heading hold has been dropped or the selected heading differs, so the
    // unit overrides a manual change within one cycle but stays quiet when nothing has to change.
    if (master != 0 && unit.gps_active && (hold == 0 || unit.steer_heading != selected))
        send_steer_heading();
}

void publish_status() {
    if (!mapping_exists(unit.status_mapping)) return;
    double feet = read(inputs.altitude);
    gps_com_record& r = unit.com_record;
    r.aircraft_lat = unit.aircraft_lat;
    r.aircraft_lon = unit.aircraft_lon;
    r.course_to_leg = unit.course_to_leg;
    r.steer_heading = unit.steer_heading;
    // Uses the heading read at the start of the cycle, so the published value agrees with the one
    // that steering used.
    r.aircraft_heading = whole_part(inputs.heading.value.real);
    r.altitude_ft = whole_part(feet);
    r.ground_speed_kt = unit.ground_speed_kt;
    r.distance_nm = unit.distance_nm;
    r.ete_hours = unit.ete_hours;
    r.ete_minutes = unit.ete_minutes;
    r.gps_active = unit.gps_active;
    r.wind_in_use = unit.wind_in_use;
    r.no_wind_solution = unit.no_wind_solution;
    // With no valid plan, checksum and current leg read 0, but the leg count below is passed on as
    // the plan holds it, so it does not tell a reader whether the plan is valid.
    r.plan_checksum = unit.data_invalid ? 0 : unit.plan.plan_checksum;
    r.leg_count = unit.plan.leg_count;
    r.current_leg = unit.data_invalid ? 0 : unit.plan.current_leg;
    r.running = 1;
    mapping_write(unit.status_mapping, &r, sizeof r);
}

void navigation_cycle() {
    unit.nav_tick = 0;
    unit.blink_phase = !unit.blink_phase;
    // Counted down before fly_plan() refreshes the texts, so the time can reappear in the very
    // cycle in which the count reaches 0.
    if (unit.eta_speed_countdown > 0) --unit.eta_speed_countdown;
    // Read first because fly_plan() and publish_status() take the heading from the stored value
    // without reading it again.
    read(inputs.heading);
    if (!unit.data_invalid)
        fly_plan();
    else if (unit.no_wind_solution)
        refresh_gps_texts();
    // Must follow fly_plan(), which computes the heading to send, and precede publishing, since it
    // may put the unit in standby.
    link_autopilot();
    publish_status();
}

// ---------------------------------------------------------------------------------------------
// Plan reload and the companion dialog

void publish_plan() {
    // Writes all 99 entries, including those past the end of a shorter plan; readers need the leg
    // count in the status record to know which are in use.
    mapping_write(unit.plan_mapping, unit.plan.leg_table, sizeof unit.plan.leg_table);
}

void reload_step() {
    if (unit.reload_countdown == 0) return;
    // start_reload() sets 1, so the first update makes it 2 and the 35th makes it 36, which lets
    // the load go ahead.
    if (++unit.reload_countdown < RELOAD_AT) return;
    unit.reload_countdown = 0;
    // On failure data_invalid stays set, the published plan is left unchanged, and the loader's
    // message in the current leg's name is shown by the refresh below.
    if (load_flight_plan(unit.plan)) {
        publish_plan();
        unit.data_invalid = false;
    }
    refresh_gps_texts();
}

// The dialog library is opened by its full path in the simulator's folder: a bare name would let
// any library of that name earlier in the system's search order run inside the simulator.
void open_companion_dialog() {
    platform::library* library = platform::library_open(platform::path_resolve(COMPANION_LIBRARY));
    // A missing library is passed over silently; the caller still starts the reload, so the click
    // then works as a plain reload key.
    if (library == nullptr) return;
    using dialog_fn = i32 (*)();
    if (auto dialog =
            reinterpret_cast<dialog_fn>(platform::library_symbol(library, COMPANION_FUNCTION)))
        dialog();
    platform::library_close(library);
}

void start_reload() {
    // A second click during the wait is ignored, so it cannot restart the count and delay the
    // reload.
    if (unit.reload_countdown != 0) return;
    unit.gps_active = false;
    unit.reload_countdown = 1;
    unit.data_invalid = true;
    // The 14 characters and their NUL make 15 bytes, well inside the 21-byte name. The text
    // overwrites the waypoint's name in the table, and the load puts real names back.
    std::memcpy(unit.plan.leg_table[unit.plan.current_leg].name, "DATA RELOADING", 15);
    refresh_gps_texts();
}

// ---------------------------------------------------------------------------------------------
// Controls

i32 HOST_CALL toggle_status(mouse_position*, u32) {
    if (unit.data_invalid) return 1;
    // The master is read only when the click is about to activate the unit. It has to be on, since
    // link_autopilot() cancels the active state in any cycle that finds it off.
    if (!unit.gps_active && read(inputs.ap_master) == 0)
        host_send_event(event::AP_MASTER_TOGGLE, 0);
    unit.gps_active = !unit.gps_active;
    // Sends the heading of the last cycle at once, sparing the pilot a wait of up to 18 updates.
    if (unit.gps_active) send_steer_heading();
    return 1;
}

i32 HOST_CALL toggle_heading_shown(mouse_position*, u32) {
    if (unit.data_invalid) return 1;
    unit.show_steer_heading = !unit.show_steer_heading;
    // Without wind in use this call sets the choice straight back to the course, so the click has
    // no lasting effect.
    show_heading(0);
    host_elements_initialize(frame_root());
    return 1;
}

i32 HOST_CALL show_ground_speed(mouse_position*, u32) {
    // Refusing the click without a valid time keeps an outdated ground speed off the display.
    if (unit.data_invalid || !unit.ete_valid) return 1;
    unit.eta_speed_countdown = ETA_SPEED_CYCLES;
    show_eta(0);
    host_elements_initialize(frame_root());
    return 1;
}

i32 HOST_CALL next_end_mode(mouse_position*, u32) {
    // Steps through 0, 1, 2 and back to 0, the range that the name table in show_end_mode() relies
    // on.
    unit.end_mode = unit.end_mode == 2 ? 0 : unit.end_mode + 1;
    show_end_mode(0);
    host_elements_initialize(frame_root());
    return 1;
}

i32 HOST_CALL toggle_single_destination(mouse_position*, u32) {
    unit.single_destination = !unit.single_destination;
    refresh_gps_texts();
    return 1;
}

i32 HOST_CALL toggle_coordinate_format(mouse_position*, u32) {
    unit.decimal_minutes = !unit.decimal_minutes;
    show_waypoint_lon(0);
    show_waypoint_lat(0);
    host_elements_initialize(frame_root());
    return 1;
}

void leg_changed() {
    unit.last_distance_nm = unit.distance_nm;
    // Choosing a leg by hand cancels a route end in progress, so the next cycle navigates to that
    // leg. Until then the course and distance shown are those of the last cycle.
    unit.route_end_reached = false;
    refresh_gps_texts();
}

i32 HOST_CALL next_leg(mouse_position*, u32) {
    unit.plan.current_leg =
        unit.plan.current_leg + 1 >= unit.plan.leg_count ? 0 : unit.plan.current_leg + 1;
    leg_changed();
    return 1;
}

i32 HOST_CALL previous_leg(mouse_position*, u32) {
    unit.plan.current_leg =
        unit.plan.current_leg - 1 < 0 ? unit.plan.leg_count - 1 : unit.plan.current_leg - 1;
    leg_changed();
    return 1;
}

i32 HOST_CALL open_dialog_and_reload(mouse_position*, u32) {
    // Returns after the dialog has finished, so the reload wait begins once any new plan is
    // already in the file.
    open_companion_dialog();
    start_reload();
    return 1;
}

// Help texts of the keys (the host's help table).

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    mouse_child(layout::STATUS_KEY, {.help_id = help::GPS_STATUS, .function = toggle_status}),
    mouse_child(layout::HEADING_KEY,
                {.help_id = help::GPS_HEADING, .function = toggle_heading_shown}),
    mouse_child(layout::ETA_KEY, {.help_id = help::GPS_ETA, .function = show_ground_speed}),
    mouse_child(layout::END_MODE_KEY, {.help_id = help::GPS_END_MODE, .function = next_end_mode}),
    mouse_child(layout::LEG_KEY, {.help_id = help::GPS_LEG, .function = toggle_single_destination}),
    mouse_child(layout::FORMAT_KEY,
                {.help_id = help::GPS_FORMAT, .function = toggle_coordinate_format}),
    mouse_child(layout::NEXT_LEG_KEY,
                {.cursor = CURSOR_UP, .help_id = help::GPS_NEXT_LEG, .function = next_leg}),
    mouse_child(
        layout::PREVIOUS_LEG_KEY,
        {.cursor = CURSOR_DOWN, .help_id = help::GPS_PREVIOUS_LEG, .function = previous_leg}),
    mouse_child(layout::TITLE_KEY,
                {.help_id = help::GPS_TITLE, .function = open_dialog_and_reload}),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

// ---------------------------------------------------------------------------------------------
// Lifecycle

u32 HOST_CALL install(u32 parameter) {
    if (mapping_open(unit.status_mapping, GPS_STATUS_MAPPING)) {
        // Readers first see a zeroed record with running at 0; the first navigation cycle, on the
        // 18th update, fills it in.
        unit.com_record = {};
        mapping_write(unit.status_mapping, &unit.com_record, sizeof unit.com_record);
    }
    if (!load_flight_plan(unit.plan)) unit.data_invalid = true;
    // Must come after the load, since it copies the table as the load left it, even when the load
    // failed.
    if (mapping_open(unit.plan_mapping, GPS_PLAN_MAPPING)) publish_plan();

    u32 result = frame_install_elements(parameter);
    for (module_var* var : stand_alone_vars)
        host_var_bind(var);
    frame_register_rects(rects);
    return result;
}

u32 HOST_CALL initialize() {
    return host_elements_initialize(frame_root());
}

u32 HOST_CALL update() {
    // Done before the navigation cycle, so a plan that finishes loading in this update is already
    // used if the cycle falls due in it.
    reload_step();
    ++unit.nav_tick;
    if (unit.nav_tick == BLINK_TICK) {
        unit.blink_phase = !unit.blink_phase;
        // The half-way refresh is needed for blinking alone and is skipped when nothing blinks.
        if (unit.no_wind_solution) refresh_gps_texts();
    }
    if (unit.nav_tick == NAV_CYCLE) navigation_cycle();
    return host_elements_update(frame_root());
}

u32 HOST_CALL kill() {
    u32 result = frame_kill();
    if (mapping_exists(unit.status_mapping)) {
        // Published before the view is closed, so a program that still holds the mapping open can
        // tell that the other values are no longer refreshed.
        unit.com_record.running = 0;
        mapping_write(unit.status_mapping, &unit.com_record, sizeof unit.com_record);
        mapping_close(unit.status_mapping);
    }
    mapping_close(unit.plan_mapping);
    return result;
}

} // namespace

gauge_header module_gauge =
    gauge_header_of("gps_unit.gau", elements, 266,
                    {.install = install, .initialize = initialize, .update = update, .kill = kill});

// The stand-alone variables are bound at install, not by the standard initialize.
const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
