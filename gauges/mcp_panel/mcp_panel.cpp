// Autopilot control panel on the glareshield: five digit windows (course, speed, heading,
// altitude, vertical speed) and the autopilot lights follow simulator variables; its knobs and
// buttons send simulator events. Beside it, the display controls of the navigation display: the
// mode and range selectors and the five item buttons, whose settings the panel owns in the shared
// record NDPassData; the display follows the record, and a change the display writes there moves
// the panel's selectors and lights.
#include "layout.h"

#include "runtime/click_events.h"
#include "runtime/frame.h"
#include "runtime/shared_records.h"
#include "runtime/sound.h"
#include "runtime/text.h"

#include <cmath>

namespace {

using namespace mcp_layout;

// Tokens.
constexpr u32 NAV1_COURSE = 45;
constexpr u32 ALTITUDE_MSL_METRES = 73;
constexpr u32 AP_MASTER = 103;
constexpr u32 AP_WING_LEVELER = 104;
constexpr u32 AP_NAV1_HOLD = 105;
constexpr u32 AP_HEADING_HOLD = 106;
constexpr u32 AP_HEADING = 107;
constexpr u32 AP_ALTITUDE_HOLD = 108;
constexpr u32 AP_ALTITUDE = 109;
constexpr u32 AP_GLIDESLOPE_HOLD = 111;
constexpr u32 AP_LOCALIZER_HOLD = 112;
constexpr u32 AP_BACK_COURSE = 113;
constexpr u32 YAW_DAMPER = 114;
constexpr u32 AP_AIRSPEED_HOLD = 115;
constexpr u32 AP_AIRSPEED = 116;
constexpr u32 AP_MACH_HOLD = 117;
constexpr u32 AP_MACH = 118;
constexpr u32 AP_VERTICAL_SPEED = 120;
constexpr u32 AUTOTHROTTLE = 123;
constexpr u32 UNIT_SYSTEM = 335;
constexpr double UNIT_SYSTEM_METRIC = 2; // the selected altitude is sent in metres

// Events.
constexpr u32 AP_MASTER_TOGGLE = 65580;
constexpr u32 NAV1_COURSE_DEC = 65662, NAV1_COURSE_INC = 65663;
constexpr u32 AP_LOC_HOLD_TOGGLE = 65723, AP_APR_HOLD_TOGGLE = 65724;
constexpr u32 AP_WING_LEVELER_TOGGLE = 65727, AP_BC_HOLD_TOGGLE = 65728;
constexpr u32 AP_NAV1_HOLD_TOGGLE = 65729;
constexpr u32 YAW_DAMPER_TOGGLE = 65793;
constexpr u32 AP_HDG_HOLD_TOGGLE = 65798, AP_ALT_HOLD_TOGGLE = 65799;
constexpr u32 AUTOTHROTTLE_ARM = 65860;
constexpr u32 HEADING_BUG_INC = 65879, HEADING_BUG_DEC = 65880;
constexpr u32 AP_AIRSPEED_HOLD_TOGGLE = 65891;
constexpr u32 AP_ALT_VAR_INC = 65892, AP_ALT_VAR_DEC = 65893;
constexpr u32 AP_VS_VAR_INC = 65894, AP_VS_VAR_DEC = 65895;
constexpr u32 AP_SPD_VAR_INC = 65896, AP_SPD_VAR_DEC = 65897;
constexpr u32 AP_MACH_HOLD_TOGGLE = 65915;
constexpr u32 AP_MACH_VAR_INC = 65916, AP_MACH_VAR_DEC = 65917;
constexpr u32 AP_ALT_VAR_SET_METRIC = 66035, AP_ALT_VAR_SET_ENGLISH = 66124;

constexpr double FEET_PER_METRE = 3.28084;

// Help ids of the digit windows.
constexpr u32 HELP_COURSE = 42030, HELP_HEADING = 42031, HELP_ALTITUDE = 42032;
constexpr u32 HELP_SPEED = 42039, HELP_VERTICAL_SPEED = 42049;

// Light pictures.
constexpr double LIGHT_ON = 0, LIGHT_OFF = 1, LIGHT_ARMED = 2;

// ---------------------------------------------------------------------------------------------
// Panel state

i32 nd_mode = 1;      // 1 arc, 0 rose
i32 map_mode = 0;     // 0 VOR/ILS, 1 map, 2 plan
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
module_var altitude_metres = {.token = ALTITUDE_MSL_METRES};
module_var unit_setting = {.token = UNIT_SYSTEM};
module_var selected_vs = {.token = AP_VERTICAL_SPEED};
module_var* stand_alone_vars[] = {&altitude_metres, &unit_setting, &selected_vs, nullptr};

failure_entry failures[] = {{1, 3, 0}, {0, 0, 0}};

// ---------------------------------------------------------------------------------------------
// Lights

double HOST_CALL on_off_light(module_var* var) { return var->value.real != 0 ? LIGHT_ON : LIGHT_OFF; }

// A mode light whose state the lights of the modes it arms read.
template <bool& ON>
double HOST_CALL mode_light(module_var* var) {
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
    case 10: return 0;
    case 20: return 1;
    case 40: return 2;
    case 80: return 3;
    case 160: return 4;
    default: return 5;
    }
}

