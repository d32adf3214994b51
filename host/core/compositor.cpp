#include "compositor.h"

#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

constexpr std::uint32_t SCREEN_COLOUR = 0x1C2A3A; // where no window is open: the view outside

// The parts of `a` outside `b`: at most four rectangles.
void subtract(const platform::rect& a, const platform::rect& b, std::vector<platform::rect>& out) {
    const platform::rect cut = a.intersected(b);
    if (cut.empty()) {
        out.push_back(a);
        return;
    }
    const platform::rect parts[] = {{a.left, a.top, a.right, cut.top},
                                    {a.left, cut.bottom, a.right, a.bottom},
                                    {a.left, cut.top, cut.left, cut.bottom},
                                    {cut.right, cut.top, a.right, cut.bottom}};
    for (const platform::rect& part : parts)
        if (!part.empty()) out.push_back(part);
}

// The box holding every rectangle of a list (empty for none).
platform::rect box_of(const std::vector<platform::rect>& rects) {
    platform::rect box;
    for (const platform::rect& r : rects)
        if (!r.empty())
            box = box.empty() ? r
                              : platform::rect{std::min(box.left, r.left), std::min(box.top, r.top),
                                               std::max(box.right, r.right),
                                               std::max(box.bottom, r.bottom)};
    return box;
}

// The pixels of a gauge placed at `place` whose boxes meet the part `changed` of its canvas.
platform::rect scaled_part(const platform::rect& changed, const image& canvas,
                           const platform::rect& place) {
    if (changed.empty()) return {};
    auto first = [](int source, int size, int target) {
        return std::max(0, static_cast<int>(static_cast<std::int64_t>(source) * target / size) - 1);
    };
    auto end = [](int source, int size, int target) {
        return std::min(target,
                        static_cast<int>(static_cast<std::int64_t>(source) * target / size) + 2);
    };
    return {place.left + first(changed.left, canvas.width, place.width()),
            place.top + first(changed.top, canvas.height, place.height()),
            place.left + end(changed.right, canvas.width, place.width()),
            place.top + end(changed.bottom, canvas.height, place.height())};
}

// A gauge's rectangle on its window's picture at the screen's scale.
platform::rect scaled_place(const gauge_instance& g, double scale) {
    auto at = [&](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {at(g.x), at(g.y), at(g.x + g.width), at(g.y + g.height)};
}

// `source` scaled to the w x h rectangle at (x, y), only where it falls within `bounds`: the
// scaled piece and where it lies.
piece scaled_within(const image& source, int x, int y, int w, int h, const platform::rect& bounds,
                    bool see_through, platform::rect* at) {
    *at = platform::rect::sized(x, y, w, h).intersected(bounds);
    if (at->empty() || source.width <= 0 || source.height <= 0) {
        *at = {};
        return {};
    }
    const box_filter columns(source.width, w, at->left - x, at->width());
    const box_filter rows(source.height, h, at->top - y, at->height());
    return piece_of(scale_piece(source, columns, rows, see_through));
}

// Whether a piece at `at` of a window placed at `window` meets `clip` of the screen.
bool meets(const platform::rect& at, const platform::rect& window, const platform::rect& clip) {
    return !platform::rect{at.left + window.left, at.top + window.top, at.right + window.left,
                           at.bottom + window.top}
                .intersected(clip)
                .empty();
}

// The rectangles clipped to `bounds`, those that overlap joined into one, so that no screen pixel
// is composed twice.
void merge_overlapping(std::vector<platform::rect>& rects, const platform::rect& bounds) {
    for (platform::rect& r : rects)
        r = r.intersected(bounds);
    std::erase_if(rects, [](const platform::rect& r) { return r.empty(); });
    // Passes until one joins none: a rectangle grown by a join may meet one passed before it.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size();) {
                if (rects[i].intersected(rects[j]).empty()) {
                    ++j;
                    continue;
                }
                rects[i] = box_of({rects[i], rects[j]});
                rects[j] = rects.back();
                rects.pop_back();
                joined = true;
            }
    }
}

