// The primary flight display "Vitrel.PFD": an attitude sphere with the flight director, speed
// and altitude tapes, vertical speed, barometric setting, mode annunciations and a heading arc,
// drawn into the CRT surface and shown through its icon. This file holds the gauge around the
// drawing: routines, configuration file, variables, the change detector that picks the areas to
// redraw, and the update cycle.
#include "crt/panel_key.h"
#include "crt/startup.h"
#include "crt/var_rows.h"
#include "layout.h"
#include "pfd.h"
#include "runtime/elements.h"
#include "runtime/frame.h"
#include "runtime/shared_records.h"
#include "runtime/vocabulary/tokens.h"

#include "platform/module.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------------------------------------
// Variables and their change tests

enum class change_test { none, times_10, times_tenth, whole, exact, integer };

struct var_row {
    pfd_var var;
    u32 token;
    change_test test;
    u32 regions;           // redrawn when the test finds a change
    bool attitude_with_fd; // and the attitude while the flight director is on
};

using enum change_test;
constexpr var_row VAR_ROWS[] = {
    {HEADING, token::HEADING, times_10, REDRAW_HEADING, true},          // 81: heading, degrees
    {SELECTED_HEADING, token::AP_HEADING, exact, REDRAW_HEADING, true}, // 107: selected heading
    {PITCH, token::PITCH, times_10, REDRAW_ATTITUDE, false},    // 78: pitch, nose down positive
    {BANK, token::BANK, times_10, REDRAW_ATTITUDE, false},      // 80: bank, left wing down positive
    {AIRSPEED, token::AIRSPEED, times_10, REDRAW_SPEED, false}, // 61: indicated airspeed, knots
    {MACH, token::MACH, times_tenth, REDRAW_SPEED, false},      // 64: Mach x 20480
    {MAX_SPEED, token::MAX_SPEED, none, 0, false},              // 63: maximum speed, knots x 128
    {SLIP, token::SLIP, exact, REDRAW_ATTITUDE, false},         // 69: slip
    {ALTITUDE, token::ALTITUDE, times_10, REDRAW_ALTITUDE, true}, // 74: altitude, feet
    {ALTITUDE_MSL, token::ALTITUDE_MSL_METRES, whole, REDRAW_ALTITUDE,
     false}, // 73: altitude above sea level, metres
    {GROUND_ELEVATION, token::GROUND_ELEVATION, whole, REDRAW_ALTITUDE,
     false}, // 2: ground elevation, metres x 256
    {VERTICAL_SPEED, token::VERTICAL_SPEED, times_tenth, REDRAW_ALTITUDE,
     true},                                            // 65: vertical speed (x vs_factor = ft/min)
    {UNIT_SYSTEM, token::UNIT_SYSTEM, none, 0, false}, // 335: unit system: tested apart (vs_factor)
    {FLAPS, token::FLAPS, none, 0, false},             // 328: flap position
    {ON_GROUND, token::ON_GROUND, none, 0, false},     // 60: on ground
    {SELECTED_ALTITUDE, token::AP_ALTITUDE, exact, REDRAW_ALTITUDE,
     false},                                                         // 109: selected altitude
    {SELECTED_VS, token::AP_VERTICAL_SPEED, exact, 0, true},         // 120: selected vertical speed
    {NAV1_STATUS, token::NAV1_STATUS, integer, REDRAW_MODES, false}, // 46: NAV1 status bits
    {NAV1_DEVIATION, token::NAV1_DEVIATION, whole, 0, true},         // 40: NAV1 lateral deviation
    {NAV1_COURSE, token::NAV1_COURSE, whole, 0, true},               // 45: NAV1 selected course
    {GS_DEVIATION, token::GLIDESLOPE_DEVIATION, whole, 0, true},     // 41: glideslope deviation
    {GS_AVAILABLE, token::GLIDESLOPE_AVAILABLE, exact, REDRAW_MODES,
     false},                                                          // 44: glideslope available
    {SELECTED_SPEED, token::AP_AIRSPEED, exact, REDRAW_SPEED, false}, // 116: selected airspeed
    {BARO, token::BARO_INHG, exact, REDRAW_BARO,
     false}, // 76: barometric setting, inches of mercury
    {AP_MASTER, token::AP_MASTER, exact, REDRAW_MODES, false},             // 103: autopilot engaged
    {AP_WING_LEVELER, token::AP_WING_LEVELER, exact, REDRAW_MODES, false}, // 104: wing leveller
    {AP_NAV_HOLD, token::AP_NAV1_HOLD, exact, REDRAW_MODES, false},        // 105: NAV hold
    {AP_HEADING_HOLD, token::AP_HEADING_HOLD, exact, REDRAW_MODES, false}, // 106: heading hold
    {AP_ALTITUDE_HOLD, token::AP_ALTITUDE_HOLD, exact, REDRAW_MODES, false}, // 108: altitude hold
    {AP_ATTITUDE_HOLD, token::AP_ATTITUDE_HOLD, exact, REDRAW_MODES, false}, // 110: attitude hold
    {AP_GLIDESLOPE_HOLD, token::AP_GLIDESLOPE_HOLD, exact, REDRAW_MODES,
     false}, // 111: glideslope hold
    {AP_LOCALIZER_HOLD, token::AP_LOCALIZER_HOLD, exact, REDRAW_MODES,
     false},                                                                 // 112: localizer hold
    {AP_BACK_COURSE, token::AP_BACK_COURSE, exact, REDRAW_MODES, false},     // 113: back course
    {AP_AIRSPEED_HOLD, token::AP_AIRSPEED_HOLD, exact, REDRAW_MODES, false}, // 115: airspeed hold
    {AP_MACH_HOLD, token::AP_MACH_HOLD, exact, REDRAW_MODES, false},         // 117: Mach hold
    {AP_VS_HOLD, token::AP_VS_HOLD, exact, REDRAW_MODES, false},     // 119: vertical speed hold
    {AUTOTHROTTLE, token::AUTOTHROTTLE, exact, REDRAW_MODES, false}, // 123: autothrottle
    {TOGA, token::TOGA, exact, REDRAW_MODES, false},                 // 124: take-off/go-around
    {YAW_DAMPER, token::YAW_DAMPER, exact, REDRAW_MODES, false},     // 114: yaw damper
};
static_assert(rows_match_enum(VAR_ROWS, PFD_VAR_COUNT), "a row for every pfd_var, in its order");