template <i32 BIT>
double HOST_CALL item_light(module_var*) { return (item_mask & BIT) != 0 ? LIGHT_ON : LIGHT_OFF; }

template <i32& FLAG>
double HOST_CALL push_light(module_var*) { return FLAG; }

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

// `word` is the header word at offset 52: 2 on the heading string, 1 on the altitude string.
#define WINDOW(b, chars, word, highlights, callback_, ...)                                     \
    {.header = {.element_type = ELEMENT_STRING, .resource_id = -1, .position = {b.x, b.y},     \
                .gauge = &module_gauge, .failures = failures, .image_flags = 0x6,              \
                .zero_52 = word},                                                              \
     .vars = {__VA_ARGS__},                                                                    \
     .callback = callback_,                                                                    \
     .box_width = b.w, .box_height = b.h,                                                      \
     .text_colour = 0x0000FFFF, .background_colour = 0x00051969, .highlight_colour = 0x000080FF, \
     .font_face = "Courier New", .font_weight = 400, .char_set = 1, .placement = 0,           \
     .char_count = chars, .highlight_first = -1, .highlight_last = -1,                      \
     .highlight_table = highlights}

string_element heading_window =
    WINDOW(HEADING_WINDOW, 3, 2, nullptr, heading_text, {.token = AP_HEADING});
string_element altitude_window = WINDOW(ALTITUDE_WINDOW, 5, 1, nullptr, altitude_text,
                                        {.token = AP_ALTITUDE}, {.token = UNIT_SYSTEM});
string_element speed_window = WINDOW(SPEED_WINDOW, 3, 0, nullptr, speed_text,
                                     {.token = AP_AIRSPEED}, {.token = AP_MACH});
string_element vs_window =
    WINDOW(VS_WINDOW, 5, 0, nullptr, vertical_speed_text, {.token = AP_VERTICAL_SPEED});
string_element course_window =
    WINDOW(COURSE_WINDOW, 3, 0, course_highlights, course_text, {.token = NAV1_COURSE});

// ---------------------------------------------------------------------------------------------
// Element tree

static_element overlay = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = OVERLAY, .position = {0, 0},
               .gauge = &module_gauge, .failures = failures, .image_flags = 0x5}};

#define ICON(picture, count, at, tok, callback_, flags)                                        \
    {.header = {.element_type = ELEMENT_ICON, .resource_id = picture, .position = {at.x, at.y}, \
                .gauge = &module_gauge, .failures = failures, .image_flags = flags},           \
     .var = {.token = tok}, .callback = callback_, .picture_count = count}

