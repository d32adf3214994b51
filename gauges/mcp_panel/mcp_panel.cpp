// Autopilot control panel on the glareshield: five digit windows (course, speed, heading,
// altitude, vertical speed) and the autopilot lights follow simulator variables; its knobs and
// buttons send simulator events. Beside it, the display controls of the navigation display: the
// mode and range selectors and the five item buttons, whose settings the panel owns in the shared
// record NDPassData; the display follows the record, and a change the display writes there moves
// the panel's selectors and lights.
#include "gauges/mcp_panel/layout.h"
#include "runtime/click_events.h"
#include "runtime/elements.h"
#include "runtime/shared_records.h"
#include "runtime/sound.h"
#include "runtime/text.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/tokens.h"

#include <cmath>

namespace {

constexpr double UNIT_SYSTEM_METRIC =
    2; // token::UNIT_SYSTEM: the selected altitude is sent in metres

constexpr double FEET_PER_METRE = 3.28084;

// Help ids of the digit windows.

// Light pictures.
constexpr double LIGHT_ON = 0, LIGHT_OFF = 1, LIGHT_ARMED = 2;

// ---------------------------------------------------------------------------------------------
// Panel state

i32 nd_mode = 1;  // 1 arc, 0 rose
i32 map_mode = 0; // 0 VOR/ILS, 1 map, 2 plan
i32 item_mask = 0x1E;
i32 nd_range = 320;
field_text nd_copies[ND_PASS_SLOTS] = {field_initial(ND_MODE_FIELD), field_initial(MAP_MODE_FIELD),
                                       field_initial(ITEM_FIELD), field_initial(RANGE_FIELD)};
record_link nd_pass_data;

i32 mach_mode = 0; // the speed window and knob in Mach
i32 push_light_left = 0, push_light_right = 0;

// Set while the host updates the icons in list order: a light that depends on a later icon uses
// its value of the previous frame.
bool light_104_on = false, light_106_on = false, light_108_on = false;

// Read only by vs_knob_push.
module_var altitude_metres = {.token = token::ALTITUDE_MSL_METRES};
module_var unit_setting = {.token = token::UNIT_SYSTEM};
module_var selected_vs = {.token = token::AP_VERTICAL_SPEED};
module_var* stand_alone_vars[] = {&altitude_metres, &unit_setting, &selected_vs, nullptr};

failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};

// ---------------------------------------------------------------------------------------------
// Lights

double HOST_CALL on_off_light(module_var* var) {
    return var->value.real != 0 ? LIGHT_ON : LIGHT_OFF;
}

// A mode light whose state the lights of the modes it arms read.
template <bool& ON> double HOST_CALL mode_light(module_var* var) {
    ON = var->value.real != 0;
    return ON ? LIGHT_ON : LIGHT_OFF;
}

// Approach: armed while altitude hold is on.
double HOST_CALL approach_light(module_var* var) {
    if (var->value.real == 0) return LIGHT_OFF;
    return light_108_on ? LIGHT_ARMED : LIGHT_ON;
}

// NAV, back course and localizer: armed while heading hold or the wing leveller is on.
double HOST_CALL lateral_light(module_var* var) {
    if (var->value.real == 0) return LIGHT_OFF;
    return light_106_on || light_104_on ? LIGHT_ARMED : LIGHT_ON;
}

// The selector picture follows the state, so a mode written by the display moves it too.
double HOST_CALL mode_selector_picture(module_var*) {
    if (map_mode == 2) return 4;
    if (nd_mode == 1) return map_mode == 1 ? 2 : 3;
    return map_mode == 1 ? 0 : 1;
}

double HOST_CALL range_selector_picture(module_var*) {
    switch (nd_range) {
    case 10:
        return 0;
    case 20:
        return 1;
    case 40:
        return 2;
    case 80:
        return 3;
    case 160:
        return 4;
    default:
        return 5;
    }
}

template <i32 BIT> double HOST_CALL item_light(module_var*) {
    return (item_mask & BIT) != 0 ? LIGHT_ON : LIGHT_OFF;
}

template <i32& FLAG> double HOST_CALL push_light(module_var*) {
    return FLAG;
}

// ---------------------------------------------------------------------------------------------
// Windows

extern string_element heading_window, altitude_window, speed_window, vs_window, course_window;

double HOST_CALL heading_text(double value) {
    text_format(heading_window, "%03d", round_half_away(value));
    return value;
}

double HOST_CALL altitude_text(double value) {
    text_format(altitude_window, "%05d", round_half_away(value));
    return value;
}

