// Throttle quadrant of the A320 pedestal: the two thrust lever slots with their detents (TOGA,
// FLX MCT, CL, idle 0) and the red reverse range, ENG 1 and ENG 2 beneath, the pitch trim wheels at
// both edges and a trim scale beside each, read against a fixed yellow index.
#include "legend_faces.h"
#include "pedestal_parts.h"
#include "registry.h"

#include "gauges/trim_wheel/layout.h"

#include <cstdlib>
#include <string>

namespace {

using namespace artwork;
using namespace artwork::pedestal;

constexpr colour REVERSE = colour::rgb(0xD0302A);
constexpr colour INDEX = colour::rgb(0xF2C21C);

// Windows of the moving strips (the moving elements' positions and their masks' sizes).
constexpr rect window_of(gauge_point at, const picture_layout& mask) {
    return rect::sized(double(at.x), double(at.y), double(mask.width), double(mask.height));
}
constexpr rect LEFT_WHEEL = window_of(layout::LEFT_WHEEL_AT, layout::LEFT_WHEEL_MASK);
constexpr rect RIGHT_WHEEL = window_of(layout::RIGHT_WHEEL_AT, layout::RIGHT_WHEEL_MASK);
constexpr rect LEFT_SCALE = window_of(layout::LEFT_SCALE_AT, layout::LEFT_SCALE_MASK);
constexpr rect RIGHT_SCALE = window_of(layout::RIGHT_SCALE_AT, layout::RIGHT_SCALE_MASK);

// The thrust levers: the handles' centre lines, and where the index line across a handle's
// middle lies for a throttle value (16384 full thrust).
constexpr double LEVER_X[] = {layout::LEVER_1_X + layout::LEVER_1.width / 2.0,
                              layout::LEVER_2_X + layout::LEVER_2.width / 2.0};
double detent_y(double throttle) {
    return layout::LEVER_IDLE_Y - throttle * layout::LEVER_TRAVEL / 16384 +
           layout::LEVER_1.height / 2.0;
}
// Thrust lever angles over the 45 degrees of TOGA: CL 25, FLX MCT 35.
const double TOGA_Y = detent_y(16384), FLX_Y = detent_y(16384 * 35 / 45.0),
             CL_Y = detent_y(16384 * 25 / 45.0), IDLE_Y = detent_y(0),
             MAX_REVERSE_Y = detent_y(-4096);

void draw_recess(painter& p, rect window) {
    p.fill_rounded_rect(window.inflated(4), 4, colour::rgb(0x24272C));
    p.fill_rounded_rect(window.inflated(2.5), 3, RECESS);
}

void draw_lever_slot(painter& p, double x) {
    draw_slot(p, x, TOGA_Y - 12, MAX_REVERSE_Y + 12, 10);
    p.fill_rect(rect::sized(x - 1.5, IDLE_Y + 6, 3, MAX_REVERSE_Y - IDLE_Y - 6), REVERSE);
    for (double y : {TOGA_Y, FLX_Y, CL_Y, IDLE_Y, MAX_REVERSE_Y}) {
        const paint& mark = y > IDLE_Y ? paint(REVERSE) : paint(MARKING);
        p.draw_line({x - 26, y}, {x - 8, y}, 1.6, line_cap::butt, mark);
        p.draw_line({x + 8, y}, {x + 26, y}, 1.6, line_cap::butt, mark);
    }
}

// Labels of the detents, on the outer side of each slot.
void draw_detent_labels(painter& p, double x, text_align align) {
    const text_style& label = NARROW_LEGEND_FACE;
    p.draw_text("TOGA", {x, TOGA_Y}, label, align, MARKING);
    p.draw_text("FLX", {x, FLX_Y - 4.5}, label, align, MARKING);
    p.draw_text("MCT", {x, FLX_Y + 4.5}, label, align, MARKING);
    p.draw_text("CL", {x, CL_Y}, label, align, MARKING);
    p.draw_text("0", {x, IDLE_Y}, label, align, MARKING);
    p.draw_text("REV", {x, (IDLE_Y + MAX_REVERSE_Y) / 2}, label, align, REVERSE);
}

void draw_pedestal(painter& p) {
    draw_surface(p);
    for (rect wheel : {LEFT_WHEEL, RIGHT_WHEEL})
        draw_recess(p, wheel);
    for (rect scale : {LEFT_SCALE, RIGHT_SCALE})
        draw_recess(p, scale);
    const text_style& caption = LEGEND_FACE;
    for (rect scale : {LEFT_SCALE, RIGHT_SCALE}) {
        p.draw_text("PITCH", {scale.centre().x, scale.top - 17}, caption, text_align::centre,
                    MARKING);
        p.draw_text("TRIM", {scale.centre().x, scale.top - 8}, caption, text_align::centre,
                    MARKING);
    }
    for (double x : LEVER_X)
        draw_lever_slot(p, x);
    draw_detent_labels(p, LEVER_X[0] - 34, text_align::right);
    draw_detent_labels(p, LEVER_X[1] + 34, text_align::left);
    const text_style engine{.family = "Arial", .weight = 700, .em = 9};
    p.draw_text("ENG 1", {LEVER_X[0], 292}, engine, text_align::centre, MARKING);
    p.draw_text("ENG 2", {LEVER_X[1], 292}, engine, text_align::centre, MARKING);
}

// A trim scale strip, 1470 pixels long. At the ends of the trim range the strip's top or bottom
// 204 rows fill the window, so the index at the window's middle reads the rows 102 to 1368: nose
// up (+15 units) at row 102, 0 at row 735, nose down (-15) at row 1368.
constexpr double ZERO_ROW = 735, ROWS_PER_UNIT = 1266 / 30.0;

void draw_trim_scale(painter& p) {
    p.fill(colour::rgb(0x1A1B1E));
    const text_style number{.family = "Arial", .weight = 700, .em = 10};
    const text_style& word = LEGEND_FACE;
    for (int half_units = -34; half_units <= 34; ++half_units) {
        double y = ZERO_ROW - half_units * ROWS_PER_UNIT / 2;
        bool whole = half_units % 2 == 0;
        p.draw_line({whole ? 19.0 : 23.0, y}, {29, y}, whole ? 1.6 : 1.0, line_cap::butt, MARKING);
        if (!whole) continue;
        int units = half_units / 2;
        p.draw_text(std::to_string(std::abs(units)), {9, y}, number, text_align::centre, MARKING);
        if (units != 0)
            p.draw_text(units > 0 ? "UP" : "DN", {9, y + 11}, word, text_align::centre,
                        units > 0 ? INDEX : MARKING);
    }
}

// The scale's window: black lets the strip through; the fixed index points at the ticks.
void draw_scale_window(painter& p) {
    const point index[] = {{20, 102}, {28.5, 97}, {28.5, 107}};
    p.fill_polygon(index, INDEX);
}

// A wheel surface strip, 7500 pixels long: ridges across a rounded grey rim, a white mark every
// 250 pixels so that the turning shows.
void draw_wheel_surface(painter& p) {
    p.fill(paint::linear({0, 0}, colour::rgb(0x2A2C30), {10, 0}, colour::rgb(0x70747A)));
    p.fill_rect(rect::sized(10, 0, 10, 7500),
                paint::linear({10, 0}, colour::rgb(0x70747A), {20, 0}, colour::rgb(0x2A2C30)));
    for (double y = 3; y < 7500; y += 8)
        p.draw_line({1, y}, {19, y}, 1.4, line_cap::butt, colour::rgb(0x1C1D20));
    for (double y = 125; y < 7500; y += 250)
        p.fill_rect(rect::sized(2, y - 4, 16, 8), MARKING);
}

void draw_nothing(painter&) {}

// Seen from above: the grip across the lever with its index line, the reverse latch in front of
// it and the red autothrust disconnect button on the outboard end.
void draw_lever(painter& p, bool button_left) {
    p.fill_rounded_rect(rect::sized(14, 2, 35, 7), 3, colour::rgb(0x55595F));
    draw_grip(p, rect::sized(2, 11, 59, 23), 5.5, {}, 22.5);
    p.fill_circle({button_left ? 8.5 : 54.5, 22.5}, 4.5, colour::rgb(0x1A0505));
    p.fill_circle({button_left ? 8.5 : 54.5, 22.5}, 3.6, REVERSE);
    p.fill_rect(rect::sized(27, 36, 9, 9), colour::rgb(0x202226));
}

void draw_lever_1(painter& p) {
    draw_lever(p, true);
}
void draw_lever_2(painter& p) {
    draw_lever(p, false);
}

const registration pictures{"trim_wheel",
                            {
                                picture(layout::PEDESTAL, draw_pedestal),
                                picture(layout::LEFT_SCALE, draw_trim_scale),
                                picture(layout::LEFT_SCALE_MASK, draw_scale_window),
                                picture(layout::RIGHT_SCALE, draw_trim_scale),
                                picture(layout::RIGHT_SCALE_MASK, draw_scale_window),
                                picture(layout::LEFT_WHEEL, draw_wheel_surface),
                                picture(layout::LEFT_WHEEL_MASK, draw_nothing),
                                picture(layout::RIGHT_WHEEL, draw_wheel_surface),
                                picture(layout::RIGHT_WHEEL_MASK, draw_nothing),
                                picture(layout::LEVER_1, draw_lever_1, SURFACE),
                                picture(layout::LEVER_2, draw_lever_2, SURFACE),
                            }};

} // namespace
