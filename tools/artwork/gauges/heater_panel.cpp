// Heater panel: two push buttons on the grey panel with their legends; each button's light shows
// ON in green when its heater runs (the FAULT light in orange is drawn but never selected).
#include "overhead_parts.h"
#include "registry.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

constexpr rect KEYS[] = {{9, 30, 23, 23}, {49, 30, 23, 23}};

void draw_background(painter& p) {
    draw_panel(p);
    draw_legend(p, "PROBE/WINDOW HEAT", {41, 7}, 6);
    draw_legend(p, "PROBE", {KEYS[0].centre().x, 22}, 6);
    draw_legend(p, "WINDOW", {KEYS[1].centre().x, 22}, 6);
    for (rect key : KEYS) draw_key(p, key);
}

void draw_overlay(painter& p) {
    for (rect key : KEYS) draw_key_outline(p, key);
}

void draw_dark(painter& p) { draw_lens(p, "ON", false, LIGHT_GREEN); }
void draw_on(painter& p) { draw_lens(p, "ON", true, LIGHT_GREEN); }
void draw_fault(painter& p) { draw_lens(p, "FAULT", true, LIGHT_ORANGE); }

const registration pictures{
    "heater_panel",
    {
        {.id = 4096, .width = 82, .height = 65, .draw = draw_background},
        {.id = 5376, .width = 82, .height = 65, .draw = draw_overlay, .backdrop = PANEL},
        {.id = 8192, .width = 23, .height = 17, .draw = draw_dark, .backdrop = KEY_FACE},
        {.id = 8195, .width = 23, .height = 17, .draw = draw_on, .backdrop = KEY_FACE},
        {.id = 8198, .width = 23, .height = 17, .draw = draw_fault, .backdrop = KEY_FACE},
    }};

} // namespace
