#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <atomic>
#include <fstream>
#include <iterator>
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
    if (family.size() > bold_suffix.size() &&
        family.compare(family.size() - bold_suffix.size(), bold_suffix.size(), bold_suffix) == 0) {
        family.erase(family.size() - bold_suffix.size());
        if (weight < 700) weight = 700;
    }
    family = replacement_family(family);

    std::lock_guard guard(library_lock);
    static std::map<std::pair<std::string, int>, std::string> cache;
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
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            key.second >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    cache[key] = file;
    return file;
}

namespace {

// A face at one size with the glyphs drawn from it, shared by every font of that file and size:
// the displays create their fonts at start and again after a size change, and each new font
// object finds its glyphs already made. `lock` guards the faces and the glyph map; the
// monochrome Latin-1 glyphs are also found without it, through pointers published once made.
struct sized_face {
    std::mutex lock;
    std::string file;
    int em = 0;
    // The file's bytes, one copy for every size of it (FreeType would map the file once a face).
    std::shared_ptr<const std::vector<FT_Byte>> bytes;
    FT_Face face = nullptr;
    FT_Size render_size = nullptr; // the face's own size, for the glyphs' pictures
    // A second size object at the same size, loaded with the hinting for grey rendering only:
    // the advance of a monochrome glyph is that of grey hinting (as GDI's advance widths), and
    // one size switching between the two hinting modes would run the font's set-up program
    // again at every switch.
    FT_Size advance_size = nullptr;
    int ascent = 0, descent = 0; // whole pixels above and below the baseline
    std::map<std::pair<char32_t, bool>, glyph_image> glyphs;
    // Monochrome glyphs of the first 256 characters (all that text in the Latin-1 code page
    // reaches); the map's entries never move.
    std::array<std::atomic<const glyph_image*>, 256> mono_latin1{};
    ~sized_face() {
        std::lock_guard guard(library_lock);
        if (face) FT_Done_Face(face); // and its sizes
    }
};

// The bytes of a font file, read once while any face of it lives; null when it cannot be read.
std::shared_ptr<const std::vector<FT_Byte>> font_file_bytes(const std::string& file) {
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<const std::vector<FT_Byte>>> files;
    std::lock_guard guard(lock);
    std::weak_ptr<const std::vector<FT_Byte>>& known = files[file];
    if (auto bytes = known.lock()) return bytes;
    std::ifstream in(file, std::ios::binary);
    std::vector<FT_Byte> read((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return nullptr;
    auto bytes = std::make_shared<const std::vector<FT_Byte>>(std::move(read));
    known = bytes;
    return bytes;
}

FT_Face open_face(const std::vector<FT_Byte>& bytes, int em_pixels) {
    FT_Face face = nullptr;
    {
        std::lock_guard guard(library_lock);
        if (FT_New_Memory_Face(freetype(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                               &face) != 0)
            return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_pixels)) == 0) return face;
    std::lock_guard guard(library_lock);
    FT_Done_Face(face);
    return nullptr;
}

// Faces by file and em. Those no font holds any more stay for a later font of the same size, the
// most recently used UNUSED_FACES_KEPT of them.
constexpr std::size_t UNUSED_FACES_KEPT = 32;

struct face_cache {
    struct entry {
        std::shared_ptr<sized_face> face;
        std::uint64_t last_used = 0;
    };
    std::mutex lock;
    std::map<std::pair<std::string, int>, entry> faces;
    std::uint64_t uses = 0;

    std::shared_ptr<sized_face> find(const std::string& file, int em_pixels) {
        std::lock_guard guard(lock);
        entry& e = faces[{file, em_pixels}];
        e.last_used = ++uses;
        if (!e.face) {
            e.face = std::make_shared<sized_face>();
            e.face->file = file;
            e.face->em = em_pixels;
            e.face->bytes = font_file_bytes(file);
            if (e.face->bytes) e.face->face = open_face(*e.face->bytes, em_pixels);
            if (e.face->face != nullptr) {
                const FT_Size_Metrics& metrics = e.face->face->size->metrics;
                e.face->render_size = e.face->face->size;
                e.face->ascent = static_cast<int>((metrics.ascender + 63) >> 6);
                e.face->descent = static_cast<int>((-metrics.descender + 63) >> 6);
            }
            if (e.face->face == nullptr) {
                faces.erase({file, em_pixels});
                return nullptr;
            }
            let_go_of_unused();
        }
        return e.face;
    }

    // Drops the least recently used faces no font holds while more than UNUSED_FACES_KEPT are.
    void let_go_of_unused() {
        for (;;) {
            std::size_t unused = 0;
            auto oldest = faces.end();
            for (auto it = faces.begin(); it != faces.end(); ++it) {
                if (it->second.face.use_count() != 1) continue;
                ++unused;
                if (oldest == faces.end() || it->second.last_used < oldest->second.last_used)
                    oldest = it;
            }
            if (unused <= UNUSED_FACES_KEPT) return;
            faces.erase(oldest);
        }
    }
};

face_cache& faces() {
    static face_cache cache;
    return cache;
}

glyph_image render_glyph(sized_face& f, char32_t ch, bool antialias) {
    glyph_image image;
    int advance = 0;
    if (!antialias) {
        if (f.advance_size == nullptr && FT_New_Size(f.face, &f.advance_size) == 0) {
            FT_Activate_Size(f.advance_size);
            if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(f.em)) != 0) {
                FT_Done_Size(f.advance_size);
                f.advance_size = nullptr;
            }
        }
        FT_Activate_Size(f.advance_size != nullptr ? f.advance_size : f.render_size);
        if (FT_Load_Char(f.face, ch, FT_LOAD_DEFAULT) == 0)
            advance = static_cast<int>((f.face->glyph->advance.x + 32) >> 6);
        FT_Activate_Size(f.render_size);
    }
    FT_Face face = f.face;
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
            const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t value;
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else
                    value = row[x];
                image.coverage[static_cast<std::size_t>(y) * image.width + x] = value;
            }
        }
    }
    return image;
}

} // namespace

