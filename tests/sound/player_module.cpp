// A module that carries the click player and two clicks (WAVE 3001 stereo 8-bit, WAVE 3002 mono
// 16-bit), with one export more than a gauge has: the player itself, so that tests can read its
// statuses. Loading the module afresh gives the player its state as shipped.
#include "runtime/elements.h"
#include "runtime/frame.h"
#include "runtime/sound.h"

extern "C" __attribute__((visibility("default"))) i32 fixture_sound_play(u32 id) {
    return sound_play(id);
}

namespace {
static_element root = {.header = {.element_type = ELEMENT_STATIC,
                                  .resource_id = 1000,
                                  .gauge = &module_gauge,
                                  .image_flags = 0x5}};
element_header* elements[] = {&root.header, nullptr};
} // namespace

gauge_header module_gauge = gauge_header_of("fixture-sound-player", elements, 10);
const gauge_frame module_frame = {.rects = nullptr, .vars = nullptr};
