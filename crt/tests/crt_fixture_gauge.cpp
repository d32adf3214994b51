// A CRT display fixture for the host: the element frame of a CRT display and a picture drawn at
// every update: the whole surface in slot 1, then a cleared square (8, 8)-(16, 16).
#include "crt/crt_surface.h"
#include "crt_fixture_pictures.h"
#include "runtime/frame.h"
#include "runtime/module_resources.h"

namespace {

int icon_frame = 0;
double HOST_CALL change_detector(module_var*) { return icon_frame; }

// The elements form a chain: module_gauge lists the background, whose children hold the screen.
// The crt below points at these same two objects, and each list ends with a null pointer.
icon_element screen = crt_icon_element(&module_gauge, change_detector);
element_header* children[] = {&screen.header, nullptr};
static_element background = crt_background_element(&module_gauge, children);
element_header* elements[] = {&background.header, nullptr};

crt_surface crt = {.gauge = &module_gauge, .background = &background, .icon = &screen};

u32 HOST_CALL fixture_initialize() {
    frame_initialize();
    // Releasing first lets initialize run again without leaving the previous surface and pens
    // behind.
    surface_release(crt);
    surface_create(crt);
    return 1;
}

u32 HOST_CALL fixture_update() {
    frame_update();
    if (crt.context == nullptr) return 1;
    platform::canvas& c = *crt.context;
    c.select(crt.slot_pen[1]);
    c.select(crt.slot_brush[1]);
    // Rectangle leaves out its right and bottom edges, so the extra 1 puts that part of the
    // outline just outside the surface.
    c.rectangle(0, 0, crt_fixture::SIZE + 1, crt_fixture::SIZE + 1);
    // The right and bottom bounds are exclusive: pixel 15 is cleared, pixel 16 keeps slot 1.
    surface_clear(crt, 8, 8, 16, 16);
    surface_copy_out(crt);
    // Flipped after the copy, so change_detector reports a new value once the new pixels are in
    // place.
    icon_frame = icon_frame_flip(icon_frame);
    return 1;
}

u32 HOST_CALL fixture_kill() {
    surface_release(crt);
    return frame_kill();
}

} // namespace

gauge_header module_gauge = {.version = GAUGE_HEADER_VERSION, .name = "Fixture.CRT",
                             .elements = elements, .query = frame_query,
                             .install = frame_install, .initialize = fixture_initialize,
                             .update = fixture_update, .generate = frame_generate,
                             .draw = frame_draw, .kill = fixture_kill, .size_x_mm = 10};
const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
