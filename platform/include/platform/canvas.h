// A drawing context on a surface, with GDI's objects and pixel rules.
//
// Drawing objects (pens, brushes, fonts, regions) are made and deleted through process-wide
// handles, as GDI's are; a canvas draws with the objects selected into it. The pixel rules are
// GDI's: LineTo and Polyline leave out the end point, Rectangle leaves out its right and bottom
// edges, an arc runs counter-clockwise from its start radial to its end radial, flood fills are
// 4-connected, hatches are aligned to the surface origin, and text is placed by the alignment
// codes from the font's ascent and descent. On an 8-bit surface every colour is drawn as the
// nearest entry of the attached palette; text is drawn without antialiasing.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// Colours as GDI gives them: 0x00BBGGRR.
using colour_ref = std::uint32_t;
constexpr colour_ref rgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// Rounds half away from zero; -1 when `divisor` is 0 or the result does not fit 32 bits.
int mul_div(int number, int numerator, int divisor);

// ---------------------------------------------------------------------------------------------
// Drawing objects

template <typename Tag> struct object_handle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const object_handle&, const object_handle&) = default;
};
using pen_handle = object_handle<struct pen_tag>;
using brush_handle = object_handle<struct brush_tag>;
using font_handle = object_handle<struct font_tag>;
using region_handle = object_handle<struct region_tag>;

enum pen_style : int { PEN_SOLID = 0, PEN_DOT = 2, PEN_NULL = 5 };
enum hatch_style : int {
    HATCH_HORIZONTAL = 0,
    HATCH_VERTICAL = 1,
    HATCH_FORWARD_DIAGONAL = 2, // "\"
    HATCH_BACK_DIAGONAL = 3,    // "/"
    HATCH_CROSS = 4,
    HATCH_DIAGONAL_CROSS = 5,
};
// Stock objects by their GDI numbers.
enum stock_object : int {
    STOCK_WHITE_BRUSH = 0,
    STOCK_LIGHT_GREY_BRUSH = 1,
    STOCK_GREY_BRUSH = 2,
    STOCK_DARK_GREY_BRUSH = 3,
    STOCK_BLACK_BRUSH = 4,
    STOCK_NULL_BRUSH = 5,
    STOCK_WHITE_PEN = 6,
    STOCK_BLACK_PEN = 7,
    STOCK_NULL_PEN = 8,
};

// Pens wider than 1 pixel are drawn 1 pixel wide.
pen_handle create_pen(int style, int width, colour_ref colour);
brush_handle create_solid_brush(colour_ref colour);
brush_handle create_hatch_brush(int hatch, colour_ref colour);
pen_handle stock_pen(int which);     // STOCK_*_PEN; a null handle for other numbers
brush_handle stock_brush(int which); // STOCK_*_BRUSH

// A font as CreateFontIndirect describes it. A negative height asks for a character (em) height
// of -height pixels, a positive one for a cell height (ascent + descent), 0 for 16-pixel cells.
struct font_description {
    int height = 0;
    int weight = 0;   // 0 and 400: normal; 700: bold
    int char_set = 0; // 1: the default set
    int pitch_and_family = 0;
    std::string face = "Arial";
};
// A null handle when no face at all can be found.
font_handle create_font(const font_description& description);

// Regions cover the pixels inside their rectangles (right and bottom outside).
region_handle create_rect_region(int left, int top, int right, int bottom);
// A rectangle with corners rounded by ellipses `ellipse_width` x `ellipse_height`.
region_handle create_round_rect_region(int left, int top, int right, int bottom, int ellipse_width,
                                       int ellipse_height);
bool point_in_region(region_handle region, int x, int y);

// Deleting a selected object takes effect when the canvas lets go of it; stock objects stay.
bool delete_object(pen_handle pen);
bool delete_object(brush_handle brush);
bool delete_object(font_handle font);
bool delete_object(region_handle region);

// Background modes, text alignment, flood fill mode and device capability numbers (GDI's).
constexpr int BACKGROUND_TRANSPARENT = 1;
constexpr int BACKGROUND_OPAQUE = 2;
constexpr unsigned ALIGN_LEFT = 0, ALIGN_RIGHT = 2, ALIGN_CENTRE = 6;
constexpr unsigned ALIGN_TOP = 0, ALIGN_BOTTOM = 8, ALIGN_BASELINE = 24;
constexpr unsigned FLOOD_FILL_BORDER = 0;
constexpr int CAPS_HORIZONTAL_RESOLUTION = 8; // pixels
constexpr int CAPS_VERTICAL_RESOLUTION = 10;  // pixels
constexpr int CAPS_BITS_PER_PIXEL = 12;
constexpr int CAPS_PLANES = 14;
constexpr int CAPS_PIXELS_PER_INCH_X = 88;
constexpr int CAPS_PIXELS_PER_INCH_Y = 90;
// What select_clip and exclude_clip return.
constexpr int REGION_ERROR = 0, REGION_NULL = 1, REGION_SIMPLE = 2, REGION_COMPLEX = 3;

