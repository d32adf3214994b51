#include "frame.h"

element_header* frame_root() {
    return module_gauge.elements[0];
}

// The cast holds only if the gauge's first element is a static picture.
picture_record* frame_root_picture() {
    return reinterpret_cast<static_element*>(frame_root())->picture;
}

u32 HOST_CALL frame_query() {
    return host_elements_query(frame_root());
}

u32 frame_install_elements(u32 parameter) {
    return host_elements_install(frame_root(), parameter);
}

void frame_register_rects(mouse_rect* rects) {
    // The root's picture record exists only once install has loaded the pictures.
    picture_record* picture = frame_root_picture();
    host_mouse_prepare(rects, &module_gauge, picture ? &picture->width : nullptr);
    host_mouse_register(rects, &module_gauge);
}

u32 HOST_CALL frame_install(u32 parameter) {
    frame_install_elements(parameter);
    if (module_frame.rects != nullptr) frame_register_rects(module_frame.rects);
    return 1;
}

// Returns the result of the last binding only, or 0 when there are no variables.
u32 frame_bind_vars() {
    u32 result = 0;
    if (module_frame.vars != nullptr)
        for (module_var* const* var = module_frame.vars; *var != nullptr; ++var)
            result = host_var_bind(*var);
    return result;
}

u32 HOST_CALL frame_initialize() {
    frame_bind_vars();
    return host_elements_initialize(frame_root());
}

u32 HOST_CALL frame_update() {
    return host_elements_update(frame_root());
}

u32 HOST_CALL frame_generate(u32 parameter) {
    return host_elements_generate(frame_root(), parameter);
}

u32 HOST_CALL frame_draw() {
    return host_elements_draw(frame_root());
}

u32 HOST_CALL frame_kill() {
    // Undoes the registration made by frame_install, before the elements go.
    if (module_frame.rects != nullptr) host_mouse_unregister(module_frame.rects, &module_gauge);
    return host_elements_kill(frame_root());
}