// Joins parts that overlap or touch where the box round two costs no more pixels to scale than
// the two apart (adjacent bands of a change overlap by the pixels their edges share): each pixel
// of a part scales the same however the parts are cut.
void join_neighbours(std::vector<platform::rect>& parts) {
    auto area = [](const platform::rect& r) {
        return static_cast<std::int64_t>(r.width()) * r.height();
    };
    constexpr std::int64_t PART_COST = 256; // pixels a part's own set-up costs, about
    std::sort(parts.begin(), parts.end(),
              [](const platform::rect& a, const platform::rect& b) { return a.top < b.top; });
    std::vector<platform::rect> joined;
    for (const platform::rect& part : parts) {
        if (!joined.empty()) {
            platform::rect& last = joined.back();
            const platform::rect box = box_of({last, part});
            if (part.top <= last.bottom && area(box) <= area(last) + area(part) + PART_COST) {
                last = box;
                continue;
            }
        }
        joined.push_back(part);
    }
    parts.swap(joined);
}

} // namespace

background_tiles::background_tiles(std::shared_ptr<const compact_picture> picture, int width,
                                   int height)
    : picture_(std::move(picture)), width_(width), height_(height),
      columns_((width + TILE - 1) / TILE) {
    tiles_.resize(static_cast<std::size_t>(columns_) *
                  static_cast<std::size_t>((height + TILE - 1) / TILE));
}

const image& background_tiles::tile(int column, int row) const {
    image& t = tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(column)];
    if (t.width == 0) {
        const int x = column * TILE, y = row * TILE;
        const box_filter across(picture_->width, width_, x, std::min(TILE, width_ - x));
        const box_filter down(picture_->height, height_, y, std::min(TILE, height_ - y));
        // Only the part of the picture the tile's filters read is made colours.
        const platform::rect from{across.first_source(), down.first_source(), across.end_source(),
                                  down.end_source()};
        image region;
        picture_->copy_region(from, region);
        t = scale_piece(region, across, down, false, from.top_left());
        for (std::uint32_t& c : t.pixels)
            c &= 0xFFFFFF;
    }
    return t;
}

void background_tiles::copy_row(int y, int left, int right, std::uint32_t* to) const {
    const int row = y / TILE, in_row = y - row * TILE;
    for (int x = left; x < right;) {
        const int column = x / TILE, end = std::min(right, (column + 1) * TILE);
        const image& t = tile(column, row);
        std::memcpy(to, t.row(in_row) + (x - column * TILE),
                    static_cast<std::size_t>(end - x) * sizeof(std::uint32_t));
        to += end - x;
        x = end;
    }
}

std::shared_ptr<background_tiles>
compositor::scaled_background(const std::shared_ptr<const compact_picture>& picture, int w, int h) {
    auto key = std::make_tuple(picture.get(), w, h);
    auto it = scaled_.find(key);
    if (it != scaled_.end()) return it->second;
    return scaled_[key] = std::make_shared<background_tiles>(picture, w, h);
}

platform::rect compositor::shown_box(int index, const platform::rect& r) const {
    auto above = std::find(stacking_.begin(), stacking_.end(), index);
    if (above == stacking_.end()) return {};
    const platform::rect on_screen = place_of(index);
    std::vector<platform::rect> parts{platform::rect{r.left + on_screen.left, r.top + on_screen.top,
                                                     r.right + on_screen.left,
                                                     r.bottom + on_screen.top}
                                          .intersected({0, 0, screen_w_, screen_h_})},
        rest;
    if (parts[0].empty()) return {};
    for (++above; above != stacking_.end() && !parts.empty(); ++above) {
        rest.clear();
        for (const platform::rect& part : parts)
            subtract(part, area_of(*above), rest);
        parts.swap(rest);
    }
    const platform::rect box = box_of(parts);
    if (box.empty()) return {};
    return {box.left - on_screen.left, box.top - on_screen.top, box.right - on_screen.left,
            box.bottom - on_screen.top};
}

// Which gauges show on the screen: none of a closed window, nor one the windows above cover
// wholly. A gauge that shows again is drawn now if its drawing waited; one that does not show
// keeps no piece.
void compositor::mark_shown() {
    for (std::size_t index = 0; index < windows_.size(); ++index) {
        const bool open = std::find(stacking_.begin(), stacking_.end(), static_cast<int>(index)) !=
                          stacking_.end();
        for (gauge_instance* g : *windows_[index].gauges) {
            record& r = record_of(*g);
            // What a gauge draws beyond its picture is not followed here: such a gauge shows
            // while its window is open.
            r.shown =
                open && (r.beyond.width > 0 ||
                         !shown_box(static_cast<int>(index), scaled_place(*g, scale_)).empty());
            if (r.shown && r.drawing_waits) render(*g, r);
            // Nothing of a piece that does not show is laid: it is scaled again when it shows,
            // which comes with a composition of the whole screen.
            if (!r.shown && r.piece.valid) r.piece = gauge_piece{};
        }
    }
}

