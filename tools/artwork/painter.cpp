/*
 * Rasterises antialiased shapes and text onto a canvas. Shapes end up in fill_shape, which takes a
 * bounding area, an inside test and, where one is cheap to compute, a signed distance that spares
 * pixels far from the edge the sample count. Text bypasses it: glyph coverage from a cached font
 * is blended at whole-pixel positions. Both paths respect clip_ and take the paint's colour at the
 * pixel centre.
 */
#include "painter.h"

#include "platform/font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace artwork {
namespace {

constexpr int SAMPLES = 8; // per axis and pixel
// A pixel whose centre is at least this far from a shape's edge lies wholly on one side of it.
constexpr double HALF_DIAGONAL = 0.7072;

// Fonts stay open for the whole run: a deliverable draws many labels in few sizes.
platform::font& font_for(const text_style& style) {
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<platform::font>> fonts;
    auto key = std::make_tuple(style.family, style.weight, style.em);
    auto it = fonts.find(key);
    if (it == fonts.end())
        it = fonts.emplace(key, platform::font::open(style.family, style.weight, style.em)).first;
    // A font that failed to open stays in the map as null, so later requests for it throw again
    // without another attempt to open it.
    if (!it->second)
        throw std::runtime_error("no font for \"" + style.family + "\" at " +
                                 std::to_string(style.em) + " pixels");
    return *it->second;
}

// `left` and `right` mean something only when `any` is set; `right` is one past the last inked
// column.
struct ink_span {
    bool any = false;
    int left = 0, right = 0;
};

// Ink extent along a line of text, from a pen starting at 0.
ink_span ink_extent(platform::font& font, std::string_view text) {
    ink_span ink;
    int pen = 0;
    // Unsigned, so that bytes above 127 don't become negative character codes; each byte is looked
    // up as one glyph.
    for (unsigned char ch : text) {
        const platform::glyph_image& g = font.glyph(ch, true);
        // A glyph without ink, such as a space, moves the pen but doesn't widen the extent, so a
        // blank text leaves `any` false.
        if (g.width > 0) {
            int l = pen + g.left, r = pen + g.left + g.width;
            ink.left = ink.any ? std::min(ink.left, l) : l;
            ink.right = ink.any ? std::max(ink.right, r) : r;
            ink.any = true;
        }
        pen += g.advance;
    }
    return ink;
}

// Signed distance from p to the edge of a rounded rectangle (negative inside).
double rounded_rect_distance(point p, rect r, double radius) {
    point c = r.centre();
    // Measured from a core rectangle shrunk by the radius. In a 10 x 6 rectangle with radius 2, a
    // point 7 right of the centre has qx 4 and qy -1, which gives 4 + 0 - 2 = 2 pixels outside.
    double qx = std::abs(p.x - c.x) - (r.width() / 2 - radius);
    double qy = std::abs(p.y - c.y) - (r.height() / 2 - radius);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double degrees_of(point d) {
    double a = std::atan2(d.y, d.x) * 180.0 / std::numbers::pi;
    // atan2 gives -180 to 180, shifted here to 0 to 360. As y grows downwards, (0, -1) is the top
    // and gives 270.
    return a < 0 ? a + 360 : a;
}

rect circle_bounds(point centre, double radius) {
    return rect::sized(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
}

} // namespace

painter::painter(canvas& target) : target_(target), clip_(bounds()) {}

// `distance` must not overstate how far the edge is, because beyond HALF_DIAGONAL it alone decides
// the pixel and `inside` is not asked.
template <typename Inside, typename Distance>
void painter::fill_shape(rect area, Inside inside, Distance distance, const paint& p) {
    // Rounded outwards to take in partly covered pixels: an area from 2.3 to 5.1 visits columns 2
    // to 5.
    int x0 = std::max({0, int(std::floor(area.left)), int(std::floor(clip_.left))});
    int y0 = std::max({0, int(std::floor(area.top)), int(std::floor(clip_.top))});
    int x1 = std::min({width(), int(std::ceil(area.right)), int(std::ceil(clip_.right))});
    int y1 = std::min({height(), int(std::ceil(area.bottom)), int(std::ceil(clip_.bottom))});
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            point centre{x + 0.5, y + 0.5};
            // A pixel cut by the clip edge must be sampled even deep inside the shape, or it would
            // be painted at full strength.
            bool clipped =
                x < clip_.left || x + 1 > clip_.right || y < clip_.top || y + 1 > clip_.bottom;
            double d = distance(centre);
            if (d >= HALF_DIAGONAL) continue; // wholly outside
            if (d <= -HALF_DIAGONAL && !clipped) {
                target_.blend(x, y, p.at(centre), 1.0f);
                continue;
            }
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    point s{x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES};
                    if (clip_.contains(s) && inside(s)) ++hits;
                }
            }
            // Coverage is the share of the 64 samples hit, so 16 hits blend at 0.25.
            if (hits > 0) target_.blend(x, y, p.at(centre), float(hits) / (SAMPLES * SAMPLES));
        }
    }
}

