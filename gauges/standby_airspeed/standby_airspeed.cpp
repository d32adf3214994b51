// Standby airspeed indicator: a round dial with the airspeed pointer, the maximum-speed pointer,
// the selected-speed index on the rim, an airspeed window, a Mach window and the speed-select knob.
#include "gauges/standby_airspeed/layout.h"
#include "runtime/elements.h"
#include "runtime/text.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/tokens.h"

namespace {

failure_entry failures[] = {failure(7, FAILURE_FREEZE), FAILURE_END};

// Each needle keeps its own copy of the table: the host writes the angles into it.
auto index_scale = layout::SPEED_SCALE;
auto airspeed_scale = layout::SPEED_SCALE;
auto max_speed_scale = layout::SPEED_SCALE;

// A needle of the dial: it turns about the dial centre through its own copy of the speed scale.
constexpr needle_element dial_needle(const picture_layout& picture, gauge_point pivot, u32 token,
                                     element_callback clamp, u32 host_option_1,
                                     std::array<nonlinearity_point, 6>& scale) {
    return needle({.resource_id = picture.id,
                   .position = layout::DIAL_CENTRE,
                   .image_flags = IMAGE_FLAGS_CHILD,
                   .failures = failures,
                   .pivot = pivot},
                  token, clamp,
                  {.host_option_1 = host_option_1,
                   .host_option_2 = 6,
                   .calibration = scale.data(),
                   .point_count = u32(scale.size())});
}

double HOST_CALL clamp_speed(module_var* var) {
    return clamp_value(var->value.real, 60, 450);
}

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

needle_element speed_index = dial_needle(layout::SPEED_INDEX, layout::SPEED_INDEX_PIVOT,
                                         token::AP_AIRSPEED, clamp_speed, 12, index_scale);
needle_element airspeed_pointer = dial_needle(layout::AIRSPEED_POINTER, layout::POINTER_PIVOT,
                                              token::AIRSPEED, clamp_speed, 60, airspeed_scale);
needle_element max_speed_pointer =
    dial_needle(layout::MAX_SPEED_POINTER, layout::POINTER_PIVOT, token::MAX_SPEED, clamp_max_speed,
                60, max_speed_scale);

// Both windows: white Courier New on black, centred on one line.
constexpr string_box window_box(const box_layout& box, u32 char_count) {
    return {.box = box,
            .char_count = char_count,
            .text_colour = 0xFFFFFF,
            .image_flags = IMAGE_FLAGS_CHILD,
            .failures = failures};
}

string_element mach_text = text_string(window_box(layout::MACH_BOX, 2), show_mach, {token::MACH});
string_element airspeed_text =
    text_string(window_box(layout::AIRSPEED_BOX, 3), show_airspeed, {token::AIRSPEED});

element_header* dial_children[] = {&speed_index.header,       &airspeed_pointer.header,
                                   &max_speed_pointer.header, &mach_text.header,
                                   &airspeed_text.header,     nullptr};

static_element dial = static_picture({.resource_id = layout::FACE.id,
                                      .image_flags = IMAGE_FLAGS_BACKGROUND,
                                      .children = dial_children,
                                      .failures = failures});

element_header* elements[] = {&dial.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    mouse_child(layout::KNOB_UP, {.cursor = CURSOR_UP,
                                  .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT,
                                  .event_id = event::AP_SPD_VAR_INC}),
    mouse_child(layout::KNOB_DOWN, {.cursor = CURSOR_DOWN,
                                    .flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT,
                                    .event_id = event::AP_SPD_VAR_DEC}),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-StdbyAirspeed-2k-v1s", elements, 57);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
