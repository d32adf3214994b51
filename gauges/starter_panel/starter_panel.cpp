// Engine start panel: the two starter switches with their lights, the engine numbers, and the
// START and STOP buttons. The pictures follow the simulator; a click sends the area's events.
#include "gauges/starter_panel/layout.h"
#include "runtime/click_events.h"
#include "runtime/elements.h"
#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/tokens.h"

namespace {

constexpr i32 STARTER_START = 1;          // the switch position that lights START
constexpr double ENGINE_RUNNING = 1000.0; // both EGTs at least this: STOP dark

failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};

// Read with host_var_read after every update; the STOP light uses the values of the frame before.
module_var egt_1 = {.token = token::EGT_1};
module_var egt_2 = {.token = token::EGT_2};

double HOST_CALL switch_position(module_var* var) {
    return var->value.integer;
}

extern icon_element starter_1, starter_2;

double HOST_CALL start_light(module_var*) {
    return starter_1.var.value.integer == STARTER_START ||
           starter_2.var.value.integer == STARTER_START;
}

double HOST_CALL stop_light(module_var*) {
    return !(egt_1.value.real >= ENGINE_RUNNING && egt_2.value.real >= ENGINE_RUNNING);
}

// The engine number shows while the engine is not selected.
template <i32 BIT> double HOST_CALL engine_number(module_var* var) {
    return (var->value.integer & BIT) == 0;
}

static_element overlay = static_picture({.resource_id = layout::OVERLAY.id,
                                         .image_flags = IMAGE_FLAGS_BACKGROUND,
                                         .failures = failures});

// Pictures: lever at the top (grey light), at the bottom (orange), in the middle (green).
icon_element starter_1 = icon({.resource_id = layout::SWITCH.id,
                               .position = layout::WELLS[0].origin(),
                               .image_flags = IMAGE_FLAGS_CHILD},
                              layout::SWITCH.count, token::STARTER_1, switch_position);

icon_element starter_2 = icon({.resource_id = layout::SWITCH.id,
                               .position = layout::WELLS[1].origin(),
                               .image_flags = IMAGE_FLAGS_CHILD},
                              layout::SWITCH.count, token::STARTER_2, switch_position);

icon_element start_button = icon({.resource_id = layout::START.id,
                                  .position = layout::START_KEY.origin(),
                                  .image_flags = IMAGE_FLAGS_CHILD,
                                  .failures = failures},
                                 layout::START.count, 0, start_light);

icon_element stop_button = icon({.resource_id = layout::STOP.id,
                                 .position = layout::STOP_KEY.origin(),
                                 .image_flags = IMAGE_FLAGS_CHILD,
                                 .failures = failures},
                                layout::STOP.count, 0, stop_light);

icon_element engine_1_number = icon({.resource_id = layout::ENGINE_NUMBERS[0].id,
                                     .position = layout::ENGINE_NUMBER_AT[0],
                                     .image_flags = IMAGE_FLAGS_CHILD},
                                    2, token::ENGINE_SELECT, engine_number<0x1>);

icon_element engine_2_number = icon({.resource_id = layout::ENGINE_NUMBERS[1].id,
                                     .position = layout::ENGINE_NUMBER_AT[1],
                                     .image_flags = IMAGE_FLAGS_SLIDER},
                                    2, token::ENGINE_SELECT, engine_number<0x2>);

element_header* panel_children[] = {
    &overlay.header,     &starter_1.header,       &starter_2.header,       &start_button.header,
    &stop_button.header, &engine_1_number.header, &engine_2_number.header, nullptr};

static_element starter_panel = static_picture({.resource_id = layout::BACKGROUND.id,
                                               .image_flags = IMAGE_FLAGS_CLEAR,
                                               .children = panel_children});

element_header* elements[] = {&starter_panel.header, nullptr};

template <u32... EVENTS> constexpr mouse_rect area(const box_layout& box) {
    return mouse_child(box, {.function = click_and_send<EVENTS...>});
}

using layout::switch_third;
using layout::WELLS;

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    area<event::STARTER_1_POS_0>(switch_third(WELLS[0], 0)), // engine 1 switch, top: position 0
    area<event::STARTER_1_POS_2>(switch_third(WELLS[0], 1)), // middle: position 2
    area<event::STARTER_1_POS_1>(switch_third(WELLS[0], 2)), // bottom: position 1
    area<event::SELECT_ENGINE_1>(layout::NUMBER_KEYS[0]),
    area<event::STARTER_2_POS_0>(switch_third(WELLS[1], 0)), // engine 2 switch, top: position 0
    area<event::STARTER_2_POS_2>(switch_third(WELLS[1], 1)), // middle: position 2
    area<event::STARTER_2_POS_1>(switch_third(WELLS[1], 2)), // bottom: position 1
    area<event::SELECT_ENGINE_2>(layout::NUMBER_KEYS[1]),
    area<event::ENGINE_1_START, event::ENGINE_2_START>(layout::START_KEY),
    area<event::ENGINE_1_STOP, event::ENGINE_2_STOP>(layout::STOP_KEY),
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