icon_element ap1_light = ICON(LIGHT, 3, AP1_LIGHT, AP_MASTER, on_off_light, 0x7);
icon_element athr_light = ICON(LIGHT, 2, ATHR_LIGHT, AUTOTHROTTLE, on_off_light, 0x7);
icon_element hdg_light = ICON(LIGHT, 3, HDG_LIGHT, AP_HEADING_HOLD, mode_light<light_106_on>, 0x7);
icon_element alt_light = ICON(LIGHT, 3, ALT_LIGHT, AP_ALTITUDE_HOLD, mode_light<light_108_on>, 0x7);
icon_element spd_light = ICON(LIGHT, 3, SPD_LIGHT, AP_AIRSPEED_HOLD, on_off_light, 0x7);
icon_element mach_light = ICON(LIGHT, 3, MACH_LIGHT, AP_MACH_HOLD, on_off_light, 0x7);
icon_element appr_light = ICON(LIGHT, 3, APPR_LIGHT, AP_GLIDESLOPE_HOLD, approach_light, 0x7);
icon_element nav_light = ICON(LIGHT, 3, NAV_LIGHT, AP_NAV1_HOLD, lateral_light, 0x7);
icon_element bc_light = ICON(LIGHT, 3, BC_LIGHT, AP_BACK_COURSE, lateral_light, 0x7);
icon_element yaw_damper_light =
    ICON(YAW_DAMPER_LIGHT, 2, YAW_DAMPER_SPOT, YAW_DAMPER, on_off_light, 0x7);
icon_element ap2_light = ICON(LIGHT, 3, AP2_LIGHT, AP_WING_LEVELER, mode_light<light_104_on>, 0x7);
icon_element loc_light = ICON(LIGHT, 3, LOC_LIGHT, AP_LOCALIZER_HOLD, lateral_light, 0x7);
// The selector knobs are no lights: they stay in view through a failure.
#define SELECTOR_ICON(at, callback_)                                                           \
    {.header = {.element_type = ELEMENT_ICON, .resource_id = SELECTOR, .position = {at.x, at.y}, \
                .gauge = &module_gauge, .image_flags = 0x3},                                   \
     .callback = callback_, .picture_count = 6}

icon_element mode_selector = SELECTOR_ICON(MODE_SELECTOR, mode_selector_picture);
icon_element item_lights[] = {
    ICON(LIGHT, 2, ITEM_LIGHTS[0], 0, item_light<0x01>, 0x7),
    ICON(LIGHT, 2, ITEM_LIGHTS[1], 0, item_light<0x02>, 0x7),
    ICON(LIGHT, 2, ITEM_LIGHTS[2], 0, item_light<0x04>, 0x7),
    ICON(LIGHT, 2, ITEM_LIGHTS[3], 0, item_light<0x08>, 0x7),
    ICON(LIGHT, 2, ITEM_LIGHTS[4], 0, item_light<0x10>, 0x7),
};
icon_element range_selector = SELECTOR_ICON(RANGE_SELECTOR, range_selector_picture);
icon_element left_push_light =
    ICON(PUSH_LIGHT, 2, PUSH_LIGHT_LEFT, 0, push_light<push_light_left>, 0x3);
icon_element right_push_light =
    ICON(PUSH_LIGHT, 2, PUSH_LIGHT_RIGHT, 0, push_light<push_light_right>, 0x3);

element_header* panel_children[] = {
    &overlay.header,          // 1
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

static_element mcp_panel = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = BACKGROUND, .position = {0, 0},
               .gauge = &module_gauge, .children = panel_children, .image_flags = 0x1}};

element_header* elements[] = {&mcp_panel.header, nullptr};

// ---------------------------------------------------------------------------------------------
// Mouse functions

i32 HOST_CALL speed_knob_up(mouse_position*, u32) {
    host_send_event(mach_mode == 1 ? AP_MACH_VAR_INC : AP_SPD_VAR_INC, 0);
    return 0;
}

i32 HOST_CALL speed_knob_down(mouse_position*, u32) {
    host_send_event(mach_mode == 1 ? AP_MACH_VAR_DEC : AP_SPD_VAR_DEC, 0);
    return 0;
}

