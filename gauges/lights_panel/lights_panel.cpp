// Exterior lights panel: three lever switches that follow the simulator's light switches; a click
// sends the switch's event and the lever follows at the next update.
#include "runtime/frame.h"
#include "runtime/tokens.h"
#include "runtime/events.h"
#include "runtime/click_events.h"

namespace {

double HOST_CALL lever_position(module_var* var) { return var->value.real; }

// Pictures: lever up, lever down.
#define LIGHT_SWITCH(x, tok)                                                                   \
    {.header = {.element_type = ELEMENT_ICON, .resource_id = 8192, .position = {x, 22},        \
                .gauge = &module_gauge, .image_flags = 0x7},                                   \
     .var = {.token = tok}, .callback = lever_position, .picture_count = 2}

icon_element left_switch = LIGHT_SWITCH(4, token::EXT_LIGHT_LEFT);
icon_element middle_switch = LIGHT_SWITCH(62, token::EXT_LIGHT_MIDDLE);
icon_element right_switch = LIGHT_SWITCH(120, token::EXT_LIGHT_RIGHT);

element_header* panel_children[] = {&left_switch.header, &middle_switch.header,
                                    &right_switch.header, nullptr};

static_element lights_panel = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 4096, .position = {0, 0},
               .gauge = &module_gauge, .children = panel_children, .image_flags = 0x5}};

element_header* elements[] = {&lights_panel.header, nullptr};

#define SWITCH_AREA(X, event)                                                                  \
    {.type = MOUSE_CHILD, .x = X, .y = 22, .width = 26, .height = 54, .cursor = CURSOR_HAND,   \
     .flags = MOUSE_LEFT_CLICK, .function = click_and_send<event>}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    SWITCH_AREA(4, event::EXT_LIGHT_LEFT_TOGGLE),
    SWITCH_AREA(62, event::EXT_LIGHT_MIDDLE_TOGGLE),
    SWITCH_AREA(120, event::EXT_LIGHT_RIGHT_TOGGLE),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "Korvan-AIRBUS-Lights-2K-v1s",
    .elements = elements,
    .query = frame_query, .install = frame_install, .initialize = frame_initialize,
    .update = frame_update, .generate = frame_generate, .draw = frame_draw, .kill = frame_kill,
    .size_x_mm = 140};

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
