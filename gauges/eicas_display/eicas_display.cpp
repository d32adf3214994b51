// Engine display: N1 and EGT dials with their digits, N2 and fuel flow for both engines, the CL
// percentage, the fuel on board, the slat/flap picture and the parking-brake caption. Wholly
// data-driven: the callbacks only scale simulator variables; there are no mouse areas.
#include "runtime/elements.h"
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

failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};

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

// Every string: green "Courier New Bold" on black, centred on one line.
constexpr string_box green_box(gauge_point at, u32 width, u32 height, u32 char_count) {
    return {.position = at, .width = width, .height = height, .char_count = char_count,
            .text_colour = 0x008000, .font_face = "Courier New Bold", .failures = failures};
}

#define DIGITS(x, y, tok, show) text_string(green_box({x, y}, 33, 14, 3), show, {tok})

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

string_element cl_text = text_string(green_box({180, 29}, 50, 35, 5), cl_value, {token::N1_1});

string_element fob_text =
    text_string(green_box({198, 71}, 45, 16, 5), fuel_on_board,
                {token::FUEL_TANK_1, token::FUEL_TANK_2, token::FUEL_TANK_3});

// Dial point -> variable value; the host fills in the angles, so each needle has its own table.
nonlinearity_point n1_1_scale[] = {{27, 52, 0, 0}, {33, 15, 8192, 0}, {80, 31, 17365, 0}};
nonlinearity_point n1_2_scale[] = {{107, 52, 0, 0}, {113, 15, 8192, 0}, {160, 31, 17365, 0}};
nonlinearity_point egt_1_scale[] = {{29, 101, 0, 0}, {36, 66, 10000, 0}, {72, 71, 20000, 0}};
nonlinearity_point egt_2_scale[] = {{109, 101, 0, 0}, {116, 66, 10000, 0}, {152, 71, 20000, 0}};

#define NEEDLE(x, y, tok, clamp, scale)                                                        \
    needle({.resource_id = 8192, .position = {x, y}, .image_flags = IMAGE_FLAGS_CHILD,         \
            .failures = failures},                                                             \
           tok, clamp, {.calibration = scale, .point_count = 3})

needle_element n1_1_needle = NEEDLE(50, 36, token::N1_1, n1_needle, n1_1_scale);
needle_element n1_2_needle = NEEDLE(130, 36, token::N1_2, n1_needle, n1_2_scale);
needle_element egt_1_needle = NEEDLE(48, 86, token::EGT_1, egt_needle, egt_1_scale);
needle_element egt_2_needle = NEEDLE(128, 86, token::EGT_2, egt_needle, egt_2_scale);

// Picture 0 blank, 1 PARK BRK: the variable's value is the picture index.
icon_element parking_brake = icon({.resource_id = 12288, .position = {177, 205},
                                  .image_flags = IMAGE_FLAGS_TEXT, .failures = failures},
                                 2, token::PARKING_BRAKE);

// Pictures 0 retracted, 1 to 3 positions 1 to 3, 4 FULL.
icon_element slats_flaps = icon({.resource_id = 16384, .position = {176, 102},
                                .image_flags = IMAGE_FLAGS_TEXT, .failures = failures},
                               5, token::FLAPS, flap_picture);

element_header* display_children[] = {
    &n1_1_text.header,    &n1_2_text.header,       &egt_1_text.header,
    &egt_2_text.header,   &n2_1_text.header,       &n2_2_text.header,
    &fuel_flow_1_text.header, &fuel_flow_2_text.header, &cl_text.header,
    &fob_text.header,     &n1_1_needle.header,     &n1_2_needle.header,
    &egt_1_needle.header, &egt_2_needle.header,    &parking_brake.header,
    &slats_flaps.header,  nullptr};

static_element display = static_picture(
    {.resource_id = 4096, .image_flags = IMAGE_FLAGS_BACKGROUND, .children = display_children});

element_header* elements[] = {&display.header, nullptr};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-A320-EICAS-2K-v1s", elements, 100);

const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
