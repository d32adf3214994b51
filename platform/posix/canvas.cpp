/*
 * Draws lines, shapes, fills and text on a surface with the pen, brush, font, colours and clip
 * currently selected. Colours pass through pixel_value to become stored pixels, and the pixels are
 * written either one at a time by plot or in rows by fill_span_with_brush. Both stay inside the
 * per-row spans that rebuild_clip_rows derives from the clip, so a change of clip_ must be
 * followed by that call before anything is drawn. Outlines and arcs go through draw_pen_path,
 * which hands steps longer than one pixel to trace_segment and shares one dash position with it.
 */
#include "platform/canvas.h"

#include "canvas_ellipse.h"
#include "canvas_fill.h"
#include "canvas_line.h"
#include "canvas_objects.h"
#include "canvas_region.h"
#include "canvas_text.h"
#include "platform/surface.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// The pixels per inch of the screen the surfaces are shown on, at an inch scale of `scale`.
int screen_pixels_per_inch(double scale) {
    // 96 is the density at scale 1, so a scale of 1.25 gives 120; lround avoids losing a pixel to
    // a product just under a whole number.
    return static_cast<int>(std::lround(96 * scale));
}

// A dotted pen: 3 pixels on, 3 off, counted along the whole path of one drawing call.
constexpr int DOT_PERIOD = 6;
constexpr int DOT_ON = 3;

// open[i] = 1 where pixels[i] differs from `value`, else 0, for i in [from, to): eight bytes at a
// time (each byte of the difference folded onto its lowest bit), the rest one by one.
void mark_not_equal(const std::uint8_t* pixels, std::uint8_t* open, int from, int to,
                    std::uint8_t value) {
    // Multiplying by ONES copies the byte into all eight places: 0x2A becomes 0x2A2A2A2A2A2A2A2A.
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    const std::uint64_t repeated = value * ONES;
    int i = from;
    for (; i + 8 <= to; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        std::uint64_t d = word ^ repeated;
        // The masks drop bits shifted in from the neighbouring byte. A difference of 0x40 becomes
        // 0x44, then 0x45, and ends as 1; only a byte that was 0 ends as 0. Loading and storing
        // with the same byte order puts each flag at its pixel's index.
        d |= (d >> 4) & 0x0F0F0F0F0F0F0F0Full;
        d |= (d >> 2) & 0x0303030303030303ull;
        d |= (d >> 1) & ONES;
        d &= ONES;
        std::memcpy(open + i, &d, 8);
    }
    for (; i < to; ++i)
        open[i] = pixels[i] != value;
}

// Squared distance, with red in the lowest byte of the colour. The largest result is 3 * 255 * 255
// = 195075, so an int holds it.
int colour_distance(colour_ref colour, const palette_entry& entry) {
    const int dr = static_cast<int>(colour & 0xFF) - entry.red;
    const int dg = static_cast<int>((colour >> 8) & 0xFF) - entry.green;
    const int db = static_cast<int>((colour >> 16) & 0xFF) - entry.blue;
    return dr * dr + dg * dg + db * db;
}

} // namespace

// Pen and brush start as stock objects, but no font is selected; text_out supplies one at first
// need. The clip rows must exist before the first drawing call, even with no clip set.
canvas::canvas(surface& target) : target_(target) {
    select(stock_pen(STOCK_BLACK_PEN));
    select(stock_brush(STOCK_WHITE_BRUSH));
    rebuild_clip_rows();
}

canvas::~canvas() = default;

// ---------------------------------------------------------------------------------------------
// State

pen_handle canvas::select(pen_handle pen) {
    // An unknown handle leaves the current pen in place and returns an empty handle. Otherwise the
    // previous handle comes back, so the caller can restore it later.
    auto object = find_object(pen);
    if (!object) return {};
    pen_ = std::move(object);
    return std::exchange(pen_handle_, pen);
}

brush_handle canvas::select(brush_handle brush) {
    auto object = find_object(brush);
    if (!object) return {};
    brush_ = std::move(object);
    return std::exchange(brush_handle_, brush);
}

