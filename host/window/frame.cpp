/*
 * Places, paints and drags the title bars of windows inside one screen image. The close box is
 * derived from the bar in both drawing and pressing, so the two agree. A move runs press, drag,
 * release: press stores the window's index and the grab offset, drag works from both, and release
 * clears the index.
 */
#include "frame.h"

#include "tooltip.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr std::uint32_t BAR_FILL = 0x1F3A5F, BAR_TEXT = 0xFFFFFF, BOX_FILL = 0xC42B1C,
                        BOX_CROSS = 0xFFFFFF;
constexpr int TEXT_INSET = 4;

void fill(image& screen, const platform::rect& r, std::uint32_t colour) {
    for (int y = std::max(0, r.top); y < std::min(screen.height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(screen.width, r.right); ++x)
            screen.at(x, y) = colour;
}

} // namespace

// With 16-pixel bars, a window at top 40 gets its bar at 24; one at top 10 has no room above, so
// the bar covers its own first rows.
platform::rect frame_bar(const platform::rect& window) {
    const int top = window.top >= FRAME_BAR_HEIGHT ? window.top - FRAME_BAR_HEIGHT : window.top;
    return platform::rect::sized(window.left, top, window.width(), FRAME_BAR_HEIGHT);
}

platform::rect frame_close_box(const platform::rect& bar) {
    const int side = std::min(bar.height(), bar.width());
    return platform::rect::sized(bar.right - side, bar.top, side, side);
}

window_frames sub_panel_frames() {
    return {frame_bar, [](int width, int height, const std::string& title) {
                image bar(width, height);
                // A window just below the bar's picture, so that its bar is all of it.
                frame_draw(bar, platform::rect::sized(0, FRAME_BAR_HEIGHT, width, 1), title);
                return bar;
            }};
}

void frame_draw(image& screen, const platform::rect& window, const std::string& title) {
    const platform::rect bar = frame_bar(window);
    const platform::rect box = frame_close_box(bar);
    fill(screen, bar, BAR_FILL);
    fill(screen, box, BOX_FILL);
    // The cross: two diagonals inside the box, three pixels in from its edges.
    for (int i = 3; i < box.width() - 3; ++i) {
        // A bar may hang off the screen, so each pixel is checked before it is written.
        for (int x : {box.left + i, box.right - 1 - i})
            if (screen.contains(x, box.top + i)) screen.at(x, box.top + i) = BOX_CROSS;
    }
    std::string text = title;
    // A 200-pixel bar leaves 200 - 16 - 8 = 176 for the title, which loses characters from its end
    // until it fits.
    const int room = box.left - bar.left - 2 * TEXT_INSET;
    while (!text.empty() && label_width(text) > room)
        text.pop_back();
    const int baseline = bar.top + (bar.height() + label_ascent()) / 2 - 1;
    label_draw(screen, bar.left + TEXT_INSET, baseline, text, BAR_TEXT);
}

bool frame_mover::press(int x, int y) {
    const int index = layout_.frame_at(x, y);
    if (index < 0) return false;
    const int number = layout_.windows()[static_cast<std::size_t>(index)].config.number;
    const platform::rect r = layout_.window_rect(index);
    // Closing comes first for either outcome; the second toggle below undoes it. moving_ keeps the
    // index found before both, so toggle must not renumber the windows.
    layout_.toggle(number);
    if (frame_close_box(layout_.frame_rect(index)).contains(x, y)) return true;
    layout_.toggle(number); // opened again, on top
    moving_ = index;
    grab_ = {x - r.left, y - r.top};
    return true;
}

std::optional<platform::point> frame_mover::drag(int x, int y, int screen_w, int screen_h) {
    if (moving_ < 0) return std::nullopt;
    const platform::rect r = layout_.window_rect(moving_);
    // On an 800-pixel screen a 300-pixel window may go from -260 to 760, leaving 40 pixels in
    // view.
    const int left =
        std::clamp(x - grab_.x, FRAME_KEEP - r.width(), std::max(0, screen_w - FRAME_KEEP));
    // The inner max keeps the upper bound from falling below the lower on a very short screen, as
    // std::clamp requires.
    const int top = std::clamp(y - grab_.y, FRAME_BAR_HEIGHT,
                               std::max(FRAME_BAR_HEIGHT, screen_h - FRAME_KEEP));
    const double scale = layout_.scale();
    // Screen pixels back to unscaled ones: left 300 at scale 1.5 is stored as 200.
    const platform::point at{static_cast<int>(std::lround(left / scale)),
                             static_cast<int>(std::lround(top / scale))};
    layout_.move_window(moving_, at);
    return at;
}

bool frame_mover::release() {
    const bool was = moving_ >= 0;
    moving_ = -1;
    return was;
}

} // namespace host
