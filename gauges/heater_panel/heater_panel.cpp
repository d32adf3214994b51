// Heater panel: two push buttons whose lights show the heaters' state; a click sends the
// button's event and the light follows the simulator at the next update.
#include "runtime/frame.h"
#include "runtime/tokens.h"
#include "runtime/events.h"
#include "runtime/click_events.h"

namespace {

failure_entry failures[] = {{1, 3, 0}, {0, 0, 0}};

// Picture 1 is the green light; picture 2 (orange) is never selected.
double HOST_CALL heater_light(module_var* var) { return var->value.real != 0.0; }

static_element overlay = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 5376, .position = {0, 0},
               .gauge = &module_gauge, .failures = failures, .image_flags = 0x5}};

#define HEATER_BUTTON(x, y, tok)                                                               \
    {.header = {.element_type = ELEMENT_ICON, .resource_id = 8192, .position = {x, y},         \
                .gauge = &module_gauge, .failures = failures, .image_flags = 0x7},             \
     .var = {.token = tok}, .callback = heater_light, .picture_count = 3}

icon_element left_button = HEATER_BUTTON(9, 30, token::HEATER_LEFT);
icon_element right_button = HEATER_BUTTON(49, 30, token::HEATER_RIGHT);

element_header* panel_children[] = {&overlay.header, &left_button.header, &right_button.header,
                                    nullptr};

static_element heater_panel = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 4096, .position = {0, 0},
               .gauge = &module_gauge, .children = panel_children, .image_flags = 0x5}};

element_header* elements[] = {&heater_panel.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    {.type = MOUSE_CHILD, .x = 9, .y = 30, .width = 23, .height = 23, .cursor = CURSOR_HAND,
     .flags = MOUSE_LEFT_CLICK, .function = click_and_send<event::HEATER_LEFT_TOGGLE>},
    {.type = MOUSE_CHILD, .x = 49, .y = 30, .width = 23, .height = 23, .cursor = CURSOR_HAND,
     .flags = MOUSE_LEFT_CLICK, .function = click_and_send<event::HEATER_RIGHT_TOGGLE>},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "Korvan-AIRBUS-Heaters-2K-v1s",
    .elements = elements,
    .query = frame_query, .install = frame_install, .initialize = frame_initialize,
    .update = frame_update, .generate = frame_generate, .draw = frame_draw, .kill = frame_kill,
    .size_x_mm = 140};

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
