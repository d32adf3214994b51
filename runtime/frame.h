// The standard gauge routines and what a gauge module states to use them.
//
// Every module holds exactly one gauge. It defines `module_gauge` (its header) and
// `module_frame` (its mouse rectangles and stand-alone variables); the runtime defines
// `Linkage` and `ImportTable` from them and offers the standard lifecycle routines below, which
// do exactly the host calls every gauge makes. A gauge with steps of its own writes its own
// routine and calls the frame_* step it extends.
#pragma once

#include "gauge.h"
#include "host.h"

struct gauge_frame {
    mouse_rect* rects;       // nullptr: the gauge has no mouse rectangles
    module_var* const* vars; // stand-alone variables, nullptr-terminated; nullptr: none
};

extern gauge_header module_gauge;
extern const gauge_frame module_frame;

// The module's instance handle, kept by the library entry point.
module_handle module_instance();

// The root element of the module's gauge and its picture record (after install).
element_header* frame_root();
picture_record* frame_root_picture();

// Standard routines, in the host's calling rule, for the gauge header's slots.
u32 HOST_CALL frame_query();
u32 HOST_CALL frame_install(u32 parameter);
u32 HOST_CALL frame_initialize();
u32 HOST_CALL frame_update();
u32 HOST_CALL frame_generate(u32 parameter);
u32 HOST_CALL frame_draw();
u32 HOST_CALL frame_kill();

// The steps of frame_install, for a gauge whose install does more between them: the element
// tree's install (the host's result), then the mouse rectangles, prepared against the root's
// picture (which exists only once the elements are installed) and registered.
u32 frame_install_elements(u32 parameter);
void frame_register_rects(mouse_rect* rects);

// Binds every stand-alone variable in declaration order (part of frame_initialize).
u32 frame_bind_vars();
