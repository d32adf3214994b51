// Navigation display: picture 4096 is the black screen with the colour strip in its bottom row;
// the icon's two pictures (8192, 8195) are the screen before the first drawing, black with a dim
// grey frame. All three share the display's colour table, so that the surface's pixels mean the
// same colours in every picture.
#include "registry.h"

#include "gauges/crt_nd/layout.h"

#include <vector>

namespace {

using namespace artwork;

const std::vector<std::uint32_t> palette(nd_layout::PALETTE,
                                         nd_layout::PALETTE + nd_layout::PALETTE_SIZE);

constexpr double SIZE = nd_layout::PICTURE_SIZE;

void draw_background(painter& p) {
    p.fill(colour::rgb(nd_layout::PALETTE[0]));
    for (int i = 0; i < 17; ++i)
        p.fill_rect({double(i), SIZE - 1, 1, 1}, colour::rgb(nd_layout::PALETTE[nd_layout::COLOUR_STRIP[i]]));
}

void draw_startup(painter& p) {
    p.fill(colour::rgb(nd_layout::PALETTE[0]));
    const colour grey = colour::rgb(nd_layout::PALETTE[8]);
    p.fill_rect({0, 0, SIZE, 1}, grey);
    p.fill_rect({0, SIZE - 1, SIZE, 1}, grey);
    p.fill_rect({0, 0, 1, SIZE}, grey);
    p.fill_rect({SIZE - 1, 0, 1, SIZE}, grey);
}

const registration pictures{"crt_nd", {
    {.id = 4096, .width = nd_layout::PICTURE_SIZE, .height = nd_layout::PICTURE_SIZE,
     .draw = draw_background, .palette = palette},
    {.id = 8192, .width = nd_layout::PICTURE_SIZE, .height = nd_layout::PICTURE_SIZE,
     .draw = draw_startup, .palette = palette},
    {.id = 8195, .width = nd_layout::PICTURE_SIZE, .height = nd_layout::PICTURE_SIZE,
     .draw = draw_startup, .palette = palette},
}};

} // namespace
