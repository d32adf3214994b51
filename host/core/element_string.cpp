// A string: a box of text its callback formats (or the first variable's value), in a font chosen
// once to fit the box.
#include "element_kind.h"

#include "draw.h"

#include "platform/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

namespace host {
namespace {

// Lists all three variables, although update itself reads only the first.
element_vars vars(element_header& e) {
    auto& s = reinterpret_cast<string_element&>(e);
    return {&s.vars[0], &s.vars[1], &s.vars[2]};
}

// The gauge writes its text through this pointer into a buffer the element state owns. Resizing
// state.text later would leave the pointer dangling. The extra byte holds the terminator.
void install(panel&, gauge_instance&, element_state& state) {
    auto& s = element_as<string_element>(state);
    state.text.assign(s.char_count + 1u, '\0');
    s.text = state.text.data();
}

// With a callback, only its result is stored here and the text is left to it. Without one, the
// number is printed and cut to the character count: 123.456 in 4 characters becomes "123.".
void update(element_state& state) {
    auto& s = element_as<string_element>(state);
    double first = var_number(s.vars[0]);
    if (s.callback) {
        state.shown = s.callback(first);
    } else {
        state.shown = first;
        if (s.text) std::snprintf(s.text, s.char_count + 1u, "%g", first);
    }
}

// Fonts for string elements, by face, weight and size.
platform::font* string_font(const string_element& s, int em) {
    // Shared by all string elements and never emptied, because each element keeps a plain pointer
    // to its font.
    static std::map<std::tuple<std::string, u32, int>, std::unique_ptr<platform::font>> fonts;
    // A face name that fills the whole field may have no terminator.
    std::string face(s.font_face, strnlen(s.font_face, sizeof s.font_face));
    if (face.empty()) face = "Courier New";
    auto key = std::make_tuple(face, s.font_weight, em);
    auto it = fonts.find(key);
    // Whatever open returns is stored, null included, so a font that failed to open is not tried
    // again.
    if (it == fonts.end())
        it = fonts.emplace(key, platform::font::open(face, static_cast<int>(s.font_weight), em))
                 .first;
    return it->second.get();
}

// The largest character height at which the box's character count fits the box.
platform::font* fitting_font(const string_element& s) {
    const int bw = static_cast<int>(s.box_width), bh = static_cast<int>(s.box_height);
    const int count = static_cast<int>(std::max<u32>(s.char_count, 1));
    // Starts near the box height and steps down: a box 30 high starts at 26. At 4 the search
    // stops, whether or not the text fits.
    int em = std::max(4, static_cast<int>(bh / 1.15));
    platform::font* font = string_font(s, em);
    // Width is judged by the digit 0 times the character count, with one pixel to spare: five
    // characters advancing 10 each still pass in a box 49 wide.
    while (font != nullptr && em > 4 &&
           (font->ascent() + font->descent() > bh ||
            font->glyph('0', true).advance * count > bw + 1)) {
        --em;
        font = string_font(s, em);
    }
    return font;
}

// The characters a string's highlight-range table lights for the simulator's selection id; false
// when the table has no entry for it.
bool selected_range(const string_element& s, u32 selection, int* first, int* last) {
    // Selection 0 marks the table's end, so it can never be looked up. On false the outputs are
    // untouched, and the callers' -1 stands for no range.
    if (s.highlight_table == nullptr || selection == 0) return false;
    for (const highlight_range* r = s.highlight_table; r->selection != 0; ++r)
        if (r->selection == selection) {
            *first = static_cast<int>(r->first);
            *last = static_cast<int>(r->last);
            return true;
        }
    return false;
}

void draw(image& canvas, element_state& state, bool, platform::point origin) {
    const auto& s = *reinterpret_cast<const string_element*>(state.element);
    const int bx = s.header.position.x - origin.x, by = s.header.position.y - origin.y;
    const int bw = static_cast<int>(s.box_width), bh = static_cast<int>(s.box_height);
    // Filled before the text is examined, so an empty string still shows its background; colour 0
    // means no fill.
    if (s.background_colour != 0)
        fill_rect(canvas, bx, by, bw, bh, rgb_from_bgr(s.background_colour));
    if (s.text == nullptr || bh <= 0) return;
    // Bounded by the buffer size, as the gauge may have written text without a terminator.
    std::string text(s.text, strnlen(s.text, s.char_count + 1u));
    if (text.empty()) return;

    // Box, face and character count never change while the gauge is installed.
    if (!state.font_chosen) {
        // A null result counts as chosen too, and the search is not repeated on each draw.
        state.font = fitting_font(s);
        state.font_chosen = true;
    }
    platform::font* font = state.font;
    if (font == nullptr) return;

    int width = 0;
    for (unsigned char c : text)
        width += font->glyph(c, true).advance;
    // Text wider than its box starts left of it when centred: 70 pixels in a box of 60 start at bx
    // - 5. Glyph pixels are clipped to the canvas, not to the box.
    int pen_x = (s.placement & TEXT_CENTRE_X) ? bx + (bw - width) / 2 : bx;
    int line = font->ascent() + font->descent();
    // With a box 20 high, ascent 11 and descent 3, the baseline lies at by + 3 + 11.
    int baseline =
        (s.placement & TEXT_CENTRE_Y) ? by + (bh - line) / 2 + font->ascent() : by + font->ascent();
    const std::uint32_t colour = rgb_from_bgr(s.text_colour);
    const std::uint32_t highlight = rgb_from_bgr(s.highlight_colour);
    // Lit: the pair the gauge sets, and the characters its table names for the radio item the
    // simulator has selected.
    int selected_first = -1, selected_last = -1;
    const panel* host = active_panel();
    selected_range(s, host ? host->simulator_selection() : 0, &selected_first, &selected_last);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const platform::glyph_image& g = font->glyph(static_cast<unsigned char>(text[i]), true);
        const int at = static_cast<int>(i);
        // Both ends are inclusive: a pair of 1 and 2 lights the second and third characters. A
        // negative first switches a range off.
        bool lit = (s.highlight_first >= 0 && at >= s.highlight_first && at <= s.highlight_last) ||
                   (selected_first >= 0 && at >= selected_first && at <= selected_last);
        // Painted before the glyph, which is then blended over the highlight.
        if (lit) fill_rect(canvas, pen_x, by, g.advance, bh, highlight);
        for (int v = 0; v < g.height; ++v) {
            int y = baseline - g.top + v;
            if (y < 0 || y >= canvas.height) continue;
            for (int u = 0; u < g.width; ++u) {
                int x = pen_x + g.left + u;
                if (x < 0 || x >= canvas.width) continue;
                unsigned coverage = g.coverage[static_cast<std::size_t>(v) * g.width + u];
                if (coverage) canvas.at(x, y) = blend(canvas.at(x, y), colour, coverage);
            }
        }
        pen_x += g.advance;
    }
}

// Measures the box, not the text, so the reach holds whatever the string says.
void reach(const element_state& state, int* right, int* bottom) {
    const auto& s = element_as<string_element>(state);
    reach_box(*state.element, static_cast<int>(s.box_width), static_cast<int>(s.box_height), right,
              bottom);
}

// The text buffer belongs to the element state; update, draw and look all test for the null left
// here.
void release(element_header& e) {
    reinterpret_cast<string_element&>(e).text = nullptr;
}

void look(const element_state& state, std::vector<unsigned char>& look) {
    const auto& s = element_as<string_element>(state);
    add_to_look(look, s.box_width), add_to_look(look, s.box_height), add_to_look(look, s.placement);
    add_to_look(look, s.background_colour), add_to_look(look, s.text_colour);
    add_to_look(look, s.highlight_colour);
    add_to_look(look, s.highlight_first), add_to_look(look, s.highlight_last);
    // The simulator's selection can change while the gauge's own record does not, so the range it
    // lights is part of the look, found the same way as in draw.
    int first = -1, last = -1;
    const panel* host = active_panel();
    selected_range(s, host ? host->simulator_selection() : 0, &first, &last);
    add_to_look(look, first), add_to_look(look, last);
    const std::size_t length = s.text ? strnlen(s.text, s.char_count + 1u) : 0;
    // The length goes in ahead of the characters, and a null text counts as length 0.
    add_to_look(look, length);
    if (length > 0) look.insert(look.end(), s.text, s.text + length);
}

} // namespace

// The row ends at look, leaving draw_on_screen null: strings are drawn at the gauge's own pixels.
const element_kind string_kind = {ELEMENT_STRING, "string", vars,    install, update,
                                  draw,           reach,    release, look};

} // namespace host
