// Exterior lights panel: three lever switches that follow the simulator's light switches; a click
// sends the switch's event and the lever follows at the next update.
#include "runtime/elements.h"
#include "runtime/tokens.h"
#include "runtime/events.h"
#include "runtime/click_events.h"

namespace {

double HOST_CALL lever_position(module_var* var) { return var->value.real; }

// Pictures: lever up, lever down.
constexpr icon_element light_switch(i32 x, u32 token) {
    return icon({.resource_id = 8192, .position = {x, 22}, .image_flags = IMAGE_FLAGS_CHILD}, 2,
                token, lever_position);
}

icon_element left_switch = light_switch(4, token::EXT_LIGHT_LEFT);
icon_element middle_switch = light_switch(62, token::EXT_LIGHT_MIDDLE);
icon_element right_switch = light_switch(120, token::EXT_LIGHT_RIGHT);

element_header* panel_children[] = {&left_switch.header, &middle_switch.header,
                                    &right_switch.header, nullptr};

static_element lights_panel = static_picture(
    {.resource_id = 4096, .image_flags = IMAGE_FLAGS_BACKGROUND, .children = panel_children});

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

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-Lights-2K-v1s", elements, 140);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
