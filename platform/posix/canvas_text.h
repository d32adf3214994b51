// Where the glyphs of a text go: the alignment codes against the font's ascent and descent.
#pragma once

#include "canvas_objects.h"

#include <vector>

namespace platform {

struct placed_glyph {
    int x, y; // top left of the glyph's bitmap
    const glyph_image* image;
};

struct text_layout {
    rect cell; // the text's cell: its advance width by ascent + descent
    std::vector<placed_glyph> glyphs;
};

// `text` is in the Windows Latin-1 code page; `align` holds ALIGN_* codes.
text_layout lay_out_text(font_object& font, const char* text, int length, point origin,
                         unsigned align);

} // namespace platform
