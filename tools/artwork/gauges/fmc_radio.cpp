// Radio and clock panel, drawn as the control and display unit of a flight-management computer: a
// grey unit with a black screen, six line-select keys on each side of it and five keys below. The
// legend picture holds the keys' legends and outlines in green over black (see-through), so they
// go dark with the panel's power.
#include "registry.h"

#include "gauges/fmc_radio/layout.h"

namespace {

using namespace artwork;
namespace layout = fmc_radio;

constexpr colour BODY_TOP = colour::rgb(0x5C636B);
constexpr colour BODY_BOTTOM = colour::rgb(0x464C53);
constexpr colour BODY_EDGE = colour::rgb(0x24282C);
constexpr colour BEZEL = colour::rgb(0x2B2F34);
constexpr colour SCREEN = colour::rgb(0x000000);
constexpr colour KEY_TOP = colour::rgb(0x7A8088);
constexpr colour KEY_BOTTOM = colour::rgb(0x555B62);
constexpr colour KEY_SHADOW = colour::rgb(0x1C1F22);
constexpr colour SCREW = colour::rgb(0x8A9098);
constexpr colour LEGEND = colour::rgb(0x00FF00);

rect key_rect(layout::box b) {
    return rect::sized(double(b.x), double(b.y), double(b.width), double(b.height));
}

// Every key of the unit: the twelve line-select keys and the five below the screen.
template <typename Draw> void for_each_key(Draw draw) {
    for (int row = 0; row < 6; ++row) {
        draw(key_rect(layout::left_key(row)), -1);
        draw(key_rect(layout::right_key(row)), -1);
    }
    const int lower[] = {layout::NEXT_KEY_X, layout::CLEAR_KEY_X, layout::SWAP_KEY_X,
                         layout::INCREASE_KEY_X, layout::DECREASE_KEY_X};
    for (int i = 0; i < 5; ++i)
        draw(key_rect(layout::lower_key(lower[i])), i);
}

void draw_key(painter& p, rect key) {
    p.fill_rounded_rect(key.inflated(1.5), 3, KEY_SHADOW);
    p.fill_rounded_rect(
        key, 2.5, paint::linear({key.left, key.top}, KEY_TOP, {key.left, key.bottom}, KEY_BOTTOM));
}

void draw_screw(painter& p, point centre) {
    p.fill_circle(centre, 2.6, BODY_EDGE);
    p.fill_circle(centre, 2.0, SCREW);
    p.draw_line(centre + point{-1.4, -1.4}, centre + point{1.4, 1.4}, 0.8, line_cap::butt,
                BODY_EDGE);
}

void draw_unit(painter& p) {
    double w = p.width(), h = p.height();
    p.fill(BODY_EDGE);
    p.fill_rounded_rect(rect::sized(1, 1, w - 2, h - 2), 5,
                        paint::linear({0, 0}, BODY_TOP, {0, h}, BODY_BOTTOM));
    rect screen = key_rect(layout::SCREEN);
    p.fill_rounded_rect(screen.inflated(1.0), 1.5, BEZEL);
    p.fill_rect(screen, SCREEN);
    for_each_key([&](rect key, int) { draw_key(p, key); });
    draw_screw(p, {5, 5});
    draw_screw(p, {w - 5, 5});
    draw_screw(p, {5, h - 5});
    draw_screw(p, {w - 5, h - 5});
}

void draw_triangle(painter& p, point a, point b, point c) {
    const point corners[] = {a, b, c};
    p.fill_polygon(corners, LEGEND);
}

// The lower keys' legends, left to right: next field ■, clear ▼, swap ◄►, increase +, decrease −.
void draw_lower_legend(painter& p, rect key, int which) {
    point c = key.centre();
    switch (which) {
    case 0:
        p.fill_rect(rect::sized(c.x - 3, c.y - 3, 6, 6), LEGEND);
        break;
    case 1:
        draw_triangle(p, {c.x - 4, c.y - 2.5}, {c.x + 4, c.y - 2.5}, {c.x, c.y + 3});
        break;
    case 2:
        draw_triangle(p, {c.x - 7, c.y}, {c.x - 1.5, c.y - 3.5}, {c.x - 1.5, c.y + 3.5});
        draw_triangle(p, {c.x + 7, c.y}, {c.x + 1.5, c.y - 3.5}, {c.x + 1.5, c.y + 3.5});
        break;
    case 3:
        p.fill_rect(rect::sized(c.x - 4, c.y - 0.75, 8, 1.5), LEGEND);
        p.fill_rect(rect::sized(c.x - 0.75, c.y - 4, 1.5, 8), LEGEND);
        break;
    default:
        p.fill_rect(rect::sized(c.x - 4, c.y - 0.75, 8, 1.5), LEGEND);
        break;
    }
}

// A line-select key carries a dash pointing at its screen row.
void draw_side_legend(painter& p, rect key) {
    point c = key.centre();
    p.fill_rect(rect::sized(c.x - 5, c.y - 0.75, 10, 1.5), LEGEND);
}

void draw_legends(painter& p) {
    for_each_key([&](rect key, int which) {
        p.stroke_rounded_rect(key.inflated(-0.5), 2, 1.0, LEGEND);
        if (which < 0)
            draw_side_legend(p, key);
        else
            draw_lower_legend(p, key, which);
    });
}

const registration pictures{"fmc_radio",
                            {
                                {.id = layout::PICTURE_PANEL,
                                 .width = layout::PANEL_WIDTH,
                                 .height = layout::PANEL_HEIGHT,
                                 .draw = draw_unit},
                                {.id = layout::PICTURE_LEGENDS,
                                 .width = layout::PANEL_WIDTH,
                                 .height = layout::PANEL_HEIGHT,
                                 .draw = draw_legends,
                                 .backdrop = KEY_BOTTOM},
                            }};

} // namespace
