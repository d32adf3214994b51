// The push button the avionics master, GPS and joystick switches share, each in a module of its
// own: a click toggles the gauge's own on/off state, plays the click, sends the gauge's event and
// shows or hides the indicator drawn over the button. The state starts as off at every load and is
// never read back from the simulator.
//
// A gauge states what sets it apart in a toggle_switch_row and takes its records from
// toggle_switch<ROW>:
//
//     constexpr toggle_switch_row GPS = {...};
//     using gps = toggle_switch<GPS>;
//     gauge_header module_gauge = {..., .name = GPS.name, .elements = gps::elements, ...};
//     const gauge_frame module_frame = {.rects = gps::rects, .vars = nullptr};
#pragma once

#include "runtime/elements.h"
#include "runtime/sound.h"

struct toggle_switch_row {
    const char* name; // the gauge name the panel configuration uses
    i32 button_id;    // the button picture, the root
    i32 indicator_id; // the indicator picture over the button
    gauge_point indicator_at;
    box_layout click_box; // the one active box
    u32 event;            // sent on every click
    bool sends_state;     // the event's parameter: the new state (1 on, 0 off), else always 0
};

template <const toggle_switch_row& ROW> struct toggle_switch {
    static inline i32 switch_on = 0;

    // Off at load: IMAGE_HIDDEN set.
    static inline static_element indicator =
        static_picture({.resource_id = ROW.indicator_id,
                        .position = ROW.indicator_at,
                        .image_flags = IMAGE_HIDDEN | IMAGE_FLAGS_CHILD});

    static inline element_header* button_children[] = {&indicator.header, nullptr};

    static inline static_element button = static_picture({.resource_id = ROW.button_id,
                                                          .image_flags = IMAGE_FLAGS_BACKGROUND,
                                                          .children = button_children});

    static inline element_header* elements[] = {&button.header, nullptr};

    static i32 HOST_CALL click(mouse_position*, u32) {
        switch_on = switch_on == 0 ? 1 : 0;
        sound_play(SOUND_CLICK_ID);
        host_send_event(ROW.event, ROW.sends_state ? switch_on : 0);
        if (switch_on == 1)
            indicator.header.image_flags &= ~IMAGE_HIDDEN;
        else
            indicator.header.image_flags |= IMAGE_HIDDEN;
        return 0;
    }

    static inline mouse_rect rects[] = {
        {.type = MOUSE_REGION, .cursor = CURSOR_NONE, .help_id = 0},
        mouse_child(ROW.click_box, {.function = click}),
        {.type = MOUSE_END},
        {.type = MOUSE_LIST_END},
    };
};

// The header every toggle switch has, with its routines from the gauge runtime.
constexpr gauge_header toggle_switch_header(const toggle_switch_row& row,
                                            element_header** elements) {
    return gauge_header_of(row.name, elements, 40);
}