// Scales a gauge to its place anew when it was drawn since, or moved, or the scale changed, only
// where it shows (what windows above hide waits in `stale`); the screen rectangles it covered and
// covers are marked changed. A gauge whose elements can all be drawn at the screen's scale is
// drawn so instead (draw_piece_on_screen).
void compositor::update_piece(int window_index, gauge_instance& g, record& r) {
    gauge_piece& piece = r.piece;
    const platform::rect place = scaled_place(g, scale_);
    const bool shown = g.installed && r.canvas.width > 0;
    if (shown && r.beyond.width <= 0 && !place.empty() &&
        (place.width() != r.canvas.width || place.height() != r.canvas.height) &&
        draws_on_screen(g)) {
        draw_piece_on_screen(window_index, g, r, place);
        return;
    }
    if (r.canvas_waits) draw_canvas(g, r); // it was drawn straight at the screen's scale
    auto mark = [&](const platform::rect& r) { mark_on_screen(window_index, r); };
    // The filters of the whole gauge at its place, made once for each size and place.
    auto whole_filters = [&]() -> gauge_piece& {
        auto fits = [](const box_filter& f, int source, int target) {
            return f.source_size == source && f.target_size == target && f.first_target == 0 &&
                   static_cast<int>(f.spans.size()) == target;
        };
        if (!fits(piece.columns, r.canvas.width, place.width()))
            piece.columns = box_filter(r.canvas.width, place.width(), 0, place.width());
        if (!fits(piece.rows, r.canvas.height, place.height()))
            piece.rows = box_filter(r.canvas.height, place.height(), 0, place.height());
        return piece;
    };
    // Scales the parts of the piece again where they show; what stays hidden is kept stale.
    auto rescale = [&](const std::vector<platform::rect>& parts) {
        std::vector<platform::rect> hidden;
        std::vector<std::pair<int, int>> rows_scaled; // of the piece, top and bottom
        for (const platform::rect& part : parts) {
            const platform::rect seen = part.intersected(shown_box(window_index, part));
            if (seen.empty()) {
                hidden.push_back(part);
                continue;
            }
            subtract(part, seen, hidden);
            thread_local box_filter columns, rows;
            whole_filters().columns.part(seen.left - place.left, seen.width(), columns);
            piece.rows.part(seen.top - place.top, seen.height(), rows);
            piece.pixels.scale_in(r.canvas, columns, rows, true, seen.left - piece.at.left,
                                  seen.top - piece.at.top);
            rows_scaled.emplace_back(seen.top - piece.at.top, seen.bottom - piece.at.top);
            mark(seen);
        }
        // The runs found once for each row scaled again, however many parts it crosses.
        std::sort(rows_scaled.begin(), rows_scaled.end());
        for (std::size_t i = 0; i < rows_scaled.size();) {
            auto [top, bottom] = rows_scaled[i];
            for (++i; i < rows_scaled.size() && rows_scaled[i].first <= bottom; ++i)
                bottom = std::max(bottom, rows_scaled[i].second);
            piece.pixels.find_runs(top, bottom);
        }
        piece.stale = box_of(hidden);
    };
    const bool same_place =
        piece.valid && !piece.screen && piece.place == place && piece.scale == scale_;
    if (piece.valid == shown && (!shown || (piece.drawing == r.drawings && same_place))) {
        // Nothing drawn since: only what was hidden and shows now.
        if (shown && !piece.stale.empty() && !shown_box(window_index, piece.stale).empty())
            rescale({piece.stale});
        return;
    }
    if (shown && same_place && piece.drawing + 1 == r.drawings && r.beyond.width <= 0 &&
        piece.pixels.covered.width == piece.at.width()) {
        // Drawn once since: only the part of the piece over what that drawing changed.
        piece.drawing = r.drawings;
        std::vector<platform::rect> parts;
        for (const platform::rect& changed : r.changed) {
            const platform::rect part = scaled_part(changed, r.canvas, place).intersected(piece.at);
            if (!part.empty()) parts.push_back(part);
        }
        if (!piece.stale.empty()) parts.push_back(piece.stale);
        join_neighbours(parts);
        if (!parts.empty()) rescale(parts);
        return;
    }
    if (piece.valid) {
        mark(piece.at);
        mark(piece.beyond_at);
    }
    piece = gauge_piece{};
    piece.valid = shown;
    if (!shown) return;
    piece.drawing = r.drawings;
    piece.place = place;
    piece.scale = scale_;
    const background_tiles& scaled = *scaled_of_[static_cast<std::size_t>(window_index)];
    const platform::rect bounds{0, 0, scaled.width(), scaled.height()};
    piece.pixels = scaled_within(r.canvas, place.left, place.top, place.width(), place.height(),
                                 bounds, true, &piece.at);
    piece.beyond = beyond_piece(r, place, bounds, &piece.beyond_at);
    mark(piece.at);
    mark(piece.beyond_at);
}

