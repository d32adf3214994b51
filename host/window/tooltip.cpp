/*
 * Draws the help box near the pointer and finds the words for it. Box and text go through one
 * placing routine, which the drawing, the covered area and the separate piece share, so the three
 * agree as long as they get the same screen size, pointer and text. One font, opened at first use,
 * serves them and the labels; without it nothing is drawn and the measures are 0. The words come
 * from a control's help text, the table of gauge boxes, or an event name turned into plain
 * English.
 */
#include "tooltip.h"

#include "core/events.h"
#include "core/help_texts.h"

#include "platform/font.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

namespace host {
namespace {

constexpr std::uint32_t TOOLTIP_FILL = 0xFFFFE1;
constexpr std::uint32_t TOOLTIP_BORDER = 0x767676;
constexpr std::uint32_t TOOLTIP_TEXT = 0x000000;
// The pad is counted from the box's outer edge and so includes the one-pixel border: three pixels
// of fill lie between border and text.
constexpr int TOOLTIP_EM = 13, TOOLTIP_PAD = 4, POINTER_GAP = 18;

platform::font* tooltip_font() {
    // Opened once, at the first call, and kept for the rest of the run. A failed open is kept too
    // and not tried again, so callers test for null.
    static std::unique_ptr<platform::font> font = platform::font::open("Arial", 400, TOOLTIP_EM);
    return font.get();
}

// Clips to the picture, so a box may hang over an edge: x0 = -3 with w = 10 paints columns 0 to 6.
void fill(image& picture, int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(picture.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(picture.width, x0 + w); ++x)
            picture.at(x, y) = colour;
}

// Events whose names do not say what the pilot sees: the legend of the control that sends them.
struct event_words {
    std::string_view name, words;
};
// Matched against the whole event name before it is split into words, so a row here overrides the
// word table below.
constexpr event_words PANEL_WORDS[] = {
    {"EXT_LIGHT_LEFT_TOGGLE", "Beacon light"},
    {"EXT_LIGHT_MIDDLE_TOGGLE", "Strobe lights"},
    {"EXT_LIGHT_RIGHT_TOGGLE", "Landing lights"},
    {"HEATER_LEFT_TOGGLE", "Probe heat"},
    {"HEATER_RIGHT_TOGGLE", "Window heat"},
    {"FUEL_SELECTOR_1_0", "Engine 1 fuel: off"},
    {"FUEL_SELECTOR_1_1", "Engine 1 fuel: all"},
    {"FUEL_SELECTOR_1_2", "Engine 1 fuel: left tank"},
    {"FUEL_SELECTOR_1_3", "Engine 1 fuel: right tank"},
    {"FUEL_SELECTOR_1_6", "Engine 1 fuel: centre tank"},
    {"FUEL_SELECTOR_2_0", "Engine 2 fuel: off"},
    {"FUEL_SELECTOR_2_1", "Engine 2 fuel: all"},
    {"FUEL_SELECTOR_2_2", "Engine 2 fuel: left tank"},
    {"STARTER_1_POS_0", "Engine 1 starter: off"},
    {"STARTER_1_POS_1", "Engine 1 starter: on"},
    {"STARTER_1_POS_2", "Engine 1 starter: start"},
    {"STARTER_2_POS_0", "Engine 2 starter: off"},
    {"STARTER_2_POS_1", "Engine 2 starter: on"},
    {"STARTER_2_POS_2", "Engine 2 starter: start"},
    {"JOYSTICK_SWITCH", "Joystick switch"},
};

// Abbreviations in event names, spelt out; words left out ("TOGGLE": every switch toggles).
constexpr event_words WORDS[] = {
    {"AP", "autopilot"},     {"ALT", "altitude"},      {"HDG", "heading"},
    {"SPD", "speed"},        {"VS", "vertical speed"}, {"VAR", "setting"},
    {"INC", "increase"},     {"DEC", "decrease"},      {"FRACT", "fraction"},
    {"XPDR", "transponder"}, {"EXT", "exterior"},      {"BARO", "altimeter setting"},
    {"LOC", "localizer"},    {"APR", "approach"},      {"BC", "back course"},
    {"NAV1", "NAV1"},        {"NAV2", "NAV2"},         {"COM", "COM"},
    {"ADF", "ADF"},          {"GPS", "GPS"},           {"AUX", "auxiliary"},
    {"POS", "position"},     {"TOGGLE", ""},           {"SET", "set"},
};

// What the boxes of the default panel's gauges say whose mouse routine sends the event (a box that
// names its event says so itself) or sends none, by the box's place in its gauge's mouse list
// (from 1, the whole-gauge region first): the name of the event the routine sends, or a text.
struct box_tip {
    std::string_view gauge;
    // Tied to the order of the gauge's mouse list: a box inserted there shifts the numbers of
    // those after it, and the rows here must follow.
    int entry;
    // Each row fills one of the two and leaves the other empty; a filled event is the one used.
    std::string_view event, text;
};
constexpr box_tip BOX_TIPS[] = {
    {"fd_switch", 2, "", "Flight director: left position"},
    {"fd_switch", 3, "", "Flight director: top position"},
    {"fd_switch", 4, "", "Flight director: right position"},
    {"mcp_panel", 16, "", "Autopilot speed (or Mach) increase"},
    {"mcp_panel", 17, "", "Autopilot speed (or Mach) decrease"},
    {"mcp_panel", 18, "", "SPD/MACH: the speed window in knots or Mach"},
    {"mcp_panel", 22, "", "V/S knob push: selected altitude to the present one"},
    {"mcp_panel", 24, "", "AP1: autopilot master"},
    {"mcp_panel", 25, "", "HDG: heading hold"},
    {"mcp_panel", 26, "", "ALT: altitude hold"},
    {"mcp_panel", 27, "", "SPD: speed hold"},
    {"mcp_panel", 28, "", "MACH: Mach hold"},
    {"mcp_panel", 29, "", "NAV: NAV1 hold"},
    {"mcp_panel", 30, "", "B/C: back course hold"},
    {"mcp_panel", 31, "", "A/THR: autothrottle arm"},
    {"mcp_panel", 32, "", "Y/D: yaw damper"},
    {"mcp_panel", 33, "", "AP2: wing leveler"},
    {"mcp_panel", 34, "", "APPR: approach hold"},
    {"mcp_panel", 35, "", "LOC: localizer hold"},
    {"mcp_panel", 36, "", "Navigation display NAV: rose with the map"},
    {"mcp_panel", 37, "", "Navigation display VOR: rose, VOR/ILS"},
    {"mcp_panel", 38, "", "Navigation display ARC: arc with the map"},
    {"mcp_panel", 39, "", "Navigation display ILS: arc, VOR/ILS"},
    {"mcp_panel", 40, "", "Navigation display PLAN: the map north up"},
    {"mcp_panel", 41, "", "CSTR: constraints on the map"},
    {"mcp_panel", 42, "", "WPT: intersections on the map"},
    {"mcp_panel", 43, "", "VOR.D: VOR stations on the map"},
    {"mcp_panel", 44, "", "NDB: NDBs on the map"},
    {"mcp_panel", 45, "", "ARPT: airports on the map"},
    {"mcp_panel", 46, "", "Navigation display range: larger"},
    {"mcp_panel", 47, "", "Navigation display range: smaller"},
    {"mcp_panel", 48, "", "FD push button"},
    {"mcp_panel", 49, "", "LS push button"},
    {"avionics_switch", 2, "", "AVIONICS: avionics master switch"},
    {"gps_switch", 2, "", "GPS switch"},
    {"joystick_switch", 2, "JOYSTICK_SWITCH", ""},
    {"lights_panel", 2, "EXT_LIGHT_LEFT_TOGGLE", ""},
    {"lights_panel", 3, "EXT_LIGHT_MIDDLE_TOGGLE", ""},
    {"lights_panel", 4, "EXT_LIGHT_RIGHT_TOGGLE", ""},
    {"starter_panel", 2, "STARTER_1_POS_0", ""},
    {"starter_panel", 3, "STARTER_1_POS_2", ""},
    {"starter_panel", 4, "STARTER_1_POS_1", ""},
    {"starter_panel", 5, "", "Engine 1 selected for start"},
    {"starter_panel", 6, "STARTER_2_POS_0", ""},
    {"starter_panel", 7, "STARTER_2_POS_2", ""},
    {"starter_panel", 8, "STARTER_2_POS_1", ""},
    {"starter_panel", 9, "", "Engine 2 selected for start"},
    {"starter_panel", 10, "", "START: the engines with fuel and starter on"},
    {"starter_panel", 11, "", "STOP: both engines"},
    {"signs_panel", 3, "", "No smoking sign"},
    {"signs_panel", 4, "", "Seat belt sign"},
    {"heater_panel", 2, "HEATER_LEFT_TOGGLE", ""},
    {"heater_panel", 3, "HEATER_RIGHT_TOGGLE", ""},
    {"fuel_panel", 2, "FUEL_SELECTOR_1_1", ""},
    {"fuel_panel", 3, "FUEL_SELECTOR_1_0", ""},
    {"fuel_panel", 4, "FUEL_SELECTOR_1_2", ""},
    {"fuel_panel", 5, "FUEL_SELECTOR_1_6", ""},
    {"fuel_panel", 6, "FUEL_SELECTOR_1_3", ""},
    {"fuel_panel", 7, "FUEL_SELECTOR_2_0", ""},
    {"fuel_panel", 8, "FUEL_SELECTOR_2_1", ""},
    {"fuel_panel", 9, "FUEL_SELECTOR_2_2", ""},
};

// Finds the row by gauge name and the box's position in the gauge's list. hit.child must point
// into gauge.rects, as the position is a pointer difference. No list, no box or no matching row
// gives "".
std::string box_tip_of(const gauge_instance& gauge, const mouse_hit& hit) {
    if (gauge.rects == nullptr || hit.child == nullptr) return "";
    // The second box of the list is at offset 1 and so becomes entry 2; in lights_panel that row
    // names EXT_LIGHT_LEFT_TOGGLE, which reads "Beacon light".
    const int entry = static_cast<int>(hit.child - gauge.rects) + 1;
    for (const box_tip& row : BOX_TIPS)
        if (row.gauge == gauge.name && row.entry == entry)
            return row.event.empty() ? std::string(row.text)
                                     : event_plain_words(std::string(row.event));
    return "";
}

} // namespace

int label_ascent() {
    platform::font* font = tooltip_font();
    return font ? font->ascent() : 0;
}

int label_width(const std::string& text) {
    platform::font* font = tooltip_font();
    return font ? font->text_width(text) : 0;
}

// Blends each glyph into the picture by its coverage and leaves out pixels outside it, so text may
// start or end beyond an edge. tooltip_area repeats this walk of the pen to measure the text; a
// change to glyph choice or advance must be made in both.
void label_draw(image& screen, int x, int baseline, const std::string& text, std::uint32_t colour) {
    platform::font* font = tooltip_font();
    if (font == nullptr) return;
    int pen = x;
    // Each byte is taken as one character code; unsigned keeps codes above 127 from turning
    // negative.
    for (unsigned char c : text) {
        const platform::glyph_image& g = font->glyph(c, true);
        for (int v = 0; v < g.height; ++v) {
            for (int u = 0; u < g.width; ++u) {
                // g.top counts upwards from the baseline: with baseline 100 and top 9 the glyph's
                // first row is 91.
                int px = pen + g.left + u, py = baseline - g.top + v;
                unsigned coverage = g.coverage[static_cast<std::size_t>(v) * g.width + u];
                // The bounds test must come before at() touches the pixel.
                if (coverage != 0 && screen.contains(px, py))
                    screen.at(px, py) = blend(screen.at(px, py), colour, coverage);
            }
        }
        pen += g.advance;
    }
}

namespace {

// Where the box of `text` lies on a screen of w x h for a pointer at (x, y).
platform::rect tooltip_place(platform::font& font, int width, int height, int x, int y,
                             const std::string& text) {
    const int w = font.text_width(text) + 2 * TOOLTIP_PAD;
    const int h = font.ascent() + font.descent() + 2 * TOOLTIP_PAD;
    // The inner max keeps the clamp's upper bound from falling below 0 when the box is wider than
    // the screen; such a box starts at 0 and runs off the right. Otherwise it is pushed left to
    // fit: width 800, w 120 and x 750 give left 680.
    int left = std::clamp(x, 0, std::max(0, width - w));
    // Below the pointer if the whole box fits there, else above it with a gap of 4, but not above
    // the top edge. With height 600, h 23 and y 570, the lower end would be 611, so top becomes
    // 543.
    int top = y + POINTER_GAP + h <= height ? y + POINTER_GAP : std::max(0, y - h - 4);
    return platform::rect::sized(left, top, w, h);
}

// The box and its text with the box's top left corner at `at` of the picture.
void tooltip_draw_at(image& picture, platform::point at, const platform::rect& box,
                     const std::string& text, platform::font& font) {
    // The border colour fills the whole box first; the fill, one pixel smaller on each side, then
    // leaves only a frame of it.
    fill(picture, at.x, at.y, box.width(), box.height(), TOOLTIP_BORDER);
    fill(picture, at.x + 1, at.y + 1, box.width() - 2, box.height() - 2, TOOLTIP_FILL);
    label_draw(picture, at.x + TOOLTIP_PAD, at.y + TOOLTIP_PAD + font.ascent(), text, TOOLTIP_TEXT);
}

} // namespace

void tooltip_draw(image& screen, int x, int y, const std::string& text) {
    platform::font* font = tooltip_font();
    if (font == nullptr || text.empty()) return;
    const platform::rect box = tooltip_place(*font, screen.width, screen.height, x, y, text);
    tooltip_draw_at(screen, box.top_left(), box, text, *font);
}

// Starts from the box and widens it by the extent of each glyph, placed as label_draw places it.
// Whoever restores the screen under a tooltip needs this area, since the box alone could leave
// stray glyph pixels behind.
platform::rect tooltip_area(int width, int height, int x, int y, const std::string& text) {
    platform::font* font = tooltip_font();
    if (font == nullptr || text.empty()) return {};
    const platform::rect box = tooltip_place(*font, width, height, x, y, text);
    platform::rect area = box;
    int pen = box.left + TOOLTIP_PAD;
    const int baseline = box.top + TOOLTIP_PAD + font->ascent();
    for (unsigned char c : text) { // a glyph may reach past the box
        const platform::glyph_image& g = font->glyph(c, true);
        // A glyph without pixels, such as a space, covers nothing and must not widen the area; it
        // still moves the pen.
        if (g.width > 0 && g.height > 0)
            area = {std::min(area.left, pen + g.left), std::min(area.top, baseline - g.top),
                    std::max(area.right, pen + g.left + g.width),
                    std::max(area.bottom, baseline - g.top + g.height)};
        pen += g.advance;
    }
    // Cut to the screen, so that tooltip_piece can copy these rows without checking bounds.
    return area.intersected({0, 0, width, height});
}

// Leaves the screen itself unchanged. The area must lie within the screen, as tooltip_area's
// result does, because the rows are copied unchecked.
image tooltip_piece(const image& screen, const platform::rect& area, int x, int y,
                    const std::string& text) {
    image piece(area.width(), area.height());
    for (int row = 0; row < area.height(); ++row)
        std::copy_n(screen.row(area.top + row) + area.left, area.width(), piece.row(row));
    // The whole screen's size is passed, not the piece's: the box has to be placed as it was when
    // the area was computed.
    tooltip_draw_over(piece, area, screen.width, screen.height, x, y, text);
    return piece;
}

void tooltip_draw_over(image& piece, const platform::rect& area, int width, int height, int x,
                       int y, const std::string& text) {
    platform::font* font = tooltip_font();
    if (font == nullptr || text.empty()) return;
    const platform::rect box = tooltip_place(*font, width, height, x, y, text);
    // Moves the box from screen to piece coordinates: a box at (680, 543) in an area starting at
    // (679, 543) is drawn at (1, 0). What falls outside the piece is clipped by fill and
    // label_draw.
    tooltip_draw_at(piece, box.top_left() - area.top_left(), box, text, *font);
}

// A name without a row of its own is split at the underscores, each part replaced from WORDS or
// put in lower case, and the first letter of the result raised: "AP_ALT_VAR_INC" becomes
// "Autopilot altitude setting increase".
std::string event_plain_words(const std::string& name) {
    for (const event_words& row : PANEL_WORDS)
        if (row.name == name) return std::string(row.words);
    std::string text;
    std::size_t at = 0;
    while (at <= name.size()) {
        // After the last underscore find returns npos, which min turns into the name's length; at
        // then becomes one past that length and ends the loop.
        std::size_t end = std::min(name.find('_', at), name.size());
        std::string word = name.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        bool spelt = false;
        // Rows that map a word to itself, such as NAV1 or GPS, are there to keep its capitals,
        // since a word not found is put in lower case.
        for (const event_words& row : WORDS)
            if (row.name == word) word = std::string(row.words), spelt = true;
        if (!spelt)
            for (char& c : word)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A word spelt as nothing, such as TOGGLE, is dropped before the space is added, so no
        // double or trailing blank appears.
        if (word.empty()) continue;
        if (!text.empty()) text += ' ';
        text += word;
    }
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// The table is asked only when the box has neither a help text nor an event of its own, and it
// comes before `sent`, so the tip stays the same after a click. Everything else falls to the
// overload below.
std::string control_tip(const gauge_instance& gauge, const mouse_hit& hit, u32 sent) {
    if (help_text(hit.help_id) == nullptr && hit.child != nullptr && hit.child->event_id == 0)
        if (std::string tip = box_tip_of(gauge, hit); !tip.empty()) return tip;
    return control_tip(hit, sent);
}

std::string control_tip(const mouse_hit& hit, u32 sent) {
    if (const char* help = help_text(hit.help_id)) return help;
    if (hit.child == nullptr) return "";
    // The box's own event wins over the one seen on a click. With neither, or with an id that
    // event_lookup does not find, the tip is empty.
    const u32 id = hit.child->event_id != 0 ? hit.child->event_id : sent;
    const event_info* info = id != 0 ? event_lookup(id) : nullptr;
    return info ? event_plain_words(info->name) : "";
}

} // namespace host
