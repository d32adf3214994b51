// Cabin signs panel: the NO SMOKING (left) and SEAT BELTS (right) switches, each with its caption
// on the cabin sign group. The panel keeps its state in its own icons and sends nothing.
#include "runtime/elements.h"
#include "runtime/sound.h"

namespace {

// The icons have no token and no callback: the value the gauge writes is the picture shown,
// 0 lever up / caption blank, 1 lever down / caption lit.
constexpr icon_element sign_icon(i32 id, gauge_point at) {
    return icon({.resource_id = id, .position = at, .image_flags = IMAGE_FLAGS_CHILD}, 2);
}

icon_element left_switch = sign_icon(12288, {22, 10});
icon_element seat_belt_caption = sign_icon(16384, {675, 1085});
icon_element right_switch = sign_icon(20480, {103, 10});
icon_element no_smoking_caption = sign_icon(24576, {675, 1110});

element_header* caption_group_children[] = {&left_switch.header, &seat_belt_caption.header,
                                            &right_switch.header, &no_smoking_caption.header,
                                            nullptr};

// All black, and like the captions outside the gauge's own picture.
static_element caption_group = static_picture(
    {.resource_id = 8192, .position = {669, 1094}, .image_flags = IMAGE_FLAGS_PLAIN, .children = caption_group_children});

element_header* panel_children[] = {&caption_group.header, nullptr};

static_element signs_panel = static_picture(
    {.resource_id = 4096, .image_flags = IMAGE_FLAGS_BACKGROUND, .children = panel_children});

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

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-SmokBelt-2k-v1s", elements, 100);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
