// Draws a gauge's element tree into its canvas, in the gauge's own pixel space.
//
// The root picture is drawn whole; in every other picture pure black is see-through. Elements are
// drawn depth first, each before its children, later siblings on top. Turned and scaled pictures
// are sampled 3x3 per pixel, so needles and sprites have smooth edges.
#include "panel.h"

#include "platform/font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace host {
namespace {

constexpr int SAMPLES = 3; // per axis, for turned and scaled pictures

void blit(image& canvas, const picture& pic, int x0, int y0, bool opaque) {
    for (u32 v = 0; v < pic.height(); ++v) {
        int y = y0 + static_cast<int>(v);
        if (y < 0 || y >= canvas.height) continue;
        for (u32 u = 0; u < pic.width(); ++u) {
            int x = x0 + static_cast<int>(u);
            if (x < 0 || x >= canvas.width) continue;
            std::uint32_t c = pic.rgb(u, v);
            if (!opaque && c == 0) continue;
            canvas.at(x, y) = c;
        }
    }
}

// Maps a canvas point to a picture point: the inverse of the element's placement.
struct placement {
    double cx, cy;       // canvas point the picture's pivot lands on
    double px, py;       // pivot in picture pixels
    double cos_a, sin_a; // turn, clockwise on screen
    double scale_x, scale_y;

    void to_picture(double x, double y, double* u, double* v) const {
        double dx = x - cx, dy = y - cy;
        // inverse turn, then inverse scale
        double rx = dx * cos_a + dy * sin_a;
        double ry = -dx * sin_a + dy * cos_a;
        *u = px + rx / scale_x;
        *v = py + ry / scale_y;
    }
    void to_canvas(double u, double v, double* x, double* y) const {
        double sx = (u - px) * scale_x, sy = (v - py) * scale_y;
        *x = cx + sx * cos_a - sy * sin_a;
        *y = cy + sx * sin_a + sy * cos_a;
    }
};

// A sprite's or moving picture's window: its mask picture, unturned. The picture shows through
// the mask's black pixels; the mask's other pixels are drawn over it.
struct window {
    const picture* mask;
    int x, y;

    bool lets_through(int cx, int cy) const {
        return mask->see_through(static_cast<u32>(cx - x), static_cast<u32>(cy - y));
    }
};

// Draws a picture turned and scaled, inside a window when one is given.
void draw_transformed(image& canvas, const picture& pic, const placement& at,
                      const window* inside = nullptr) {
    double corners[4][2] = {{0, 0}, {double(pic.width()), 0}, {0, double(pic.height())},
                            {double(pic.width()), double(pic.height())}};
    double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
    for (auto& c : corners) {
        double x, y;
        at.to_canvas(c[0], c[1], &x, &y);
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(min_x)));
    int y0 = std::max(0, static_cast<int>(std::floor(min_y)));
    int x1 = std::min(canvas.width - 1, static_cast<int>(std::ceil(max_x)));
    int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(max_y)));
    if (inside != nullptr) {
        x0 = std::max(x0, inside->x), y0 = std::max(y0, inside->y);
        x1 = std::min(x1, inside->x + static_cast<int>(inside->mask->width()) - 1);
        y1 = std::min(y1, inside->y + static_cast<int>(inside->mask->height()) - 1);
    }
    const int w = static_cast<int>(pic.width()), h = static_cast<int>(pic.height());
    // The placement is affine: step picture coordinates across the canvas instead of mapping
    // every sample afresh.
    double u00, v00, u10, v10, u01, v01;
    at.to_picture(0, 0, &u00, &v00);
    at.to_picture(1, 0, &u10, &v10);
    at.to_picture(0, 1, &u01, &v01);
    const double du_dx = u10 - u00, dv_dx = v10 - v00, du_dy = u01 - u00, dv_dy = v01 - v00;
    // A canvas pixel whose centre maps farther than this outside the picture has no sample in it.
    const double margin = 0.75 * (std::fabs(du_dx) + std::fabs(du_dy) + std::fabs(dv_dx) + std::fabs(dv_dy));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double cu = u00 + (x + 0.5) * du_dx + (y + 0.5) * du_dy;
            const double cv = v00 + (x + 0.5) * dv_dx + (y + 0.5) * dv_dy;
            if (cu < -margin || cv < -margin || cu > w + margin || cv > h + margin) continue;
            if (inside != nullptr && !inside->lets_through(x, y)) continue;
            unsigned r = 0, g = 0, b = 0, hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                const double oy = (sy + 0.5) / SAMPLES - 0.5;
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double ox = (sx + 0.5) / SAMPLES - 0.5;
                    const double u = cu + ox * du_dx + oy * du_dy, v = cv + ox * dv_dx + oy * dv_dy;
                    if (u < 0 || v < 0 || u >= w || v >= h) continue;
                    std::uint32_t c = pic.rgb(static_cast<u32>(u), static_cast<u32>(v));
                    if (c == 0) continue;
                    r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
                    ++hits;
                }
            }
            if (hits == 0) continue;
            std::uint32_t colour = ((r / hits) << 16) | ((g / hits) << 8) | (b / hits);
            canvas.at(x, y) = blend(canvas.at(x, y), colour, hits * 255 / (SAMPLES * SAMPLES));
        }
    }
}

