#include "crt_background.h"

namespace artwork {
namespace {

// Black is left untouched, so that it becomes index 0 (pure black) rather than the dark grey that
// covered black pixels are lifted to.
void fill_exact(painter& p, rect r, colour c) {
    if (c.r == 0 && c.g == 0 && c.b == 0) return;
    p.fill_rect(r, c);
}

} // namespace

void draw_crt_background(painter& p, const crt_colours& colours) {
    const rect all = p.bounds();
    const double strip_y = all.height() - 1;
    fill_exact(p, rect::sized(0, 0, all.width(), strip_y), colours.background);
    for (int x = 0; x < int(all.width()); ++x) {
        colour c = x < COLOUR_STRIP_SLOTS ? colours.slots[x] : colours.background;
        fill_exact(p, rect::sized(double(x), strip_y, 1, 1), c);
    }
}

} // namespace artwork
