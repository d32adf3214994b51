// A CRT display fixture for the start-up picture and its hold: shows the start-up picture for
// 4 seconds, then links PassData and draws a new picture (the whole surface in slot 1) at the
// link and whenever the record's FDMode value changes.
#include "crt/startup.h"
#include "crt_fixture_frame.h"
#include "crt_fixture_pictures.h"
#include "runtime/elements.h"
#include "runtime/module_resources.h"
#include "runtime/shared_records.h"

namespace {

using namespace crt_fixture;

constexpr scrambled_text startup_lines[] = {startup_scramble("Fixture start-up"),
                                            startup_scramble("line two")};

bool link_pending = true;
record_link pass_data;
field_text fd_text = field_initial(FD_MODE_FIELD);
i32 fd_mode = 0;

crt_startup startup = {.lines = startup_lines, .line_count = 2};

u32 HOST_CALL fixture_initialize() {
    initialize_surface();
    startup_show(startup, crt);
    return 1;
}

void draw_picture() {
    if (crt.context == nullptr) return;
    crt.context->select(crt.slot_pen[1]);
    crt.context->select(crt.slot_brush[1]);
    crt.context->rectangle(0, 0, crt_fixture::SIZE, crt_fixture::SIZE);
    show_picture();
}

u32 HOST_CALL fixture_update() {
    frame_update();
    const startup_phase phase = startup_step(startup, link_pending, pass_data, PASS_DATA);
    if (phase == startup_phase::holding) return 1;
    bool changed = phase == startup_phase::linked;
    if (record_read_text(pass_data, FD_MODE_FIELD, fd_text)) {
        const i32 value = follower_value(fd_text, FD_MODE_FIELD);
        changed = changed || value != fd_mode;
        fd_mode = value;
    }
    if (changed) draw_picture();
    return 1;
}

// Links again after the hold, as a display does after the host regenerates it.
u32 HOST_CALL fixture_generate(u32 parameter) {
    link_pending = true;
    return frame_generate(parameter);
}

u32 HOST_CALL fixture_kill() {
    surface_release(crt);
    record_close(pass_data);
    return frame_kill();
}

} // namespace

gauge_header module_gauge = gauge_header_of("Fixture.Startup", crt_fixture::elements, 10,
                                            {.initialize = fixture_initialize,
                                             .update = fixture_update,
                                             .generate = fixture_generate,
                                             .kill = fixture_kill});
const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
