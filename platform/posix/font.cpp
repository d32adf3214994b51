/*
 * Finds a scalable font file through fontconfig, opens it with FreeType and turns characters into
 * 8-bit coverage images that are kept as long as the font lives. Opening goes from family name to
 * file path to face to pixel size, and a failure at any of these steps gives a null font. One
 * process-wide mutex covers the fontconfig lookups and the making and freeing of faces, which
 * share one FT_Library. Glyph loading and the glyph cache take no lock, so a single font must not
 * be used by two threads at once.
 */
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <map>
#include <mutex>

namespace platform {
namespace {

// FreeType wants face creation and destruction on a shared FT_Library serialized. The same mutex
// guards the path cache in font_file_for. It is not recursive.
std::mutex library_lock;
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        return lib;
    }();
    return library;
}

// Families whose metric-compatible replacements fontconfig knows by another name.
std::string replacement_family(const std::string& family) {
    if (family == "Arial" || family == "Helvetica") return "Liberation Sans";
    if (family == "Courier New" || family == "Courier") return "Liberation Mono";
    if (family == "Times New Roman") return "Liberation Serif";
    // The match is exact and case-sensitive; any other name goes to fontconfig unchanged.
    return family;
}

} // namespace

std::string font_file_for(const std::string& requested, int weight) {
    std::string family = requested;
    const std::string bold_suffix = " Bold";
    // The suffix must come off before replacement_family, which compares whole names: "Arial Bold"
    // at 400 becomes "Arial" at 700, then "Liberation Sans". A name that is only " Bold" is left
    // alone.
    if (family.size() > bold_suffix.size() &&
        family.compare(family.size() - bold_suffix.size(), bold_suffix.size(), bold_suffix) == 0) {
        family.erase(family.size() - bold_suffix.size());
        if (weight < 700) weight = 700;
    }
    family = replacement_family(family);

    std::lock_guard guard(library_lock);
    static std::map<std::pair<std::string, int>, std::string> cache;
    // Weights collapse to two classes, 599 giving 400 and 600 giving 700, so a family has at most
    // two cache entries.
    auto key = std::make_pair(family, weight >= 600 ? 700 : 400);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::string file;
    // fontconfig keeps its configuration until FcFini; release it at exit so leak checkers see a
    // clean process.
    static struct fontconfig_release {
        ~fontconfig_release() { FcFini(); }
    } release_at_exit;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // Fontconfig has its own weight scale, so the 400 or 700 of the key cannot be passed as it
        // is.
        FcPatternAddInteger(pattern, FC_WEIGHT, key.second >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Both substitutions must run before FcFontMatch, which expects a pattern with the
        // configuration's rules and the defaults already filled in.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* path = nullptr;
            // The string belongs to the match pattern, so it is copied into file before that
            // pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // An empty path is stored too, so a failed lookup is not tried again in this process.
    cache[key] = file;
    return file;
}

struct font::impl {
    FT_Face face = nullptr;
    std::map<std::pair<char32_t, bool>, glyph_image> glyphs;
    // Monochrome glyphs of the first 256 characters (all that text in the Latin-1 code page
    // reaches), found without a search; the map's entries never move.
    std::array<const glyph_image*, 256> mono_latin1{};
    ~impl() {
        // The face is still null when FT_New_Face failed, and then there is nothing to free and no
        // lock to take.
        if (face) {
            std::lock_guard guard(library_lock);
            FT_Done_Face(face);
        }
    }
};

std::unique_ptr<font> font::open(const std::string& family, int weight, int em_pixels) {
    if (em_pixels <= 0) return nullptr;
    std::string file = font_file_for(family, weight);
    if (file.empty()) return nullptr;
    std::unique_ptr<font> result(new font());
    result->impl_ = std::make_unique<impl>();
    {
        // The inner block drops the mutex before any return can destroy result, whose impl locks
        // it again to free a face. For the same reason font_file_for, which locks it too, is
        // called before this block.
        std::lock_guard guard(library_lock);
        if (FT_New_Face(freetype(), file.c_str(), 0, &result->impl_->face) != 0) return nullptr;
    }
    // A width of 0 tells FreeType to use the height for both directions.
    if (FT_Set_Pixel_Sizes(result->impl_->face, 0, static_cast<FT_UInt>(em_pixels)) != 0)
        return nullptr;
    result->em_ = em_pixels;
    result->file_ = file;
    return result;
}

font::~font() = default;

int font::ascent() const {
    // Size metrics are in 1/64 pixel; adding 63 before the shift rounds up, so 705 (just over 11
    // pixels) gives 12.
    return static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6);
}

