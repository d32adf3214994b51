// Engine display: N1 and EGT dials with their digits, N2 and fuel flow for both engines, the CL
// percentage, the fuel on board, the slat/flap picture and the parking-brake caption. Wholly
// data-driven: the callbacks only scale simulator variables; there are no mouse areas.
#include "runtime/frame.h"
#include "runtime/tokens.h"
#include "runtime/text.h"

namespace {

constexpr double PERCENT_PER_RAW = 0.006103515625;          // 100 / 16384
constexpr double EGT_PER_RAW = 0.05249343832020997;         // 1 / 19.05
constexpr double FUEL_FLOW_PER_RAW = 0.015119900813450663;  // 1 / 66.138
constexpr double CL_PER_RAW = 0.00641025641025641;          // 1 / 156
constexpr double KG_PER_TANK_UNIT = 2.9944207565998364;     // 6.6015 / 2.2046
constexpr double DIGITS_MAX = 999;
constexpr double CL_MAX = 110;
constexpr double N1_NEEDLE_END = 17365;
constexpr double EGT_NEEDLE_END = 20000;

failure_entry failures[] = {{1, 3, 0}, {0, 0, 0}};

// "%.3d" into a three-character box. A negative value would need a fourth character for its sign
// ("-005") and lose its last digit to the box; it shows as the sign and two digits instead, held
// at -99.
void show_three_digits(string_element& text, double value) {
    i32 whole = whole_part(value);
    if (whole >= 0) text_format(text, "%.3d", whole);
    else text_format(text, "-%.2d", whole < -99 ? 99 : -whole);
}

// The string callbacks write into their own element, so each string has its own instance.
template <string_element& TEXT>
double HOST_CALL percent_digits(double raw) {
    double percent = raw * PERCENT_PER_RAW; // no clamp: the digits count on above 100 %
    show_three_digits(TEXT, percent);
    return percent;
}

// EGT and fuel flow: the scaled value, held at 999.
template <string_element& TEXT, double PER_RAW>
double HOST_CALL digits_held(double raw) {
    double shown = raw * PER_RAW;
    if (shown > DIGITS_MAX) shown = DIGITS_MAX;
    show_three_digits(TEXT, shown);
    return shown;
}

template <string_element& TEXT>
constexpr string_callback egt_digits = digits_held<TEXT, EGT_PER_RAW>;
template <string_element& TEXT>
constexpr string_callback fuel_flow_digits = digits_held<TEXT, FUEL_FLOW_PER_RAW>;

extern string_element cl_text;
extern string_element fob_text;

double HOST_CALL cl_value(double raw) {
    double cl = raw * CL_PER_RAW;
    if (cl > CL_MAX) cl = CL_MAX;
    text_format(cl_text, "%5.1f", cl);
    return cl;
}

// Reads the element's three tank variables itself; its argument is the first of them.
double HOST_CALL fuel_on_board(double) {
    double kilograms = (fob_text.vars[0].value.real + fob_text.vars[1].value.real +
                        fob_text.vars[2].value.real) * KG_PER_TANK_UNIT;
    text_format(fob_text, "%5d", whole_part(kilograms));
    return kilograms;
}

double HOST_CALL n1_needle(module_var* var) { return clamp_value(var->value.real, 0, N1_NEEDLE_END); }

double HOST_CALL egt_needle(module_var* var) { return clamp_value(var->value.real, 0, EGT_NEEDLE_END); }

// A value between two handle detents shows the next higher position.
double HOST_CALL flap_picture(module_var* var) {
    constexpr double lowest_of_position[] = {4099, 8194, 12289}; // positions 2, 3 and 4
    double v = var->value.real;
    if (v <= 0) return 0;
    int position = 1;
    for (double lowest : lowest_of_position)
        if (v >= lowest) ++position;
    return position;
}

#define DIGITS(x, y, tok, show)                                                                \
    {.header = {.element_type = ELEMENT_STRING, .resource_id = -1, .position = {x, y},         \
                .gauge = &module_gauge, .failures = failures, .image_flags = 0x6},             \
     .vars = {{.token = tok}},                                                                 \
     .callback = show,                                                                         \
     .box_width = 33, .box_height = 14,                                                        \
     .text_colour = 0x008000, .background_colour = 0, .highlight_colour = 0x5C5C5C,            \
     .font_face = "Courier New Bold", .font_weight = 400, .char_set = 1,                       \
     .placement = TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_SINGLE_LINE,                            \
     .char_count = 3, .highlight_first = -1, .highlight_last = -1}

extern string_element n1_1_text, n1_2_text, egt_1_text, egt_2_text;
extern string_element n2_1_text, n2_2_text, fuel_flow_1_text, fuel_flow_2_text;

string_element n1_1_text = DIGITS(33, 37, token::N1_1, percent_digits<n1_1_text>);
string_element n1_2_text = DIGITS(113, 37, token::N1_2, percent_digits<n1_2_text>);
string_element egt_1_text = DIGITS(34, 87, token::EGT_1, egt_digits<egt_1_text>);
string_element egt_2_text = DIGITS(114, 87, token::EGT_2, egt_digits<egt_2_text>);
string_element n2_1_text = DIGITS(29, 115, token::N2_1, percent_digits<n2_1_text>);
string_element n2_2_text = DIGITS(118, 115, token::N2_2, percent_digits<n2_2_text>);
string_element fuel_flow_1_text = DIGITS(28, 141, token::FUEL_FLOW_1, fuel_flow_digits<fuel_flow_1_text>);
string_element fuel_flow_2_text = DIGITS(117, 141, token::FUEL_FLOW_2, fuel_flow_digits<fuel_flow_2_text>);

string_element cl_text = {
    .header = {.element_type = ELEMENT_STRING, .resource_id = -1, .position = {180, 29},
               .gauge = &module_gauge, .failures = failures, .image_flags = 0x6},
    .vars = {{.token = token::N1_1}},
    .callback = cl_value,
    .box_width = 50, .box_height = 35,
    .text_colour = 0x008000, .background_colour = 0, .highlight_colour = 0x5C5C5C,
    .font_face = "Courier New Bold", .font_weight = 400, .char_set = 1,
    .placement = TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_SINGLE_LINE,
    .char_count = 5, .highlight_first = -1, .highlight_last = -1};

string_element fob_text = {
    .header = {.element_type = ELEMENT_STRING, .resource_id = -1, .position = {198, 71},
               .gauge = &module_gauge, .failures = failures, .image_flags = 0x6},
    .vars = {{.token = token::FUEL_TANK_1}, {.token = token::FUEL_TANK_2}, {.token = token::FUEL_TANK_3}},
    .callback = fuel_on_board,
    .box_width = 45, .box_height = 16,
    .text_colour = 0x008000, .background_colour = 0, .highlight_colour = 0x5C5C5C,
    .font_face = "Courier New Bold", .font_weight = 400, .char_set = 1,
    .placement = TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_SINGLE_LINE,
    .char_count = 5, .highlight_first = -1, .highlight_last = -1};

// Dial point -> variable value; the host fills in the angles, so each needle has its own table.
nonlinearity_point n1_1_scale[] = {{27, 52, 0, 0}, {33, 15, 8192, 0}, {80, 31, 17365, 0}};
nonlinearity_point n1_2_scale[] = {{107, 52, 0, 0}, {113, 15, 8192, 0}, {160, 31, 17365, 0}};
nonlinearity_point egt_1_scale[] = {{29, 101, 0, 0}, {36, 66, 10000, 0}, {72, 71, 20000, 0}};
nonlinearity_point egt_2_scale[] = {{109, 101, 0, 0}, {116, 66, 10000, 0}, {152, 71, 20000, 0}};

#define NEEDLE(x, y, tok, clamp, scale)                                                        \
    {.header = {.element_type = ELEMENT_NEEDLE, .resource_id = 8192, .position = {x, y},       \
                .pivot = {0, 0}, .gauge = &module_gauge, .failures = failures,                 \
                .image_flags = 0x7},                                                           \
     .var = {.token = tok},                                                                    \
     .callback = clamp,                                                                        \
     .host_option_1 = 0, .host_option_2 = 0,                                                   \
     .calibration = scale, .point_count = 3, .host_option_3 = 6}

needle_element n1_1_needle = NEEDLE(50, 36, token::N1_1, n1_needle, n1_1_scale);
needle_element n1_2_needle = NEEDLE(130, 36, token::N1_2, n1_needle, n1_2_scale);
needle_element egt_1_needle = NEEDLE(48, 86, token::EGT_1, egt_needle, egt_1_scale);
needle_element egt_2_needle = NEEDLE(128, 86, token::EGT_2, egt_needle, egt_2_scale);

// Picture 0 blank, 1 PARK BRK: the variable's value is the picture index.
icon_element parking_brake = {
    .header = {.element_type = ELEMENT_ICON, .resource_id = 12288, .position = {177, 205},
               .gauge = &module_gauge, .failures = failures, .image_flags = 0x6},
    .var = {.token = token::PARKING_BRAKE},
    .picture_count = 2};

// Pictures 0 retracted, 1 to 3 positions 1 to 3, 4 FULL.
icon_element slats_flaps = {
    .header = {.element_type = ELEMENT_ICON, .resource_id = 16384, .position = {176, 102},
               .gauge = &module_gauge, .failures = failures, .image_flags = 0x6},
    .var = {.token = token::FLAPS},
    .callback = flap_picture,
    .picture_count = 5};

element_header* display_children[] = {
    &n1_1_text.header,    &n1_2_text.header,       &egt_1_text.header,
    &egt_2_text.header,   &n2_1_text.header,       &n2_2_text.header,
    &fuel_flow_1_text.header, &fuel_flow_2_text.header, &cl_text.header,
    &fob_text.header,     &n1_1_needle.header,     &n1_2_needle.header,
    &egt_1_needle.header, &egt_2_needle.header,    &parking_brake.header,
    &slats_flaps.header,  nullptr};

static_element display = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 4096, .position = {0, 0},
               .gauge = &module_gauge, .children = display_children, .image_flags = 0x5}};

element_header* elements[] = {&display.header, nullptr};

} // namespace

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "Korvan-A320-EICAS-2K-v1s",
    .elements = elements,
    .query = frame_query, .install = frame_install, .initialize = frame_initialize,
    .update = frame_update, .generate = frame_generate, .draw = frame_draw, .kill = frame_kill,
    .size_x_mm = 100};

const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
