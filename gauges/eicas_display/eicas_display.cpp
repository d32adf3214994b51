// Engine display: N1 and EGT dials with their digits, N2 and fuel flow for both engines, the CL
// percentage, the fuel on board, the slat/flap picture and the parking-brake caption. Wholly
// data-driven: the callbacks only scale simulator variables; there are no mouse areas.
#include "gauges/eicas_display/layout.h"
#include "runtime/elements.h"
#include "runtime/text.h"
#include "runtime/vocabulary/tokens.h"

namespace {

constexpr double PERCENT_PER_RAW = 0.006103515625;         // 100 / 16384
constexpr double EGT_PER_RAW = 0.05249343832020997;        // 1 / 19.05
constexpr double FUEL_FLOW_PER_RAW = 0.015119900813450663; // 1 / 66.138
constexpr double CL_PER_RAW = 0.00641025641025641;         // 1 / 156
constexpr double KG_PER_TANK_UNIT = 2.9944207565998364;    // 6.6015 / 2.2046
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
    if (whole >= 0)
        text_format(text, "%.3d", whole);
    else
        text_format(text, "-%.2d", whole < -99 ? 99 : -whole);
}

// The string callbacks write into their own element, so each string has its own instance.
template <string_element& TEXT> double HOST_CALL percent_digits(double raw) {
    double percent = raw * PERCENT_PER_RAW; // no clamp: the digits count on above 100 %
    show_three_digits(TEXT, percent);
    return percent;
}

// EGT and fuel flow: the scaled value, held at 999.
template <string_element& TEXT, double PER_RAW> double HOST_CALL digits_held(double raw) {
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
    double kilograms =
        (fob_text.vars[0].value.real + fob_text.vars[1].value.real + fob_text.vars[2].value.real) *
        KG_PER_TANK_UNIT;
    text_format(fob_text, "%5d", whole_part(kilograms));
    return kilograms;
}

double HOST_CALL n1_needle(module_var* var) {
    return clamp_value(var->value.real, 0, N1_NEEDLE_END);
}

double HOST_CALL egt_needle(module_var* var) {
    return clamp_value(var->value.real, 0, EGT_NEEDLE_END);
}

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
constexpr string_box green_box(const box_layout& box, u32 char_count) {
    return {.box = box,
            .char_count = char_count,
            .text_colour = 0x008000,
            .font_face = "Courier New Bold",
            .failures = failures};
}

#define DIGITS(box, tok, show) text_string(green_box(box, 3), show, {tok})

extern string_element n1_1_text, n1_2_text, egt_1_text, egt_2_text;
extern string_element n2_1_text, n2_2_text, fuel_flow_1_text, fuel_flow_2_text;

using namespace layout;

string_element n1_1_text = DIGITS(N1_BOXES[0], token::N1_1, percent_digits<n1_1_text>);
string_element n1_2_text = DIGITS(N1_BOXES[1], token::N1_2, percent_digits<n1_2_text>);
string_element egt_1_text = DIGITS(EGT_BOXES[0], token::EGT_1, egt_digits<egt_1_text>);
string_element egt_2_text = DIGITS(EGT_BOXES[1], token::EGT_2, egt_digits<egt_2_text>);
string_element n2_1_text = DIGITS(N2_BOXES[0], token::N2_1, percent_digits<n2_1_text>);
string_element n2_2_text = DIGITS(N2_BOXES[1], token::N2_2, percent_digits<n2_2_text>);
string_element fuel_flow_1_text =
    DIGITS(FUEL_FLOW_BOXES[0], token::FUEL_FLOW_1, fuel_flow_digits<fuel_flow_1_text>);
string_element fuel_flow_2_text =
    DIGITS(FUEL_FLOW_BOXES[1], token::FUEL_FLOW_2, fuel_flow_digits<fuel_flow_2_text>);

string_element cl_text = text_string(green_box(CL_BOX, 5), cl_value, {token::N1_1});

string_element fob_text = text_string(green_box(FOB_BOX, 5), fuel_on_board,
                                      {token::FUEL_TANK_1, token::FUEL_TANK_2, token::FUEL_TANK_3});

// The host fills in the angles, so each needle has its own copy of its dial's table.
auto n1_1_scale = N1_DIALS[0].scale;
auto n1_2_scale = N1_DIALS[1].scale;
auto egt_1_scale = EGT_DIALS[0].scale;
auto egt_2_scale = EGT_DIALS[1].scale;

constexpr needle_element dial_needle(const dial_layout& dial, u32 token, element_callback clamp,
                                     std::array<nonlinearity_point, 3>& scale) {
    return needle({.resource_id = NEEDLE.id,
                   .position = dial.turning_point,
                   .image_flags = IMAGE_FLAGS_CHILD,
                   .failures = failures},
                  token, clamp, {.calibration = scale.data(), .point_count = u32(scale.size())});
}

needle_element n1_1_needle = dial_needle(N1_DIALS[0], token::N1_1, n1_needle, n1_1_scale);
needle_element n1_2_needle = dial_needle(N1_DIALS[1], token::N1_2, n1_needle, n1_2_scale);
needle_element egt_1_needle = dial_needle(EGT_DIALS[0], token::EGT_1, egt_needle, egt_1_scale);
needle_element egt_2_needle = dial_needle(EGT_DIALS[1], token::EGT_2, egt_needle, egt_2_scale);

// Picture 0 blank, 1 PARK BRK: the variable's value is the picture index.
icon_element parking_brake = icon({.resource_id = PARK_BRAKE.id,
                                   .position = PARK_BRAKE_AT,
                                   .image_flags = IMAGE_FLAGS_TEXT,
                                   .failures = failures},
                                  PARK_BRAKE.count, token::PARKING_BRAKE);

// Pictures 0 retracted, 1 to 3 positions 1 to 3, 4 FULL.
icon_element slats_flaps = icon({.resource_id = FLAPS.id,
                                 .position = FLAPS_AT,
                                 .image_flags = IMAGE_FLAGS_TEXT,
                                 .failures = failures},
                                FLAPS.count, token::FLAPS, flap_picture);

element_header* display_children[] = {&n1_1_text.header,
                                      &n1_2_text.header,
                                      &egt_1_text.header,
                                      &egt_2_text.header,
                                      &n2_1_text.header,
                                      &n2_2_text.header,
                                      &fuel_flow_1_text.header,
                                      &fuel_flow_2_text.header,
                                      &cl_text.header,
                                      &fob_text.header,
                                      &n1_1_needle.header,
                                      &n1_2_needle.header,
                                      &egt_1_needle.header,
                                      &egt_2_needle.header,
                                      &parking_brake.header,
                                      &slats_flaps.header,
                                      nullptr};

static_element display = static_picture({.resource_id = BACKGROUND.id,
                                         .image_flags = IMAGE_FLAGS_BACKGROUND,
                                         .children = display_children});

element_header* elements[] = {&display.header, nullptr};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-A320-EICAS-2K-v1s", elements, 100);

const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
