// Builders for the records every gauge repeats: its header, its static pictures, icons and string
// boxes, and its failure records, with names for the image flags and failure actions in use. Each
// builder fills the fields a gauge states and leaves every other field zero, as the host expects;
// the element builders name the module's own gauge header.
//
//     failure_entry failures[] = {failure(1, FAILURE_BLANK), FAILURE_END};
//     icon_element light = icon({.resource_id = 8192, .position = {9, 30},
//                                 .image_flags = IMAGE_FLAGS_CHILD, .failures = failures},
//                                3, token::HEATER_LEFT, heater_light);
//     gauge_header module_gauge = gauge_header_of("Korvan-AIRBUS-Heaters-2K-v1s", elements, 140);
#pragma once

#include "frame.h"
#include "layout.h"

#include <initializer_list>

// Image flags: IMAGE_HIDDEN (gauge.h) and three low drawing options that the host interprets,
// named here for where each combination is used.
constexpr u32 IMAGE_FLAGS_BACKGROUND = 0x5; // a picture that shows: backgrounds and overlays
constexpr u32 IMAGE_FLAGS_CLEAR = 0x1;      // an all-black root: only its children show; sprites
constexpr u32 IMAGE_FLAGS_PLAIN = 0x0;      // a root or group that sets no option
constexpr u32 IMAGE_FLAGS_CHILD = 0x7;      // needles, most icons and child pictures, some strings
constexpr u32 IMAGE_FLAGS_TEXT = 0x6;       // strings, the engine display's icons
constexpr u32 IMAGE_FLAGS_SLIDER = 0x3;     // sliders and some icons
constexpr u32 IMAGE_FLAGS_MOVING = 0x2;     // moving pictures

// Failure actions: what the host does to an element while its failure is active.
constexpr u32 FAILURE_FREEZE = 0; // the element keeps showing the values it had
constexpr u32 FAILURE_HIDE = 1;   // the element disappears (an instrument's own failure)
constexpr u32 FAILURE_BLANK = 3;  // the element disappears (the panel's power failure, key 1)

// One entry of a failure record; a record ends with FAILURE_END.
constexpr failure_entry failure(u32 key, u32 action) {
    return {key, action, 0};
}
constexpr failure_entry FAILURE_END = {0, 0, 0};

// The standard gauge header: the runtime's routine in every slot the gauge does not name.
struct gauge_routines {
    gauge_routine query = frame_query;
    gauge_routine_param install = frame_install;
    gauge_routine initialize = frame_initialize;
    gauge_routine update = frame_update;
    gauge_routine_param generate = frame_generate;
    gauge_routine draw = frame_draw;
    gauge_routine kill = frame_kill;
};
constexpr gauge_header gauge_header_of(const char* name, element_header** elements, u32 size_x_mm,
                                       const gauge_routines& routines = {}) {
    return {.version = GAUGE_HEADER_VERSION,
            .name = name,
            .elements = elements,
            .query = routines.query,
            .install = routines.install,
            .initialize = routines.initialize,
            .update = routines.update,
            .generate = routines.generate,
            .draw = routines.draw,
            .kill = routines.kill,
            .size_x_mm = size_x_mm};
}

// What every element header of the module states.
struct element_place {
    i32 resource_id = -1;
    gauge_point position = {0, 0};
    u32 image_flags = 0;
    element_header** children = nullptr;
    failure_entry* failures = nullptr;
    gauge_point pivot = {0, 0}; // needles and sprites: the turning point inside the picture
};
constexpr element_header element_header_of(u32 type, const element_place& place) {
    return {.element_type = type,
            .resource_id = place.resource_id,
            .position = place.position,
            .pivot = place.pivot,
            .gauge = &module_gauge,
            .children = place.children,
            .failures = place.failures,
            .image_flags = place.image_flags};
}

constexpr static_element static_picture(const element_place& place) {
    return {.header = element_header_of(ELEMENT_STATIC, place)};
}