struct font::impl {
    std::shared_ptr<sized_face> shared;
};

std::unique_ptr<font> font::open(const std::string& family, int weight, int em_pixels) {
    if (em_pixels <= 0) return nullptr;
    std::string file = font_file_for(family, weight);
    if (file.empty()) return nullptr;
    auto face = faces().find(file, em_pixels);
    if (!face) return nullptr;
    std::unique_ptr<font> result(new font());
    result->impl_ = std::make_unique<impl>();
    result->impl_->shared = std::move(face);
    result->em_ = em_pixels;
    result->file_ = file;
    return result;
}

font::~font() = default;

int font::ascent() const {
    return impl_->shared->ascent;
}

int font::descent() const {
    return impl_->shared->descent;
}

int font::units_per_em() const {
    return impl_->shared->face->units_per_EM;
}

int font::win_ascent_units() const {
    FT_Face face = impl_->shared->face;
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->version != 0xFFFF ? os2->usWinAscent : face->ascender;
}

int font::win_descent_units() const {
    FT_Face face = impl_->shared->face;
    auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->version != 0xFFFF ? os2->usWinDescent : -face->descender;
}

const glyph_image& font::glyph(char32_t ch, bool antialias) {
    sized_face& f = *impl_->shared;
    const bool direct = !antialias && ch < f.mono_latin1.size();
    if (direct)
        if (const glyph_image* made = f.mono_latin1[ch].load(std::memory_order_acquire))
            return *made;
    std::lock_guard guard(f.lock);
    auto key = std::make_pair(ch, antialias);
    auto it = f.glyphs.find(key);
    if (it == f.glyphs.end()) it = f.glyphs.emplace(key, render_glyph(f, ch, antialias)).first;
    if (direct) f.mono_latin1[ch].store(&it->second, std::memory_order_release);
    return it->second;
}

int font::text_width(const std::string& text) {
    int width = 0;
    for (unsigned char c : text)
        width += glyph(c, false).advance;
    return width;
}

} // namespace platform
