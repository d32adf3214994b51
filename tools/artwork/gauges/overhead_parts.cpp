/*
 * Paints the shared pieces of the overhead pictures straight onto the painter it is given, keeping
 * nothing between calls. Shapes are layered back to front, so a later fill covers the middle of an
 * earlier one and leaves its edge showing as a rim. The panel and lens take their size from the
 * picture's bounds, while the other pieces go where the caller's coordinates put them. A panel
 * therefore has to be painted before the openings and legends that lie on it.
 */
#include "overhead_parts.h"

namespace artwork::overhead {

void draw_panel(painter& p) {
    p.fill(paint::linear({0, 0}, PANEL.mix(colour::rgb(0xFFFFFF), 0.08f), {0, double(p.height())},
                         PANEL.scaled(0.92f)));
    p.stroke_rounded_rect(p.bounds().inflated(-0.5), 2, 1.0, PANEL.scaled(0.55f));
}

void draw_legend(painter& p, const char* text, point centre, const text_style& face) {
    p.draw_text(text, centre, face, text_align::centre, LEGEND);
}

void draw_key(painter& p, rect key, colour face) {
    p.fill_rounded_rect(key, 2,
                        paint::linear({key.left, key.top}, colour::rgb(0xB8BEC4),
                                      {key.left, key.bottom}, colour::rgb(0x4A5056)));
    // The face is inset by 1.5 pixels, which leaves that much of the gradient beneath visible as
    // the bezel.
    p.fill_rounded_rect(key.inflated(-1.5), 1.5, face);
}

void draw_key_outline(painter& p, rect key) {
    p.stroke_rounded_rect(key.inflated(0.5), 2.5, 1.0, LEGEND);
}

void draw_lens(painter& p, const char* legend, bool lit, colour light) {
    rect lens = p.bounds().inflated(-2);
    if (lit) {
        // The glow's radius exceeds half the lens width, 20 against 16 for a lens 32 wide, so the
        // sides stay brighter than the full edge colour.
        p.fill_rounded_rect(lens, 1.5,
                            paint::radial(lens.centre(), lens.width() / 1.6,
                                          light.mix(colour::rgb(0xFFFFFF), 0.35f),
                                          light.scaled(0.7f)));
        p.draw_text(legend, lens.centre(), legend_face_within(p, legend, lens.width()),
                    text_align::centre, colour::rgb(0x101010));
    } else {
        p.fill_rounded_rect(lens, 1.5, LENS_DARK);
        p.draw_text(legend, lens.centre(), legend_face_within(p, legend, lens.width()),
                    text_align::centre, LEGEND_DARK);
    }
}

void draw_opening(painter& p, point centre, double radius) {
    // The rim reaches 1.5 pixels beyond the given radius, so a radius of 10 covers 11.5.
    p.fill_circle(centre, radius + 1.5,
                  paint::linear(centre + point{0, -radius}, colour::rgb(0x3A3F45),
                                centre + point{0, radius}, colour::rgb(0xC0C6CC)));
    p.fill_circle(centre, radius, colour::rgb(0x141618));
}

void draw_lever(painter& p, point centre, int direction, double length) {
    paint metal = paint::linear(centre + point{-4, 0}, colour::rgb(0xE4E8EC), centre + point{4, 0},
                                colour::rgb(0x70767C));
    p.fill_circle(centre, 6, colour::rgb(0x5A6066));
    p.fill_circle(centre, 4.5, metal);
    // Facing the viewer, the bat has no visible length, so only its round end is drawn and length
    // is ignored.
    if (direction == 0) {
        p.fill_circle(
            centre, 3.5,
            paint::radial(centre + point{-1, -1}, 4, colour::rgb(0xF4F6F8), colour::rgb(0x8A9096)));
        return;
    }
    // Picture y grows downwards: with centre y 27 and length 16, direction -1 puts the tip at 11
    // and +1 at 43.
    point tip = centre + point{0, direction * length};
    p.draw_line(centre, tip, 4.5, line_cap::round, metal);
    p.fill_circle(
        tip, 3.2,
        paint::radial(tip + point{-1, -1}, 4, colour::rgb(0xF4F6F8), colour::rgb(0x8A9096)));
}

} // namespace artwork::overhead
