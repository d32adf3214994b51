// Exterior lights panel: three lever switches that follow the simulator's light switches; a click
// sends the switch's event and the lever follows at the next update.
#include "gauges/lights_panel/layout.h"
#include "runtime/click_events.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/tokens.h"

namespace {

// The simulator variable's value is itself the picture index: 0 shows the lever up, 1 shows it
// down. SWITCH holds just these two pictures, so no other value has one.
double HOST_CALL lever_position(module_var* var) {
    return var->value.real;
}

// Pictures: lever up, lever down.
constexpr icon_element light_switch(const box_layout& box, u32 token) {
    // The picture is placed at the origin of the box that also serves as mouse area, so moving a
    // box in the layout moves both; the middle lever lands at 62, 22.
    return icon({.resource_id = layout::SWITCH.id,
                 .position = box.origin(),
                 .image_flags = IMAGE_FLAGS_CHILD},
                layout::SWITCH.count, token, lever_position);
}

// Index and token here must pair with the toggle event at the same index in rects, or a click
// would move another lever.
icon_element left_switch = light_switch(layout::SWITCHES[0], token::EXT_LIGHT_LEFT);
icon_element middle_switch = light_switch(layout::SWITCHES[1], token::EXT_LIGHT_MIDDLE);
icon_element right_switch = light_switch(layout::SWITCHES[2], token::EXT_LIGHT_RIGHT);

element_header* panel_children[] = {&left_switch.header, &middle_switch.header,
                                    &right_switch.header, nullptr};

static_element lights_panel = static_picture({.resource_id = layout::BACKGROUND.id,
                                              .image_flags = IMAGE_FLAGS_BACKGROUND,
                                              .children = panel_children});

element_header* elements[] = {&lights_panel.header, nullptr};

// The opening region encloses the three switch areas up to MOUSE_END; MOUSE_LIST_END closes the
// whole table.
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    mouse_child(layout::SWITCHES[0], {.function = click_and_send<event::EXT_LIGHT_LEFT_TOGGLE>}),
    mouse_child(layout::SWITCHES[1], {.function = click_and_send<event::EXT_LIGHT_MIDDLE_TOGGLE>}),
    mouse_child(layout::SWITCHES[2], {.function = click_and_send<event::EXT_LIGHT_RIGHT_TOGGLE>}),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-Lights-2K-v1s", elements, 140);

// No stand-alone variables: each lever icon brings its own through its token.
const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
