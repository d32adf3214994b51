// Standby altimeter: a round dial whose pointer turns once per 1000 feet, the altitude in a
// five-digit window, the barometric reference in inches of mercury or millibars as the simulator's
// unit setting says, and the selected altitude as a marker on the rim. No controls.
#include "runtime/frame.h"
#include "runtime/tokens.h"
#include "runtime/text.h"

namespace {

failure_entry failures[] = {{7, 0, 0}, {0, 0, 0}};

// Read by the reference window at every update.
module_var unit_setting = {.token = token::UNIT_SYSTEM};

// The pictures point along +x: 0 feet points straight up, 1000 feet is one clockwise turn.
double HOST_CALL dial_angle(module_var* var) { return var->value.real * 0.36 + 270; }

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
#define WINDOW_TEXT(x, y, w, h, background, show, ...)                                        \
    {.header = {.element_type = ELEMENT_STRING, .resource_id = -1, .position = {x, y},         \
                .gauge = &module_gauge, .failures = failures, .image_flags = 0x6},             \
     .vars = {__VA_ARGS__},                                                                    \
     .callback = show, .box_width = w, .box_height = h,                                        \
     .text_colour = 0xFFFFFF, .background_colour = background, .highlight_colour = 0x5C5C5C,   \
     .font_face = "Courier New", .font_weight = 400, .char_set = 1,                            \
     .placement = TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_SINGLE_LINE, .char_count = 5,           \
     .highlight_first = -1, .highlight_last = -1}

string_element reference_text =
    WINDOW_TEXT(44, 80, 60, 22, 0x080808, show_reference, {.token = token::BARO_INHG}, {.token = token::BARO_MB});
string_element altitude_text = WINDOW_TEXT(43, 45, 60, 20, 0, show_altitude, {.token = token::ALTITUDE});

needle_element altitude_pointer = {
    .header = {.element_type = ELEMENT_NEEDLE, .resource_id = 2003, .position = {72, 72},
               .pivot = {6, 6}, .gauge = &module_gauge, .failures = failures,
               .image_flags = 0x7},
    .var = {.token = token::ALTITUDE},
    .callback = dial_angle,
    .host_option_1 = 60, .host_option_2 = 6, .host_option_3 = 6};

needle_element selected_altitude_marker = {
    .header = {.element_type = ELEMENT_NEEDLE, .resource_id = 2000, .position = {72, 72},
               .pivot = {-50, 6}, .gauge = &module_gauge, .failures = failures,
               .image_flags = 0x7},
    .var = {.token = token::AP_ALTITUDE},
    .callback = dial_angle,
    .host_option_1 = 12, .host_option_2 = 6, .host_option_3 = 6};

element_header* dial_children[] = {&reference_text.header, &altitude_text.header,
                                   &altitude_pointer.header, &selected_altitude_marker.header,
                                   nullptr};

static_element dial = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 1000, .position = {0, 0},
               .gauge = &module_gauge, .children = dial_children, .failures = failures,
               .image_flags = 0x5}};

element_header* elements[] = {&dial.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = 41984},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

module_var* vars[] = {&unit_setting, nullptr};

} // namespace

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "Korvan-AIRBUS-StdbyAlt-2k-v1s",
    .elements = elements,
    .query = frame_query, .install = frame_install, .initialize = frame_initialize,
    .update = frame_update, .generate = frame_generate, .draw = frame_draw, .kill = frame_kill,
    .size_x_mm = 57};

const gauge_frame module_frame = {.rects = rects, .vars = vars};