template <typename Inside> void painter::fill_shape(rect area, Inside inside, const paint& p) {
    // A distance of 0 lies between both shortcuts, so each pixel of the area is sampled.
    fill_shape(
        area, inside, [](point) { return 0.0; }, p);
}

void painter::fill_rect(rect r, const paint& p) {
    fill_shape(
        r, [&](point s) { return r.contains(s); },
        [&](point s) { return rounded_rect_distance(s, r, 0); }, p);
}

void painter::fill_rounded_rect(rect r, double radius, const paint& p) {
    auto distance = [&](point s) { return rounded_rect_distance(s, r, radius); };
    fill_shape(
        r, [&](point s) { return distance(s) <= 0; }, distance, p);
}

void painter::stroke_rounded_rect(rect r, double radius, double line_width, const paint& p) {
    double half = line_width / 2;
    // The stroke straddles the edge, half its width on either side, hence the area inflated by
    // `half`.
    auto distance = [&](point s) { return std::abs(rounded_rect_distance(s, r, radius)) - half; };
    fill_shape(
        r.inflated(half), [&](point s) { return distance(s) <= 0; }, distance, p);
}

void painter::fill_circle(point centre, double radius, const paint& p) {
    auto distance = [&](point s) { return length(s - centre) - radius; };
    fill_shape(
        circle_bounds(centre, radius), [&](point s) { return distance(s) <= 0; }, distance, p);
}

void painter::stroke_circle(point centre, double radius, double line_width, const paint& p) {
    fill_ring(centre, radius - line_width / 2, radius + line_width / 2, p);
}

void painter::fill_ring(point centre, double inner, double outer, const paint& p) {
    auto distance = [&](point s) {
        double d = length(s - centre);
        // Negative only between the two radii: for a ring from 100 to 103, a point at 101 gives
        // max(-1, -2) = -1. A negative `inner` makes a full disc.
        return std::max(inner - d, d - outer);
    };
    fill_shape(
        circle_bounds(centre, outer),
        [&](point s) {
            double d = length(s - centre);
            return d >= inner && d <= outer;
        },
        distance, p);
}

void painter::fill_arc(point centre, double inner, double outer, double from_degrees,
                       double to_degrees, const paint& p) {
    double sweep = to_degrees - from_degrees;
    if (sweep >= 360) return fill_ring(centre, inner, outer, p);
    if (sweep <= 0) return;
    fill_shape(
        circle_bounds(centre, outer),
        [&](point s) {
            double d = length(s - centre);
            if (d < inner || d > outer) return false;
            // The angle is taken relative to the start, so an arc may cross 0: from 350 to 370, a
            // point at 5 degrees gives -345, then 15, which is within the sweep of 20.
            double a = std::fmod(degrees_of(s - centre) - from_degrees, 360.0);
            if (a < 0) a += 360;
            return a <= sweep;
        },
        p);
}

void painter::stroke_arc(point centre, double radius, double line_width, double from_degrees,
                         double to_degrees, const paint& p) {
    fill_arc(centre, radius - line_width / 2, radius + line_width / 2, from_degrees, to_degrees, p);
}