// The returned handle is the last one selected here. It stays empty while the canvas is using the
// fallback font of text_out, which never sets font_handle_.
font_handle canvas::select(font_handle font) {
    auto object = find_object(font);
    if (!object) return {};
    font_ = std::move(object);
    return std::exchange(font_handle_, font);
}

int canvas::select_clip(region_handle clip) {
    if (!clip) {
        clip_.reset();
        rebuild_clip_rows();
        return REGION_SIMPLE;
    }
    auto object = find_object(clip);
    if (!object) return REGION_ERROR;
    // The canvas takes a copy of the shape, so exclude_clip can cut into it without changing the
    // caller's region.
    clip_ = std::make_unique<region>(object->shape);
    rebuild_clip_rows();
    return clip_->kind();
}

int canvas::exclude_clip(int left, int top, int right, int bottom) {
    // No clip means the whole surface, which has to become a real region before a piece can be
    // taken out. Further calls cut more from the same region.
    if (!clip_) clip_ = std::make_unique<region>(rect{0, 0, target_.width(), target_.height()});
    clip_->subtract(ordered(left, top, right, bottom));
    rebuild_clip_rows();
    return clip_->kind();
}

int canvas::set_background_mode(int mode) {
    // An unknown mode changes nothing, and 0 tells the caller so.
    if (mode != BACKGROUND_TRANSPARENT && mode != BACKGROUND_OPAQUE) return 0;
    return std::exchange(background_mode_, mode);
}

colour_ref canvas::set_background_colour(colour_ref colour) {
    return std::exchange(background_, colour);
}

colour_ref canvas::set_text_colour(colour_ref colour) {
    return std::exchange(text_colour_, colour);
}

unsigned canvas::set_text_align(unsigned align) {
    return std::exchange(align_, align);
}

