// GPS unit: the receiver's green-on-black screen. The title key at the top opens the flight-plan
// dialog; the captions Leg:, Lat:, Long:, HDG:, ETA: and Status: are keys, drawn as key caps
// beside the figures they act on; Id:, Dist to leg: and the lower Long: are plain captions. Lines
// part the waypoint, the course and time, and the aircraft's position. Every key cap and caption
// stays clear of the string boxes, which the host fills with the screen's own dark grey.
#include "registry.h"

#include "gauges/gps_unit/layout.h"

namespace {

using namespace artwork;

constexpr colour SCREEN = colour::rgb(layout::SCREEN_RGB);
constexpr colour SCREEN_EDGE = colour::rgb(0x2C3A30);
constexpr colour GREEN = colour::rgb(0x34D058);
constexpr colour KEY_FACE = colour::rgb(0x122016);
constexpr colour KEY_EDGE = colour::rgb(0x2E7A3E);
constexpr colour RULE = colour::rgb(0x1F5A2C);

const text_style TITLE{.family = "Arial", .weight = 700, .em = 11};
const text_style CAPTION{.family = "Arial", .weight = 700, .em = 10};

// A key cap: a dark green face with a lit edge and its caption centred.
void key(painter& p, rect cap, const char* caption) {
    p.fill_rounded_rect(cap, 3, KEY_FACE);
    p.stroke_rounded_rect(cap.inflated(-0.5), 3, 1.0, KEY_EDGE);
    p.draw_text(caption, cap.centre(), CAPTION, text_align::centre, GREEN);
}

void rule(painter& p, double y) {
    p.draw_line({6, y}, {double(p.width()) - 6, y}, 1.0, line_cap::butt, RULE);
}

void draw_screen(painter& p) {
    p.fill(SCREEN);
    p.stroke_rounded_rect(rect::sized(0.5, 0.5, double(p.width()) - 1, double(p.height()) - 1), 5,
                          1.0, SCREEN_EDGE);

    // Title: the key that opens the flight-plan dialog.
    rect title = rect_of(layout::TITLE_KEY);
    title.bottom -= 1;
    key(p, title, "");
    p.draw_text("GPS   FLIGHT PLAN", {128, 15}, TITLE, text_align::centre, GREEN);
    rule(p, 27.5);

    // The leg and its waypoint.
    key(p, rect::sized(9, 31, 37, 18), "Leg:");
    p.draw_text("Id:", {147, 40}, CAPTION, text_align::centre, GREEN);
    key(p, rect::sized(9, 74, 48, 18), "Lat:");
    key(p, rect::sized(9, 95, 48, 18), "Long:");
    rule(p, 118.5);

    // Course or heading to steer, time (or ground speed), distance.
    key(p, rect::sized(9, 123, 43, 18), "HDG:");
    key(p, rect::sized(110, 123, 46, 18), "ETA:");
    rule(p, 146.5);
    p.draw_text("Dist to leg:", {12, 162}, CAPTION, text_align::left, GREEN);

    // The aircraft's position: the Lat: key switches the coordinate format.
    key(p, rect::sized(9, 176, 48, 18), "Lat:");
    p.draw_text("Long:", {33, 203}, CAPTION, text_align::centre, GREEN);
    rule(p, 219.5);

    // Status and the end-of-route mode (its figure is the key).
    key(p, rect::sized(9, 229, 66, 20), "Status:");
    p.stroke_rounded_rect(rect_of(layout::END_MODE).inflated(2.5), 3, 1.0, KEY_EDGE);
}

const registration pictures{"gps_unit", {picture(layout::SCREEN, draw_screen, SCREEN)}};

} // namespace
