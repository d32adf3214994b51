// Flight director switch: a three-position knob (0 upper left, 1 straight up, 2 upper right). A
// click turns it and publishes the position in the shared record PassData, from which the primary
// flight display takes its flight-director mode; a position written there by another gauge turns
// the knob.
#include "gauges/fd_switch/layout.h"
#include "runtime/elements.h"
#include "runtime/shared_records.h"
#include "runtime/sound.h"

namespace {

i32 fd_mode = 0;                                   // the knob position
field_text fd_text = field_initial(FD_MODE_FIELD); // "FDMode=0": the position as published
record_link pass_data;

double HOST_CALL knob_position(module_var*) {
    return fd_mode;
}

icon_element knob = icon({.resource_id = layout::KNOB.id,
                          .position = layout::KNOB_AT,
                          .image_flags = IMAGE_FLAGS_SLIDER},
                         layout::KNOB.count, 0, knob_position);

element_header* switch_children[] = {&knob.header, nullptr};

// All black: only the knob shows on the panel.
static_element fd_switch = static_picture({.resource_id = layout::BACKGROUND.id,
                                           .image_flags = IMAGE_FLAGS_CLEAR,
                                           .children = switch_children});

element_header* elements[] = {&fd_switch.header, nullptr};

template <i32 POSITION> i32 HOST_CALL select_position(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    fd_mode = POSITION;
    record_put(pass_data, FD_MODE_FIELD, fd_text, POSITION);
    return 0;
}

mouse_rect rects[] = {
    {.type = MOUSE_REGION, .cursor = CURSOR_NONE},
    mouse_child(layout::POSITION_BOXES[0],
                {.flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT, .function = select_position<0>}),
    mouse_child(layout::POSITION_BOXES[1],
                {.flags = MOUSE_LEFT_CLICK | MOUSE_REPEAT, .function = select_position<1>}),
    mouse_child(layout::POSITION_BOXES[2], {.function = select_position<2>}),
    {.type = MOUSE_END},
    {.type = MOUSE_LIST_END},
};

// Creates PassData (or opens it when it exists) and publishes the current position.
u32 HOST_CALL install(u32 parameter) {
    u32 result = frame_install(parameter);
    record_create(pass_data, PASS_DATA, &fd_text);
    return result;
}

// Takes over a position written into the record by another gauge; the knob shows it at the
// next update.
u32 HOST_CALL update() {
    u32 result = frame_update();
    if (record_read(pass_data, FD_MODE_FIELD, fd_text))
        fd_mode = owner_value(fd_text, FD_MODE_FIELD);
    return result;
}

u32 HOST_CALL kill() {
    u32 result = frame_kill();
    record_close(pass_data);
    return result;
}

} // namespace

gauge_header module_gauge = gauge_header_of("Korvan-B717-FDSW-2K-v1s", elements, 50,
                                            {.install = install, .update = update, .kill = kill});

const gauge_frame module_frame = {.rects = rects, .vars = nullptr};
