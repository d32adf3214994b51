// The frame both CRT fixture displays share: the CRT surface shown through an icon on a
// background, the icon's change detector, and the surface made anew at initialize. Each fixture
// module includes it once.
#pragma once

#include "crt/crt_surface.h"
#include "runtime/frame.h"

namespace crt_fixture {

inline int icon_frame = 0; // flipped at every picture drawn
inline double HOST_CALL change_detector(module_var*) {
    return icon_frame;
}

inline icon_element screen = crt_icon_element(&module_gauge, change_detector);
inline element_header* children[] = {&screen.header, nullptr};
inline static_element background = crt_background_element(&module_gauge, children);
inline element_header* elements[] = {&background.header, nullptr};

inline crt_surface crt = {.gauge = &module_gauge, .background = &background, .icon = &screen};

// The standard initialize, then the surface released and created again.
inline void initialize_surface() {
    frame_initialize();
    surface_release(crt);
    surface_create(crt);
}

// The icon shows the picture the surface holds now.
inline void show_picture() {
    surface_copy_out(crt);
    icon_frame = icon_frame_flip(icon_frame);
}

} // namespace crt_fixture