// Knots, or Mach as a point and two digits; the Mach number is taken x 101 so that a value kept
// just below its hundredth (0.58 as 0.57999...) still shows its own digits.
double HOST_CALL speed_text(double value) {
    if (mach_mode == 1)
        text_format(speed_window, ".%02d", whole_part(speed_window.vars[1].value.real * 101));
    else
        text_format(speed_window, "%03d", whole_part(value));
    return value;
}

// A sign column and four digits; below -999 the minus sign takes the place of the sign column.
double HOST_CALL vertical_speed_text(double value) {
    if (value >= -999)
        text_format(vs_window, "%c%04d", value < 0 ? '-' : ' ', whole_part(std::fabs(value)));
    else
        text_format(vs_window, "%04d", whole_part(value));
    return value;
}

double HOST_CALL course_text(double value) {
    text_format(course_window, "%03d", whole_part(value));
    return value;
}

highlight_range course_highlights[] = {{14, 0, 2}, {0, 0, 0}};

// Yellow digits on the windows' dark red, in Courier New from the box's top left corner. `word`
// is the header word at offset 52: 2 on the heading string, 1 on the altitude string.
constexpr string_element window(const box_layout& box, u32 char_count, string_callback callback,
                                std::initializer_list<u32> tokens, u32 word = 0,
                                highlight_range* highlights = nullptr) {
    string_element s = text_string({.box = box,
                                    .char_count = char_count,
                                    .text_colour = 0x0000FFFF,
                                    .background_colour = 0x00051969,
                                    .highlight_colour = 0x000080FF,
                                    .placement = 0,
                                    .failures = failures},
                                   callback, tokens);
    s.header.zero_52 = word;
    s.highlight_table = highlights;
    return s;
}

string_element heading_window =
    window(layout::HEADING_WINDOW, 3, heading_text, {token::AP_HEADING}, 2);
string_element altitude_window =
    window(layout::ALTITUDE_WINDOW, 5, altitude_text, {token::AP_ALTITUDE, token::UNIT_SYSTEM}, 1);
string_element speed_window =
    window(layout::SPEED_WINDOW, 3, speed_text, {token::AP_AIRSPEED, token::AP_MACH});
string_element vs_window =
    window(layout::VS_WINDOW, 5, vertical_speed_text, {token::AP_VERTICAL_SPEED});
string_element course_window =
    window(layout::COURSE_WINDOW, 3, course_text, {token::NAV1_COURSE}, 0, course_highlights);

// ---------------------------------------------------------------------------------------------
// Element tree

static_element overlay = static_picture({.resource_id = layout::OVERLAY.id,
                                         .image_flags = IMAGE_FLAGS_BACKGROUND,
                                         .failures = failures});

constexpr icon_element light(const picture_layout& picture, u32 count, gauge_point at, u32 token,
                             element_callback callback, u32 flags = IMAGE_FLAGS_CHILD) {
    return icon(
        {.resource_id = picture.id, .position = at, .image_flags = flags, .failures = failures},
        count, token, callback);
}

// The selector knobs are no lights: they stay in view through a failure.
constexpr icon_element selector(gauge_point at, element_callback callback) {
    return icon(
        {.resource_id = layout::SELECTOR.id, .position = at, .image_flags = IMAGE_FLAGS_SLIDER},
        layout::SELECTOR.count, 0, callback);
}

using layout::LIGHT;
icon_element ap1_light = light(LIGHT, 3, layout::AP1_LIGHT, token::AP_MASTER, on_off_light);
icon_element athr_light = light(LIGHT, 2, layout::ATHR_LIGHT, token::AUTOTHROTTLE, on_off_light);
icon_element hdg_light =
    light(LIGHT, 3, layout::HDG_LIGHT, token::AP_HEADING_HOLD, mode_light<light_106_on>);
icon_element alt_light =
    light(LIGHT, 3, layout::ALT_LIGHT, token::AP_ALTITUDE_HOLD, mode_light<light_108_on>);
icon_element spd_light = light(LIGHT, 3, layout::SPD_LIGHT, token::AP_AIRSPEED_HOLD, on_off_light);
icon_element mach_light = light(LIGHT, 3, layout::MACH_LIGHT, token::AP_MACH_HOLD, on_off_light);
icon_element appr_light =
    light(LIGHT, 3, layout::APPR_LIGHT, token::AP_GLIDESLOPE_HOLD, approach_light);