void compositor::mark_on_screen(int window_index, const platform::rect& r) {
    const platform::rect on_screen = place_of(window_index);
    if (!r.empty())
        changed_.push_back(platform::rect{r.left + on_screen.left, r.top + on_screen.top,
                                          r.right + on_screen.left, r.bottom + on_screen.top});
}

// A gauge the screen shows scaled whose elements can all be drawn at the screen's scale: its piece
// drawn so, whole, at each drawing (its turned pictures sampled once at the screen's pixels, its
// fixed ones laid as scaled once for the place), where it lies on the window's picture.
void compositor::draw_piece_on_screen(int window_index, const gauge_instance& g, record& r,
                                      const platform::rect& place) {
    gauge_piece& piece = r.piece;
    const bool same_place = piece.valid && piece.screen && piece.place == place &&
                            piece.scale == scale_ &&
                            piece.screen->made_for(r.canvas.width, r.canvas.height);
    if (same_place && piece.drawing == r.drawings) return;
    if (!same_place) {
        if (piece.valid) {
            mark_on_screen(window_index, piece.at);
            mark_on_screen(window_index, piece.beyond_at);
        }
        piece = gauge_piece{};
        piece.valid = true;
        piece.place = place;
        piece.scale = scale_;
        const background_tiles& scaled = *scaled_of_[static_cast<std::size_t>(window_index)];
        piece.at = place.intersected({0, 0, scaled.width(), scaled.height()});
        if (piece.at.empty()) {
            piece.at = {};
            piece.drawing = r.drawings;
            return;
        }
        piece.screen =
            std::make_unique<screen_canvas>(r.canvas.width, r.canvas.height, place, piece.at);
        piece.pixels.covered = image(piece.at.width(), piece.at.height());
    }
    piece.drawing = r.drawings;
    // Drawn over the last drawing; only where it may have changed are runs found and the screen
    // composed again.
    piece.screen->start(piece.pixels.covered);
    draw_tree_on_screen(host_, g, *piece.screen);
    const platform::rect changed = piece.screen->finish(piece.pixels.covered);
    if (changed.empty()) return;
    piece.pixels.find_runs(changed.top, changed.bottom);
    mark_on_screen(window_index, {piece.at.left + changed.left, piece.at.top + changed.top,
                                  piece.at.left + changed.right, piece.at.top + changed.bottom});
}

// A window's background within `clip` of the screen, except where a whole run of one of its
// pieces will cover it: those pixels are laid once, by the piece.
void compositor::lay_background(int index, const platform::rect& clip) {
    const platform::rect on_screen = place_of(index);
    background_tiles& scaled = *scaled_of_[static_cast<std::size_t>(index)];
    struct covered_span {
        int y, left, right;
        bool operator<(const covered_span& o) const { return y != o.y ? y < o.y : left < o.left; }
    };
    thread_local std::vector<covered_span> covered;
    covered.clear();
    for (const record* each : records_of_[static_cast<std::size_t>(index)]) {
        const gauge_piece& piece = each->piece;
        if (!piece.valid || !meets(piece.at, on_screen, clip)) continue;
        const int x0 = on_screen.left + piece.at.left, y0 = on_screen.top + piece.at.top;
        const auto& runs = piece.pixels.runs;
        auto run = std::lower_bound(runs.begin(), runs.end(), clip.top - y0,
                                    [](const piece::run& r, int row) { return r.y < row; });
        for (; run != runs.end() && y0 + run->y < clip.bottom; ++run) {
            if (!run->whole) continue;
            const int left = std::max(x0 + run->x, clip.left),
                      right = std::min(x0 + run->x + run->length, clip.right);
            if (left < right) covered.push_back({y0 + run->y, left, right});
        }
    }
    std::sort(covered.begin(), covered.end());
    auto copy = [&](int y, int left, int right) {
        if (left < right)
            scaled.copy_row(y - on_screen.top, left - on_screen.left, right - on_screen.left,
                            target_.row(y) + left);
    };
    auto span = covered.begin();
    for (int y = clip.top; y < clip.bottom; ++y) {
        int x = clip.left;
        for (; span != covered.end() && span->y == y; ++span) {
            copy(y, x, span->left);
            x = std::max(x, span->right);
        }
        copy(y, x, clip.right);
    }
}

