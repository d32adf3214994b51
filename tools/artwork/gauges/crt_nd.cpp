// Navigation display: picture 4096 is the black screen with the colour strip in its bottom row;
// the icon's two pictures (8192, 8195) are the screen before the first drawing, black with a dim
// grey frame. All three are on the display's one colour table, so that the surface's pixels,
// indices of picture 4096's table, mean the same colours in the icon's pictures.
#include "crt_background.h"
#include "registry.h"

#include "gauges/crt_nd/layout.h"

namespace {

using namespace artwork;
using namespace layout;

colour entry(palette_index i) {
    return colour::rgb(PALETTE[i]);
}

crt_colours strip_colours() {
    crt_colours c{};
    for (int i = 0; i < COLOUR_STRIP_SLOTS; ++i)
        c.slots[std::size_t(i)] = entry(COLOUR_STRIP[std::size_t(i)]);
    c.background = entry(COLOUR_STRIP[COLOUR_STRIP_SLOTS]);
    return c;
}

void draw_background(painter& p) {
    draw_crt_background(p, strip_colours());
}

void draw_startup(painter& p) {
    const double w = SCREEN.width, h = SCREEN.height;
    p.fill_rect(rect::sized(0, 0, w, 1), entry(GREY));
    p.fill_rect(rect::sized(0, h - 1, w, 1), entry(GREY));
    p.fill_rect(rect::sized(0, 0, 1, h), entry(GREY));
    p.fill_rect(rect::sized(w - 1, 0, 1, h), entry(GREY));
}

picture_plan on_palette(picture_plan plan) {
    plan.palette = &PALETTE;
    return plan;
}

const registration pictures{"crt_nd",
                            {
                                on_palette(picture(BACKGROUND, draw_background)),
                                on_palette(picture(SCREEN, 0, draw_startup)),
                                on_palette(picture(SCREEN, 1, draw_startup)),
                            }};

} // namespace
