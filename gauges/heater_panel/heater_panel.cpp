// Heater panel: two push buttons whose lights show the heaters' state; a click sends the
// button's event and the light follows the simulator at the next update.
#include "gauges/heater_panel/layout.h"
#include "runtime/click_events.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/tokens.h"

namespace {

// One table serves the overlay and both lights; FAILURE_END closes it, so further entries go
// before that.
failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};

// Picture 1 is the green light; picture 2 (orange) is never selected.
double HOST_CALL heater_light(module_var* var) {
    // Any non-zero reading, negative ones included, becomes 1, so the result is 0 or 1 whatever
    // the variable holds.
    return var->value.real != 0.0;
}

static_element overlay = static_picture({.resource_id = layout::OVERLAY.id,
                                         .image_flags = IMAGE_FLAGS_BACKGROUND,
                                         .failures = failures});

// The light takes its place from the same box as its click area in rects, so moving a button means
// changing only layout::KEYS.
constexpr icon_element heater_button(const box_layout& key, u32 token) {
    return icon({.resource_id = layout::LIGHT.id,
                 .position = key.origin(),
                 .image_flags = IMAGE_FLAGS_CHILD,
                 .failures = failures},
                layout::LIGHT.count, token, heater_light);
}

icon_element left_button = heater_button(layout::KEYS[0], token::HEATER_LEFT);
icon_element right_button = heater_button(layout::KEYS[1], token::HEATER_RIGHT);

element_header* panel_children[] = {&overlay.header, &left_button.header, &right_button.header,
                                    nullptr};

// The background is built without a failures table, unlike its three children.
static_element heater_panel = static_picture({.resource_id = layout::BACKGROUND.id,
                                              .image_flags = IMAGE_FLAGS_BACKGROUND,
                                              .children = panel_children});

element_header* elements[] = {&heater_panel.header, nullptr};

// The KEYS index ties an event here to a light above: 0 is left and 1 is right in both places. The
// click areas must stay between MOUSE_REGION and its MOUSE_END.
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    mouse_child(layout::KEYS[0], {.function = click_and_send<event::HEATER_LEFT_TOGGLE>}),
    mouse_child(layout::KEYS[1], {.function = click_and_send<event::HEATER_RIGHT_TOGGLE>}),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-Heaters-2K-v1s", elements, 140);

// No variable table is given here, since each light names its token when it is built.
const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