void painter::fill_polygon(std::span<const point> points, const paint& p) {
    if (points.size() < 3) return;
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (point q : points) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    fill_shape(
        rect::sized(x0, y0, x1 - x0, y1 - y0),
        [&](point s) {
            // Non-zero winding over the edges to the right of the sample: downward ones add 1,
            // upward ones subtract 1. Points may therefore run either way round, and the last one
            // joins the first.
            int winding = 0;
            for (std::size_t i = 0; i < points.size(); ++i) {
                point a = points[i], b = points[(i + 1) % points.size()];
                double side = (b.x - a.x) * (s.y - a.y) - (s.x - a.x) * (b.y - a.y);
                // Including one end of the edge's y range but not the other counts a vertex level
                // with the sample once and ignores horizontal edges.
                if (a.y <= s.y && b.y > s.y && side > 0) ++winding;
                if (a.y > s.y && b.y <= s.y && side < 0) --winding;
            }
            return winding != 0;
        },
        p);
}

void painter::draw_line(point a, point b, double line_width, line_cap cap, const paint& p) {
    double half = line_width / 2;
    point d = b - a;
    const double run = length(d);
    // Without length a butt line has no area, while the other caps still leave a dot or a square;
    // those need the stand-by direction below to avoid dividing by zero.
    if (run == 0 && cap == line_cap::butt) return;
    point along = run > 0 ? d * (1 / run) : point{1, 0};
    double extend = cap == line_cap::square ? half : 0;
    rect area = rect::sized(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half,
                            std::abs(d.x) + line_width, std::abs(d.y) + line_width);
    fill_shape(
        area,
        [&](point s) {
            point v = s - a;
            // `along` has unit length, so t is in pixels from a, and the cross product is the
            // distance from the line. For a line from (0, 0) to (10, 0) of width 2, a sample at
            // (10.5, 0) is outside with butt caps but inside with round or square ones.
            double t = dot(v, along);
            double across = std::abs(v.x * along.y - v.y * along.x);
            if (cap == line_cap::round) {
                double c = std::clamp(t, 0.0, run);
                return length(v - along * c) <= half;
            }
            return t >= -extend && t <= run + extend && across <= half;
        },
        p);
}

void painter::draw_radial_tick(point centre, double degrees, double inner, double outer,
                               double line_width, const paint& p) {
    draw_line(polar(centre, inner, degrees), polar(centre, outer, degrees), line_width,
              line_cap::butt, p);
}

void painter::draw_text(std::string_view text, point anchor, const text_style& style,
                        text_align align, const paint& p) {
    platform::font& font = font_for(style);
    auto [any, ink_left, ink_right] = ink_extent(font, text);
    if (!any) return;
    // Alignment goes by ink, not by pen advance. With ink from 1 to 11 and the anchor at 50, the
    // pen starts at 49, 44 or 39 for left, centre or right.
    double start = anchor.x - ink_left;
    if (align == text_align::centre) start -= (ink_right - ink_left) / 2.0;
    if (align == text_align::right) start -= ink_right - ink_left;
    // The digit 0 sets the height for every text, so labels at the same anchor y share a baseline
    // whatever their letters.
    const platform::glyph_image& digit = font.glyph('0', true);
    double baseline = anchor.y + digit.top - digit.height / 2.0;
    int pen_x = int(std::lround(start)), base_y = int(std::lround(baseline));
    for (unsigned char ch : text) {
        const platform::glyph_image& g = font.glyph(ch, true);
        for (int v = 0; v < g.height; ++v) {
            for (int u = 0; u < g.width; ++u) {
                unsigned c = g.coverage[std::size_t(v) * g.width + u];
                if (c == 0) continue;
                int x = pen_x + g.left + u, y = base_y - g.top + v;
                // Text is clipped by whole pixels, judged at their centres, unlike the sampled
                // shapes.
                if (!clip_.contains({x + 0.5, y + 0.5})) continue;
                target_.blend(x, y, p.at({x + 0.5, y + 0.5}), c / 255.0f);
            }
        }
        pen_x += g.advance;
    }
}

int painter::text_width(std::string_view text, const text_style& style) {
    // Measures ink just as draw_text does, so a width that fits here fits when drawn; blank text
    // gives 0.
    ink_span ink = ink_extent(font_for(style), text);
    return ink.right - ink.left;
}

} // namespace artwork