icon_element nav_light = light(LIGHT, 3, layout::NAV_LIGHT, token::AP_NAV1_HOLD, lateral_light);
icon_element bc_light = light(LIGHT, 3, layout::BC_LIGHT, token::AP_BACK_COURSE, lateral_light);
icon_element yaw_damper_light =
    light(layout::YAW_DAMPER_LIGHT, 2, layout::YAW_DAMPER_SPOT, token::YAW_DAMPER, on_off_light);
icon_element ap2_light =
    light(LIGHT, 3, layout::AP2_LIGHT, token::AP_WING_LEVELER, mode_light<light_104_on>);
icon_element loc_light =
    light(LIGHT, 3, layout::LOC_LIGHT, token::AP_LOCALIZER_HOLD, lateral_light);
icon_element mode_selector = selector(layout::MODE_SELECTOR, mode_selector_picture);
icon_element item_lights[] = {
    light(LIGHT, 2, layout::ITEM_LIGHTS[0], 0, item_light<ND_ITEM_CONSTRAINTS>),
    light(LIGHT, 2, layout::ITEM_LIGHTS[1], 0, item_light<ND_ITEM_INTERSECTIONS>),
    light(LIGHT, 2, layout::ITEM_LIGHTS[2], 0, item_light<ND_ITEM_VOR_STATIONS>),
    light(LIGHT, 2, layout::ITEM_LIGHTS[3], 0, item_light<ND_ITEM_NDBS>),
    light(LIGHT, 2, layout::ITEM_LIGHTS[4], 0, item_light<ND_ITEM_AIRPORTS>),
};
icon_element range_selector = selector(layout::RANGE_SELECTOR, range_selector_picture);
icon_element left_push_light = light(layout::PUSH_LIGHT, 2, layout::PUSH_LIGHT_LEFT, 0,
                                     push_light<push_light_left>, IMAGE_FLAGS_SLIDER);
icon_element right_push_light = light(layout::PUSH_LIGHT, 2, layout::PUSH_LIGHT_RIGHT, 0,
                                      push_light<push_light_right>, IMAGE_FLAGS_SLIDER);

element_header* panel_children[] = {&overlay.header,          // 1
                                    &ap1_light.header,        // 2
                                    &athr_light.header,       // 3
                                    &heading_window.header,   // 4
                                    &altitude_window.header,  // 5
                                    &speed_window.header,     // 6
                                    &vs_window.header,        // 7
                                    &course_window.header,    // 8
                                    &hdg_light.header,        // 9
                                    &alt_light.header,        // 10
                                    &spd_light.header,        // 11
                                    &mach_light.header,       // 12
                                    &appr_light.header,       // 13
                                    &nav_light.header,        // 14
                                    &bc_light.header,         // 15
                                    &yaw_damper_light.header, // 16
                                    &ap2_light.header,        // 17
                                    &loc_light.header,        // 18
                                    &mode_selector.header,    // 19
                                    &item_lights[0].header,   // 20
                                    &item_lights[1].header,   // 21
                                    &item_lights[2].header,   // 22
                                    &item_lights[3].header,   // 23
                                    &item_lights[4].header,   // 24
                                    &range_selector.header,   // 25
                                    &left_push_light.header,  // 26
                                    &right_push_light.header, // 27
                                    nullptr};

static_element mcp_panel = static_picture({.resource_id = layout::BACKGROUND.id,
                                           .image_flags = IMAGE_FLAGS_CLEAR, // option 0x1
                                           .children = panel_children});

element_header* elements[] = {&mcp_panel.header, nullptr};

// ---------------------------------------------------------------------------------------------
// Mouse functions

i32 HOST_CALL speed_knob_up(mouse_position*, u32) {
    host_send_event(mach_mode == 1 ? event::AP_MACH_VAR_INC : event::AP_SPD_VAR_INC, 0);
    return 0;
}

i32 HOST_CALL speed_knob_down(mouse_position*, u32) {
    host_send_event(mach_mode == 1 ? event::AP_MACH_VAR_DEC : event::AP_SPD_VAR_DEC, 0);
    return 0;
}

i32 HOST_CALL speed_mach_toggle(mouse_position*, u32) {
    mach_mode = 1 - mach_mode;
    return 0;
}

template <i32 MODE, u32 EVENT> i32 HOST_CALL select_speed_hold(mouse_position*, u32) {
    mach_mode = MODE;
    sound_play(SOUND_CLICK_ID);
    host_send_event(EVENT, 0);
    return 0;
}

