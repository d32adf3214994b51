// The background pictures of the A320 panel's windows (data/panel/panel.cfg): the main panel, the
// overhead, the pedestal and the GPS. The gauges sit over them at the places panel.cfg gives,
// which the rectangles below repeat; each gets a recess or bezel and its caption.
//
//   BITMAP_1  main_panel.bmp 1024 x 704    BITMAP_3  pedestal.bmp 720 x 360
//   BITMAP_2  overhead.bmp    640 x 500    BITMAP_4  gps.bmp      300 x 310
#include "legend_faces.h"
#include "registry.h"

namespace {

using namespace artwork;

constexpr colour PANEL_GREY = colour::rgb(0x5E6873);
constexpr colour OVERHEAD_GREY = colour::rgb(0x6B7682);
constexpr colour PEDESTAL_GREY = colour::rgb(0x474D54);
constexpr colour GLARESHIELD = colour::rgb(0x23272C);
constexpr colour RECESS = colour::rgb(0x16191C);
constexpr colour BEZEL = colour::rgb(0x2B3036);
constexpr colour LEGEND = colour::rgb(0xF2F2F2);
constexpr colour HINT = colour::rgb(0xB8C0C8);

const text_style CAPTION{.family = "Arial", .weight = 700, .em = 10};
const text_style SMALL{.family = "Arial", .weight = 400, .em = 9};

void caption(painter& p, const char* text, point centre, const text_style& style = CAPTION) {
    p.draw_text(text, centre, style, text_align::centre, LEGEND);
}

// A surface lit from above.
void surface(painter& p, rect r, colour c) {
    p.fill_rect(r, paint::linear({r.left, r.top}, c.mix(colour::rgb(0xFFFFFF), 0.07f),
                                 {r.left, r.bottom}, c.scaled(0.9f)));
}

// A dark frame round a display or an instrument.
void bezel(painter& p, rect r, double margin, double radius) {
    rect outer = r.inflated(margin);
    p.fill_rounded_rect(outer.inflated(1), radius + 1, colour::rgb(0x0E1012));
    p.fill_rounded_rect(outer, radius,
                        paint::linear({outer.left, outer.top},
                                      BEZEL.mix(colour::rgb(0xFFFFFF), 0.12f),
                                      {outer.left, outer.bottom}, BEZEL.scaled(0.8f)));
    p.fill_rect(r, RECESS);
}

void screw(painter& p, point at) {
    p.fill_circle(at, 3, colour::rgb(0x9AA2AA));
    p.draw_line(at + point{-2, -2}, at + point{2, 2}, 1, line_cap::butt, colour::rgb(0x3A3F45));
}

void screws_at_corners(painter& p, double inset) {
    double w = p.width(), h = p.height();
    for (point at : {point{inset, inset}, point{w - inset, inset}, point{inset, h - inset},
                     point{w - inset, h - inset}})
        screw(p, at);
}

// ---------------------------------------------------------------------------------------------
// Main panel

void draw_main_panel(painter& p) {
    surface(p, p.bounds(), PANEL_GREY);
    // Glareshield with the control panel, the flight director knob and the master warning.
    rect glareshield = rect::sized(0, 0, double(p.width()), 128);
    p.fill_rect(glareshield, paint::linear({0, 0}, GLARESHIELD.mix(colour::rgb(0xFFFFFF), 0.05f),
                                           {0, 128}, GLARESHIELD.scaled(0.8f)));
    p.fill_rect(rect::sized(0, 126, double(p.width()), 2), colour::rgb(0x0C0E10));
    bezel(p, rect::sized(150, 10, 707, 108), 4, 4);
    p.fill_circle({70, 70}, 27, colour::rgb(0x30353B)); // behind the knob
    caption(p, "FD", {70, 112});
    bezel(p, rect::sized(890, 34, 94, 59), 3, 3);
    caption(p, "MASTER WARN", {937, 108});

    // The two CRT displays and the engine display.
    bezel(p, rect::sized(24, 140, 256, 256), 6, 6);
    bezel(p, rect::sized(296, 140, 256, 256), 6, 6);
    bezel(p, rect::sized(568, 140, 266, 249), 6, 6);
    caption(p, "PFD", {152, 410});
    caption(p, "ND", {424, 410});
    caption(p, "ENGINE", {701, 403});

    // Standby instruments, and the barometric knob below the altimeter.
    for (double top : {140.0, 314.0, 488.0})
        bezel(p, rect::sized(850, top, 164, top == 488.0 ? 166.0 : 164.0), 3, 10);
    point knob{932, 674.5};
    p.fill_circle(knob, 13, colour::rgb(0x0E1012));
    p.fill_circle(
        knob, 12,
        paint::radial(knob + point{-3, -3}, 14, colour::rgb(0x6A7078), colour::rgb(0x22262A)));
    for (int i = 0; i < 24; ++i)
        p.draw_radial_tick(knob, i * 15.0, 9, 12, 1.2, colour::rgb(0x15181B));
    p.draw_text("-", {912, 674.5}, CAPTION, text_align::centre, LEGEND);
    p.draw_text("+", {952, 674.5}, CAPTION, text_align::centre, LEGEND);
    caption(p, "BARO", {932, 696}, SMALL);

    // Push-button switches and the two levers.
    const struct {
        double x;
        const char* name;
    } switches[] = {{40, "AVIONICS"}, {110, "GPS"}, {180, "JOYSTICK"}};
    for (const auto& s : switches) {
        bezel(p, rect::sized(s.x, 440, 50, 50), 3, 3);
        caption(p, s.name, {s.x + 25, 504}, SMALL);
    }
    p.fill_rect(rect::sized(556, 436, 72, 188), RECESS);
    caption(p, "SPEED BRAKE", {592, 428});
    const struct {
        double y;
        const char* name;
    } spoiler_buttons[] = {{440, "RET"}, {485, "ARM"}, {598, "FULL"}};
    for (const auto& b : spoiler_buttons) {
        p.fill_rounded_rect(rect::sized(626, b.y + 1, 22, 20), 3, BEZEL);
        caption(p, b.name, {637, b.y + 11}, NARROW_LEGEND_FACE);
    }
    p.fill_rect(rect::sized(676, 436, 67, 180), RECESS);

    // What the keys open.
    p.draw_text("Shift+2 OVERHEAD   Shift+3 PEDESTAL   Shift+4 GPS   P PAUSE", {24, 688}, SMALL,
                text_align::left, HINT);
}

// ---------------------------------------------------------------------------------------------
// Sub-panels

void draw_overhead(painter& p) {
    surface(p, p.bounds(), OVERHEAD_GREY);
    p.stroke_rounded_rect(p.bounds().inflated(-1), 3, 2, OVERHEAD_GREY.scaled(0.5f));
    // Lights, engine start, signs, heaters, fuel: each panel carries its own legends.
    const rect panels[] = {rect::sized(20, 20, 300, 156), rect::sized(330, 20, 292, 156),
                           rect::sized(20, 196, 300, 130), rect::sized(340, 196, 164, 130),
                           rect::sized(41, 346, 558, 130)};
    for (const rect& place : panels)
        p.stroke_rounded_rect(place.inflated(2), 3, 1.5, OVERHEAD_GREY.scaled(0.55f));
    screws_at_corners(p, 8);
}

void draw_pedestal(painter& p) {
    surface(p, p.bounds(), PEDESTAL_GREY);
    bezel(p, rect::sized(24, 40, 280, 222), 4, 4);
    caption(p, "RADIO", {164, 24});
    p.fill_rect(rect::sized(326, 12, 369, 335), RECESS);
    screws_at_corners(p, 8);
}

void draw_gps(painter& p) {
    p.fill_rounded_rect(p.bounds(), 12,
                        paint::linear({0, 0}, colour::rgb(0x3A4046), {0, double(p.height())},
                                      colour::rgb(0x1E2226)));
    p.fill_rect(rect::sized(20, 22, 260, 266), colour::rgb(0x0A0C0E));
    caption(p, "GPS", {150, 299});
    screws_at_corners(p, 8);
}

const registration pictures{"panel",
                            {
                                {.id = 1, .width = 1024, .height = 704, .draw = draw_main_panel},
                                {.id = 2, .width = 640, .height = 500, .draw = draw_overhead},
                                {.id = 3, .width = 720, .height = 360, .draw = draw_pedestal},
                                {.id = 4, .width = 300, .height = 310, .draw = draw_gps},
                            }};

} // namespace
