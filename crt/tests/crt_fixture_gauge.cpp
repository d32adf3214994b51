// A CRT display fixture for the host: the element frame of a CRT display and a picture drawn at
// every update: the whole surface in slot 1, then a cleared square (8, 8)-(16, 16).
#include "crt_fixture_frame.h"
#include "crt_fixture_pictures.h"
#include "runtime/elements.h"
#include "runtime/module_resources.h"

namespace {

using namespace crt_fixture;

u32 HOST_CALL fixture_initialize() {
    initialize_surface();
    return 1;
}

u32 HOST_CALL fixture_update() {
    frame_update();
    if (crt.context == nullptr) return 1;
    platform::canvas& c = *crt.context;
    c.select(crt.slot_pen[1]);
    c.select(crt.slot_brush[1]);
    c.rectangle(0, 0, crt_fixture::SIZE + 1, crt_fixture::SIZE + 1);
    surface_clear(crt, 8, 8, 16, 16);
    show_picture();
    return 1;
}

u32 HOST_CALL fixture_kill() {
    surface_release(crt);
    return frame_kill();
}

} // namespace

gauge_header module_gauge = gauge_header_of(
    "Fixture.CRT", crt_fixture::elements, 10,
    {.initialize = fixture_initialize, .update = fixture_update, .kill = fixture_kill});
const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
