// Outline fonts by family name, through GDI: the face is made with CreateFontA at the asked
// character height (a negative height) and its glyphs are read with GetGlyphOutlineW, antialiased
// (GGO_GRAY8_BITMAP, 65 levels scaled to 0..255) or not (GGO_BITMAP). A family name ending in
// " Bold" asks for the bold weight.
#include "platform/font.h"

#include <windows.h>

#include <algorithm>
#include <map>

namespace platform {

// Owns a memory device context with the face selected into it for as long as the font lives.
// Finished glyphs are kept by character and antialiasing, so each pair is rendered once.
struct font::impl {
    HDC dc = nullptr;
    HFONT face = nullptr;
    HGDIOBJ first = nullptr;
    TEXTMETRICA metrics{};
    int units_per_em = 0, win_ascent = 0, win_descent = 0;
    std::map<std::pair<char32_t, bool>, glyph_image> glyphs;

    ~impl() {
        if (dc) {
            // GDI does not delete a font that is still selected, so the original one goes back and
            // the context goes before the face.
            SelectObject(dc, first);
            DeleteDC(dc);
        }
        if (face) DeleteObject(face);
    }
};

namespace {

HFONT make_face(const std::string& family, int weight, int em_pixels) {
    // The precision setting keeps GDI to TrueType faces, which have the outlines and design
    // metrics read below.
    return CreateFontA(-em_pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                       family.c_str());
}

// Turns "Arial Bold" into "Arial" with FW_BOLD, overriding the weight the caller gave. A name that
// is just " Bold" stays as it is, as nothing would remain of it.
void split_bold(std::string* family, int* weight) {
    const std::string bold = " Bold";
    if (family->size() > bold.size() &&
        family->compare(family->size() - bold.size(), bold.size(), bold) == 0) {
        family->erase(family->size() - bold.size());
        *weight = FW_BOLD;
    }
}

// The face's design metrics: its em square and the ascent and descent GDI gives it, in font units
// (read from the same face made one unit per pixel).
void read_design_metrics(HDC dc, const std::string& family, int weight, int* units_per_em,
                         int* ascent, int* descent) {
    OUTLINETEXTMETRICA outline{};
    outline.otmSize = sizeof outline;
    // A face without outline metrics leaves the three results at the zeros impl starts with.
    if (GetOutlineTextMetricsA(dc, sizeof outline, &outline) == 0) return;
    *units_per_em = static_cast<int>(outline.otmEMSquare);
    // With an em square of 2048 units the face is made 2048 pixels high, so one pixel is one unit
    // and the text metrics can be taken as font units.
    HFONT design = make_face(family, weight, *units_per_em);
    HGDIOBJ before = SelectObject(dc, design);
    TEXTMETRICA m{};
    if (GetTextMetricsA(dc, &m)) {
        *ascent = m.tmAscent;
        *descent = m.tmDescent;
    }
    // The working face must be back in the context before the design face can be deleted.
    SelectObject(dc, before);
    DeleteObject(design);
}

} // namespace

// Returns null when the face, the context or its metrics cannot be had; impl then frees whatever
// was made. A weight of 0 means normal, unless the name asks for bold.
std::unique_ptr<font> font::open(const std::string& family_name, int weight, int em_pixels) {
    std::string family = family_name;
    if (weight == 0) weight = FW_NORMAL;
    split_bold(&family, &weight);
    std::unique_ptr<font> made(new font);
    made->impl_ = std::make_unique<impl>();
    impl& f = *made->impl_;
    f.face = make_face(family, weight, em_pixels);
    f.dc = CreateCompatibleDC(nullptr);
    if (f.face == nullptr || f.dc == nullptr) return nullptr;
    f.first = SelectObject(f.dc, f.face);
    if (!GetTextMetricsA(f.dc, &f.metrics)) return nullptr;
    read_design_metrics(f.dc, family, weight, &f.units_per_em, &f.win_ascent, &f.win_descent);
    char name[LF_FACESIZE] = {};
    // GDI substitutes another face when the family is not installed, so the name kept is that of
    // the face really selected.
    GetTextFaceA(f.dc, LF_FACESIZE, name);
    made->em_ = em_pixels;
    made->file_ = name;
    return made;
}

// Defined here because impl is a complete type only in this file.
font::~font() = default;

int font::ascent() const {
    return impl_->metrics.tmAscent;
}
int font::descent() const {
    return impl_->metrics.tmDescent;
}
int font::units_per_em() const {
    return impl_->units_per_em;
}
int font::win_ascent_units() const {
    return impl_->win_ascent;
}
int font::win_descent_units() const {
    return impl_->win_descent;
}

// Renders a glyph on first use and keeps it. The reference stays valid while the font lives, since
// adding to a std::map does not move its other entries.
const glyph_image& font::glyph(char32_t ch, bool antialias) {
    auto key = std::make_pair(ch, antialias);
    auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) return it->second;
    glyph_image g;
    const UINT format = antialias ? GGO_GRAY8_BITMAP : GGO_BITMAP;
    // Each pair is a fixed-point number, fraction first, so {0, 1} is 1.0 and the matrix changes
    // nothing.
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS m{};
    // Without a buffer the call returns the bytes needed. A blank such as a space needs none and
    // keeps just its advance, with an empty image.
    const DWORD size =
        GetGlyphOutlineW(impl_->dc, static_cast<UINT>(ch), format, &m, 0, nullptr, &identity);
    g.advance = m.gmCellIncX;
    if (size != GDI_ERROR && size > 0) {
        std::vector<std::uint8_t> bits(size);
        GetGlyphOutlineW(impl_->dc, static_cast<UINT>(ch), format, &m, size, bits.data(),
                         &identity);
        g.width = static_cast<int>(m.gmBlackBoxX);
        g.height = static_cast<int>(m.gmBlackBoxY);
        g.left = m.gmptGlyphOrigin.x;
        g.top = m.gmptGlyphOrigin.y;
        g.advance = m.gmCellIncX;
        // Coverage is packed without row padding, unlike GDI's rows: a glyph 10 pixels wide has
        // rows of 12 bytes antialiased or 4 bytes as bits, but takes 10 here.
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
        // Rows are padded to 4 bytes: one byte a pixel (0..64) or one bit a pixel.
        const int pitch = antialias ? (g.width + 3) & ~3 : ((g.width + 31) / 32) * 4;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const std::uint8_t* row = bits.data() + static_cast<std::size_t>(y) * pitch;
                // Level 64 becomes 255 and 32 becomes 127. Without antialiasing the leftmost pixel
                // is the highest bit, so x = 10 reads bit 5 of byte 1.
                const int value = antialias ? std::min(255, row[x] * 255 / 64)
                                            : ((row[x / 8] >> (7 - x % 8)) & 1) * 255;
                g.coverage[static_cast<std::size_t>(y) * g.width + x] =
                    static_cast<std::uint8_t>(value);
            }
    }
    return impl_->glyphs.emplace(key, std::move(g)).first->second;
}

int font::text_width(const std::string& text) {
    int width = 0;
    // Each byte is taken as one character code; unsigned keeps those above 127 from turning
    // negative. Advances are summed without kerning.
    for (unsigned char c : text)
        width += glyph(c, true).advance;
    return width;
}

std::string font_file_for(const std::string& family_name, int weight) {
    // The font is opened only to learn which face GDI picks, and is dropped on return.
    auto made = font::open(family_name, weight, 16);
    return made ? made->file() : std::string();
}

} // namespace platform