platform::rect compositor::area_of(int index) const {
    const screen_window& w = windows_[static_cast<std::size_t>(index)];
    return w.frame_place.empty() ? w.place : box_of({w.place, w.frame_place});
}

// One rectangle of the screen from the open windows' pieces, bottom window first; each window
// only where no window above it covers the rectangle (a window's picture and its title bar cover
// their rectangles). A title bar lies over its own window.
void compositor::compose_rect(const platform::rect& r) {
    std::vector<platform::rect> parts{r}, rest;
    for (auto above = stacking_.rbegin(); above != stacking_.rend(); ++above) {
        rest.clear();
        for (const platform::rect& part : parts)
            subtract(part, area_of(*above), rest);
        parts.swap(rest);
    }
    for (const platform::rect& part : parts)
        fill_rect(target_, part, SCREEN_COLOUR);
    for (std::size_t i = 0; i < stacking_.size(); ++i) {
        const int index = stacking_[i];
        const screen_window& w = windows_[static_cast<std::size_t>(index)];
        const platform::rect on_screen = w.place;
        // What of the rectangle this window shows: its own part, less the windows above.
        parts.assign(1, area_of(index).intersected(r));
        if (parts[0].empty()) continue;
        for (std::size_t j = i + 1; j < stacking_.size() && !parts.empty(); ++j) {
            rest.clear();
            for (const platform::rect& part : parts)
                subtract(part, area_of(stacking_[j]), rest);
            parts.swap(rest);
        }
        for (const platform::rect& shown : parts) {
            const platform::rect clip = shown.intersected(on_screen);
            if (!clip.empty()) {
                lay_background(index, clip);
                for (const record* each : records_of_[static_cast<std::size_t>(index)]) {
                    const gauge_piece& piece = each->piece;
                    if (!piece.valid) continue;
                    if (meets(piece.at, on_screen, clip))
                        lay_piece(piece.pixels, target_, on_screen.left + piece.at.left,
                                  on_screen.top + piece.at.top, clip);
                    if (meets(piece.beyond_at, on_screen, clip))
                        lay_piece(piece.beyond, target_, on_screen.left + piece.beyond_at.left,
                                  on_screen.top + piece.beyond_at.top, clip);
                }
            }
            if (w.frame)
                copy_rect(*w.frame, target_, w.frame_place.left, w.frame_place.top,
                          shown.intersected(w.frame_place));
        }
    }
}

void compositor::new_screen() {
    rescale_all();
    screen_ = image();
    target_ = {};
    screen_w_ = screen_h_ = 0;
    scaled_.clear();
}

void compositor::rescale_all() {
    for (auto& [gauge, r] : records_)
        r.piece = gauge_piece{};
    recompose_all();
}

const gauge_piece* compositor::piece_of(const gauge_instance& gauge) const {
    auto it = records_.find(&gauge);
    return it != records_.end() ? &it->second.piece : nullptr;
}

const image& compositor::compose(int width, int height, double scale,
                                 const std::vector<screen_window>& windows,
                                 const std::vector<int>& stacking) {
    const int w = std::max(1, width), h = std::max(1, height);
    if (screen_.width != w || screen_.height != h) screen_ = image(w, h, SCREEN_COLOUR);
    compose_on(screen_, scale, windows, stacking);
    return screen_;
}

void compositor::compose_into(pixel_rows target, double scale,
                              const std::vector<screen_window>& windows,
                              const std::vector<int>& stacking) {
    screen_ = image(); // the target holds the screen
    compose_on(target, scale, windows, stacking);
}

void compositor::recompose(const platform::rect& r) {
    if (!r.empty()) asked_.push_back(r);
}

