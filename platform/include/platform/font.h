// Outline fonts by family name, through fontconfig and FreeType.
//
// "Arial" and "Courier New" resolve to their metric-compatible Liberation faces, so advance widths
// match the faces the gauges were laid out with. A family name ending in " Bold" asks for the bold
// weight ("Courier New Bold").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct glyph_image {
    int width = 0, height = 0; // of the coverage bitmap
    int left = 0, top = 0;     // bitmap origin relative to the pen position (top: above baseline)
    int advance = 0;           // whole pixels to the next pen position
    std::vector<std::uint8_t> coverage; // width*height, 0..255; only 0 and 255 when not antialiased
};

class font {
public:
    // A face at a pixel size: `em_pixels` is the character height (the em), as a GDI font of
    // negative height asks for. `weight` follows GDI (400 normal, 700 bold). Returns nullptr when
    // no face can be found.
    static std::unique_ptr<font> open(const std::string& family, int weight, int em_pixels);
    ~font();

    int ascent() const;  // whole pixels above the baseline
    int descent() const; // whole pixels below it
    int em_pixels() const { return em_; }
    // Design metrics in font units: the em square and the Windows cell above and below the
    // baseline (from which GDI derives a font's ascent and descent).
    int units_per_em() const;
    int win_ascent_units() const;
    int win_descent_units() const;
    const std::string& file() const { return file_; }

    const glyph_image& glyph(char32_t ch, bool antialias);
    int text_width(const std::string& text);

private:
    font() = default;
    struct impl;
    std::unique_ptr<impl> impl_;
    int em_ = 0;
    std::string file_;
};

// The file fontconfig picks for a family and weight ("" when none).
std::string font_file_for(const std::string& family, int weight);

} // namespace platform
