// Master warning light: a red light that is on while either of two warning flags is set. The
// second lamp is a child of the first, so it still shows when the first shows nothing.
#include "gauges/master_warning/layout.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/tokens.h"

namespace {

// Picture 0 when the flag is exactly 1, otherwise nothing.
double HOST_CALL warning_lamp(module_var* var) {
    return var->value.real == 1 ? 0 : -1;
}

icon_element second_lamp =
    icon({.resource_id = layout::SECOND_LAMP.id, .image_flags = IMAGE_FLAGS_SLIDER}, 1,
         token::WARNING_2, warning_lamp);

element_header* first_lamp_children[] = {&second_lamp.header, nullptr};

icon_element first_lamp = icon({.resource_id = layout::FIRST_LAMP.id,
                                .image_flags = IMAGE_FLAGS_SLIDER,
                                .children = first_lamp_children},
                               1, token::WARNING_1, warning_lamp);

element_header* light_children[] = {&first_lamp.header, nullptr};

// All black: with the light off the panel behind shows.
static_element light = static_picture(
    {.resource_id = layout::DARK.id, .image_flags = IMAGE_FLAGS_CLEAR, .children = light_children});

element_header* elements[] = {&light.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("A320 Warning by Korvan Panels", elements, 94);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
