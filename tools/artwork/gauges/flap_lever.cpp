// Flap lever: the FLAPS slot of the A320 pedestal with its five detents (0, 1, 2, 3, FULL) and the
// lever handle that slides in it.
#include "registry.h"

#include <string>

namespace {

using namespace artwork;

constexpr colour PEDESTAL = colour::rgb(0x3A3F46);
constexpr colour GROOVE = colour::rgb(0x0E0F11);
constexpr colour MARKING = colour::rgb(0xE6E6E2);

// The handle's index line at each detent: the slider moves the 30-pixel handle down 150 pixels
// over the lever's range, and the detents lie at 0, 1/4, 1/2, 3/4 and all of it.
constexpr double DETENT_Y[] = {15, 52.5, 90, 127.5, 165};
constexpr const char* DETENT_LABEL[] = {"0", "1", "2", "3", "FULL"};
constexpr double GROOVE_X = 28; // the handle's centre line (handle at x 3, 50 wide)

void draw_slot(painter& p) {
    p.fill(paint::linear({0, 0}, colour::rgb(0x434850), {59, 172}, colour::rgb(0x30343A)));
    p.fill_rounded_rect({GROOVE_X - 4, 6, 8, 164}, 3, colour::rgb(0x24272C));
    p.fill_rounded_rect({GROOVE_X - 3, 7, 6, 162}, 2.5, GROOVE);
    const text_style digit{.family = "Liberation Sans Narrow", .weight = 700, .em = 7};
    const text_style word{.family = "Liberation Sans Narrow", .weight = 700, .em = 5};
    for (std::size_t i = 0; i < std::size(DETENT_Y); ++i) {
        double y = DETENT_Y[i];
        p.draw_line({16, y}, {GROOVE_X - 5, y}, 1.4, line_cap::butt, MARKING);
        p.draw_line({GROOVE_X + 5, y}, {42, y}, 1.4, line_cap::butt, MARKING);
        bool is_word = DETENT_LABEL[i][1] != '\0';
        p.draw_text(DETENT_LABEL[i], {8, y}, is_word ? word : digit, text_align::centre, MARKING);
    }
    // The caption runs down the right-hand edge, clear of the handle.
    const text_style caption{.family = "Arial", .weight = 700, .em = 8};
    const std::string flaps = "FLAPS";
    for (std::size_t i = 0; i < flaps.size(); ++i)
        p.draw_text(flaps.substr(i, 1), {51, 62 + 12.0 * i}, caption, text_align::centre, MARKING);
}

// Seen from above: a light grey knob with grip ridges and a white index line across its middle.
void draw_handle(painter& p) {
    const rect knob{11, 2, 28, 26};
    p.fill_rounded_rect(knob.inflated(1.2), 4, colour::rgb(0x15171A));
    p.fill_rounded_rect(knob, 3.5,
                        paint::linear({knob.x, knob.y}, colour::rgb(0xC8CACD), {knob.x, knob.bottom()},
                                      colour::rgb(0x7E8287)));
    for (double y : {6.0, 9.0, 21.0, 24.0})
        p.draw_line({knob.x + 3, y}, {knob.right() - 3, y}, 1.0, line_cap::butt, colour::rgb(0x5E6166));
    p.draw_line({knob.x + 1, 15}, {knob.right() - 1, 15}, 2.0, line_cap::butt, colour::rgb(0xFAFAFA));
}

const registration pictures{
    "flap_lever",
    {
        {.id = 1000, .width = 59, .height = 172, .draw = draw_slot},
        {.id = 1003, .width = 50, .height = 30, .draw = draw_handle, .backdrop = PEDESTAL},
    }};

} // namespace
