// Master warning light: a red light that is on while either of two warning flags is set. The
// second lamp is a child of the first, so it still shows when the first shows nothing.
#include "runtime/frame.h"
#include "runtime/tokens.h"

namespace {

// Picture 0 when the flag is exactly 1, otherwise nothing.
double HOST_CALL warning_lamp(module_var* var) { return var->value.real == 1 ? 0 : -1; }

icon_element second_lamp = {
    .header = {.element_type = ELEMENT_ICON, .resource_id = 4368, .position = {0, 0},
               .gauge = &module_gauge, .image_flags = 0x3},
    .var = {.token = token::WARNING_2},
    .callback = warning_lamp,
    .picture_count = 1};

element_header* first_lamp_children[] = {&second_lamp.header, nullptr};

icon_element first_lamp = {
    .header = {.element_type = ELEMENT_ICON, .resource_id = 4352, .position = {0, 0},
               .gauge = &module_gauge, .children = first_lamp_children, .image_flags = 0x3},
    .var = {.token = token::WARNING_1},
    .callback = warning_lamp,
    .picture_count = 1};

element_header* light_children[] = {&first_lamp.header, nullptr};

// All black: with the light off the panel behind shows.
static_element light = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 4096, .position = {0, 0},
               .gauge = &module_gauge, .children = light_children, .image_flags = 0x1}};

element_header* elements[] = {&light.header, nullptr};

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "A320 Warning by Korvan Panels",
    .elements = elements,
    .query = frame_query, .install = frame_install, .initialize = frame_initialize,
    .update = frame_update, .generate = frame_generate, .draw = frame_draw, .kill = frame_kill,
    .size_x_mm = 94};

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
