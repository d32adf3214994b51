// Standby altimeter: a round dial whose pointer turns once per 1000 feet, the altitude in a
// five-digit window, the barometric reference in inches of mercury or millibars as the simulator's
// unit setting says, and the selected altitude as a marker on the rim. No controls.
#include "gauges/standby_altimeter/layout.h"
#include "runtime/elements.h"
#include "runtime/text.h"
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/tokens.h"

namespace {

failure_entry failures[] = {failure(7, FAILURE_FREEZE), FAILURE_END};

// Read by the reference window at every update.
module_var unit_setting = {.token = token::UNIT_SYSTEM};

// The pictures point along +x: 0 feet points straight up, 1000 feet is one clockwise turn.
double HOST_CALL dial_angle(module_var* var) {
    return layout::dial_angle(var->value.real);
}

extern string_element reference_text;
extern string_element altitude_text;

double HOST_CALL show_altitude(double feet) {
    text_format(altitude_text, "%05d", whole_part(feet));
    return feet;
}

double HOST_CALL show_reference(double inches) {
    host_var_read(&unit_setting);
    if (unit_setting.value.real == 0)
        text_format(reference_text, "%5.2f", inches);
    else
        text_format(reference_text, "%4.0f ", reference_text.vars[1].value.real);
    return inches;
}

// Both windows: white Courier New, five characters, centred on one line.
constexpr string_box window_box(const box_layout& box, u32 background) {
    return {.box = box,
            .char_count = 5,
            .text_colour = 0xFFFFFF,
            .background_colour = background,
            .failures = failures};
}

string_element reference_text = text_string(window_box(layout::REFERENCE_BOX, 0x080808),
                                            show_reference, {token::BARO_INHG, token::BARO_MB});
string_element altitude_text =
    text_string(window_box(layout::ALTITUDE_BOX, 0), show_altitude, {token::ALTITUDE});

needle_element altitude_pointer =
    needle({.resource_id = layout::POINTER.id,
            .position = layout::DIAL_CENTRE,
            .image_flags = IMAGE_FLAGS_CHILD,
            .failures = failures,
            .pivot = layout::POINTER_PIVOT},
           token::ALTITUDE, dial_angle, {.host_option_1 = 60, .host_option_2 = 6});

needle_element selected_altitude_marker =
    needle({.resource_id = layout::SELECTED_MARKER.id,
            .position = layout::DIAL_CENTRE,
            .image_flags = IMAGE_FLAGS_CHILD,
            .failures = failures,
            .pivot = layout::SELECTED_MARKER_PIVOT},
           token::AP_ALTITUDE, dial_angle, {.host_option_1 = 12, .host_option_2 = 6});

element_header* dial_children[] = {&reference_text.header, &altitude_text.header,
                                   &altitude_pointer.header, &selected_altitude_marker.header,
                                   nullptr};

static_element dial = static_picture({.resource_id = layout::FACE.id,
                                      .image_flags = IMAGE_FLAGS_BACKGROUND,
                                      .children = dial_children,
                                      .failures = failures});

element_header* elements[] = {&dial.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = help::ALTIMETER},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

module_var* vars[] = {&unit_setting, nullptr};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-StdbyAlt-2k-v1s", elements, 57);

const gauge_frame module_frame = {.rects = rects, .vars = vars};
