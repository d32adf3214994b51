/*
 * Draws a scaled gauge between start and finish, on pixels borrowed from the caller's kept image.
 * Scaled pictures and mask windows are built on first use and cached by picture address and
 * position, so a picture must keep its address and contents while the canvas lives. Each drawing
 * records, row by row, which columns were laid again and which were changed after the first
 * picture. The next drawing uses that record to repair only the changed columns, and finish turns
 * it into the box of pixels that may differ.
 */
#include "screen_canvas.h"

#include <algorithm>
#include <cstring>

namespace host {

// Both filters cover the whole place but yield only the columns and rows of `at`, so a part is
// scaled exactly as it would be within the whole.
screen_canvas::screen_canvas(int canvas_w, int canvas_h, const platform::rect& place,
                             const platform::rect& at)
    : columns_(canvas_w, place.width(), at.left - place.left, at.width()),
      rows_(canvas_h, place.height(), at.top - place.top, at.height()),
      scale_x_(static_cast<double>(place.width()) / canvas_w),
      scale_y_(static_cast<double>(place.height()) / canvas_h), left_(at.left - place.left),
      top_(at.top - place.top), pixels_(at.width(), at.height()) {}

// Only the view fields are filled in; the placement itself stays in gauge pixels.
placement screen_canvas::on_screen(placement at) const {
    at.view_x = scale_x_, at.view_y = scale_y_;
    at.view_left = left_, at.view_top = top_;
    return at;
}

const screen_canvas::layer& screen_canvas::layer_of(const picture& pic, int x, int y) {
    // The map never moves its entries, so first_ can keep pointing at a layer while others are
    // added.
    auto [it, made] = layers_.try_emplace(key{&pic, x, y});
    if (!made) return it->second;
    image source(static_cast<int>(pic.width()), static_cast<int>(pic.height()));
    std::memcpy(source.pixels.data(), pic.colours(), source.pixels.size() * sizeof(std::uint32_t));
    layer& l = it->second;
    l.covered = scale_piece(source, columns_, rows_, true, {x, y});
    l.runs = piece_of(l.covered).runs;
    // One span a row, empty where no run falls, so that rows can be looked up by index.
    l.reach.assign(static_cast<std::size_t>(l.covered.height), span{});
    for (const piece::run& run : l.runs) { // left to right along each row
        span& reach = l.reach[static_cast<std::size_t>(run.y)];
        // The first run of a row sets the left edge and each later one moves the right: runs at 2
        // to 5 and 9 to 12 give the span [2, 12), gap included.
        if (reach.empty()) reach.left = run.x;
        reach.right = run.x + run.length;
    }
    return l;
}

void screen_canvas::start(image& kept) {
    // The swap brings in the last drawing without copying. Its buffer address is compared with
    // drawn_ to tell whether these are still the pixels that first_ and touched_ describe.
    std::swap(pixels_, kept);
    // Pixels that are not the last drawing's are drawn whole.
    if (pixels_.pixels.data() != drawn_) first_ = nullptr;
    const int w = static_cast<int>(columns_.spans.size()), h = static_cast<int>(rows_.spans.size());
    if (pixels_.width != w || pixels_.height != h) pixels_ = image(w, h);
    clear();
}

platform::rect screen_canvas::finish(image& kept) {
    // Clearing was put off until now; without this the last drawing would remain in `kept`.
    if (blank_) pixels(); // nothing drawn: nothing covered
    platform::rect box;
    if (restored_all_ || touched_all_) {
        box = {0, 0, pixels_.width, pixels_.height};
    } else {
        // A pixel may differ if it was repaired from the last drawing or changed in this one, so
        // each row joins both spans. With [10, 20) restored and [30, 40) touched in row 5, and [4,
        // 6) touched in row 8, the box is left 4, top 5, right 40, bottom 9.
        for (int y = 0; y < pixels_.height; ++y) {
            const span& a = restored_[static_cast<std::size_t>(y)];
            const span& b = touched_[static_cast<std::size_t>(y)];
            if (a.empty() && b.empty()) continue;
            const int left = a.empty() ? b.left : b.empty() ? a.left : std::min(a.left, b.left);
            // An empty span has right 0 here, so it never wins the maximum.
            const int right = std::max(a.right, b.right);
            box = box.empty() ? platform::rect{left, y, right, y + 1}
                              : platform::rect{std::min(box.left, left), box.top,
                                               std::max(box.right, right), y + 1};
        }
    }
    // Taken before the swap: the buffer moves into `kept` with its address unchanged, and start
    // looks for that address.
    drawn_ = pixels_.pixels.data();
    std::swap(pixels_, kept);
    return box;
}

image& screen_canvas::pixels() {
    if (blank_) { // over nothing
        pixels_.fill(0);
        blank_ = false;
        restored_all_ = true;
        touch_all();
    } else if (through_ != nullptr)
        touch(*through_);
    else
        touch_all();
    // A window serves one request only; the next caller without its own window counts as changing
    // everything.
    through_ = nullptr;
    return pixels_;
}

void screen_canvas::touch(const spans& reach) {
    // Once everything counts as touched, the row spans no longer matter.
    if (touched_all_) return;
    for (std::size_t y = 0; y < reach.size(); ++y) {
        const span& r = reach[y];
        if (r.empty()) continue;
        span& t = touched_[y];
        // The span grows to enclose both, so [10, 20) and [30, 40) become [10, 40); too wide only
        // costs some copying.
        t = t.empty() ? r : span{std::min(t.left, r.left), std::max(t.right, r.right)};
    }
}

void screen_canvas::touch_all() {
    touched_all_ = true;
    // With no first picture remembered, the next one laid over nothing is copied whole.
    first_ = nullptr;
}

void screen_canvas::lay(const picture& pic, int x, int y) {
    const layer& l = layer_of(pic, x, y);
    through_ = nullptr;
    if (blank_) { // laid over nothing, the picture's pixels are the pixels
        blank_ = false;
        // Both tests are needed: the same layer must have been laid first, and the row spans must
        // tell all that changed since.
        if (first_ == &l && !touched_all_) {
            // Over the last drawing, which is this picture but where it was touched.
            for (int row = 0; row < pixels_.height; ++row) {
                const span& t = touched_[static_cast<std::size_t>(row)];
                if (!t.empty())
                    std::memcpy(pixels_.row(row) + t.left, l.covered.row(row) + t.left,
                                static_cast<std::size_t>(t.right - t.left) * sizeof(std::uint32_t));
            }
            // What was just repaired becomes restored_ for finish, before touched_ is emptied for
            // this drawing.
            restored_.swap(touched_);
            restored_all_ = false;
        } else {
            std::copy(l.covered.pixels.begin(), l.covered.pixels.end(), pixels_.pixels.begin());
            restored_all_ = true;
        }
        first_ = &l;
        touched_.assign(static_cast<std::size_t>(pixels_.height), span{});
        touched_all_ = false;
        return;
    }
    touch(l.reach);
    for (const piece::run& run : l.runs) {
        const std::uint32_t* from = l.covered.row(run.y) + run.x;
        std::uint32_t* to = pixels_.row(run.y) + run.x;
        // Fully covering runs replace the pixels outright; the others are blended by the coverage
        // in the top byte.
        if (run.whole) {
            std::memcpy(to, from, static_cast<std::size_t>(run.length) * sizeof *to);
            continue;
        }
        for (int i = 0; i < run.length; ++i)
            to[i] = covered_over(to[i], from[i] & 0xFFFFFF, from[i] >> 24);
    }
}

window screen_canvas::window_of(const picture& mask, int x, int y) {
    auto [it, made] = windows_.try_emplace(key{&mask, x, y});
    picture& w = it->second.mask;
    // Set on a cached window too, so that the next call of pixels marks only this window's reach.
    through_ = &it->second.reach;
    if (made) {
        // An 8-bit picture of the pixels: entry 0 (black) lets through, entry 1 holds.
        const int width = pixels_.width, height = pixels_.height;
        w.record.bytes_per_pixel = 1;
        w.record.width = static_cast<u32>(width);
        w.record.height = static_cast<u32>(height);
        w.record.pitch = static_cast<u32>(width);
        w.palette.fill(0xFFFFFF);
        w.palette[0] = 0;
        w.pixels.assign(static_cast<std::size_t>(width) * height, 1);
        // For each mask row, the columns of the pixels that some see-through pixel of the row
        // falls into (with a weight); then each row of the pixels from the mask rows it covers.
        const int mask_w = static_cast<int>(mask.width()), mask_h = static_cast<int>(mask.height());
        // Splitting the work into columns and then rows avoids testing every mask pixel under each
        // screen pixel.
        std::vector<std::uint8_t> clear_in(static_cast<std::size_t>(mask_h) * width, 0);
        for (int v = 0; v < mask_h; ++v)
            for (int column = 0; column < width; ++column) {
                const box_filter::span& s = columns_.spans[static_cast<std::size_t>(column)];
                for (int k = 0; k < s.count; ++k) {
                    // From gauge pixel to mask pixel: with the span starting at 12, k = 1 and the
                    // mask at x = 10, u is 3. Pixels beside the mask let nothing through.
                    const int u = s.source + k - x;
                    if (columns_.weights[static_cast<std::size_t>(s.offset + k)] == 0 || u < 0 ||
                        u >= mask_w || !mask.see_through(static_cast<u32>(u), static_cast<u32>(v)))
                        continue;
                    clear_in[static_cast<std::size_t>(v) * width + column] = 1;
                    // One see-through pixel is enough, however small its share.
                    break;
                }
            }
        for (int row = 0; row < height; ++row) {
            const box_filter::span& s = rows_.spans[static_cast<std::size_t>(row)];
            std::uint8_t* out = w.pixels.data() + static_cast<std::size_t>(row) * width;
            for (int k = 0; k < s.count; ++k) {
                const int v = s.source + k - y;
                if (rows_.weights[static_cast<std::size_t>(s.offset + k)] == 0 || v < 0 ||
                    v >= mask_h)
                    continue;
                const std::uint8_t* clear = clear_in.data() + static_cast<std::size_t>(v) * width;
                for (int column = 0; column < width; ++column)
                    if (clear[column]) out[column] = 0;
            }
            // A row is added even when it lets nothing through, keeping the index equal to the
            // row.
            span& reach = it->second.reach.emplace_back();
            for (int column = 0; column < width; ++column)
                if (out[column] == 0) {
                    if (reach.empty()) reach.left = column;
                    reach.right = column + 1;
                }
        }
    }
    // The offsets are 0 because the mask already has the size of the pixels; the window points
    // into the cache and must not outlive the canvas.
    return window{&w, 0, 0};
}

} // namespace host
