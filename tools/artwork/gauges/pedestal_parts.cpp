/*
 * Paints the pedestal surface, slots, edge captions and handle grips, all in the coordinates of
 * the target picture. Slots and grips are built from a larger dark shape with a smaller one on
 * top. The surface fills the whole picture, so it must come before anything else.
 */
#include "pedestal_parts.h"

#include <string>

namespace artwork::pedestal {

void draw_surface(painter& p) {
    p.fill(paint::linear({0, 0}, colour::rgb(0x454B53), {double(p.width()), double(p.height())},
                         colour::rgb(0x30353B)));
}

void draw_slot(painter& p, double x, double top, double bottom, double width) {
    // The rim adds 1.5 pixels on every side: a slot from 7 to 177 occupies 5.5 to 178.5.
    p.fill_rounded_rect(rect::sized(x - width / 2 - 1.5, top - 1.5, width + 3, bottom - top + 3),
                        width / 2 + 1, colour::rgb(0x24272C));
    p.fill_rounded_rect(rect::sized(x - width / 2, top, width, bottom - top), width / 2, RECESS);
}

void draw_caption_down(painter& p, std::string_view text, double x, double top, int em,
                       double pitch) {
    const text_style style{.family = "Arial", .weight = 700, .em = em};
    // A space still takes one pitch, so in "SPD BRK" from 48 at pitch 10 the B lands at 88.
    for (std::size_t i = 0; i < text.size(); ++i)
        p.draw_text(std::string(1, text[i]), {x, top + pitch * static_cast<double>(i)}, style,
                    text_align::centre, MARKING);
}

void draw_grip(painter& p, rect grip, double corner, std::initializer_list<double> ridges,
               double index_y) {
    p.fill_rounded_rect(grip.inflated(1.2), corner + 0.5, colour::rgb(0x15171A));
    p.fill_rounded_rect(grip, corner,
                        paint::linear({grip.left, grip.top}, colour::rgb(0xC4C7CB),
                                      {grip.left, grip.bottom}, colour::rgb(0x6E7277)));
    for (double y : ridges)
        p.draw_line({grip.left + 3, y}, {grip.right - 3, y}, 1.0, line_cap::butt,
                    colour::rgb(0x5A5D62));
    // Drawn last, so the index line stays visible over a ridge at the same height.
    p.draw_line({grip.left + 1, index_y}, {grip.right - 1, index_y}, 2.0, line_cap::butt,
                colour::rgb(0xFAFAFA));
}

} // namespace artwork::pedestal
