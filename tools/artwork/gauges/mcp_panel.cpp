// Autopilot control panel on the glareshield, in the look of the A320's flight control unit with
// the EFIS control panel on its left: blue-grey plates, black digit windows, black knobs with
// grooved rims, square push buttons with their light bars, and the selector knobs of the
// navigation display with their position marks. The white legends are the lit overlay.
#include "gauges/mcp_panel/layout.h"
#include "legend_faces.h"
#include "registry.h"

#include <cmath>

namespace {

using namespace artwork;

// The middle tone of the plates: draw_plates lightens it towards the top and darkens it towards
// the bottom. It is also the backdrop given to the overlay, yaw damper and selector pictures, so a
// change here reaches those too.
constexpr colour PLATE = colour::rgb(0x56626E);
constexpr colour SEAM = colour::rgb(0x1C2126);
constexpr colour LEGEND = colour::rgb(0xF2F2F2);
constexpr colour KEY_FACE = colour::rgb(0x2A2E33);
constexpr colour KEY_LEGEND = colour::rgb(0xD8DCE0);
constexpr colour WINDOW_DARK = colour::rgb(0x0C0C0C);
constexpr colour KNOB_BLACK = colour::rgb(0x18191B);
constexpr colour LIGHT_GREEN = colour::rgb(0x34F06A);
constexpr colour LIGHT_CYAN = colour::rgb(0x3CE6F0);
constexpr colour LIGHT_OFF = colour::rgb(0x3A3F44);

// The three plates: course, display controls, flight control unit.
constexpr rect PLATES[] = {rect::sized(0, 0, 93, 108), rect::sized(95, 0, 172, 108),
                           rect::sized(269, 0, 438, 108)};

// A fixed knob painted into the background. The selector knobs, which turn, are separate pictures
// made by draw_selector.
struct knob {
    point centre;
    double radius;
};
constexpr knob COURSE_KNOB = {{49, 61}, 13};
constexpr knob SPEED_KNOB = {{330, 56}, 13};
constexpr knob HEADING_KNOB = {{402, 56}, 13};
constexpr knob ALTITUDE_KNOB = {{565, 56}, 13};
constexpr knob VS_KNOB = {{650, 52}, 13};

// Turns the top left corner of a selector picture into the knob's centre on the panel. Marks and
// labels both start from this point, so they stay concentric with the picture placed there.
point selector_centre(gauge_point s) {
    return {s.x + layout::SELECTOR.width / 2.0, s.y + layout::SELECTOR.height / 2.0};
}

void legend(painter& p, const char* text, point centre, const text_style& face = LEGEND_FACE,
            colour c = LEGEND) {
    p.draw_text(text, centre, face, text_align::centre, c);
}

// ---------------------------------------------------------------------------------------------
// Background

void draw_plates(painter& p) {
    // The seam colour goes down first and stays visible wherever no plate covers it: at the
    // rounded corners and in the gaps at x 93 to 95 and 267 to 269.
    p.fill(SEAM);
    for (rect plate : PLATES) {
        p.fill_rounded_rect(plate, 3,
                            paint::linear({0, plate.top}, PLATE.mix(colour::rgb(0xFFFFFF), 0.10f),
                                          {0, plate.bottom}, PLATE.scaled(0.85f)));
        // Half a pixel inwards, the stroke of width 1 lies wholly within the plate instead of
        // straddling its edge.
        p.stroke_rounded_rect(plate.inflated(-0.5), 3, 1.0, PLATE.scaled(0.6f));
    }
    // Screw heads in the plate corners.
    for (rect plate : PLATES)
        for (point s :
             {point{plate.left + 5, plate.top + 5}, point{plate.right - 5, plate.top + 5},
              point{plate.left + 5, plate.bottom - 5}, point{plate.right - 5, plate.bottom - 5}}) {
            p.fill_circle(s, 1.8, colour::rgb(0x3A424A));
            p.draw_line(s + point{-1.2, 0}, s + point{1.2, 0}, 0.6, line_cap::butt,
                        colour::rgb(0x8A949E));
        }
}

// A recessed black window round a digit box.
void draw_window(painter& p, box_layout b) {
    rect r = rect_of(b);
    // The rim shades from dark at the top to light at the bottom, which makes the window look
    // sunk. The black then reaches 2 beyond the digit box, leaving 1 of the rim visible.
    p.fill_rounded_rect(r.inflated(3), 2,
                        paint::linear({0, r.top - 3}, colour::rgb(0x20262C), {0, r.bottom + 3},
                                      colour::rgb(0x9AA4AE)));
    p.fill_rounded_rect(r.inflated(2), 1.5, WINDOW_DARK);
}

// A large black knob with a grooved rim, seen from above.
void draw_knob(painter& p, knob k) {
    // The layers go from the outside in, each leaving a ring of the one before. For radius 13 the
    // shadow has radius 14.5, the rim 14, the grooves run from 10.8 to 13.5 and the cap ends at
    // 10.5, just inside them.
    p.fill_circle(k.centre + point{0.8, 1.5}, k.radius + 1.5, colour::rgb(0x262B30)); // shadow
    p.fill_circle(k.centre, k.radius + 1, colour::rgb(0x0A0A0B));
    for (int i = 0; i < 36; ++i)
        p.draw_radial_tick(k.centre, i * 10.0, k.radius - 2.2, k.radius + 0.5, 1.1,
                           colour::rgb(0x3C4046));
    p.fill_circle(
        k.centre, k.radius - 2.5,
        paint::radial(k.centre + point{-3, -4}, k.radius * 1.3, colour::rgb(0x4A4E54), KNOB_BLACK));
    p.stroke_circle(k.centre, k.radius - 2.5, 0.8, colour::rgb(0x5A5F66));
}

// A square push button: bezel and dark face, with its engraved legend under the light bar.
void draw_key(painter& p, box_layout b, const char* text) {
    rect key = rect_of(b).inflated(-0.5);
    p.fill_rounded_rect(key, 2,
                        paint::linear({key.left, key.top}, colour::rgb(0xA8B0B8),
                                      {key.left, key.bottom}, colour::rgb(0x3A4046)));
    p.fill_rounded_rect(key.inflated(-1.5), 1.5, KEY_FACE);
    // Centres the legend in the part of the key below the light bar, which puts it half the bar's
    // height below the key's own centre. The width allowed for it drops 5: 1.5 of bezel and 1 of
    // clearance on each side.
    double legend_y = key.top + layout::LIGHT.height + (key.height() - layout::LIGHT.height) / 2;
    // A pixel clear of the bezel on either side.
    legend(p, text, {key.centre().x, legend_y}, legend_face_within(p, text, key.width() - 5),
           KEY_LEGEND);
}

// A small round push button.
void draw_round_button(painter& p, box_layout b) {
    // Only the box's width sets the radius; its height matters just for the centre.
    point c = rect_of(b).centre();
    p.fill_circle(c, b.width / 2.0,
                  paint::linear(c + point{0, -8}, colour::rgb(0xA8B0B8), c + point{0, 8},
                                colour::rgb(0x3A4046)));
    p.fill_circle(c, b.width / 2.0 - 1.8,
                  paint::radial(c + point{-1.5, -2}, 7, colour::rgb(0x50555C), KEY_FACE));
}

// The position marks round a selector knob.
void draw_selector_marks(painter& p, gauge_point at, int positions) {
    // The marks run from the dark disc's edge at 17 out to 19.5, and draw_selector_labels starts
    // its labels at 21.5. Both selectors read the same angle table from its start, so positions
    // must not exceed the table's length.
    point c = selector_centre(at);
    p.fill_circle(c, 17, colour::rgb(0x2E353C));
    for (int k = 0; k < positions; ++k)
        p.draw_radial_tick(c, layout::SELECTOR_ANGLES[k], 17, 19.5, 1.4, LEGEND);
}

void draw_background(painter& p) {
    draw_plates(p);

    for (box_layout w : {layout::COURSE_WINDOW, layout::SPEED_WINDOW, layout::HEADING_WINDOW,
                         layout::ALTITUDE_WINDOW, layout::VS_WINDOW})
        draw_window(p, w);
    for (knob k : {COURSE_KNOB, SPEED_KNOB, HEADING_KNOB, ALTITUDE_KNOB, VS_KNOB})
        draw_knob(p, k);

    draw_key(p, layout::NAV_BUTTON, "NAV");
    draw_key(p, layout::BC_BUTTON, "B/C");
    // Each name goes to the button with the same index in ITEM_BUTTONS, so the two orders must
    // match.
    static const char* const items[] = {"CSTR", "WPT", "VOR.D", "NDB", "ARPT"};
    for (int i = 0; i < 5; ++i)
        draw_key(p, layout::ITEM_BUTTONS[i], items[i]);
    draw_key(p, layout::SPD_BUTTON, "SPD");
    draw_key(p, layout::MACH_BUTTON, "MACH");
    draw_key(p, layout::HDG_BUTTON, "HDG");
    draw_key(p, layout::AP1_BUTTON, "AP1");
    draw_key(p, layout::AP2_BUTTON, "AP2");
    draw_key(p, layout::ATHR_BUTTON, "A/THR");
    draw_key(p, layout::ALT_BUTTON, "ALT");
    draw_key(p, layout::APPR_BUTTON, "APPR");
    draw_key(p, layout::LOC_BUTTON, "LOC");

    // The two push buttons of the display controls: a key round each light.
    for (gauge_point light : {layout::PUSH_LIGHT_LEFT, layout::PUSH_LIGHT_RIGHT}) {
        // The key reaches 3 beyond the light on every side, hence 6 more in width and height.
        // draw_key's inset and bezel use up 2 of that, so 1 of dark face still shows round the
        // light picture.
        box_layout key = {light.x - 3, light.y - 3, layout::PUSH_LIGHT.width + 6,
                          layout::PUSH_LIGHT.height + 6};
        draw_key(p, key, "");
    }

    draw_round_button(p, layout::SPD_MACH_BUTTON);
    draw_round_button(p, layout::YAW_DAMPER_BUTTON);

    // The counts must agree with the label lists in draw_overlay: five modes and six ranges.
    draw_selector_marks(p, layout::MODE_SELECTOR, 5);
    draw_selector_marks(p, layout::RANGE_SELECTOR, 6);
}

// ---------------------------------------------------------------------------------------------
// Overlay: the lit legends of the plates

void draw_selector_labels(painter& p, gauge_point at, const char* const* labels, int count) {
    // The corner or side of each label nearest the knob lies just beyond its mark. A label takes
    // the narrow face where the bold one would be wider than the room it has: up to the plate's
    // edge on the left.
    constexpr double NEAR_SIDE = 21.5, HALF_HEIGHT = 3, ROOM = 24;
    // Gives the sign of a direction, with a dead zone. The cosine of a right angle comes out as a
    // tiny number rather than 0, and without the zone a label straight above the knob would shift
    // sideways by half its width.
    auto away = [](double d) { return std::abs(d) < 0.01 ? 0.0 : d > 0 ? 1.0 : -1.0; };
    point c = selector_centre(at);
    for (int k = 0; k < count; ++k) {
        double angle = layout::SELECTOR_ANGLES[k];
        // A label at 180 degrees grows leftwards from the knob, so its room ends 3 inside the left
        // edge of the middle plate, at x 98. Labels at other angles get the fixed room.
        double room = angle == 180 ? c.x - NEAR_SIDE - (PLATES[1].left + 3) : ROOM;
        const text_style& face = legend_face_within(p, labels[k], room);
        point out = polar({0, 0}, 1, angle);
        // Text is placed by its centre, so the point beyond the mark is moved outwards by half the
        // label's size. At 225 degrees the point lies about 15.2 left of and above the knob's
        // centre; a label 20 wide is then centred 25.2 left and 18.2 up, with its lower right
        // corner on the point.
        point spot =
            polar(c, NEAR_SIDE, angle) +
            point{away(out.x) * p.text_width(labels[k], face) / 2.0, away(out.y) * HALF_HEIGHT};
        legend(p, labels[k], spot, face);
    }
}

// Uses the same panel coordinates as draw_background, so a window, knob or button moved there
// needs its legend moved here as well.
void draw_overlay(painter& p) {
    legend(p, "CRS", {52, 6});
    legend(p, "SPD", {324, 6});
    legend(p, "MACH", {350, 6}, NARROW_LEGEND_FACE);
    legend(p, "HDG", {402, 6});
    legend(p, "ALT", {567, 6});
    legend(p, "V/S", {645, 6});
    legend(p, "FPM", {667, 6});

    legend(p, "SPD", {287, 60}, NARROW_LEGEND_FACE);
    legend(p, "MACH", {287, 69}, NARROW_LEGEND_FACE);
    legend(p, "Y/D", {487, 30});

    // Label k stands at SELECTOR_ANGLES[k], the angle at which draw_selector<k> points, so the
    // order of both lists fixes what each knob position reads.
    static const char* const modes[] = {"NAV", "VOR", "ARC", "ILS", "PLAN"};
    static const char* const ranges[] = {"10", "20", "40", "80", "160", "320"};
    draw_selector_labels(p, layout::MODE_SELECTOR, modes, 5);
    draw_selector_labels(p, layout::RANGE_SELECTOR, ranges, 6);
    legend(p, "FD", {135, 77});
    legend(p, "LS", {222, 77});
}

// ---------------------------------------------------------------------------------------------
// Lights and knobs

void draw_bar(painter& p, colour light, bool lit) {
    // The margins of 2 at the sides and 1.5 above and below leave space for the glow, which
    // spreads 1 beyond the bar and still ends inside the picture.
    rect bar = rect::sized(2, 1.5, layout::LIGHT.width - 4.0, layout::LIGHT.height - 3.0);
    // An unlit bar has no glow and ignores the light colour, so the green passed by draw_light_off
    // has no effect.
    if (!lit) {
        p.fill_rounded_rect(bar, 1, LIGHT_OFF);
        return;
    }
    // The dim glow has to come before the bar, which covers all of it but a border 1 wide.
    p.fill_rounded_rect(bar.inflated(1), 1.5, light.scaled(0.45f)); // glow
    p.fill_rounded_rect(bar, 1,
                        paint::linear({0, bar.top}, light.mix(colour::rgb(0xFFFFFF), 0.45f),
                                      {0, bar.bottom}, light));
}

void draw_light_on(painter& p) {
    draw_bar(p, LIGHT_GREEN, true);
}
void draw_light_off(painter& p) {
    draw_bar(p, LIGHT_GREEN, false);
}
void draw_light_armed(painter& p) {
    draw_bar(p, LIGHT_CYAN, true);
}

// The frame fills the whole picture and the lens sits 1 inside it. The YD legend is drawn in both
// states, dim grey when off, so it stays readable without the light.
void draw_yaw_damper(painter& p, bool lit) {
    rect lens = p.bounds().inflated(-1);
    p.fill_rounded_rect(p.bounds(), 2, colour::rgb(0x101214));
    if (lit) {
        p.fill_rounded_rect(
            lens, 1.5,
            paint::radial(lens.centre(), 12, colour::rgb(0x1E5A2C), colour::rgb(0x0E2A16)));
        legend(p, "YD", lens.centre(), LEGEND_FACE, LIGHT_GREEN);
    } else {
        p.fill_rounded_rect(lens, 1.5, colour::rgb(0x202428));
        legend(p, "YD", lens.centre(), LEGEND_FACE, colour::rgb(0x4A5056));
    }
}
void draw_yaw_damper_on(painter& p) {
    draw_yaw_damper(p, true);
}
void draw_yaw_damper_off(painter& p) {
    draw_yaw_damper(p, false);
}

// A selector knob turned to position K: a black grooved knob with a white pointer line.
template <int K> void draw_selector(painter& p) {
    // Half the width serves for both coordinates, so the picture has to be square for the knob to
    // sit on the centre that selector_centre works out.
    point c = {layout::SELECTOR.width / 2.0, layout::SELECTOR.width / 2.0};
    // The same table places the marks, so the pointer lines up with mark K. K must be a valid
    // index into it.
    double angle = layout::SELECTOR_ANGLES[K];
    p.fill_circle(c + point{0.6, 1.2}, 14, colour::rgb(0x1E2328));
    p.fill_circle(c, 13, colour::rgb(0x0A0A0B));
    // The 24 grooves are 15 degrees apart and start half a step round, at 7.5, 22.5 and so on.
    for (int i = 0; i < 24; ++i)
        p.draw_radial_tick(c, i * 15.0 + 7.5, 11, 13, 1.2, colour::rgb(0x3C4046));
    p.fill_circle(c, 10.5, paint::radial(c + point{-3, -3}, 14, colour::rgb(0x4A4E54), KNOB_BLACK));
    // The pointer: a raised bar across the knob, white at its pointing end.
    p.draw_line(polar(c, 9, angle + 180), polar(c, 9, angle), 5, line_cap::round,
                colour::rgb(0x2C3034));
    // The bar beneath reaches 9 both ways and looks the same at either end; this line runs from
    // the centre to one side only and so shows where the knob points.
    p.draw_line(c, polar(c, 12.5, angle), 2, line_cap::round, colour::rgb(0xF4F4F4));
}

// The face is painted over the whole picture in either state, in the same colour as the key face
// that draw_background puts round it, so only the bar seems to change.
void draw_push_light(painter& p, bool lit) {
    rect bar = rect::sized(4, 4, layout::PUSH_LIGHT.width - 8.0, 5);
    p.fill_rounded_rect(p.bounds(), 1.5, KEY_FACE);
    if (lit) {
        p.fill_rounded_rect(bar.inflated(1), 1.5, LIGHT_GREEN.scaled(0.45f));
        p.fill_rounded_rect(bar, 1,
                            paint::linear({0, bar.top},
                                          LIGHT_GREEN.mix(colour::rgb(0xFFFFFF), 0.45f),
                                          {0, bar.bottom}, LIGHT_GREEN));
    } else {
        p.fill_rounded_rect(bar, 1, LIGHT_OFF);
    }
}
void draw_push_off(painter& p) {
    draw_push_light(p, false);
}
void draw_push_on(painter& p) {
    draw_push_light(p, true);
}

using layout::LIGHT, layout::PUSH_LIGHT, layout::SELECTOR, layout::YAW_DAMPER_LIGHT;
// The state numbers differ between the lights: for LIGHT 0 is on, 1 off and 2 armed; for
// YAW_DAMPER_LIGHT 0 is on and 1 off; for PUSH_LIGHT 0 is off and 1 on. Six selector pictures
// cover the range selector's marks, while the mode selector has marks for the first five only.
const registration pictures{"mcp_panel",
                            {
                                picture(layout::BACKGROUND, draw_background),
                                picture(layout::OVERLAY, draw_overlay, PLATE),
                                picture(LIGHT, 0, draw_light_on, KEY_FACE),
                                picture(LIGHT, 1, draw_light_off, KEY_FACE),
                                picture(LIGHT, 2, draw_light_armed, KEY_FACE),
                                picture(YAW_DAMPER_LIGHT, 0, draw_yaw_damper_on, PLATE),
                                picture(YAW_DAMPER_LIGHT, 1, draw_yaw_damper_off, PLATE),
                                picture(PUSH_LIGHT, 0, draw_push_off, KEY_FACE),
                                picture(PUSH_LIGHT, 1, draw_push_on, KEY_FACE),
                                picture(SELECTOR, 0, draw_selector<0>, PLATE),
                                picture(SELECTOR, 1, draw_selector<1>, PLATE),
                                picture(SELECTOR, 2, draw_selector<2>, PLATE),
                                picture(SELECTOR, 3, draw_selector<3>, PLATE),
                                picture(SELECTOR, 4, draw_selector<4>, PLATE),
                                picture(SELECTOR, 5, draw_selector<5>, PLATE),
                            }};

} // namespace