i32 HOST_CALL speed_mach_toggle(mouse_position*, u32) {
    mach_mode = 1 - mach_mode;
    return 0;
}

template <i32 MODE, u32 EVENT>
i32 HOST_CALL select_speed_hold(mouse_position*, u32) {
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
    host_send_event(metric ? AP_ALT_VAR_SET_METRIC : AP_ALT_VAR_SET_ENGLISH, b);
    sound_play(SOUND_CLICK_ID);
    return 0;
}

template <i32 ND_MODE, i32 MAP_MODE>
i32 HOST_CALL select_display_mode(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    nd_mode = ND_MODE;
    map_mode = MAP_MODE;
    record_put(nd_pass_data, ND_MODE_FIELD, nd_copies[ND_MODE_SLOT], nd_mode);
    record_put(nd_pass_data, MAP_MODE_FIELD, nd_copies[MAP_MODE_SLOT], map_mode);
    return 0;
}

template <i32 BIT>
i32 HOST_CALL toggle_item(mouse_position*, u32) {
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

template <i32& FLAG>
i32 HOST_CALL toggle_push_light(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    FLAG = 1 - FLAG;
    return 0;
}

constexpr u32 KNOB = MOUSE_LEFT_CLICK | MOUSE_REPEAT;
constexpr u32 BUTTON = MOUSE_LEFT_CLICK;

#define AT(b) .x = b.x, .y = b.y, .width = b.w, .height = b.h
#define WINDOW_REGION(x_, y_, w_, h_, help)                                                    \
    {.type = MOUSE_REGION, .x = x_, .y = y_, .width = w_, .height = h_, .cursor = CURSOR_NONE, \
     .help_id = help}
#define KNOB_EVENT(b, cursor_, event)                                                          \
    {.type = MOUSE_CHILD, AT(b), .cursor = cursor_, .flags = KNOB, .event_id = event}
#define KNOB_ROUTINE(b, cursor_, routine)                                                      \
    {.type = MOUSE_CHILD, AT(b), .cursor = cursor_, .flags = KNOB, .function = routine}
#define PRESS(b, routine)                                                                      \
    {.type = MOUSE_CHILD, AT(b), .cursor = CURSOR_HAND, .flags = BUTTON, .function = routine}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},                        // 1
    WINDOW_REGION(386, 5, 47, 28, HELP_HEADING),                          // 2
    {.type = MOUSE_END},                                                  // 3
    KNOB_EVENT(HEADING_UP, CURSOR_UP, HEADING_BUG_INC),                   // 4
    KNOB_EVENT(HEADING_DOWN, CURSOR_DOWN, HEADING_BUG_DEC),               // 5
    WINDOW_REGION(534, 5, 65, 28, HELP_ALTITUDE),                         // 6
    {.type = MOUSE_END},                                                  // 7
    KNOB_EVENT(ALTITUDE_UP, CURSOR_UP, AP_ALT_VAR_INC),                   // 8
    KNOB_EVENT(ALTITUDE_DOWN, CURSOR_DOWN, AP_ALT_VAR_DEC),               // 9
    WINDOW_REGION(30, 10, 49, 28, HELP_COURSE),                           // 10
    {.type = MOUSE_END},                                                  // 11
    KNOB_EVENT(COURSE_UP, CURSOR_UP, NAV1_COURSE_INC),                    // 12
    KNOB_EVENT(COURSE_DOWN, CURSOR_DOWN, NAV1_COURSE_DEC),                // 13
    WINDOW_REGION(315, 5, 48, 28, HELP_SPEED),                            // 14
    {.type = MOUSE_END},                                                  // 15
    KNOB_ROUTINE(SPEED_UP, CURSOR_UP, speed_knob_up),                     // 16
    KNOB_ROUTINE(SPEED_DOWN, CURSOR_DOWN, speed_knob_down),               // 17
    PRESS(SPD_MACH_BUTTON, speed_mach_toggle),                            // 18
    WINDOW_REGION(620, 5, 59, 28, HELP_VERTICAL_SPEED),                   // 19
    {.type = MOUSE_END},                                                  // 20
    KNOB_EVENT(VS_UP, CURSOR_UP, AP_VS_VAR_INC),                          // 21
    PRESS(VS_PUSH, vs_knob_push),                                         // 22
    KNOB_EVENT(VS_DOWN, CURSOR_DOWN, AP_VS_VAR_DEC),                      // 23
    PRESS(AP1_BUTTON, click_and_send<AP_MASTER_TOGGLE>),                  // 24
    PRESS(HDG_BUTTON, click_and_send<AP_HDG_HOLD_TOGGLE>),                // 25
    PRESS(ALT_BUTTON, click_and_send<AP_ALT_HOLD_TOGGLE>),                // 26
    PRESS(SPD_BUTTON, (select_speed_hold<0, AP_AIRSPEED_HOLD_TOGGLE>)),   // 27
    PRESS(MACH_BUTTON, (select_speed_hold<1, AP_MACH_HOLD_TOGGLE>)),      // 28
    PRESS(NAV_BUTTON, click_and_send<AP_NAV1_HOLD_TOGGLE>),               // 29
    PRESS(BC_BUTTON, click_and_send<AP_BC_HOLD_TOGGLE>),                  // 30
    PRESS(ATHR_BUTTON, click_and_send<AUTOTHROTTLE_ARM>),                 // 31
    PRESS(YAW_DAMPER_BUTTON, click_and_send<YAW_DAMPER_TOGGLE>),          // 32
    PRESS(AP2_BUTTON, click_and_send<AP_WING_LEVELER_TOGGLE>),            // 33
    PRESS(APPR_BUTTON, click_and_send<AP_APR_HOLD_TOGGLE>),               // 34
    PRESS(LOC_BUTTON, click_and_send<AP_LOC_HOLD_TOGGLE>),                // 35
    PRESS(MODE_POSITIONS[0], (select_display_mode<0, 1>)),                // 36
    PRESS(MODE_POSITIONS[1], (select_display_mode<0, 0>)),                // 37
    PRESS(MODE_POSITIONS[2], (select_display_mode<1, 1>)),                // 38
    PRESS(MODE_POSITIONS[3], (select_display_mode<1, 0>)),                // 39
    PRESS(MODE_POSITIONS[4], (select_display_mode<1, 2>)),                // 40
    PRESS(ITEM_BUTTONS[0], toggle_item<0x01>),                            // 41
    PRESS(ITEM_BUTTONS[1], toggle_item<0x02>),                            // 42
    PRESS(ITEM_BUTTONS[2], toggle_item<0x04>),                            // 43
    PRESS(ITEM_BUTTONS[3], toggle_item<0x08>),                            // 44
    PRESS(ITEM_BUTTONS[4], toggle_item<0x10>),                            // 45
    {.type = MOUSE_CHILD, AT(RANGE_UP), .cursor = CURSOR_UP, .flags = BUTTON,
     .function = range_up},                                               // 46
    {.type = MOUSE_CHILD, AT(RANGE_DOWN), .cursor = CURSOR_DOWN, .flags = BUTTON,
     .function = range_down},                                             // 47
    PRESS(PUSH_LEFT, toggle_push_light<push_light_left>),                 // 48
    PRESS(PUSH_RIGHT, toggle_push_light<push_light_right>),               // 49
    {.type = MOUSE_END},                                                  // 50
    {.type = MOUSE_LIST_END},                                             // 51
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

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "Korvan-AIRBUS-MCP-v4s",
    .elements = elements,
    .query = frame_query, .install = install, .initialize = frame_initialize,
    .update = update, .generate = frame_generate, .draw = frame_draw, .kill = kill,
    .size_x_mm = 140};

const gauge_frame module_frame = {.rects = rects, .vars = stand_alone_vars};
