// Speedbrake lever: the slot of the A320 pedestal from RET at the top through 1/2 to FULL at the
// bottom, and the handle that slides in it.
#include "pedestal_parts.h"
#include "registry.h"

namespace {

using namespace artwork;
using namespace artwork::pedestal;

// The slider moves the 36-pixel handle down 160 pixels; its index line is 18 pixels down.
constexpr double RETRACTED_Y = 18, HALF_Y = 98, FULL_Y = 178;
constexpr double SLOT_X = 33; // the handle's centre line (handle at x 3, 60 wide)

void draw_lever_slot(painter& p) {
    draw_surface(p);
    draw_slot(p, SLOT_X, 7, 177, 6);
    for (double y = RETRACTED_Y; y <= FULL_Y; y += 40) {
        bool labelled = y == RETRACTED_Y || y == HALF_Y || y == FULL_Y;
        double reach = labelled ? 14 : 8;
        p.draw_line({SLOT_X - 5 - reach, y}, {SLOT_X - 5, y}, 1.4, line_cap::butt, MARKING);
        p.draw_line({SLOT_X + 5, y}, {SLOT_X + 5 + reach, y}, 1.4, line_cap::butt, MARKING);
    }
    const text_style label{.family = "Liberation Sans Narrow", .weight = 700, .em = 7};
    p.draw_text("RET", {8.5, RETRACTED_Y - 8}, label, text_align::centre, MARKING);
    p.draw_text("1/2", {8.5, HALF_Y - 8}, label, text_align::centre, MARKING);
    p.draw_text("FULL", {8.5, FULL_Y - 8}, label, text_align::centre, MARKING);
    // The caption runs down the right-hand edge, clear of the handle.
    draw_caption_down(p, "SPD BRK", 57, 48, 7, 10);
}

// Seen from above: a grey grip with ridges and a white index line across its middle.
void draw_handle(painter& p) { draw_grip(p, {15, 6, 30, 24}, 3.5, {10, 13, 23, 26}, 18); }

const registration pictures{
    "speedbrake_lever",
    {
        {.id = 1000, .width = 64, .height = 180, .draw = draw_lever_slot},
        {.id = 1003, .width = 60, .height = 36, .draw = draw_handle, .backdrop = SURFACE},
    }};

} // namespace
