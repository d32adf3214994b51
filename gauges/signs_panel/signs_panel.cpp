// Cabin signs panel: the NO SMOKING (left) and SEAT BELTS (right) switches, each with its caption
// on the cabin sign group. The panel keeps its state in its own icons and sends nothing.
#include "runtime/frame.h"
#include "runtime/sound.h"

namespace {

// The icons have no token and no callback: the value the gauge writes is the picture shown,
// 0 lever up / caption blank, 1 lever down / caption lit.
#define SIGN_ICON(id, x, y)                                                                    \
    {.header = {.element_type = ELEMENT_ICON, .resource_id = id, .position = {x, y},           \
                .gauge = &module_gauge, .image_flags = 0x7},                                   \
     .var = {.value = {.real = 0}}, .picture_count = 2}

icon_element left_switch = SIGN_ICON(12288, 22, 10);
icon_element seat_belt_caption = SIGN_ICON(16384, 675, 1085);
icon_element right_switch = SIGN_ICON(20480, 103, 10);
icon_element no_smoking_caption = SIGN_ICON(24576, 675, 1110);

element_header* caption_group_children[] = {&left_switch.header, &seat_belt_caption.header,
                                            &right_switch.header, &no_smoking_caption.header,
                                            nullptr};

// All black, and like the captions outside the gauge's own picture.
static_element caption_group = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 8192, .position = {669, 1094},
               .gauge = &module_gauge, .children = caption_group_children, .image_flags = 0x0}};

element_header* panel_children[] = {&caption_group.header, nullptr};

static_element signs_panel = {
    .header = {.element_type = ELEMENT_STATIC, .resource_id = 4096, .position = {0, 0},
               .gauge = &module_gauge, .children = panel_children, .image_flags = 0x5}};

element_header* elements[] = {&signs_panel.header, nullptr};

// One step of a two-position icon: 0 -> 1 -> 0.
void step(icon_element& icon) {
    icon.var.value.real += 1.0;
    if (icon.var.value.real == 2.0) icon.var.value.real = 0.0;
}

i32 HOST_CALL flip_left(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    step(left_switch);
    step(no_smoking_caption);
    return 1;
}

i32 HOST_CALL flip_right(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    step(right_switch);
    step(seat_belt_caption);
    return 1;
}

// The switch boxes are relative to the inner region's origin: (20, 11) and (101, 11) on the gauge.
mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    {.type = MOUSE_REGION, .x = 20, .y = 11, .width = 111, .height = 50, .cursor = CURSOR_NONE},
    {.type = MOUSE_CHILD, .x = 0, .y = 0, .width = 30, .height = 50, .cursor = CURSOR_HAND,
     .flags = MOUSE_LEFT_CLICK, .function = flip_left},
    {.type = MOUSE_CHILD, .x = 81, .y = 0, .width = 30, .height = 50, .cursor = CURSOR_HAND,
     .flags = MOUSE_LEFT_CLICK, .function = flip_right},
    {.type = MOUSE_END},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = {
    .version = GAUGE_HEADER_VERSION,
    .name = "Korvan-AIRBUS-SmokBelt-2k-v1s",
    .elements = elements,
    .query = frame_query, .install = frame_install, .initialize = frame_initialize,
    .update = frame_update, .generate = frame_generate, .draw = frame_draw, .kill = frame_kill,
    .size_x_mm = 100};

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
