// Fuel panel: eight push buttons, each standing for one value of one of the two fuel selectors.
// A button's light shows while its selector holds its value; a click sends the selector's event
// for that value (the selector's event base plus the value).
#include "runtime/elements.h"
#include "runtime/tokens.h"
#include "runtime/events.h"
#include "runtime/click_events.h"

namespace {

constexpr double LIGHT_GREEN = 1;
constexpr double LIGHT_ORANGE = 2; // the light of value 0

failure_entry failures[] = {failure(1, FAILURE_BLANK), failure(10, FAILURE_HIDE), FAILURE_END};

template <i32 VALUE>
double HOST_CALL fuel_light(module_var* var) {
    if (var->value.integer != VALUE) return 0;
    return VALUE == 0 ? LIGHT_ORANGE : LIGHT_GREEN;
}

static_element overlay = static_picture(
    {.resource_id = 5376, .image_flags = IMAGE_FLAGS_BACKGROUND, .failures = failures});

// Pictures: dark, green light, orange light.
#define FUEL_BUTTON(x, tok, value)                                                             \
    icon({.resource_id = 8192, .position = {x, 30}, .image_flags = IMAGE_FLAGS_CHILD,          \
          .failures = failures},                                                               \
         3, tok, fuel_light<value>)

icon_element buttons[] = {
    FUEL_BUTTON(68, token::FUEL_SELECTOR_1, 2),
    FUEL_BUTTON(113, token::FUEL_SELECTOR_1, 6),
    FUEL_BUTTON(158, token::FUEL_SELECTOR_1, 3),
    FUEL_BUTTON(33, token::FUEL_SELECTOR_1, 1),
    FUEL_BUTTON(3, token::FUEL_SELECTOR_1, 0),
    FUEL_BUTTON(224, token::FUEL_SELECTOR_2, 0),
    FUEL_BUTTON(253, token::FUEL_SELECTOR_2, 1),
    FUEL_BUTTON(195, token::FUEL_SELECTOR_2, 2),
};

element_header* panel_children[] = {
    &overlay.header,    &buttons[0].header, &buttons[1].header, &buttons[2].header,
    &buttons[3].header, &buttons[4].header, &buttons[5].header, &buttons[6].header,
    &buttons[7].header, nullptr};

static_element fuel_panel = static_picture(
    {.resource_id = 4096, .image_flags = IMAGE_FLAGS_BACKGROUND, .children = panel_children});

element_header* elements[] = {&fuel_panel.header, nullptr};

#define FUEL_AREA(X, events, value)                                                            \
    {.type = MOUSE_CHILD, .x = X, .y = 30, .width = 23, .height = 23, .cursor = CURSOR_HAND,   \
     .flags = MOUSE_LEFT_CLICK, .function = click_and_send<events + value>}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    FUEL_AREA(33, event::FUEL_SELECTOR_1_0, 1),
    FUEL_AREA(3, event::FUEL_SELECTOR_1_0, 0),
    FUEL_AREA(68, event::FUEL_SELECTOR_1_0, 2),
    FUEL_AREA(113, event::FUEL_SELECTOR_1_0, 6),
    FUEL_AREA(158, event::FUEL_SELECTOR_1_0, 3),
    FUEL_AREA(224, event::FUEL_SELECTOR_2_0, 0),
    FUEL_AREA(253, event::FUEL_SELECTOR_2_0, 1),
    FUEL_AREA(195, event::FUEL_SELECTOR_2_0, 2),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-Fuel-2K-v1s", elements, 140);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
