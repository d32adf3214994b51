// Speedbrake lever: the slot of the A320 pedestal from RET at the top through 1/2 to FULL at the
// bottom, and the T-handle that slides in it.
#include "registry.h"

#include <string>

namespace {

using namespace artwork;

constexpr colour PEDESTAL = colour::rgb(0x3A3F46);
constexpr colour GROOVE = colour::rgb(0x0E0F11);
constexpr colour MARKING = colour::rgb(0xE6E6E2);

// The slider moves the 36-pixel handle down 160 pixels; its index line is 18 pixels down.
constexpr double RETRACTED_Y = 18, HALF_Y = 98, FULL_Y = 178;
constexpr double GROOVE_X = 33; // the handle's centre line (handle at x 3, 60 wide)

void draw_slot(painter& p) {
    p.fill(paint::linear({0, 0}, colour::rgb(0x434850), {64, 180}, colour::rgb(0x30343A)));
    p.fill_rounded_rect({GROOVE_X - 4, 6, 8, 172}, 3, colour::rgb(0x24272C));
    p.fill_rounded_rect({GROOVE_X - 3, 7, 6, 170}, 2.5, GROOVE);
    for (double y = RETRACTED_Y; y <= FULL_Y; y += 40) {
        bool labelled = y == RETRACTED_Y || y == HALF_Y || y == FULL_Y;
        double reach = labelled ? 14 : 8;
        p.draw_line({GROOVE_X - 5 - reach, y}, {GROOVE_X - 5, y}, 1.4, line_cap::butt, MARKING);
        p.draw_line({GROOVE_X + 5, y}, {GROOVE_X + 5 + reach, y}, 1.4, line_cap::butt, MARKING);
    }
    const text_style label{.family = "Liberation Sans Narrow", .weight = 700, .em = 7};
    p.draw_text("RET", {8.5, RETRACTED_Y - 8}, label, text_align::centre, MARKING);
    p.draw_text("1/2", {8.5, HALF_Y - 8}, label, text_align::centre, MARKING);
    p.draw_text("FULL", {8.5, FULL_Y - 8}, label, text_align::centre, MARKING);
    // The caption runs down the right-hand edge, clear of the handle.
    const text_style caption{.family = "Arial", .weight = 700, .em = 7};
    const std::string name = "SPD BRK";
    for (std::size_t i = 0; i < name.size(); ++i)
        p.draw_text(name.substr(i, 1), {57, 48 + 10.0 * i}, caption, text_align::centre, MARKING);
}

// Seen from above: a grey grip with ridges and a white index line across its middle.
void draw_handle(painter& p) {
    const rect grip{15, 6, 30, 24};
    p.fill_rounded_rect(grip.inflated(1.2), 4, colour::rgb(0x15171A));
    p.fill_rounded_rect(grip, 3.5,
                        paint::linear({grip.x, grip.y}, colour::rgb(0xB8BBBF), {grip.x, grip.bottom()},
                                      colour::rgb(0x6E7277)));
    for (double y : {10.0, 13.0, 23.0, 26.0})
        p.draw_line({grip.x + 3, y}, {grip.right() - 3, y}, 1.0, line_cap::butt, colour::rgb(0x55585D));
    p.draw_line({grip.x + 1, 18}, {grip.right() - 1, 18}, 2.0, line_cap::butt, colour::rgb(0xFAFAFA));
}

const registration pictures{
    "speedbrake_lever",
    {
        {.id = 1000, .width = 64, .height = 180, .draw = draw_slot},
        {.id = 1003, .width = 60, .height = 36, .draw = draw_handle, .backdrop = PEDESTAL},
    }};

} // namespace