void compositor::compose_on(pixel_rows target, double scale,
                            const std::vector<screen_window>& windows,
                            const std::vector<int>& stacking) {
    changed_.clear();
    const int w = target.width, h = target.height;
    const bool resized = w != screen_w_ || h != screen_h_;
    // Pixels the last composition did not lay (a new target) are laid whole.
    const bool new_target = target != target_;
    screen_w_ = w;
    screen_h_ = h;
    scale_ = scale;
    target_ = target;
    if (resized) scaled_.clear();
    windows_ = windows;
    stacking_ = stacking;
    // Another screen, or one whose open windows changed or moved, is composed whole.
    bool whole = new_target || composed_.size() != stacking_.size();
    for (std::size_t i = 0; i < stacking_.size() && !whole; ++i) {
        const screen_window& now = windows_[static_cast<std::size_t>(stacking_[i])];
        const screen_window& then = composed_[i];
        whole = now.place != then.place || now.picture != then.picture ||
                now.gauges != then.gauges || now.frame_place != then.frame_place ||
                now.frame != then.frame;
    }
    mark_shown();
    scaled_of_.resize(windows_.size());
    records_of_.resize(windows_.size());
    for (int index : stacking_) {
        const screen_window& window = windows_[static_cast<std::size_t>(index)];
        const platform::rect r = window.place;
        scaled_of_[static_cast<std::size_t>(index)] =
            scaled_background(window.picture, r.width(), r.height());
        std::vector<record*>& records = records_of_[static_cast<std::size_t>(index)];
        records.clear();
        for (gauge_instance* g : *window.gauges) {
            record& r = record_of(*g);
            if (r.shown) update_piece(index, *g, r);
            records.push_back(&r);
        }
    }
    if (whole)
        changed_.assign(1, platform::rect{0, 0, w, h});
    else
        changed_.insert(changed_.end(), asked_.begin(), asked_.end());
    asked_.clear();
    merge_overlapping(changed_, platform::rect{0, 0, w, h});
    for (const platform::rect& r : changed_)
        compose_rect(r);
    composed_.clear();
    for (int index : stacking_)
        composed_.push_back(windows_[static_cast<std::size_t>(index)]);
}

// ---------------------------------------------------------------------------------------------
// The gauges' drawings

namespace {

// The pixels that differ between two pictures of one size, as boxes within bands of CHANGE_BAND
// rows: a box for each cluster of changes in a band, changes CHANGE_GAP or more unchanged pixels
// apart in separate boxes. Two needles turning side by side are scaled again apart, not as the box
// round both, and neither is the card between them that stayed as it was.
constexpr int CHANGE_BAND = 8;
constexpr int CHANGE_GAP = 8;

// Adds a run of changed pixels of row y to the boxes of its band (those of `parts` from `first`
// on): into a box it lies near, joining the boxes it brings near each other.
void add_changed_run(std::vector<platform::rect>& parts, std::size_t first, int left, int right,
                     int y) {
    auto near = [](const platform::rect& box, int l, int r) {
        return l < box.right + CHANGE_GAP && box.left < r + CHANGE_GAP;
    };
    std::size_t at = first;
    while (at < parts.size() && !near(parts[at], left, right))
        ++at;
    if (at == parts.size()) {
        parts.push_back({left, y, right, y + 1});
        return;
    }
    platform::rect box = parts[at];
    box = {std::min(box.left, left), box.top, std::max(box.right, right), y + 1};
    for (std::size_t other = first; other < parts.size();) {
        if (other == at || !near(parts[other], box.left, box.right)) {
            ++other;
            continue;
        }
        box = box_of({box, parts[other]});
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(other));
        if (other < at) --at;
        other = first; // the grown box may now lie near one passed
    }
    parts[at] = box;
}

// The first x from `x` on where the rows differ (or w): with SSE2 sixteen, then four pixels at a
// time (as quick as memcmp over an unchanged row, so one pass finds both whether and where).
int first_difference(const std::uint32_t* p, const std::uint32_t* q, int x, int w) {
#if defined(__SSE2__)
    auto same4 = [&](int at) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + at)));
    };
    for (; x + 16 <= w; x += 16) {
        const __m128i same = _mm_and_si128(_mm_and_si128(same4(x), same4(x + 4)),
                                           _mm_and_si128(same4(x + 8), same4(x + 12)));
        if (_mm_movemask_epi8(same) != 0xFFFF) break;
    }
    for (; x + 4 <= w; x += 4) {
        const __m128i same =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + x)));
        if (_mm_movemask_epi8(same) != 0xFFFF) break;
    }
#endif
    while (x < w && p[x] == q[x])
        ++x;
    return x;
}

void changed_parts_of(const image& a, const image& b, std::vector<platform::rect>& parts) {
    parts.clear();
    std::size_t band_first = 0; // the first box of the band of the last changed row
    int band = -1;
    for (int y = 0; y < a.height; ++y) {
        const std::uint32_t* p = a.row(y);
        const std::uint32_t* q = b.row(y);
        int x = first_difference(p, q, 0, a.width);
        if (x == a.width) continue;
        if (y / CHANGE_BAND != band) {
            band = y / CHANGE_BAND;
            band_first = parts.size();
        }
        for (; x < a.width; x = first_difference(p, q, x, a.width)) {
            // A run of changes, ended by CHANGE_GAP unchanged pixels (or the row's end).
            const int left = x;
            int right = ++x;
            for (; x < a.width && x - right < CHANGE_GAP; ++x)
                if (p[x] != q[x]) right = x + 1;
            add_changed_run(parts, band_first, left, right, y);
        }
    }
}

} // namespace

