/*
 * Builds the two pictures of a push button whose indicator strip can light up. Both take the
 * strip's shape from STRIP, so the lit strip covers the dark one exactly when the indicator is
 * laid at `indicator_at`.
 */
#include "toggle_switch_parts.h"

namespace artwork::toggle {

void draw_strip_button(painter& p, const char* caption, gauge_point indicator_at) {
    overhead::draw_panel(p);
    overhead::draw_key(p, KEY);
    // STRIP is measured within the indicator picture, so the offset moves it into the button
    // picture: an indicator at (14, 13) puts the strip at x 16 to 32, y 16 to 21.
    rect strip = rect::sized(indicator_at.x + STRIP.left, indicator_at.y + STRIP.top, STRIP.width(),
                             STRIP.height());
    p.fill_rounded_rect(strip.inflated(0.5), 1, colour::rgb(0x101214));
    p.fill_rounded_rect(strip, 1, overhead::LENS_DARK);
    // The first character is read unconditionally, so a button without a caption passes "", not
    // null.
    if (caption[0] != '\0') overhead::draw_legend(p, caption, {KEY.centre().x, 36});
}

void draw_lit_strip(painter& p) {
    p.fill_rounded_rect(STRIP, 1,
                        paint::linear({0, STRIP.top},
                                      overhead::LIGHT_GREEN.mix(colour::rgb(0xFFFFFF), 0.3f),
                                      {0, STRIP.bottom}, overhead::LIGHT_GREEN.scaled(0.8f)));
}

std::vector<picture_plan> strip_button_pictures(const picture_layout& button,
                                                const picture_layout& indicator,
                                                void (*draw_button)(painter&)) {
    return {picture(button, draw_button), picture(indicator, draw_lit_strip, overhead::LENS_DARK)};
}

} // namespace artwork::toggle
