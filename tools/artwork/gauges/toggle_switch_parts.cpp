#include "toggle_switch_parts.h"

namespace artwork::toggle {

void draw_strip_button(painter& p, const char* caption) {
    overhead::draw_panel(p);
    overhead::draw_key(p, KEY);
    rect strip{INDICATOR_AT.x + STRIP.x, INDICATOR_AT.y + STRIP.y, STRIP.width, STRIP.height};
    p.fill_rounded_rect(strip.inflated(0.5), 1, colour::rgb(0x101214));
    p.fill_rounded_rect(strip, 1, overhead::LENS_DARK);
    if (caption[0] != '\0') overhead::draw_legend(p, caption, {KEY.centre().x, 36}, 8);
}

void draw_lit_strip(painter& p) {
    p.fill_rounded_rect(STRIP, 1, paint::linear({0, STRIP.y}, overhead::LIGHT_GREEN.mix(colour::rgb(0xFFFFFF), 0.3f),
                                                {0, STRIP.bottom()}, overhead::LIGHT_GREEN.scaled(0.8f)));
}

std::vector<picture_plan> strip_button_pictures(void (*draw_button)(painter&)) {
    return {
        {.id = 1000, .width = 50, .height = 50, .draw = draw_button},
        {.id = 1003, .width = 20, .height = 20, .draw = draw_lit_strip,
         .backdrop = overhead::LENS_DARK},
    };
}

} // namespace artwork::toggle
