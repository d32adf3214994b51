// Heater panel: two push buttons on the grey panel with their legends; each button's light shows
// ON in green when its heater runs (the FAULT light in orange is drawn but never selected).
#include "overhead_parts.h"
#include "registry.h"

#include "gauges/heater_panel/layout.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

constexpr rect KEYS[] = {rect_of(layout::KEYS[0]), rect_of(layout::KEYS[1])};

void draw_background(painter& p) {
    draw_panel(p);
    draw_legend(p, "PROBE/WINDOW HEAT", {41, 7}, NARROW_LEGEND_FACE);
    draw_legend(p, "PROBE", {KEYS[0].centre().x, 22});
    draw_legend(p, "WINDOW", {KEYS[1].centre().x, 22});
    for (rect key : KEYS)
        draw_key(p, key);
}

void draw_overlay(painter& p) {
    for (rect key : KEYS)
        draw_key_outline(p, key);
}

void draw_dark(painter& p) {
    draw_lens(p, "ON", false, LIGHT_GREEN);
}
void draw_on(painter& p) {
    draw_lens(p, "ON", true, LIGHT_GREEN);
}
void draw_fault(painter& p) {
    draw_lens(p, "FAULT", true, LIGHT_ORANGE);
}

const registration pictures{"heater_panel",
                            {
                                picture(layout::BACKGROUND, draw_background),
                                picture(layout::OVERLAY, draw_overlay, PANEL),
                                picture(layout::LIGHT, 0, draw_dark, KEY_FACE),
                                picture(layout::LIGHT, 1, draw_on, KEY_FACE),
                                picture(layout::LIGHT, 2, draw_fault, KEY_FACE),
                            }};

} // namespace
