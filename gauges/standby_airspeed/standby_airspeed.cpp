// Standby airspeed indicator: a round dial with the airspeed pointer, the maximum-speed pointer,
// the selected-speed index on the rim, an airspeed window, a Mach window and the speed-select knob.
#include "runtime/frame.h"
#include "runtime/tokens.h"
#include "runtime/events.h"
#include "runtime/text.h"

namespace {

failure_entry failures[] = {{7, 0, 0}, {0, 0, 0}};

// Each needle keeps its own copy of the table: the host writes the angles into it.
#define SPEED_SCALE                                                                            \
    {{90, 12, 60, 0}, {158, 51, 100, 0}, {130, 156, 160, 0}, {85, 167, 200, 0},                \
     {32, 141, 250, 0}, {57, 18, 450, 0}}
nonlinearity_point index_scale[] = SPEED_SCALE;
nonlinearity_point airspeed_scale[] = SPEED_SCALE;
nonlinearity_point max_speed_scale[] = SPEED_SCALE;

double HOST_CALL clamp_speed(module_var* var) { return clamp_value(var->value.real, 60, 450); }

double HOST_CALL clamp_max_speed(module_var* var) {
    return clamp_value(var->value.real * 0.0078125, 60, 450);
}

extern string_element mach_text;
extern string_element airspeed_text;

double HOST_CALL show_airspeed(double knots) {
    text_format(airspeed_text, "%03d", round_half_away(knots));
    return knots;
}

// The window has two characters behind a printed decimal point; at Mach 1.00 and above it holds
// at 99 rather than cutting "100" to "10".
double HOST_CALL show_mach(double raw) {
    double mach = raw * 0.0048828125;
    i32 hundredths = round_half_away(mach);
    if (hundredths > 99) hundredths = 99;
    text_format(mach_text, "%02d", hundredths);
    return mach;
}

needle_element speed_index = {
    .header = {.element_type = ELEMENT_NEEDLE, .resource_id = 2000, .position = {90, 90},
               .pivot = {-65, 6}, .gauge = &module_gauge, .failures = failures,
               .image_flags = 0x7},
    .var = {.token = token::AP_AIRSPEED},
    .callback = clamp_speed,
    .host_option_1 = 12, .host_option_2 = 6,
    .calibration = index_scale, .point_count = 6, .host_option_3 = 6};

needle_element airspeed_pointer = {
    .header = {.element_type = ELEMENT_NEEDLE, .resource_id = 2003, .position = {90, 90},
               .pivot = {6, 6}, .gauge = &module_gauge, .failures = failures,
               .image_flags = 0x7},
    .var = {.token = token::AIRSPEED},
    .callback = clamp_speed,
    .host_option_1 = 60, .host_option_2 = 6,
    .calibration = airspeed_scale, .point_count = 6, .host_option_3 = 6};

needle_element max_speed_pointer = {
    .header = {.element_type = ELEMENT_NEEDLE, .resource_id = 2006, .position = {90, 90},
               .pivot = {6, 6}, .gauge = &module_gauge, .failures = failures,
               .image_flags = 0x7},
    .var = {.token = token::MAX_SPEED},
    .callback = clamp_max_speed,
    .host_option_1 = 60, .host_option_2 = 6,
    .calibration = max_speed_scale, .point_count = 6, .host_option_3 = 6};

#define WINDOW_TEXT(x, y, w, h, chars, tok, show)                                            \
    {.header = {.element_type = ELEMENT_STRING, .resource_id = -1, .position = {x, y},         \
                .gauge = &module_gauge, .failures = failures, .image_flags = 0x7},             \
     .vars = {{.token = tok}},                                                                 \
     .callback = show,                                                                         \
     .box_width = w, .box_height = h,                                                          \
     .text_colour = 0xFFFFFF, .background_colour = 0, .highlight_colour = 0x5C5C5C,            \
     .font_face = "Courier New", .font_weight = 400, .char_set = 1,                            \
     .placement = TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_SINGLE_LINE,                            \
     .char_count = chars, .highlight_first = -1, .highlight_last = -1}

string_element mach_text = WINDOW_TEXT(96, 57, 32, 21, 2, token::MACH, show_mach);
string_element airspeed_text = WINDOW_TEXT(64, 100, 60, 22, 3, token::AIRSPEED, show_airspeed);

element_header* dial_children[] = {&speed_index.header, &airspeed_pointer.header,
                                   &max_speed_pointer.header, &mach_text.header,
                                   &airspeed_text.header, nullptr};

static_element dial = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 1000, .position = {0, 0},
               .gauge = &module_gauge, .children = dial_children, .failures = failures,
               .image_flags = 0x5}};

element_header* elements[] = {&dial.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    {.type = MOUSE_CHILD, .x = 24, .y = 148, .width = 14, .height = 24, .cursor = CURSOR_UP,
     .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT, .event_id = event::AP_SPD_VAR_INC},
    {.type = MOUSE_CHILD, .x = 10, .y = 148, .width = 14, .height = 24, .cursor = CURSOR_DOWN,
     .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT, .event_id = event::AP_SPD_VAR_DEC},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "Korvan-AIRBUS-StdbyAirspeed-2k-v1s",
    .elements = elements,
    .query = frame_query, .install = frame_install, .initialize = frame_initialize,
    .update = frame_update, .generate = frame_generate, .draw = frame_draw, .kill = frame_kill,
    .size_x_mm = 57};

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
