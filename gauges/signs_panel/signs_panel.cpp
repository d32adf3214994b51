// Cabin signs panel: the NO SMOKING (left) and SEAT BELTS (right) switches, each with its caption
// on the cabin sign group. The panel keeps its state in its own icons and sends nothing.
#include "gauges/signs_panel/layout.h"
#include "runtime/elements.h"
#include "runtime/sound.h"

namespace {

// The icons have no token and no callback: the value the gauge writes is the picture shown,
// 0 lever up / caption blank, 1 lever down / caption lit.
constexpr icon_element sign_icon(i32 id, gauge_point at) {
    return icon({.resource_id = id, .position = at, .image_flags = IMAGE_FLAGS_CHILD}, 2);
}

icon_element left_switch = sign_icon(layout::LEFT_SWITCH.id, layout::LEFT_SWITCH_AT);
icon_element seat_belt_caption =
    sign_icon(layout::SEAT_BELT_CAPTION.id, layout::SEAT_BELT_CAPTION_AT);
icon_element right_switch = sign_icon(layout::RIGHT_SWITCH.id, layout::RIGHT_SWITCH_AT);
icon_element no_smoking_caption =
    sign_icon(layout::NO_SMOKING_CAPTION.id, layout::NO_SMOKING_CAPTION_AT);

element_header* caption_group_children[] = {&left_switch.header, &seat_belt_caption.header,
                                            &right_switch.header, &no_smoking_caption.header,
                                            nullptr};

// All black, and like the captions outside the gauge's own picture.
static_element caption_group = static_picture({.resource_id = layout::CAPTION_GROUP.id,
                                               .position = layout::CAPTION_GROUP_AT,
                                               .image_flags = IMAGE_FLAGS_PLAIN,
                                               .children = caption_group_children});

element_header* panel_children[] = {&caption_group.header, nullptr};

static_element signs_panel = static_picture({.resource_id = layout::BACKGROUND.id,
                                             .image_flags = IMAGE_FLAGS_BACKGROUND,
                                             .children = panel_children});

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
    mouse_region(layout::SWITCH_REGION),
    mouse_child(layout::LEFT_SWITCH_BOX, {.function = flip_left}),
    mouse_child(layout::RIGHT_SWITCH_BOX, {.function = flip_right}),
    {.type = MOUSE_END},
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-SmokBelt-2k-v1s", elements, 100);

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
