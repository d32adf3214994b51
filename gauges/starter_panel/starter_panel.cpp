// Engine start panel: the two starter switches with their lights, the engine numbers, and the
// START and STOP buttons. The pictures follow the simulator; a click sends the area's events.
#include "runtime/elements.h"
#include "runtime/tokens.h"
#include "runtime/events.h"
#include "runtime/click_events.h"

namespace {

constexpr i32 STARTER_START = 1;    // the switch position that lights START
constexpr double ENGINE_RUNNING = 1000.0; // both EGTs at least this: STOP dark

failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};

// Read with host_var_read after every update; the STOP light uses the values of the frame before.
module_var egt_1 = {.token = token::EGT_1};
module_var egt_2 = {.token = token::EGT_2};

double HOST_CALL switch_position(module_var* var) { return var->value.integer; }

extern icon_element starter_1, starter_2;

double HOST_CALL start_light(module_var*) {
    return starter_1.var.value.integer == STARTER_START ||
           starter_2.var.value.integer == STARTER_START;
}

double HOST_CALL stop_light(module_var*) {
    return !(egt_1.value.real >= ENGINE_RUNNING && egt_2.value.real >= ENGINE_RUNNING);
}

// The engine number shows while the engine is not selected.
template <i32 BIT>
double HOST_CALL engine_number(module_var* var) { return (var->value.integer & BIT) == 0; }

static_element overlay = static_picture(
    {.resource_id = 5376, .image_flags = IMAGE_FLAGS_BACKGROUND, .failures = failures});

// Pictures: lever at the top (grey light), at the bottom (orange), in the middle (green).
icon_element starter_1 = icon({.resource_id = 8192, .position = {5, 30}, .image_flags = IMAGE_FLAGS_CHILD},
                         3, token::STARTER_1, switch_position);

icon_element starter_2 = icon({.resource_id = 8192, .position = {66, 30}, .image_flags = IMAGE_FLAGS_CHILD},
                         3, token::STARTER_2, switch_position);

icon_element start_button = icon({.resource_id = 8208, .position = {108, 43}, .image_flags = IMAGE_FLAGS_CHILD, .failures = failures},
                         2, 0, start_light);

icon_element stop_button = icon({.resource_id = 8224, .position = {108, 3}, .image_flags = IMAGE_FLAGS_CHILD, .failures = failures},
                         2, 0, stop_light);

icon_element engine_1_number = icon({.resource_id = 8448, .position = {14, 16}, .image_flags = IMAGE_FLAGS_CHILD},
                         2, token::ENGINE_SELECT, engine_number<0x1>);

icon_element engine_2_number = icon({.resource_id = 8464, .position = {75, 16}, .image_flags = IMAGE_FLAGS_SLIDER},
                         2, token::ENGINE_SELECT, engine_number<0x2>);

element_header* panel_children[] = {&overlay.header,      &starter_1.header,
                                    &starter_2.header,    &start_button.header,
                                    &stop_button.header,  &engine_1_number.header,
                                    &engine_2_number.header, nullptr};

static_element starter_panel = static_picture(
    {.resource_id = 4096, .image_flags = IMAGE_FLAGS_CLEAR, .children = panel_children});

element_header* elements[] = {&starter_panel.header, nullptr};

#define AREA(X, Y, W, H, ...)                                                                  \
    {.type = MOUSE_CHILD, .x = X, .y = Y, .width = W, .height = H, .cursor = CURSOR_HAND,      \
     .flags = MOUSE_LEFT_CLICK, .function = click_and_send<__VA_ARGS__>}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    AREA(5, 43, 26, 10, event::STARTER_1_POS_0), // engine 1 switch, top third: position 0
    AREA(5, 53, 26, 10, event::STARTER_1_POS_2), // middle: position 2
    AREA(5, 63, 26, 10, event::STARTER_1_POS_1), // bottom third: position 1
    AREA(7, 16, 22, 13, event::SELECT_ENGINE_1), // engine number 1
    AREA(66, 43, 26, 10, event::STARTER_2_POS_0), // engine 2 switch, top third: position 0
    AREA(66, 53, 26, 10, event::STARTER_2_POS_2), // middle: position 2
    AREA(66, 63, 26, 10, event::STARTER_2_POS_1), // bottom third: position 1
    AREA(68, 16, 22, 13, event::SELECT_ENGINE_2), // engine number 2
    AREA(108, 43, 35, 30, event::ENGINE_1_START, event::ENGINE_2_START), // START
    AREA(108, 3, 35, 30, event::ENGINE_1_STOP, event::ENGINE_2_STOP), // STOP
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

// The EGT variables are bound after the mouse services and read after every update.
u32 HOST_CALL install(u32 parameter) {
    u32 result = frame_install(parameter);
    host_var_bind(&egt_1);
    host_var_bind(&egt_2);
    return result;
}

u32 HOST_CALL update() {
    u32 result = frame_update();
    host_var_read(&egt_1);
    host_var_read(&egt_2);
    return result;
}

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-A330-Starters-2K-v1s", elements, 140,
                                             {.install = install, .update = update});

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
