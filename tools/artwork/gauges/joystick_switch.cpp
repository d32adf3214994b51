// Joystick switch: a push button showing a grey arrow towards the captain's side over a green CAPT
// caption, and the overlay of the same size that, while on, turns the arrow green and the caption
// grey (everything else in it see-through).
#include "overhead_parts.h"
#include "registry.h"

#include "gauges/joystick_switch/layout.h"

#include <array>

namespace {

using namespace artwork;
using namespace artwork::overhead;

// The key's frame reaches beyond the click box (10, 15, 30 x 30) on every side.
constexpr rect KEY = rect::sized(8, 13, 34, 34);
constexpr colour GREY = colour::rgb(0x8C9298);
constexpr point CAPTION_AT{25, 37};

constexpr std::array<point, 7> ARROW = {
    {{14, 24}, {21, 18}, {21, 21.5}, {36, 21.5}, {36, 26.5}, {21, 26.5}, {21, 30}}};

void draw_marks(painter& p, colour arrow, colour caption) {
    p.fill_polygon(ARROW, arrow);
    p.draw_text("CAPT", CAPTION_AT, {.family = "Arial", .weight = 700, .em = 8}, text_align::centre,
                caption);
}

void draw_button(painter& p) {
    draw_panel(p);
    draw_key(p, KEY);
    draw_marks(p, GREY, LIGHT_GREEN);
}

void draw_overlay(painter& p) {
    draw_marks(p, LIGHT_GREEN, GREY);
}

const registration pictures{"joystick_switch",
                            {
                                picture(layout::BUTTON, draw_button),
                                picture(layout::INDICATOR, draw_overlay, KEY_FACE),
                            }};

} // namespace