int font::descent() const {
    // FreeType's descender is negative below the baseline, so it is negated first to give a
    // positive count: -193 becomes 193 and rounds up to 4.
    return static_cast<int>((-impl_->face->size->metrics.descender + 63) >> 6);
}

int font::units_per_em() const { return impl_->face->units_per_EM; }

int font::win_ascent_units() const {
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(impl_->face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF; the face's own ascender, also in
    // font units, then stands in.
    return os2 != nullptr && os2->version != 0xFFFF ? os2->usWinAscent : impl_->face->ascender;
}

int font::win_descent_units() const {
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(impl_->face, FT_SFNT_OS2));
    // usWinDescent counts downwards as a positive number while the face's descender is negative,
    // hence the sign change in the fallback only.
    return os2 != nullptr && os2->version != 0xFFFF ? os2->usWinDescent : -impl_->face->descender;
}

// The returned reference stays valid until the font is destroyed, because nothing removes map
// entries. The grey and monochrome forms of a character are separate entries.
const glyph_image& font::glyph(char32_t ch, bool antialias) {
    const bool direct = !antialias && ch < impl_->mono_latin1.size();
    if (direct && impl_->mono_latin1[ch] != nullptr) return *impl_->mono_latin1[ch];
    auto key = std::make_pair(ch, antialias);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) {
        if (direct) impl_->mono_latin1[ch] = &it->second;
        return it->second;
    }
    glyph_image image;
    FT_Face face = impl_->face;
    // The advance is the one hinting for grey rendering gives (as GDI's advance widths); a
    // monochrome glyph keeps it but is drawn with the hinting made for monochrome rendering.
    int advance = 0;
    // This load must come first and its advance be saved at once, since the next FT_Load_Char
    // overwrites the same glyph slot. Adding 32 rounds to the nearest pixel: 415/64 gives 6.
    if (!antialias && FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0)
        advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    FT_Int32 flags = FT_LOAD_RENDER | (antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Char(face, ch, flags) == 0) {
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        image.width = static_cast<int>(bitmap.width);
        image.height = static_cast<int>(bitmap.rows);
        image.left = slot->bitmap_left;
        image.top = slot->bitmap_top;
        image.advance = antialias ? static_cast<int>((slot->advance.x + 32) >> 6) : advance;
        image.coverage.resize(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < image.height; ++y) {
            // Rows are pitch bytes apart, which can be more than the width needs, while coverage
            // is packed without padding.
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t value;
                // Monochrome bitmaps hold eight pixels per byte, leftmost in the high bit: x = 10
                // reads byte 1 with mask 0x20. Both branches yield one coverage byte per pixel.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else
                    value = row[x];
                image.coverage[static_cast<std::size_t>(y) * image.width + x] = value;
            }
        }
    }
    // This is reached after a failed load as well, so the untouched image is cached and the load
    // is not repeated.
    const glyph_image& made = impl_->glyphs.emplace(key, std::move(image)).first->second;
    if (direct) impl_->mono_latin1[ch] = &made;
    return made;
}

int font::text_width(const std::string& text) {
    int width = 0;
    // Each byte counts as one Latin-1 character, and unsigned char keeps 0x80 to 0xFF from turning
    // negative. No kerning is added.
    for (unsigned char c : text) width += glyph(c, false).advance;
    return width;
}

} // namespace platform