int canvas::device_caps(int index) const {
    switch (index) {
    case CAPS_HORIZONTAL_RESOLUTION:
        return target_.width();
    case CAPS_VERTICAL_RESOLUTION:
        return target_.height();
    case CAPS_BITS_PER_PIXEL:
        return 8 * target_.bytes_per_pixel();
    case CAPS_PLANES:
        return 1;
    case CAPS_PIXELS_PER_INCH_X:
        return screen_pixels_per_inch(target_.pixels_inch_scale().x);
    case CAPS_PIXELS_PER_INCH_Y:
        return screen_pixels_per_inch(target_.pixels_inch_scale().y);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Pixels

std::uint32_t canvas::pixel_value(colour_ref colour) {
    // Two-byte pixels hold five bits per channel with red on top: pure red, 0x0000FF, gives 31 <<
    // 10 = 0x7C00. This needs no palette and skips the cache.
    if (target_.bytes_per_pixel() == 2) {
        const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    }
    const palette* entries = target_.attached_palette();
    // Cached indices belong to one palette object, recognised by its address. Attaching another
    // one empties the map and the one-colour shortcut together, since both hold indices into the
    // old palette.
    if (entries != mapped_palette_) {
        mapped_.clear();
        mapped_palette_ = entries;
        last_valid_ = false;
    }
    // Drawing calls tend to repeat a colour, so the last one is answered without a map lookup.
    // Each path below must set last_value_, because last_valid_ is already true by then.
    if (last_valid_ && colour == last_colour_) return last_value_;
    last_colour_ = colour;
    last_valid_ = true;
    if (auto it = mapped_.find(colour); it != mapped_.end()) return last_value_ = it->second;
    // The nearest entry; the first of equally near ones.
    std::uint32_t best = 0;
    // Without a palette every colour maps to index 0.
    if (entries != nullptr) {
        int best_distance = INT_MAX;
        for (std::uint32_t i = 0; i < 256; ++i) {
            const int d = colour_distance(colour, entries->entries()[i]);
            if (d < best_distance) {
                best_distance = d;
                best = i;
            }
        }
    }
    mapped_.emplace(colour, best);
    return last_value_ = best;
}

void canvas::rebuild_clip_rows() {
    const int width = target_.width(), height = target_.height();
    // The clip's rectangles do not overlap; each is cut to the surface.
    std::vector<rect> cut;
    auto add = [&](const rect& r) {
        const rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
                     std::min(r.bottom, height)};
        // Rectangles wholly off the surface are dropped here, so the row loops below can index
        // without further checks.
        if (c.left < c.right && c.top < c.bottom) cut.push_back(c);
    };
    if (clip_) {
        for (const rect& r : clip_->rects())
            add(r);
    } else {
        add({0, 0, width, height});
    }
    // Counted per row, then laid out row after row.
    clip_row_start_.assign(static_cast<std::size_t>(height) + 1, 0);
    // Counts go one place beyond their row so that the running sum turns them into starting
    // positions. With three rows, one rectangle on rows 0 and 1 and another on row 1, the counts
    // 0, 1, 2, 0 become 0, 1, 3, 3: row 1 owns spans 1 and 2, and row 2 owns none.
    for (const rect& c : cut)
        for (int y = c.top; y < c.bottom; ++y)
            ++clip_row_start_[static_cast<std::size_t>(y) + 1];
    for (int y = 0; y < height; ++y)
        clip_row_start_[static_cast<std::size_t>(y) + 1] +=
            clip_row_start_[static_cast<std::size_t>(y)];
    clip_spans_.resize(static_cast<std::size_t>(clip_row_start_.back()));
    // A separate write position per row, since clip_row_start_ itself must keep the starts.
    std::vector<int> next(clip_row_start_.begin(), clip_row_start_.end() - 1);
    for (const rect& c : cut)
        for (int y = c.top; y < c.bottom; ++y)
            clip_spans_[static_cast<std::size_t>(next[static_cast<std::size_t>(y)]++)] = {c.left,
                                                                                          c.right};
    // Spans were laid down in the order of the clip's rectangles, which need not be their order
    // within a row.
    for (int y = 0; y < height; ++y) {
        auto first = clip_spans_.begin() + clip_row_start_[static_cast<std::size_t>(y)];
        auto last = clip_spans_.begin() + clip_row_start_[static_cast<std::size_t>(y) + 1];
        if (last - first > 1) std::sort(first, last);
    }
}

// clipped_in is the only guard before the store. Arcs and glyphs may pass coordinates outside the
// surface, so it must turn those away as well.
inline void canvas::plot(int x, int y, std::uint32_t value) {
    if (clipped_in(x, y)) target_.store(x, y, value);
}

void canvas::fill_span_with_brush(int y, int x0, int x1) {
    // The row is checked before clip_row is asked for it, so callers may pass rows off the
    // surface.
    if (!brush_ || brush_->kind == brush_kind::null || y < 0 || y >= target_.height()) return;
    const std::uint32_t paint = pixel_value(brush_->colour);
    // Only a hatch brush has gaps, and they take the background colour in opaque mode alone;
    // otherwise the old pixels show through.
    const bool fill_gaps =
        brush_->kind == brush_kind::hatch && background_mode_ == BACKGROUND_OPAQUE;
    const std::uint32_t gap = fill_gaps ? pixel_value(background_) : 0;
    for (const auto& [begin, end] : clip_row(y)) {
        // x1 is exclusive. Where a clip span misses the requested one, from is not below to, and
        // there is nothing to paint.
        const int from = std::max(x0, begin), to = std::min(x1, end);
        if (brush_->kind == brush_kind::solid) {
            target_.store_run(y, from, to, paint);
            continue;
        }
        // The pattern is tested at surface coordinates, not from the start of the span, so
        // hatching lines up across rows and neighbouring shapes.
        for (int x = from; x < to; ++x) {
            if (brush_->paints(x, y))
                target_.store(x, y, paint);
            else if (fill_gaps)
                target_.store(x, y, gap);
        }
    }
}

void canvas::fill_rect_with_brush(const rect& area) {
    // Rows are cut to the surface first, so a very tall rectangle costs no more than its visible
    // rows; the clip spans cut the sides.
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, target_.height()); ++y)
        fill_span_with_brush(y, area.left, area.right);
}

// ---------------------------------------------------------------------------------------------
// Lines