void draw_needle(image& canvas, const element_state& state) {
    const element_header& e = *state.element;
    if (state.pictures.empty() || !state.pictures[0]) return;
    double a = state.needle_angle * M_PI / 180.0;
    // Pixel centres: picture pixel (px, py) lands on the centre of canvas pixel (x, y).
    placement at{e.position.x + 0.5, e.position.y + 0.5, e.pivot.x + 0.5, e.pivot.y + 0.5,
                 std::cos(a), std::sin(a), 1.0, 1.0};
    draw_transformed(canvas, *state.pictures[0], at);
}

// A sprite stands where its texture would stand drawn plainly at the element position: it turns
// about the centre of that square, and its window (the mask) is centred on the same point. The
// texture's pivot lands there, moved by the axis offsets along the turned axes, so the horizon
// card slides across its own horizon line whatever the bank. A texture scale is texture pixels
// per gauge pixel (0.45 draws a 256-pixel card 569 gauge pixels wide).
void draw_sprite(image& canvas, const element_state& state) {
    const auto& s = *reinterpret_cast<const sprite_element*>(state.element);
    if (state.pictures.size() < 2 || !state.pictures[0]) return;
    const picture& texture = *state.pictures[0];
    const picture* mask = state.pictures[1].get();
    double a = state.sprite_angle * M_PI / 180.0;
    double cos_a = std::cos(a), sin_a = std::sin(a);
    double cx = s.header.position.x + texture.width() / 2.0;
    double cy = s.header.position.y + texture.height() / 2.0;
    double scale_x = s.texture_scale_x > 0 ? 1.0 / s.texture_scale_x : 1.0;
    double scale_y = s.texture_scale_y > 0 ? 1.0 / s.texture_scale_y : 1.0;
    placement at{cx + state.offset_x * cos_a - state.offset_y * sin_a,
                  cy + state.offset_x * sin_a + state.offset_y * cos_a,
                  static_cast<double>(s.header.pivot.x), static_cast<double>(s.header.pivot.y),
                  cos_a, sin_a, scale_x, scale_y};
    if (mask == nullptr) {
        draw_transformed(canvas, texture, at);
        return;
    }
    auto centred = [](int position, u32 outer, u32 inner) {
        return position + static_cast<int>(std::floor((static_cast<double>(outer) - inner) / 2));
    };
    window inside{mask, centred(s.header.position.x, texture.width(), mask->width()),
                  centred(s.header.position.y, texture.height(), mask->height())};
    draw_transformed(canvas, texture, at, &inside);
    blit(canvas, *mask, inside.x, inside.y, false);
}

// A moving picture slides behind its window; the offsets place its top-left corner relative to
// the window's.
void draw_moving(image& canvas, const element_state& state) {
    const element_header& e = *state.element;
    if (state.pictures.size() < 2 || !state.pictures[0] || !state.pictures[1]) return;
    const picture& pic = *state.pictures[0];
    const window inside{state.pictures[1].get(), e.position.x, e.position.y};
    int ox = static_cast<int>(std::lround(state.offset_x));
    int oy = static_cast<int>(std::lround(state.offset_y));
    for (u32 v = 0; v < inside.mask->height(); ++v) {
        int y = inside.y + static_cast<int>(v);
        if (y < 0 || y >= canvas.height) continue;
        for (u32 u = 0; u < inside.mask->width(); ++u) {
            int x = inside.x + static_cast<int>(u);
            if (x < 0 || x >= canvas.width || !inside.lets_through(x, y)) continue;
            int pu = static_cast<int>(u) - ox, pv = static_cast<int>(v) - oy;
            if (pu < 0 || pv < 0 || pu >= static_cast<int>(pic.width()) || pv >= static_cast<int>(pic.height()))
                continue;
            std::uint32_t c = pic.rgb(static_cast<u32>(pu), static_cast<u32>(pv));
            if (c != 0) canvas.at(x, y) = c;
        }
    }
    blit(canvas, *inside.mask, inside.x, inside.y, false);
}

// Fonts for string elements, by face, weight and size.
platform::font* string_font(const string_element& s, int em) {
    static std::map<std::tuple<std::string, u32, int>, std::unique_ptr<platform::font>> fonts;
    std::string face(s.font_face, strnlen(s.font_face, sizeof s.font_face));
    if (face.empty()) face = "Courier New";
    auto key = std::make_tuple(face, s.font_weight, em);
    auto it = fonts.find(key);
    if (it == fonts.end())
        it = fonts.emplace(key, platform::font::open(face, static_cast<int>(s.font_weight), em)).first;
    return it->second.get();
}

void fill_rect(image& canvas, int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(canvas.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(canvas.width, x0 + w); ++x) canvas.at(x, y) = colour;
}