// An icon of `picture_count` pictures (resource id + 3k). Without token and callback the gauge
// sets the variable's value to the picture it shows.
constexpr icon_element icon(const element_place& place, u32 picture_count, u32 token = 0,
                            element_callback callback = nullptr) {
    return {.header = element_header_of(ELEMENT_ICON, place),
            .var = {.token = token},
            .callback = callback,
            .picture_count = picture_count};
}

// A string's box and look; the defaults are the ones most strings share.
struct string_box {
    box_layout box; // where the text is placed
    u32 char_count;
    u32 text_colour;                 // 0x00BBGGRR
    u32 background_colour = 0;       // 0x00BBGGRR
    u32 highlight_colour = 0x5C5C5C; // 0x00BBGGRR
    const char* font_face = "Courier New";
    u32 placement = TEXT_CENTRE_X | TEXT_CENTRE_Y | TEXT_SINGLE_LINE;
    u32 image_flags = IMAGE_FLAGS_TEXT;
    failure_entry* failures = nullptr;
};
// The string's callback gets the first token's value; it reads the others from its element.
constexpr string_element text_string(const string_box& box, string_callback callback,
                                     std::initializer_list<u32> tokens) {
    string_element s = {.header = element_header_of(ELEMENT_STRING, {.position = box.box.origin(),
                                                                     .image_flags = box.image_flags,
                                                                     .failures = box.failures}),
                        .callback = callback,
                        .box_width = u32(box.box.width),
                        .box_height = u32(box.box.height),
                        .text_colour = box.text_colour,
                        .background_colour = box.background_colour,
                        .highlight_colour = box.highlight_colour,
                        .font_weight = 400,
                        .char_set = 1,
                        .placement = box.placement,
                        .char_count = box.char_count,
                        .highlight_first = -1,
                        .highlight_last = -1};
    int i = 0;
    for (u32 token : tokens)
        s.vars[i++].token = token;
    for (int c = 0; box.font_face[c] != '\0' && c + 1 < int(sizeof s.font_face); ++c)
        s.font_face[c] = box.font_face[c];
    return s;
}

// A needle: `calibration` turns the shown value into a direction (0: the value is the angle in
// degrees). The host options are 12 on index markers and 60 on pointers, then 6 on the standby
// gauges; the third is 6 on every needle.
struct needle_options {
    u32 host_option_1 = 0;
    u32 host_option_2 = 0;
    nonlinearity_point* calibration = nullptr;
    u32 point_count = 0;
};
constexpr needle_element needle(const element_place& place, u32 token, element_callback callback,
                                const needle_options& options) {
    return {.header = element_header_of(ELEMENT_NEEDLE, place),
            .var = {.token = token},
            .callback = callback,
            .host_option_1 = options.host_option_1,
            .host_option_2 = options.host_option_2,
            .calibration = options.calibration,
            .point_count = options.point_count,
            .host_option_3 = 6};
}

// Mouse rectangles over a box of the layout: a region (opens a nesting level) and an active box.
struct mouse_action {
    i32 cursor = CURSOR_HAND;
    u32 help_id = 0;
    u32 flags = MOUSE_LEFT_CLICK;
    u32 event_id = 0;                  // sent when the host acts on the box
    mouse_function function = nullptr; // called instead when set
};
constexpr mouse_rect mouse_child(const box_layout& box, const mouse_action& action) {
    return {.type = MOUSE_CHILD,
            .x = box.x,
            .y = box.y,
            .width = box.width,
            .height = box.height,
            .cursor = action.cursor,
            .help_id = action.help_id,
            .flags = action.flags,
            .event_id = action.event_id,
            .function = action.function};
}
// A region: the boxes after it, up to its MOUSE_END, are relative to its corner.
constexpr mouse_rect mouse_region(const box_layout& box, i32 cursor = CURSOR_NONE,
                                  u32 help_id = 0) {
    return {.type = MOUSE_REGION,
            .x = box.x,
            .y = box.y,
            .width = box.width,
            .height = box.height,
            .cursor = cursor,
            .help_id = help_id};
}