void canvas::trace_segment(point from, point to, int* dash_pos) {
    // The end pixel is not drawn, being left to the next segment. The dash position moves on by
    // the full step count even if no pixel is drawn.
    line_steps steps(from, to);
    const int count = steps.count();
    if (pen_ && pen_->style != PEN_NULL && count > 0) {
        const std::uint32_t ink = pixel_value(pen_->colour);
        const bool dotted = pen_->style == PEN_DOT;
        const bool gaps = dotted && background_mode_ == BACKGROUND_OPAQUE;
        const std::uint32_t gap = gaps ? pixel_value(background_) : 0;
        int first, last;
        // Only steps that can touch the surface are walked, yet k still counts from the start of
        // the segment, so clipping does not shift the dots. From dash position 4, step 1 is at 5,
        // a gap, and step 3 is at 7 % 6 = 1, inked.
        steps.steps_within({0, 0, target_.width(), target_.height()}, &first, &last);
        steps.walk(first, last, [&](int k, point p) {
            if (!dotted || (*dash_pos + k) % DOT_PERIOD < DOT_ON)
                plot(p.x, p.y, ink);
            else if (gaps)
                plot(p.x, p.y, gap);
        });
    }
    *dash_pos = (*dash_pos + count) % DOT_PERIOD;
}

void canvas::draw_pen_path(const std::vector<point>& pixels) {
    // A step to a neighbouring pixel (every step of an arc) is a one-pixel segment: its first
    // pixel is drawn, as trace_segment would, without walking it as a line.
    const bool drawn = pen_ && pen_->style != PEN_NULL;
    const std::uint32_t ink = drawn ? pixel_value(pen_->colour) : 0;
    const bool dotted = drawn && pen_->style == PEN_DOT;
    const bool gaps = dotted && background_mode_ == BACKGROUND_OPAQUE;
    const std::uint32_t gap = gaps ? pixel_value(background_) : 0;
    // One dash position runs through the whole path, so dots continue round corners: after a side
    // of 10 steps the next side starts at position 4.
    int dash = 0;
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const point from = pixels[i - 1], to = pixels[i];
        const int dx = to.x - from.x, dy = to.y - from.y;
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
            trace_segment(from, to, &dash);
            continue;
        }
        if (dx == 0 && dy == 0) continue; // no step, nothing drawn
        if (drawn) {
            // dash stays below DOT_PERIOD, both here and in trace_segment, so it can be compared
            // without a remainder.
            if (!dotted || dash < DOT_ON)
                plot(from.x, from.y, ink);
            else if (gaps)
                plot(from.x, from.y, gap);
        }
        dash = (dash + 1) % DOT_PERIOD;
    }
}

bool canvas::move_to(int x, int y, point* previous) {
    if (previous) *previous = position_;
    position_ = {x, y};
    return true;
}

bool canvas::line_to(int x, int y) {
    // The dot pattern starts afresh with each call, unlike in polyline, where it runs on across
    // the points.
    int dash = 0;
    trace_segment(position_, {x, y}, &dash);
    position_ = {x, y};
    return true;
}

// Leaves the current position alone, and draws all but the last point's pixel unless the path
// crosses it elsewhere.
bool canvas::polyline(const point* points, int count) {
    if (points == nullptr || count < 2) return false;
    draw_pen_path(std::vector<point>(points, points + count));
    return true;
}