struct pen_object;
struct brush_object;
struct font_object;
class region;
class surface;

class canvas {
public:
    // Starts as GDI's device contexts do: black pen, white brush, black text on an opaque white
    // background, alignment left-top, current position (0, 0), no clip region.
    explicit canvas(surface& target);
    ~canvas();
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    // Each returns the object selected before, or a null handle when `object` is not valid
    // (the selection then stays as it was).
    pen_handle select(pen_handle pen);
    brush_handle select(brush_handle brush);
    font_handle select(font_handle font);

    // The clip region becomes a copy of `clip` (a null handle: no clip). Returns the REGION_* kind.
    int select_clip(region_handle clip);
    // Takes a rectangle out of the clip region (out of the whole surface when there is none).
    int exclude_clip(int left, int top, int right, int bottom);

    int set_background_mode(int mode); // returns the previous mode, 0 for an unknown one
    colour_ref set_background_colour(colour_ref colour);
    colour_ref set_text_colour(colour_ref colour);
    unsigned set_text_align(unsigned align);

    bool move_to(int x, int y, point* previous = nullptr);
    // From the current position to (x, y), which becomes the current position and is not drawn.
    bool line_to(int x, int y);
    // Joins the points in order; the last point is not drawn. The current position stays.
    bool polyline(const point* points, int count);
    // Outline with the pen, interior with the brush; right and bottom edges left out.
    bool rectangle(int left, int top, int right, int bottom);
    // Part of the ellipse in the box, counter-clockwise from the start radial to the end radial;
    // the whole ellipse when the two radials coincide.
    bool arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
             int y_end);
    // Fills, with the brush, the 4-connected area around (x, y) up to pixels of `border`.
    bool flood_fill(int x, int y, colour_ref border, unsigned mode);
    // `text` is in the Windows Latin-1 code page.
    bool text_out(int x, int y, const char* text, int length);

    int device_caps(int index) const;

    // The pixel value a colour is drawn as on this canvas's surface.
    std::uint32_t pixel_value(colour_ref colour);

private:
    bool clipped_in(int x, int y) const {
        if (y < 0 || y + 1 >= static_cast<int>(clip_row_start_.size())) return false;
        for (const auto& [begin, end] : clip_row(y))
            if (x >= begin && x < end) return true;
        return false;
    }
    // The x spans of row y inside the clip, in order (y must lie on the surface).
    struct span_list {
        const std::pair<int, int>* first;
        const std::pair<int, int>* last;
        const std::pair<int, int>* begin() const { return first; }
        const std::pair<int, int>* end() const { return last; }
    };
    span_list clip_row(int y) const {
        const std::pair<int, int>* spans = clip_spans_.data();
        return {spans + clip_row_start_[static_cast<std::size_t>(y)],
                spans + clip_row_start_[static_cast<std::size_t>(y) + 1]};
    }
    void plot(int x, int y, std::uint32_t value);
    void fill_rect_with_brush(const rect& area);
    void fill_span_with_brush(int y, int x0, int x1);
    void draw_pen_path(const std::vector<point>& pixels);
    void trace_segment(point from, point to, int* dash_pos);
    void rebuild_clip_rows();

    surface& target_;
    std::shared_ptr<pen_object> pen_;
    std::shared_ptr<brush_object> brush_;
    std::shared_ptr<font_object> font_;
    pen_handle pen_handle_;
    brush_handle brush_handle_;
    font_handle font_handle_;
    std::unique_ptr<region> clip_;
    // The x spans inside the clip, [begin, end) pairs row after row: those of row y are
    // clip_spans_[clip_row_start_[y] .. clip_row_start_[y + 1]), in order.
    std::vector<std::pair<int, int>> clip_spans_;
    std::vector<int> clip_row_start_;
    int background_mode_ = BACKGROUND_OPAQUE;
    colour_ref background_ = rgb(255, 255, 255);
    colour_ref text_colour_ = rgb(0, 0, 0);
    unsigned align_ = 0;
    point position_;
    const void* mapped_palette_ = nullptr;
    std::unordered_map<colour_ref, std::uint32_t> mapped_;
    // The colour mapped last and its value: most calls ask for the colour of the call before.
    colour_ref last_colour_ = 0;
    std::uint32_t last_value_ = 0;
    bool last_valid_ = false;
};

} // namespace platform
