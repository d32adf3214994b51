// Primary flight display: the navy background with its colour strip, and the start-up picture
// of the two icon pictures (a CRT test pattern over which the display writes its name), all
// three on the display's one colour table.
#include "crt_background.h"
#include "registry.h"

#include "gauges/crt_pfd/layout.h"

namespace {

using namespace artwork;
using namespace layout;
using namespace layout::pfd_colours;

colour entry(palette_index i) {
    return colour::rgb(PALETTE[i]);
}

crt_colours strip_colours() {
    crt_colours c{};
    for (int i = 0; i < COLOUR_STRIP_SLOTS; ++i)
        c.slots[i] = entry(COLOUR_STRIP[i]);
    c.background = entry(COLOUR_STRIP[COLOUR_STRIP_SLOTS]);
    return c;
}

void draw_background(painter& p) {
    draw_crt_background(p, strip_colours());
}

// A frame around the screen, a circle where the sphere will be, and a row of colour chips; the
// rest see-through, so the navy background shows.
void draw_startup(painter& p) {
    const double n = SCREEN.width;
    p.stroke_rounded_rect(rect::sized(6, 6, n - 12, n - 12), 10, 2, entry(DARK_GREY));
    p.stroke_circle({n * 17 / 40, n / 2}, n / 4, 1.5, entry(DARK_GREY));
    constexpr palette_index CHIPS[] = {WHITE,   GREY,   DARK_CYAN, DARK_RED, GREEN,
                                       MAGENTA, YELLOW, ORANGE,    RED};
    const double chip = 14, gap = 4;
    const double total = std::size(CHIPS) * chip + (std::size(CHIPS) - 1) * gap;
    double x = (n - total) / 2;
    for (palette_index c : CHIPS) {
        p.fill_rect(rect::sized(x, n - 40, chip, 8), entry(c));
        x += chip + gap;
    }
}

// Every picture on the display's colour table: the display copies its surface, whose palette is
// the background's, into the icon's pictures.
picture_plan on_palette(picture_plan plan) {
    plan.palette = &PALETTE;
    return plan;
}

const registration pictures{"crt_pfd",
                            {
                                on_palette(picture(BACKGROUND, draw_background)),
                                on_palette(picture(SCREEN, 0, draw_startup, entry(NAVY))),
                                on_palette(picture(SCREEN, 1, draw_startup, entry(NAVY))),
                            }};

} // namespace