bool canvas::rectangle(int left, int top, int right, int bottom) {
    const rect box = ordered(left, top, right, bottom);
    if (box.empty()) return true;
    const bool outlined = pen_ && pen_->style != PEN_NULL;
    if (outlined) {
        // The fill leaves a one-pixel frame for the pen. A box from (0, 0) to (10, 6) gets its
        // interior on columns 1 to 8 and rows 1 to 4, and its outline on columns 0 and 9 and rows
        // 0 and 5.
        fill_rect_with_brush({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
        // Anticlockwise from the top right corner, closed.
        draw_pen_path({{box.right - 1, box.top},
                       {box.left, box.top},
                       {box.left, box.bottom - 1},
                       {box.right - 1, box.bottom - 1},
                       {box.right - 1, box.top}});
    } else {
        // Without an outline the interior is one pixel narrower and shorter than the box.
        fill_rect_with_brush({box.left, box.top, box.right - 1, box.bottom - 1});
    }
    return true;
}

bool canvas::arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
                 int y_end) {
    const rect box = ordered(left, top, right, bottom);
    // The start and end points only give directions from the box's centre; if both meet the
    // outline at the same place, the whole ellipse is walked. An empty list comes back for an
    // empty box too, which counts as success.
    std::vector<point> pixels = arc_pixels(box, {x_start, y_start}, {x_end, y_end});
    if (pixels.empty() && !box.empty()) return false; // too large to walk
    draw_pen_path(pixels);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Fills and text

bool canvas::flood_fill(int x, int y, colour_ref border, unsigned mode) {
    if (mode != FLOOD_FILL_BORDER) return false;
    // On a palette surface the border is compared by index, so colours that share a nearest entry
    // are the same border.
    const std::uint32_t border_value = pixel_value(border);
    // The clip test comes first because load must not be asked for a pixel off the surface.
    if (!clipped_in(x, y) || target_.load(x, y) == border_value) return false;
    const int width = target_.width();
    // A pixel may be filled when it lies inside the clip and is not of the border colour.
    const bool wide = target_.bytes_per_pixel() == 2;
    auto row_open = [&](int row, std::uint8_t* open) {
        // Pixels outside the clip keep this 0, so the fill treats the clip's edge like a border.
        std::fill(open, open + width, std::uint8_t{0});
        const std::uint8_t* pixels = target_.row_pixels(row);
        for (const auto& [begin, end] : clip_row(row)) {
            const int from = std::max(begin, 0), to = std::min(end, width);
            // Two-byte pixels are put together low byte first and compared whole, as one differing
            // byte is enough to make the pixel open.
            if (wide) {
                for (int i = from; i < to; ++i)
                    open[i] = static_cast<std::uint32_t>(pixels[2 * i] |
                                                         (pixels[2 * i + 1] << 8)) != border_value;
            } else {
                mark_not_equal(pixels, open, from, to, static_cast<std::uint8_t>(border_value));
            }
        }
    };
    // Painting follows the brush, so a transparent hatch leaves gaps and a null brush changes
    // nothing, though the call still succeeds.
    for (const fill_span& span : flood_spans(x, y, width, target_.height(), row_open))
        fill_span_with_brush(span.y, span.left, span.right);
    return true;
}

// With PANEL_CANVAS_NO_TEXT=1 in the environment no text is drawn: the Windows build's checks
// compare the two builds' pictures outside text by drawing them without.
bool canvas::text_out(int x, int y, const char* text, int length) {
    if (text == nullptr || length < 0) return false;
    // The variable is read once, at the first valid call, and holds for all canvases in the
    // process.
    static const bool no_text = [] {
        const char* value = std::getenv("PANEL_CANVAS_NO_TEXT");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    if (no_text) return true;
    if (!font_) {
        // No font selected yet: "Arial" in 16-pixel cells, kept by the canvas alone.
        const font_handle fallback = create_font({});
        // The object must be fetched before its handle is deleted, since font_ is what keeps it in
        // use afterwards.
        font_ = find_object(fallback);
        delete_object(fallback);
        if (!font_) return false;
    }
    const text_layout layout = lay_out_text(*font_, text, length, {x, y}, align_);
    // The background covers the whole text cell and has to be painted before the glyphs, or it
    // would wipe them out.
    if (background_mode_ == BACKGROUND_OPAQUE) {
        const std::uint32_t back = pixel_value(background_);
        for (int row = layout.cell.top; row < layout.cell.bottom; ++row)
            for (int col = layout.cell.left; col < layout.cell.right; ++col)
                plot(col, row, back);
    }
    const std::uint32_t ink = pixel_value(text_colour_);
    for (const placed_glyph& g : layout.glyphs) {
        const glyph_image& image = *g.image;
        // Glyph pixels are not blended: coverage of 128 or more gets full ink, and 127 leaves the
        // pixel as it was.
        for (int row = 0; row < image.height; ++row)
            for (int col = 0; col < image.width; ++col)
                if (image.coverage[static_cast<std::size_t>(row) * image.width + col] >= 128)
                    plot(g.x + col, g.y + row, ink);
    }
    return true;
}

} // namespace platform