// Sets the selected altitude to the present altitude, to the hundred below, or to the hundred
// above when that is more than 50 above and the selected vertical speed is not a descent.
i32 HOST_CALL vs_knob_push(mouse_position*, u32) {
    host_var_read(&altitude_metres);
    host_var_read(&selected_vs);
    host_var_read(&unit_setting);
    bool metric = unit_setting.value.real == UNIT_SYSTEM_METRIC;
    i32 a = whole_part(metric ? altitude_metres.value.real
                              : altitude_metres.value.real * FEET_PER_METRE);
    i32 b = a / 100 * 100;
    if (a - b > 50 && selected_vs.value.real >= 0) b += 100;
    host_send_event(metric ? event::AP_ALT_VAR_SET_METRIC : event::AP_ALT_VAR_SET_ENGLISH, b);
    sound_play(SOUND_CLICK_ID);
    return 0;
}

template <i32 ND_MODE, i32 MAP_MODE> i32 HOST_CALL select_display_mode(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    nd_mode = ND_MODE;
    map_mode = MAP_MODE;
    record_put(nd_pass_data, ND_MODE_FIELD, nd_copies[ND_MODE_SLOT], nd_mode);
    record_put(nd_pass_data, MAP_MODE_FIELD, nd_copies[MAP_MODE_SLOT], map_mode);
    return 0;
}

template <i32 BIT> i32 HOST_CALL toggle_item(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    item_mask ^= BIT;
    record_put(nd_pass_data, ITEM_FIELD, nd_copies[ITEM_SLOT], item_mask);
    return 0;
}

void set_range(i32 range) {
    nd_range = range;
    record_put(nd_pass_data, RANGE_FIELD, nd_copies[RANGE_SLOT], nd_range);
}

// 320 is the panel's largest range, 10 its smallest; at either end a click changes nothing.
i32 HOST_CALL range_up(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    if (nd_range < 320) set_range(nd_range * 2);
    return 0;
}

i32 HOST_CALL range_down(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    if (nd_range > 10) set_range(nd_range / 2);
    return 0;
}

template <i32& FLAG> i32 HOST_CALL toggle_push_light(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    FLAG = 1 - FLAG;
    return 0;
}

constexpr u32 KNOB = MOUSE_LEFT_CLICK | MOUSE_REPEAT;

constexpr mouse_rect window_region(const box_layout& box, u32 help_id) {
    return mouse_region(box, CURSOR_NONE, help_id);
}
constexpr mouse_rect knob_event(const box_layout& box, i32 cursor, u32 event_id) {
    return mouse_child(box, {.cursor = cursor, .flags = KNOB, .event_id = event_id});
}
constexpr mouse_rect knob_routine(const box_layout& box, i32 cursor, mouse_function routine) {
    return mouse_child(box, {.cursor = cursor, .flags = KNOB, .function = routine});
}
constexpr mouse_rect press(const box_layout& box, mouse_function routine,
                           i32 cursor = CURSOR_HAND) {
    return mouse_child(box, {.cursor = cursor, .function = routine});
}

