// Draws antialiased shapes and text into a canvas. Coverage is found by sampling every pixel on a
// regular grid, so every shape gets the same smooth edges whatever its form. Angles are degrees
// clockwise on screen from +x, like the host's needle angles; see point.h for coordinates.
#pragma once

#include "canvas.h"
#include "paint.h"
#include "point.h"
#include "rect.h"

#include <span>
#include <string>
#include <string_view>

namespace artwork {

enum class line_cap { butt, square, round };
enum class text_align { left, centre, right };

struct text_style {
    std::string family = "Arial";
    int weight = 400; // 400 normal, 700 bold
    int em = 12;      // character height in pixels
};

class painter {
public:
    explicit painter(canvas& target);

    int width() const { return target_.width(); }
    int height() const { return target_.height(); }
    rect bounds() const { return rect::sized(0, 0, double(width()), double(height())); }

    // Drawing stays inside `r` until the clip is cleared.
    void set_clip(rect r) { clip_ = r; }
    void clear_clip() { clip_ = bounds(); }

    void fill(const paint& p) { fill_rect(bounds(), p); }
    void fill_rect(rect r, const paint& p);
    void fill_rounded_rect(rect r, double radius, const paint& p);
    // An outline `line_width` wide, centred on the edge of the rounded rectangle.
    void stroke_rounded_rect(rect r, double radius, double line_width, const paint& p);
    void fill_circle(point centre, double radius, const paint& p);
    void stroke_circle(point centre, double radius, double line_width, const paint& p);
    void fill_ring(point centre, double inner, double outer, const paint& p);
    // The part of a ring swept clockwise from `from_degrees` to `to_degrees`.
    void fill_arc(point centre, double inner, double outer, double from_degrees, double to_degrees,
                  const paint& p);
    void stroke_arc(point centre, double radius, double line_width, double from_degrees,
                    double to_degrees, const paint& p);
    // Nonzero winding rule, so points may run either way round.
    void fill_polygon(std::span<const point> points, const paint& p);
    void draw_line(point a, point b, double line_width, line_cap cap, const paint& p);
    // A mark along the radius in direction `degrees`, from `inner` to `outer` (butt ends).
    void draw_radial_tick(point centre, double degrees, double inner, double outer,
                          double line_width, const paint& p);
    // One line of text. anchor.x is the left edge, centre or right edge of the ink, as `align`
    // says; anchor.y is the middle of the digits' height, so a label centres on a spot.
    void draw_text(std::string_view text, point anchor, const text_style& style, text_align align,
                   const paint& p);
    // The width of the ink draw_text lays down for `text` (0 for blank text).
    int text_width(std::string_view text, const text_style& style);

private:
    // Fills every pixel sample inside `bounds` for which inside(point) holds. `distance` gives the
    // signed distance to the shape's edge (negative inside), so that pixels wholly inside or
    // outside skip the sampling; a distance of 0 everywhere samples every pixel.
    template <typename Inside, typename Distance>
    void fill_shape(rect bounds, Inside inside, Distance distance, const paint& p);
    template <typename Inside> void fill_shape(rect bounds, Inside inside, const paint& p);

    canvas& target_;
    rect clip_;
};

} // namespace artwork
