// Fuel panel: eight push buttons, each standing for one value of one of the two fuel selectors.
// A button's light shows while its selector holds its value; a click sends the selector's event
// for that value (the selector's event base plus the value).
#include "gauges/fuel_panel/layout.h"
#include "runtime/click_events.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/tokens.h"

namespace {

constexpr double LIGHT_GREEN = 1;
constexpr double LIGHT_ORANGE = 2; // the light of value 0

failure_entry failures[] = {failure(1, FAILURE_BLANK), failure(10, FAILURE_HIDE), FAILURE_END};

template <i32 VALUE> double HOST_CALL fuel_light(module_var* var) {
    if (var->value.integer != VALUE) return 0;
    return VALUE == 0 ? LIGHT_ORANGE : LIGHT_GREEN;
}

static_element overlay = static_picture({.resource_id = layout::OVERLAY.id,
                                         .image_flags = IMAGE_FLAGS_BACKGROUND,
                                         .failures = failures});

// Pictures: dark, green light, orange light.
constexpr icon_element fuel_button(const box_layout& key, u32 token, element_callback light) {
    return icon({.resource_id = layout::LIGHT.id,
                 .position = key.origin(),
                 .image_flags = IMAGE_FLAGS_CHILD,
                 .failures = failures},
                layout::LIGHT.count, token, light);
}

icon_element buttons[] = {
    fuel_button(layout::KEY_1_LEFT, token::FUEL_SELECTOR_1, fuel_light<2>),
    fuel_button(layout::KEY_1_CENTRE, token::FUEL_SELECTOR_1, fuel_light<6>),
    fuel_button(layout::KEY_1_RIGHT, token::FUEL_SELECTOR_1, fuel_light<3>),
    fuel_button(layout::KEY_1_ALL, token::FUEL_SELECTOR_1, fuel_light<1>),
    fuel_button(layout::KEY_1_OFF, token::FUEL_SELECTOR_1, fuel_light<0>),
    fuel_button(layout::KEY_2_OFF, token::FUEL_SELECTOR_2, fuel_light<0>),
    fuel_button(layout::KEY_2_ALL, token::FUEL_SELECTOR_2, fuel_light<1>),
    fuel_button(layout::KEY_2_LEFT, token::FUEL_SELECTOR_2, fuel_light<2>),
};

element_header* panel_children[] = {&overlay.header,    &buttons[0].header,
                                    &buttons[1].header, &buttons[2].header,
                                    &buttons[3].header, &buttons[4].header,
                                    &buttons[5].header, &buttons[6].header,
                                    &buttons[7].header, nullptr};

static_element fuel_panel = static_picture({.resource_id = layout::BACKGROUND.id,
                                            .image_flags = IMAGE_FLAGS_BACKGROUND,
                                            .children = panel_children});

element_header* elements[] = {&fuel_panel.header, nullptr};

// A key sends its selector's event for its value: the selector's first event plus the value.
template <u32 EVENT> constexpr mouse_rect fuel_area(const box_layout& key) {
    return mouse_child(key, {.function = click_and_send<EVENT>});
}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    fuel_area<event::FUEL_SELECTOR_1_0 + 1>(layout::KEY_1_ALL),
    fuel_area<event::FUEL_SELECTOR_1_0 + 0>(layout::KEY_1_OFF),
    fuel_area<event::FUEL_SELECTOR_1_0 + 2>(layout::KEY_1_LEFT),
    fuel_area<event::FUEL_SELECTOR_1_0 + 6>(layout::KEY_1_CENTRE),
    fuel_area<event::FUEL_SELECTOR_1_0 + 3>(layout::KEY_1_RIGHT),
    fuel_area<event::FUEL_SELECTOR_2_0 + 0>(layout::KEY_2_OFF),
    fuel_area<event::FUEL_SELECTOR_2_0 + 1>(layout::KEY_2_ALL),
    fuel_area<event::FUEL_SELECTOR_2_0 + 2>(layout::KEY_2_LEFT),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-Fuel-2K-v1s", elements, 140);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
