// Standby airspeed indicator: a round dial with the airspeed pointer, the maximum-speed pointer,
// the selected-speed index on the rim, an airspeed window, a Mach window and the speed-select knob.
#include "runtime/elements.h"
#include "runtime/tokens.h"
#include "runtime/events.h"
#include "runtime/text.h"

namespace {

failure_entry failures[] = {failure(7, FAILURE_FREEZE), FAILURE_END};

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

needle_element speed_index =
    needle({.resource_id = 2000, .position = {90, 90}, .image_flags = IMAGE_FLAGS_CHILD,
            .failures = failures, .pivot = {-65, 6}},
           token::AP_AIRSPEED, clamp_speed,
           {.host_option_1 = 12, .host_option_2 = 6, .calibration = index_scale, .point_count = 6});

needle_element airspeed_pointer =
    needle({.resource_id = 2003, .position = {90, 90}, .image_flags = IMAGE_FLAGS_CHILD,
            .failures = failures, .pivot = {6, 6}},
           token::AIRSPEED, clamp_speed,
           {.host_option_1 = 60, .host_option_2 = 6, .calibration = airspeed_scale, .point_count = 6});

needle_element max_speed_pointer =
    needle({.resource_id = 2006, .position = {90, 90}, .image_flags = IMAGE_FLAGS_CHILD,
            .failures = failures, .pivot = {6, 6}},
           token::MAX_SPEED, clamp_max_speed,
           {.host_option_1 = 60, .host_option_2 = 6, .calibration = max_speed_scale, .point_count = 6});

// Both windows: white Courier New on black, centred on one line.
constexpr string_box window_box(gauge_point at, u32 width, u32 height, u32 char_count) {
    return {.position = at, .width = width, .height = height, .char_count = char_count,
            .text_colour = 0xFFFFFF, .image_flags = IMAGE_FLAGS_CHILD, .failures = failures};
}

string_element mach_text = text_string(window_box({96, 57}, 32, 21, 2), show_mach, {token::MACH});
string_element airspeed_text =
    text_string(window_box({64, 100}, 60, 22, 3), show_airspeed, {token::AIRSPEED});

element_header* dial_children[] = {&speed_index.header, &airspeed_pointer.header,
                                   &max_speed_pointer.header, &mach_text.header,
                                   &airspeed_text.header, nullptr};

static_element dial = static_picture(
    {.resource_id = 1000, .image_flags = IMAGE_FLAGS_BACKGROUND, .children = dial_children, .failures = failures});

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

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-StdbyAirspeed-2k-v1s", elements, 57);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
