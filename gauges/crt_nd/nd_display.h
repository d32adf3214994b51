// The navigation display's state, shared by its gauge routines (crt_nd.cpp: frame, controls and
// change detection) and its picture (nd_picture.cpp).
#pragma once

#include "crt/crt_surface.h"
#include "crt/panel_key.h"
#include "navdb/nav_db.h"
#include "runtime/shared_records.h"

// The simulator variables in the order they are bound.
enum nd_var : int {
    V_HEADING,            // 81 degrees: compass card and heading figure
    V_NAV1_DEVIATION,     // 40 bar offset = whole part x rose_radius / 350 pixels
    V_NAV1_COURSE,        // 45 degrees
    V_GLIDESLOPE,         // 41 diamond offset = value x 0.23333333333333334 pixels
    V_GLIDESLOPE_VALID,   // 44 non-zero: glideslope available
    V_NAV1_FREQUENCY,     // 24 four BCD digits after the leading 1
    V_DME_DISTANCE,       // 31 nautical miles
    V_DME_SPEED,          // 32 the figure after "KT"
    V_NAV1_STATUS,        // 46 bits: 0x08 no station, 0x80 localizer, 0x01 DME
    V_SELECTED_HEADING,   // 107 degrees
    V_TO_FROM,            // 42 bit 0x04: the triangle points down
    V_NAV1_IDENT,         // 47 text
    V_NAV1_BAR_FLAG,      // 49 value x 0.001 >= 30: a cross instead of the deviation bar
    V_ADF_BEARING,        // 39 degrees relative to the nose
    V_ADF_IDENT,          // 19 text
    V_ADF_IN_USE,         // 20 non-zero
    V_MARKER,             // 354 1 outer, 2 middle, 3 inner
    V_NAV2_STATUS,        // 55 bit 0x08: no station
    V_NAV2_IDENT,         // 56 text
    V_NAV2_BEARING,       // 59 degrees relative to the nose
    V_WIND_SPEED,         // 343 knots
    V_WIND_DIRECTION,     // 344 degrees
    V_LATITUDE,           // 71 value x 8.998425275576774e-6 = degrees north
    V_LONGITUDE,          // 72 value x 1.2789770768341246e-12 = degrees east (less 360 from 180)
    V_MAGNETIC_VARIATION, // 82 added to the NAV1 course for the tuned station's course line
    V_HEADING_TRUE,       // 86 degrees by which map mode 1 turns the stations
    ND_VAR_COUNT
};

constexpr double LATITUDE_DEGREES = 8.998425275576774e-6;
constexpr double LONGITUDE_DEGREES = 1.2789770768341246e-12;

constexpr int RANGE_MIN = 10;
constexpr int RANGE_MAX = 640;

struct nd_fonts {
    platform::font_handle marker;  // 11 pixels
    platform::font_handle label;   // 9 pixels, also the line step of the labels
    platform::font_handle runway;  // 7 pixels
    platform::font_handle readout; // from the surface's vertical resolution
    int readout_height = 0;
};

struct nd_display {
    // Display state, followed from NDPassData and the keyboard.
    int nd_mode = 1;      // 1 arc, 0 rose
    int map_mode = 0;     // 0 VOR/ILS, 1 map turned to the heading, 2 plan, north up
    int item_mask = 0x1E; // ND_ITEM_* bits
    int nd_range = 320;   // nautical miles represented by rose_radius
    int redraw_pending = 0;
    int icon_frame = 0;

    // Layout, from the surface size and nd_mode.
    int width = 0, height = 0;
    int centre_x = 0, centre_y = 0, rose_radius = 0;

    crt_surface crt;
    nd_fonts fonts;
    platform::pen_handle black_pen;
    platform::brush_handle black_brush;
    platform::pen_handle dotted_cyan_pen; // dotted, in slot_colour[3]

    nav_db db;

    module_var vars[ND_VAR_COUNT] = {};
    variable_value previous[ND_VAR_COUNT] = {}; // values at the last drawing (or scan start)
};

extern nd_display nd;

// Variable access: real and 32-bit integer kinds, and the first bytes of a text variable.
inline double real_of(const nd_display& d, nd_var v) {
    return d.vars[v].value.real;
}
inline i32 integer_of(const nd_display& d, nd_var v) {
    return d.vars[v].value.integer;
}
const char* text_of(const nd_display& d, nd_var v); // never null

// Aircraft position in degrees (longitude less 360 from 180 up).
double latitude_degrees(double token_value);
double longitude_degrees(double token_value);

// Centre and radius for nd_mode and the surface size.
void compute_layout(nd_display& d);

// One complete picture: clears redraw_pending, draws, copies the surface out, flips icon_frame.
void nd_draw(nd_display& d);
