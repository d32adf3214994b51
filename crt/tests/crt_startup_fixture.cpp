// A CRT display fixture for the start-up picture and its hold: shows the start-up picture for
// 4 seconds, then links PassData and draws a new picture (the whole surface in slot 1) at the
// link and whenever the record's FDMode value changes.
#include "crt/crt_surface.h"
#include "crt/startup.h"
#include "crt_fixture_pictures.h"
#include "runtime/frame.h"
#include "runtime/module_resources.h"
#include "runtime/shared_records.h"

namespace {

constexpr scrambled_text startup_lines[] = {startup_scramble("Fixture start-up"),
                                            startup_scramble("line two")};

int icon_frame = 0;
bool link_pending = true;
record_link pass_data;
field_text fd_text = field_initial(FD_MODE_FIELD);
i32 fd_mode = 0;

double HOST_CALL change_detector(module_var*) { return icon_frame; }

icon_element screen = crt_icon_element(&module_gauge, change_detector);
element_header* children[] = {&screen.header, nullptr};
static_element background = crt_background_element(&module_gauge, children);
element_header* elements[] = {&background.header, nullptr};

crt_surface crt = {.gauge = &module_gauge, .background = &background, .icon = &screen};
crt_startup startup = {.lines = startup_lines, .line_count = 2};

u32 HOST_CALL fixture_initialize() {
    frame_initialize();
    surface_release(crt);
    surface_create(crt);
    startup_show(startup, crt);
    return 1;
}

void draw_picture() {
    if (crt.context == nullptr) return;
    crt.context->select(crt.slot_pen[1]);
    crt.context->select(crt.slot_brush[1]);
    crt.context->rectangle(0, 0, crt_fixture::SIZE, crt_fixture::SIZE);
    surface_copy_out(crt);
    icon_frame = icon_frame_flip(icon_frame);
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

gauge_header module_gauge = {.version = GAUGE_HEADER_VERSION, .name = "Fixture.Startup",
                             .elements = elements, .query = frame_query,
                             .install = frame_install, .initialize = fixture_initialize,
                             .update = fixture_update, .generate = fixture_generate,
                             .draw = frame_draw, .kill = fixture_kill, .size_x_mm = 10};
const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