void compositor::prepare(const gauge_instance& gauge, platform::point size,
                         const platform::rect& beyond) {
    record& r = record_of(gauge);
    r.canvas = image(size.x, size.y);
    r.beyond = beyond.empty() ? image() : image(beyond.width(), beyond.height());
    r.beyond_origin = beyond.empty() ? platform::point{} : beyond.top_left();
    r.must_draw = true;
    r.piece.screen.reset(); // it holds the pictures of the gauge's last install
}

void compositor::forget(const gauge_instance& gauge) {
    records_.erase(&gauge);
}

const compositor::record& compositor::find(const gauge_instance& gauge) const {
    static const record none;
    auto it = records_.find(&gauge);
    return it != records_.end() ? it->second : none;
}

platform::rect compositor::beyond_box(const gauge_instance& gauge) const {
    const record& r = find(gauge);
    return platform::rect::sized(r.beyond_origin.x, r.beyond_origin.y, r.beyond.width,
                                 r.beyond.height);
}

void compositor::draw(gauge_instance& gauge) {
    record& r = record_of(gauge);
    r.drawing_waits = !r.shown;
    if (r.drawing_waits) return; // drawn when it shows again, or its picture is read
    render(gauge, r);
}

void compositor::draw_waiting(gauge_instance& gauge) {
    record& r = record_of(gauge);
    if (r.drawing_waits) render(gauge, r);
}

void compositor::draw_anew(gauge_instance& gauge) {
    record& r = record_of(gauge);
    r.must_draw = true;
    render(gauge, r);
    if (r.canvas_waits) draw_canvas(gauge, r);
}

const image& compositor::picture(gauge_instance& gauge) {
    return drawn_canvas(gauge);
}

// The gauge's own picture as it stands now: a waiting drawing drawn, and a gauge drawn straight at
// the screen's scale drawn at its own pixels.
const image& compositor::drawn_canvas(gauge_instance& gauge) {
    draw_waiting(gauge);
    record& r = record_of(gauge);
    if (r.canvas_waits) draw_canvas(gauge, r);
    return r.canvas;
}

// A new drawing unless its elements show what they showed at the last one: the tree drawn into
// the canvas, and what it draws beyond its root picture into `beyond`; for a gauge drawn straight
// at the screen's scale, its canvas waits until it is read and its piece is drawn at the next
// composition.
void compositor::render(gauge_instance& gauge, record& r) {
    r.drawing_waits = false;
    thread_local std::vector<unsigned char> look;
    gauge_look(host_, gauge, look);
    if (!r.must_draw && look == r.drawn_look) return; // it shows what it showed
    r.drawn_look.swap(look);
    ++r.drawings;
    r.canvas_new = r.canvas_new || r.must_draw;
    r.must_draw = false;
    r.canvas_waits = true;
    if (!r.piece.screen) draw_canvas(gauge, r);
}

// The tree drawn into the canvas as it stands now, and what changed since the canvas's last
// drawing: the parts that differ when that was the drawing before, the whole canvas otherwise.
void compositor::draw_canvas(gauge_instance& gauge, record& r) {
    const bool first = r.canvas_new || r.canvas_drawing + 1 != r.drawings ||
                       r.before.width != r.canvas.width || r.before.height != r.canvas.height;
    r.canvas_waits = false;
    r.canvas_new = false;
    r.canvas_drawing = r.drawings;
    std::swap(r.before, r.canvas);
    if (r.canvas.width != r.before.width || r.canvas.height != r.before.height)
        r.canvas = image(r.before.width, r.before.height);
    draw_tree(host_, gauge, r.canvas, {});
    if (first || r.beyond.width > 0)
        r.changed.assign(1, platform::rect{0, 0, r.canvas.width, r.canvas.height});
    else
        changed_parts_of(r.before, r.canvas, r.changed);
    if (r.beyond.width <= 0) return;
    // The tree reaches beyond the root picture: drawn again into the picture of what lies there,
    // which keeps only what falls outside the root picture.
    draw_tree(host_, gauge, r.beyond, r.beyond_origin);
    const platform::rect root =
        platform::rect{0, 0, r.canvas.width, r.canvas.height}.intersected(platform::rect::sized(
            r.beyond_origin.x, r.beyond_origin.y, r.beyond.width, r.beyond.height));
    if (!root.empty())
        fill_rect(r.beyond,
                  {root.left - r.beyond_origin.x, root.top - r.beyond_origin.y,
                   root.right - r.beyond_origin.x, root.bottom - r.beyond_origin.y},
                  0);
}

