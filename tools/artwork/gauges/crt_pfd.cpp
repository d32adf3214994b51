// Primary flight display: the navy background with its colour strip, and the start-up picture
// of the two icon pictures (a CRT test pattern over which the display writes its name), all
// three on the display's one colour table.
#include "registry.h"

#include "gauges/crt_pfd/layout.h"

namespace {

using namespace artwork;
using namespace pfd_layout;

constexpr int N = PICTURE_SIZE;

colour entry(palette_index i) { return colour::rgb(PALETTE[i]); }

void draw_background(painter& p) {
    p.fill(entry(NAVY));
    for (int i = 0; i < static_cast<int>(COLOUR_STRIP.size()); ++i)
        p.fill_rect({double(i), double(N - 1), 1, 1}, entry(COLOUR_STRIP[i]));
}

// A frame around the screen, a circle where the sphere will be, and a row of colour chips; the
// rest see-through, so the navy background shows.
void draw_startup(painter& p) {
    p.stroke_rounded_rect({6, 6, N - 12.0, N - 12.0}, 10, 2, entry(DARK_GREY));
    p.stroke_circle({N * 17.0 / 40, N / 2.0}, N / 4.0, 1.5, entry(DARK_GREY));
    constexpr palette_index CHIPS[] = {WHITE, GREY, DARK_CYAN, DARK_RED, GREEN, MAGENTA, YELLOW, ORANGE, RED};
    const double chip = 14, gap = 4;
    const double total = std::size(CHIPS) * chip + (std::size(CHIPS) - 1) * gap;
    double x = (N - total) / 2;
    for (palette_index c : CHIPS) {
        p.fill_rect({x, N - 40.0, chip, 8}, entry(c));
        x += chip + gap;
    }
}

const registration pictures{
    "crt_pfd",
    {
        {.id = 4096, .width = N, .height = N, .draw = draw_background, .palette = &PALETTE},
        {.id = 8192, .width = N, .height = N, .draw = draw_startup, .backdrop = entry(NAVY), .palette = &PALETTE},
        {.id = 8195, .width = N, .height = N, .draw = draw_startup, .backdrop = entry(NAVY), .palette = &PALETTE},
    }};

} // namespace
