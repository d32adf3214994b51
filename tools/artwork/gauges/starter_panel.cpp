// Engine start panel: two starter switches in their wells with the engine-number keys above them,
// the position legends between the wells, and on the right the red STOP button above the grey
// START button; the lit overlay outlines every key.
#include "overhead_parts.h"
#include "registry.h"

#include "gauges/starter_panel/layout.h"

namespace {

using namespace artwork;
using namespace artwork::overhead;

constexpr rect WELLS[] = {rect_of(layout::WELLS[0]), rect_of(layout::WELLS[1])};
constexpr rect NUMBER_KEYS[] = {rect_of(layout::NUMBER_KEYS[0]), rect_of(layout::NUMBER_KEYS[1])};
constexpr rect STOP_KEY = rect_of(layout::STOP_KEY);
constexpr rect START_KEY = rect_of(layout::START_KEY);

constexpr colour WELL = colour::rgb(0x1A1C1F);
constexpr colour STOP_FACE = colour::rgb(0x5C1414);
constexpr colour START_FACE = colour::rgb(0x4A4F55);

void draw_background(painter& p) {
    draw_panel(p);
    draw_legend(p, "ENG START", {49, 7});
    for (rect key : NUMBER_KEYS)
        draw_key(p, key);
    for (rect well : WELLS)
        p.fill_rounded_rect(well.inflated(1), 2, WELL);
    // Between the wells, level with the thirds of the switches that select each position.
    draw_legend(p, "OFF", {48.5, 48});
    draw_legend(p, "ON", {48.5, 58});
    draw_legend(p, "START", {48.5, 68});
    draw_key(p, STOP_KEY, STOP_FACE);
    draw_key(p, START_KEY, START_FACE);
}

void draw_overlay(painter& p) {
    for (rect key : NUMBER_KEYS)
        draw_key_outline(p, key);
    for (rect well : WELLS)
        draw_key_outline(p, well.inflated(1));
    draw_key_outline(p, STOP_KEY);
    draw_key_outline(p, START_KEY);
}

// The switch in its well: a lamp at the top, the lever below it.
enum class lever { top, bottom, middle };

template <lever POSITION> void draw_switch(painter& p) {
    p.fill(WELL);
    constexpr point lamp{13, 7};
    colour light = POSITION == lever::top      ? colour::rgb(0x80868C)
                   : POSITION == lever::bottom ? LIGHT_ORANGE
                                               : LIGHT_GREEN;
    p.fill_circle(lamp, 5, colour::rgb(0x0C0D0E));
    p.fill_circle(lamp, 4,
                  paint::radial(lamp + point{-1, -1}, 5, light.mix(colour::rgb(0xFFFFFF), 0.3f),
                                light.scaled(0.75f)));
    constexpr point pivot{13, 28};
    int direction = POSITION == lever::top ? -1 : POSITION == lever::bottom ? 1 : 0;
    draw_lever(p, pivot, direction, 11);
}

// A button light: dark, only its legend shows on the button's face; lit, the light fills the face.
void draw_button_light(painter& p, const char* legend, bool lit, colour light) {
    if (lit)
        draw_lens(p, legend, true, light);
    else
        p.draw_text(legend, p.bounds().centre(), legend_face_within(p, legend, p.width() - 4.0),
                    text_align::centre, colour::rgb(0x9A9EA2));
}

void draw_start_dark(painter& p) {
    draw_button_light(p, "START", false, LIGHT_GREEN);
}
void draw_start_lit(painter& p) {
    draw_button_light(p, "START", true, LIGHT_GREEN);
}
void draw_stop_dark(painter& p) {
    draw_button_light(p, "STOP", false, LIGHT_RED);
}
void draw_stop_lit(painter& p) {
    draw_button_light(p, "STOP", true, LIGHT_RED);
}

template <char DIGIT, bool SHOWN> void draw_engine_number(painter& p) {
    if (!SHOWN) return;
    const char text[] = {DIGIT, '\0'};
    p.draw_text(text, {4, 6}, {.family = "Arial", .weight = 700, .em = 9}, text_align::centre,
                LEGEND);
}

const registration pictures{
    "starter_panel",
    {
        picture(layout::BACKGROUND, draw_background),
        picture(layout::OVERLAY, draw_overlay, PANEL),
        picture(layout::SWITCH, 0, draw_switch<lever::top>, WELL),
        picture(layout::SWITCH, 1, draw_switch<lever::bottom>, WELL),
        picture(layout::SWITCH, 2, draw_switch<lever::middle>, WELL),
        picture(layout::START, 0, draw_start_dark, START_FACE),
        picture(layout::START, 1, draw_start_lit, START_FACE),
        picture(layout::STOP, 0, draw_stop_dark, STOP_FACE),
        picture(layout::STOP, 1, draw_stop_lit, STOP_FACE),
        picture(layout::ENGINE_NUMBERS[0], 0, draw_engine_number<'1', false>, KEY_FACE),
        picture(layout::ENGINE_NUMBERS[0], 1, draw_engine_number<'1', true>, KEY_FACE),
        picture(layout::ENGINE_NUMBERS[1], 0, draw_engine_number<'2', false>, KEY_FACE),
        picture(layout::ENGINE_NUMBERS[1], 1, draw_engine_number<'2', true>, KEY_FACE),
        picture(layout::ENGINE_NUMBERS[2], 0, draw_engine_number<'3', false>, KEY_FACE),
        picture(layout::ENGINE_NUMBERS[2], 1, draw_engine_number<'3', true>, KEY_FACE),
        picture(layout::ENGINE_NUMBERS[3], 0, draw_engine_number<'4', false>, KEY_FACE),
        picture(layout::ENGINE_NUMBERS[3], 1, draw_engine_number<'4', true>, KEY_FACE),
    }};

} // namespace