constexpr double VS_FACTOR_METRIC = 0.256, VS_FACTOR_FEET = 0.780288;
// It has to differ from every value the host can deliver, as test_variables sets the factor only
// on a difference.
constexpr double UNIT_SYSTEM_UNSET = 5.0; // never a unit system: the first test sets vs_factor

bool changed(change_test test, const module_var& var, const variable_value& previous) {
    const double now = var.value.real, before = previous.real;
    switch (test) {
    case times_10:
        return std::trunc(now * 10) != std::trunc(before * 10);
    case times_tenth:
        return std::trunc(now * 0.1) != std::trunc(before * 0.1);
    case whole:
        return std::trunc(now) != std::trunc(before);
    case exact:
        return now != before;
    case integer:
        return var.value.integer != previous.integer;
    case none:
        return false;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Gauge state

constexpr scrambled_text STARTUP_LINES[] = {
    startup_scramble("Vitrel PFD"),
    startup_scramble("A320 primary flight display"),
    startup_scramble("build " CRT_BUILD_ID),
};

std::array<module_var, PFD_VAR_COUNT> vars = [] {
    std::array<module_var, PFD_VAR_COUNT> v{};
    for (int i = 0; i < PFD_VAR_COUNT; ++i)
        v[i].token = VAR_ROWS[i].token;
    return v;
}();
// draw_areas refreshes the rows that have a test; the UNIT_SYSTEM entry is kept by test_variables
// instead.
std::array<variable_value, PFD_VAR_COUNT> previous{}; // the values of the last drawing

pfd_config config;
panel_key pfd_toggle_key = PFD_KEY_BUILT_IN;
record_link fd_link;                               // PassData
field_text fd_text = field_initial(FD_MODE_FIELD); // its local copy
record_link pfd_runs;                              // the PFDruns marker
bool redraw_pending = false;
u32 redraw_regions = 0;
int icon_frame = 0;
bool regenerate_pending = true;

double HOST_CALL pfd_icon_callback(module_var*);

// Both elements blank while the panel's power is failed, as the navigation display's do.
failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};

icon_element screen = crt_icon_element(&module_gauge, pfd_icon_callback, failures);
element_header* children[] = {&screen.header, nullptr};
static_element background = crt_background_element(&module_gauge, children, failures);
element_header* elements[] = {&background.header, nullptr};

// No active area: one region entry and the end entry.
mouse_rect rects[] = {{.type = MOUSE_REGION}, {.type = MOUSE_LIST_END}};

crt_surface crt = {.gauge = &module_gauge, .background = &background, .icon = &screen};
crt_startup startup = {.lines = STARTUP_LINES, .line_count = 3};
// The drawings reach the surface, variables and configuration through these pointers, which stay
// valid because all of them are globals of the module.
pfd_display display = {.crt = &crt, .vars = vars.data(), .config = &config};

// ---------------------------------------------------------------------------------------------
// Change detector

void request(u32 regions) {
    redraw_pending = true;
    redraw_regions |= regions;
}

// Takes over a flight director mode that was changed in the shared record. An unchanged value asks
// for nothing, so reading the record at each update costs no drawing.
void follow_pass_data() {
    if (!record_read_text(fd_link, FD_MODE_FIELD, fd_text)) return;
    const i32 value = follower_value(fd_text, FD_MODE_FIELD);
    if (value == display.fd_mode) return;
    display.fd_mode = value;
    request(REDRAW_ATTITUDE | REDRAW_MODES);
}

void toggle_fd_mode() {
    // Steps 0, 1, 2 and back to 0. A larger value taken from the record also goes to 0.
    display.fd_mode = display.fd_mode + 1 > 2 ? 0 : display.fd_mode + 1;
    // The new mode is put into the record as well; otherwise the next follow_pass_data could bring
    // the old one back.
    record_put(fd_link, FD_MODE_FIELD, fd_text, display.fd_mode);
    request(REDRAW_ATTITUDE | REDRAW_MODES);
}

// Needs the current fd_mode, which decides whether a row also redraws the attitude: a vertical
// speed step asks for 0x04 with the flight director off and for 0x05 with it on.
void test_variables() {
    for (int i = 0; i < PFD_VAR_COUNT; ++i) {
        const var_row& row = VAR_ROWS[i];
        if (!changed(row.test, vars[i], previous[i])) continue;
        u32 regions = row.regions;
        if (row.attitude_with_fd && display.fd_mode != 0) regions |= REDRAW_ATTITUDE;
        request(regions);
    }
    // The unit system sets vs_factor without drawing anything.
    const double units = vars[UNIT_SYSTEM].value.real;
    if (units != previous[UNIT_SYSTEM].real) {
        // Stored at once and not at the next drawing, so the factor is set once per change. The
        // altitude area shows the new factor when something else redraws it.
        previous[UNIT_SYSTEM].real = units;
        display.vs_factor = units == 2 ? VS_FACTOR_METRIC : VS_FACTOR_FEET;
    }
}

// Requests start afresh at each call. A variable's change that was not drawn is not lost by this:
// previous still holds the old value, so the test finds it again. The record is followed before
// the key is tested, so a key press steps on from the latest shared mode.
double HOST_CALL pfd_icon_callback(module_var*) {
    redraw_pending = false;
    redraw_regions = 0;
    follow_pass_data();
    if (panel_key_pressed(pfd_toggle_key)) toggle_fd_mode();
    test_variables();
    // The returned frame changes only when something is to be drawn, and stays the same otherwise.
    if (redraw_pending) icon_frame = icon_frame_flip(icon_frame);
    return icon_frame;
}

// ---------------------------------------------------------------------------------------------
// Drawing objects

void delete_fonts() {
    platform::delete_object(display.label_font);
    platform::delete_object(display.scale_font);
    platform::delete_object(display.readout_font);
    // Emptied so that a later call, from create_fonts or pfd_kill, does not delete the same font
    // twice.
    display.label_font = display.scale_font = display.readout_font = {};
}

platform::font_handle arial(int height) {
    // By the GDI convention a negative height asks for the height of the characters, a positive
    // one for that of the whole cell.
    return platform::create_font(
        {.height = -height, .weight = 0, .char_set = 1, .pitch_and_family = 0x31, .face = "Arial"});
}

void create_fonts() {
    delete_fonts();
    const int dpi_y =
        crt.context != nullptr ? crt.context->device_caps(platform::CAPS_PIXELS_PER_INCH_Y) : 96;
    display.label_font = arial(platform::mul_div(1, dpi_y, 14));
    display.scale_font = arial(display.g.scale_h);
    display.readout_font = arial(display.g.readout_h);
}

void delete_extra_objects() {
    platform::delete_object(display.black_pen);
    platform::delete_object(display.black_brush);
    platform::delete_object(display.hatch_brush);
    display.black_pen = {};
    // The null brush is a stock object that belongs to the system, so its handle is only
    // forgotten, not deleted.
    display.black_brush = display.null_brush = display.hatch_brush = {};
}

void create_extra_objects() {
    delete_extra_objects();
    display.black_pen = platform::create_pen(platform::PEN_SOLID, 1, 0);
    display.black_brush = platform::create_solid_brush(0);
    display.null_brush = platform::stock_brush(platform::STOCK_NULL_BRUSH);
    display.hatch_brush =
        platform::create_hatch_brush(platform::HATCH_BACK_DIAGONAL, crt.slot_colour[15]);
}

// The regions are made on first use by pfd_display::clip, which takes an empty handle as the sign
// to build one.
void delete_clip_regions() {
    for (platform::region_handle& clip : display.clips) {
        platform::delete_object(clip);
        clip = {};
    }
}

// ---------------------------------------------------------------------------------------------
// Update cycle

void clear(const pfd_rect& a) {
    surface_clear(crt, a.left, a.top, a.right, a.bottom);
}

void draw_areas() {
    struct area {
        u32 bit;
        // A pointer to member, because the table is constant while the rectangles are known only
        // after pfd_initialize has computed the layout.
        const pfd_rect pfd_geometry::*rect;
        void (*draw)(pfd_display&);
    };
    static constexpr area AREAS[] = {
        {REDRAW_ATTITUDE, &pfd_geometry::attitude_area, pfd_draw_attitude},
        {REDRAW_SPEED, &pfd_geometry::speed_area, pfd_draw_speed},
        {REDRAW_ALTITUDE, &pfd_geometry::altitude_area, pfd_draw_altitude},
        {REDRAW_BARO, &pfd_geometry::baro_area, pfd_draw_baro},
        {REDRAW_MODES, &pfd_geometry::modes_area, pfd_draw_modes},
        {REDRAW_HEADING, &pfd_geometry::heading_area, pfd_draw_heading},
    };
    // All tested rows are recorded, even those whose area is not redrawn now. A row that passed no
    // change is still in the step last drawn, so recording its exact value hides nothing from
    // later tests.
    for (int i = 0; i < PFD_VAR_COUNT; ++i)
        if (VAR_ROWS[i].test != none) previous[i] = vars[i].value;
    for (const area& a : AREAS) {
        if ((redraw_regions & a.bit) == 0) continue;
        clear(display.g.*a.rect);
        a.draw(display);
    }
    // Copied once after all areas, so the icon does not receive an area that is cleared but not
    // yet drawn.
    surface_copy_out(crt);
}

// The configuration file beside the module: its path with "cfg" for the last three characters.
void load_config() {
    const std::string module_path = platform::module_file_name(module_gauge.instance);
    if (module_path.size() < 4) return;
    const std::string path = module_path.substr(0, module_path.size() - 3) + "cfg";
    const std::size_t slash = module_path.find_last_of("/\\");
    const std::string file =
        slash == std::string::npos ? module_path : module_path.substr(slash + 1);
    pfd_config_load(config, path, file.substr(0, file.size() >= 4 ? file.size() - 4 : 0));
}

u32 HOST_CALL pfd_install(u32 parameter) {
    frame_install(parameter);
    host_cfg_panel_key(PFD_KEY_ENTRY, &pfd_toggle_key.key, &pfd_toggle_key.modifier_bits);
    load_config();
    for (module_var& var : vars)
        host_var_bind(&var);
    marker_create(pfd_runs, PFD_RUNS);
    return 1;
}

// The surface, fonts, pens and brushes are released before they are made, so a repeated call
// replaces them. The layout must come before create_fonts, and without a picture it is computed
// for size 0 by 0.
u32 HOST_CALL pfd_initialize() {
    host_elements_initialize(frame_root());
    surface_release(crt);
    surface_create(crt);
    const picture_record* picture0 =
        screen.pictures != nullptr ? screen.pictures[0].picture : nullptr;
    display.g = pfd_compute_layout(picture0 != nullptr ? static_cast<int>(picture0->width) : 0,
                                   picture0 != nullptr ? static_cast<int>(picture0->height) : 0);
    create_fonts();
    if (crt.context != nullptr) crt.context->set_background_mode(platform::BACKGROUND_TRANSPARENT);
    startup_show(startup, crt);
    create_extra_objects();
    previous[UNIT_SYSTEM].real = UNIT_SYSTEM_UNSET;
    return 1;
}

u32 HOST_CALL pfd_update() {
    host_elements_update(frame_root()); // calls pfd_icon_callback
    switch (startup_step(startup, regenerate_pending, fd_link, PASS_DATA)) {
    case startup_phase::holding:
        redraw_pending = false;
        break;
    case startup_phase::linked: // the first update after the hold or after a generate
        clear(display.g.whole);
        redraw_pending = true;
        redraw_regions = 0xFF;
        break;
    case startup_phase::running:
        break;
    }
    if (crt.context != nullptr && redraw_pending) draw_areas();
    for (module_var& var : vars)
        host_var_read(&var);
    return 1;
}

u32 HOST_CALL pfd_generate(u32 parameter) {
    host_elements_generate(frame_root(), parameter);
    regenerate_pending = true;
    return 1;
}

u32 HOST_CALL pfd_kill() {
    frame_kill();
    surface_release(crt);
    delete_fonts();
    delete_extra_objects();
    delete_clip_regions();
    record_close(fd_link);
    record_close(pfd_runs);
    return 1;
}

} // namespace

gauge_header module_gauge = gauge_header_of("Vitrel.PFD", elements, layout::WIDTH_MM,
                                            {.install = pfd_install,
                                             .initialize = pfd_initialize,
                                             .update = pfd_update,
                                             .generate = pfd_generate,
                                             .kill = pfd_kill});

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