using namespace layout;
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},                           // 1
    window_region(HEADING_REGION, help::AP_HEADING),                         // 2
    {.type = MOUSE_END},                                                     // 3
    knob_event(HEADING_UP, CURSOR_UP, event::HEADING_BUG_INC),               // 4
    knob_event(HEADING_DOWN, CURSOR_DOWN, event::HEADING_BUG_DEC),           // 5
    window_region(ALTITUDE_REGION, help::AP_ALTITUDE),                       // 6
    {.type = MOUSE_END},                                                     // 7
    knob_event(ALTITUDE_UP, CURSOR_UP, event::AP_ALT_VAR_INC),               // 8
    knob_event(ALTITUDE_DOWN, CURSOR_DOWN, event::AP_ALT_VAR_DEC),           // 9
    window_region(COURSE_REGION, help::COURSE),                              // 10
    {.type = MOUSE_END},                                                     // 11
    knob_event(COURSE_UP, CURSOR_UP, event::NAV1_COURSE_INC),                // 12
    knob_event(COURSE_DOWN, CURSOR_DOWN, event::NAV1_COURSE_DEC),            // 13
    window_region(SPEED_REGION, help::AP_SPEED),                             // 14
    {.type = MOUSE_END},                                                     // 15
    knob_routine(SPEED_UP, CURSOR_UP, speed_knob_up),                        // 16
    knob_routine(SPEED_DOWN, CURSOR_DOWN, speed_knob_down),                  // 17
    press(SPD_MACH_BUTTON, speed_mach_toggle),                               // 18
    window_region(VS_REGION, help::AP_VERTICAL_SPEED),                       // 19
    {.type = MOUSE_END},                                                     // 20
    knob_event(VS_UP, CURSOR_UP, event::AP_VS_VAR_INC),                      // 21
    press(VS_PUSH, vs_knob_push),                                            // 22
    knob_event(VS_DOWN, CURSOR_DOWN, event::AP_VS_VAR_DEC),                  // 23
    press(AP1_BUTTON, click_and_send<event::AP_MASTER_TOGGLE>),              // 24
    press(HDG_BUTTON, click_and_send<event::AP_HDG_HOLD_TOGGLE>),            // 25
    press(ALT_BUTTON, click_and_send<event::AP_ALT_HOLD_TOGGLE>),            // 26
    press(SPD_BUTTON, select_speed_hold<0, event::AP_AIRSPEED_HOLD_TOGGLE>), // 27
    press(MACH_BUTTON, select_speed_hold<1, event::AP_MACH_HOLD_TOGGLE>),    // 28
    press(NAV_BUTTON, click_and_send<event::AP_NAV1_HOLD_TOGGLE>),           // 29
    press(BC_BUTTON, click_and_send<event::AP_BC_HOLD_TOGGLE>),              // 30
    press(ATHR_BUTTON, click_and_send<event::AUTOTHROTTLE_ARM>),             // 31
    press(YAW_DAMPER_BUTTON, click_and_send<event::YAW_DAMPER_TOGGLE>),      // 32
    press(AP2_BUTTON, click_and_send<event::AP_WING_LEVELER_TOGGLE>),        // 33
    press(APPR_BUTTON, click_and_send<event::AP_APR_HOLD_TOGGLE>),           // 34
    press(LOC_BUTTON, click_and_send<event::AP_LOC_HOLD_TOGGLE>),            // 35
    press(MODE_POSITIONS[0], select_display_mode<0, 1>),                     // 36
    press(MODE_POSITIONS[1], select_display_mode<0, 0>),                     // 37
    press(MODE_POSITIONS[2], select_display_mode<1, 1>),                     // 38
    press(MODE_POSITIONS[3], select_display_mode<1, 0>),                     // 39
    press(MODE_POSITIONS[4], select_display_mode<1, 2>),                     // 40
    press(ITEM_BUTTONS[0], toggle_item<ND_ITEM_CONSTRAINTS>),                // 41
    press(ITEM_BUTTONS[1], toggle_item<ND_ITEM_INTERSECTIONS>),              // 42
    press(ITEM_BUTTONS[2], toggle_item<ND_ITEM_VOR_STATIONS>),               // 43
    press(ITEM_BUTTONS[3], toggle_item<ND_ITEM_NDBS>),                       // 44
    press(ITEM_BUTTONS[4], toggle_item<ND_ITEM_AIRPORTS>),                   // 45
    press(RANGE_UP, range_up, CURSOR_UP),                                    // 46
    press(RANGE_DOWN, range_down, CURSOR_DOWN),                              // 47
    press(PUSH_LEFT, toggle_push_light<push_light_left>),                    // 48
    press(PUSH_RIGHT, toggle_push_light<push_light_right>),                  // 49
    {.type = MOUSE_END},                                                     // 50
    {.type = MOUSE_LIST_END},                                                // 51
};

// ---------------------------------------------------------------------------------------------
// Gauge routines

// Creates NDPassData (or opens it when it exists) and writes the panel's settings into it;
// without it the panel runs on its own state.
u32 HOST_CALL install(u32 parameter) {
    u32 result = frame_install(parameter);
    record_create(nd_pass_data, ND_PASS_DATA, nd_copies);
    return result;
}

// Takes over the settings in the record, so that a change written by the display moves the
// selectors and item lights at the next update.
u32 HOST_CALL update() {
    u32 result = frame_update();
    if (record_read_all(nd_pass_data, ND_PASS_DATA, nd_copies)) {
        nd_settings s = nd_settings_owner(nd_copies);
        nd_mode = s.nd_mode;
        map_mode = s.map_mode;
        item_mask = s.item_mask;
        nd_range = s.nd_range;
    }
    return result;
}

u32 HOST_CALL kill() {
    u32 result = frame_kill();
    record_close(nd_pass_data);
    return result;
}

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-MCP-v4s", elements, 140,
                                            {.install = install, .update = update, .kill = kill});

const gauge_frame module_frame = {.rects = rects, .vars = stand_alone_vars};
