#include "tooltip.h"

#include "platform/font.h"

#include <algorithm>
#include <memory>

namespace host {
namespace {

constexpr std::uint32_t TOOLTIP_FILL = 0xFFFFE1;
constexpr std::uint32_t TOOLTIP_BORDER = 0x767676;
constexpr std::uint32_t TOOLTIP_TEXT = 0x000000;
constexpr int TOOLTIP_EM = 13, TOOLTIP_PAD = 4, POINTER_GAP = 18;

platform::font* tooltip_font() {
    static std::unique_ptr<platform::font> font = platform::font::open("Arial", 400, TOOLTIP_EM);
    return font.get();
}

void fill(image& picture, int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(picture.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(picture.width, x0 + w); ++x) picture.at(x, y) = colour;
}

} // namespace

void tooltip_draw(image& screen, int x, int y, const std::string& text) {
    platform::font* font = tooltip_font();
    if (font == nullptr || text.empty()) return;
    const int w = font->text_width(text) + 2 * TOOLTIP_PAD;
    const int h = font->ascent() + font->descent() + 2 * TOOLTIP_PAD;
    int left = std::clamp(x, 0, std::max(0, screen.width - w));
    int top = y + POINTER_GAP + h <= screen.height ? y + POINTER_GAP : std::max(0, y - h - 4);
    fill(screen, left, top, w, h, TOOLTIP_BORDER);
    fill(screen, left + 1, top + 1, w - 2, h - 2, TOOLTIP_FILL);
    int pen = left + TOOLTIP_PAD;
    const int baseline = top + TOOLTIP_PAD + font->ascent();
    for (unsigned char c : text) {
        const platform::glyph_image& g = font->glyph(c, true);
        for (int v = 0; v < g.height; ++v) {
            for (int u = 0; u < g.width; ++u) {
                int px = pen + g.left + u, py = baseline - g.top + v;
                unsigned coverage = g.coverage[static_cast<std::size_t>(v) * g.width + u];
                if (coverage != 0 && screen.contains(px, py))
                    screen.at(px, py) = blend(screen.at(px, py), TOOLTIP_TEXT, coverage);
            }
        }
        pen += g.advance;
    }
}

} // namespace host