// The largest character height at which the box's character count fits the box.
platform::font* fitting_font(const string_element& s) {
    const int bw = static_cast<int>(s.box_width), bh = static_cast<int>(s.box_height);
    const int count = static_cast<int>(std::max<u32>(s.char_count, 1));
    int em = std::max(4, static_cast<int>(bh / 1.15));
    platform::font* font = string_font(s, em);
    while (font != nullptr && em > 4 &&
           (font->ascent() + font->descent() > bh || font->glyph('0', true).advance * count > bw + 1)) {
        --em;
        font = string_font(s, em);
    }
    return font;
}

// The characters a string's highlight-range table lights for the simulator's selection id; false
// when the table has no entry for it.
bool selected_range(const string_element& s, u32 selection, int* first, int* last) {
    if (s.highlight_table == nullptr || selection == 0) return false;
    for (const highlight_range* r = s.highlight_table; r->selection != 0; ++r)
        if (r->selection == selection) {
            *first = static_cast<int>(r->first);
            *last = static_cast<int>(r->last);
            return true;
        }
    return false;
}

void draw_string(image& canvas, element_state& state, u32 selection) {
    const auto& s = *reinterpret_cast<const string_element*>(state.element);
    const int bx = s.header.position.x, by = s.header.position.y;
    const int bw = static_cast<int>(s.box_width), bh = static_cast<int>(s.box_height);
    if (s.background_colour != 0) fill_rect(canvas, bx, by, bw, bh, rgb_from_bgr(s.background_colour));
    if (s.text == nullptr || bh <= 0) return;
    std::string text(s.text, strnlen(s.text, s.char_count + 1u));
    if (text.empty()) return;

    // Box, face and character count never change while the gauge is installed.
    if (!state.font_chosen) {
        state.font = fitting_font(s);
        state.font_chosen = true;
    }
    platform::font* font = state.font;
    if (font == nullptr) return;

    int width = 0;
    for (unsigned char c : text) width += font->glyph(c, true).advance;
    int pen_x = (s.placement & TEXT_CENTRE_X) ? bx + (bw - width) / 2 : bx;
    int line = font->ascent() + font->descent();
    int baseline = (s.placement & TEXT_CENTRE_Y) ? by + (bh - line) / 2 + font->ascent()
                                                  : by + font->ascent();
    const std::uint32_t colour = rgb_from_bgr(s.text_colour);
    const std::uint32_t highlight = rgb_from_bgr(s.highlight_colour);
    int selected_first = -1, selected_last = -1;
    selected_range(s, selection, &selected_first, &selected_last);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const platform::glyph_image& g = font->glyph(static_cast<unsigned char>(text[i]), true);
        const int at = static_cast<int>(i);
        bool lit = (s.highlight_first >= 0 && at >= s.highlight_first && at <= s.highlight_last) ||
                   (selected_first >= 0 && at >= selected_first && at <= selected_last);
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

void draw_element(panel& host, gauge_instance& gauge, element_header* e, bool root, int depth) {
    if (e == nullptr || depth > 64) return;
    auto* state = static_cast<element_state*>(e->host_state);
    const bool visible = state != nullptr && !(e->image_flags & IMAGE_HIDDEN) && !host.hidden_by_failure(*e);
    if (visible) {
        image& canvas = gauge.canvas;
        switch (e->element_type) {
        case ELEMENT_STATIC:
            if (!state->pictures.empty() && state->pictures[0])
                blit(canvas, *state->pictures[0], e->position.x, e->position.y, root);
            break;
        case ELEMENT_NEEDLE: draw_needle(canvas, *state); break;
        case ELEMENT_STRING: draw_string(canvas, *state, host.simulator_selection()); break;
        case ELEMENT_SLIDER:
            if (!state->pictures.empty() && state->pictures[0])
                blit(canvas, *state->pictures[0], e->position.x + static_cast<int>(std::lround(state->offset_x)),
                     e->position.y + static_cast<int>(std::lround(state->offset_y)), false);
            break;
        case ELEMENT_ICON: {
            // An index at or beyond the picture count draws nothing, like a negative one.
            int k = state->icon_index;
            if (k >= 0 && k < static_cast<int>(state->pictures.size()) && state->pictures[k])
                blit(canvas, *state->pictures[k], e->position.x, e->position.y, root);
            break;
        }
        case ELEMENT_MOVING: draw_moving(canvas, *state); break;
        case ELEMENT_SPRITE: draw_sprite(canvas, *state); break;
        default: break;
        }
    }
    if (e->children != nullptr)
        for (element_header** child = e->children; *child != nullptr; ++child)
            draw_element(host, gauge, *child, false, depth + 1);
}

} // namespace

void render_gauge(panel& host, gauge_instance& gauge) {
    if (gauge.elements.empty()) return;
    gauge.canvas.fill(0);
    draw_element(host, gauge, gauge.elements[0]->element, true, 0);
}

} // namespace host