// What a gauge placed at `place` draws beyond its root picture, scaled as it lands at the scale
// of its root picture there, only where it falls within `bounds`: the piece and where it lies
// (*at).
piece compositor::beyond_piece(const record& r, const platform::rect& place,
                               const platform::rect& bounds, platform::rect* at) const {
    *at = {};
    if (r.beyond.width <= 0 || r.canvas.width <= 0 || r.canvas.height <= 0) return {};
    // At the root picture's scale, so that gauge pixel (u, v) lands where it does on the gauge:
    // as the part of a picture from gauge pixel (0, 0) to the far edge of what lies beyond.
    const double sx = static_cast<double>(place.width()) / r.canvas.width;
    const double sy = static_cast<double>(place.height()) / r.canvas.height;
    const platform::point o = r.beyond_origin;
    const int full_w = o.x + r.beyond.width, full_h = o.y + r.beyond.height;
    const int w = static_cast<int>(std::lround(full_w * sx)),
              h = static_cast<int>(std::lround(full_h * sy));
    if (w <= 0 || h <= 0) return {};
    // The target pixels whose boxes meet what lies beyond, and of those the ones within bounds.
    auto first = [](int source, int full, int target) {
        return std::max(0, static_cast<int>(static_cast<std::int64_t>(source) * target / full) - 1);
    };
    auto end = [](int source, int full, int target) {
        return std::min(target,
                        static_cast<int>(static_cast<std::int64_t>(source) * target / full) + 2);
    };
    platform::rect reach{place.left + first(o.x, full_w, w), place.top + first(o.y, full_h, h),
                         place.left + end(full_w, full_w, w), place.top + end(full_h, full_h, h)};
    *at = reach.intersected(bounds);
    if (at->empty()) {
        *at = {};
        return {};
    }
    const box_filter columns(full_w, w, at->left - place.left, at->width());
    const box_filter rows(full_h, h, at->top - place.top, at->height());
    return host::piece_of(scale_piece(r.beyond, columns, rows, true, o));
}

// A gauge's picture scaled into (x, y, w, h) of `target`, and over it what it draws beyond its
// root picture at that scale, black see-through.
void compositor::lay_gauge(const record& r, image& target, int x, int y, int w, int h) const {
    image_scale_into(r.canvas, target, x, y, w, h);
    platform::rect at;
    const platform::rect bounds{0, 0, target.width, target.height};
    const piece beyond = beyond_piece(r, platform::rect::sized(x, y, w, h), bounds, &at);
    lay_piece(beyond, target, at.left, at.top, bounds);
}

image compositor::compose_gauge(gauge_instance& gauge, int width, int height) {
    drawn_canvas(gauge);
    const record& r = record_of(gauge);
    if (r.canvas.width <= 0 || r.canvas.height <= 0) return image(1, 1);
    if (width <= 0) {
        width = r.canvas.width;
        height = r.canvas.height;
    } else if (height <= 0) {
        height = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) *
                                                          r.canvas.height / r.canvas.width)));
    }
    // As large as the gauge and what it draws beyond reach at that scale.
    platform::rect at;
    const platform::rect place{0, 0, width, height};
    beyond_piece(r, place, {0, 0, PANEL_COORDINATE_MAX * 4, PANEL_COORDINATE_MAX * 4}, &at);
    image result(std::max(width, at.right), std::max(height, at.bottom), 0);
    lay_gauge(r, result, 0, 0, width, height);
    return result;
}

image compositor::compose_panel(int width, int height) {
    const auto& gauges = host_.gauges();
    if (width <= 0 || height <= 0) {
        for (auto& g : gauges) {
            width = std::max(width, g->x + g->width);
            height = std::max(height, g->y + g->height);
        }
    }
    image result(std::max(width, 1), std::max(height, 1), 0x202020);
    for (auto& g : gauges)
        drawn_canvas(*g);
    for (auto& g : gauges) {
        const record& r = record_of(*g);
        if (!g->installed || r.canvas.width <= 0) continue;
        lay_gauge(r, result, g->x, g->y, g->width, g->height);
    }
    return result;
}

} // namespace host
