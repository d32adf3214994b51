// Navigation display: picture 4096 is the black screen with the colour strip in its bottom row;
// the icon's two pictures (8192, 8195) are the screen before the first drawing, black with a dim
// grey frame. All three share the display's colour table, so that the surface's pixels, indices
// of picture 4096's table, mean the same colours in the icon's pictures.
#include "crt_background.h"
#include "registry.h"

#include "gauges/crt_nd/layout.h"

#include <vector>

namespace {

using namespace artwork;

const std::vector<std::uint32_t> palette(layout::PALETTE, layout::PALETTE + layout::PALETTE_SIZE);

colour entry(int i) { return colour::rgb(layout::PALETTE[i]); }

crt_colours nd_colours() {
    crt_colours c{.slots = {}, .background = entry(layout::COLOUR_STRIP[16])};
    for (int i = 0; i < COLOUR_STRIP_SLOTS; ++i) c.slots[std::size_t(i)] = entry(layout::COLOUR_STRIP[i]);
    return c;
}

void draw_background(painter& p) { draw_crt_background(p, nd_colours()); }

void draw_startup(painter& p) {
    const double w = layout::SCREEN.width, h = layout::SCREEN.height;
    const colour grey = entry(8);
    p.fill_rect({0, 0, w, 1}, grey);
    p.fill_rect({0, h - 1, w, 1}, grey);
    p.fill_rect({0, 0, 1, h}, grey);
    p.fill_rect({w - 1, 0, 1, h}, grey);
}

picture_plan on_nd_palette(picture_plan plan) {
    plan.palette = palette;
    return plan;
}

const registration pictures{"crt_nd", {
    on_nd_palette(picture(layout::BACKGROUND, draw_background)),
    on_nd_palette(picture(layout::SCREEN, 0, draw_startup)),
    on_nd_palette(picture(layout::SCREEN, 1, draw_startup)),
}};

} // namespace
