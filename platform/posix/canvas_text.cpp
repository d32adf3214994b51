/*
 * Places a line of text in two passes over its characters. The first adds up the advance widths,
 * since right and centre alignment need the total before a glyph can be placed; the second puts
 * each glyph at the running x.
 */
#include "canvas_text.h"

namespace platform {
namespace {

// The Windows Latin-1 code page: Latin-1 apart from the printable characters at 0x80 to 0x9F.
char32_t from_code_page(unsigned char c) {
    static constexpr char32_t high[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : char32_t(c);
}

} // namespace

text_layout lay_out_text(font_object& font, const char* text, int length, point origin,
                         unsigned align) {
    text_layout layout;
    int width = 0;
    for (int i = 0; i < length; ++i)
        width +=
            font.face->glyph(from_code_page(static_cast<unsigned char>(text[i])), false).advance;

    int x = origin.x;
    switch (align & ALIGN_CENTRE) {
    case ALIGN_RIGHT:
        x -= width;
        break;
    case ALIGN_CENTRE:
        x -= width / 2;
        break;
    default:
        break;
    }
    int baseline = origin.y + font.ascent; // top
    // The baseline code shares a bit with ALIGN_BOTTOM, so it is compared whole and tested first.
    if ((align & ALIGN_BASELINE) == ALIGN_BASELINE)
        baseline = origin.y;
    else if (align & ALIGN_BOTTOM)
        baseline = origin.y - font.descent;

    layout.cell = {x, baseline - font.ascent, x + width, baseline + font.descent};
    layout.glyphs.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const glyph_image& g =
            font.face->glyph(from_code_page(static_cast<unsigned char>(text[i])), false);
        // The layout points to the glyph images the font keeps, so the font must outlive it.
        layout.glyphs.push_back({x + g.left, baseline - g.top, &g});
        x += g.advance;
    }
    return layout;
}

} // namespace platform
