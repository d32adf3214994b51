// The frame of a sub-panel window inside the panel window: a title bar with the window's title
// and a close box, by which the pilot moves and closes it. The first panel window (the main
// panel) has none: it is the window itself.
#pragma once

#include "core/image.h"
#include "core/panel_layout.h"

#include "platform/geometry.h"

#include <optional>
#include <string>

namespace host {

constexpr int FRAME_BAR_HEIGHT = 16;
constexpr int FRAME_KEEP = 40; // pixels of a moved sub-panel that stay on the screen

// The title bar of a window lying at `window` on the screen: above it when there is room, else
// over its top edge.
platform::rect frame_bar(const platform::rect& window);
// The close box at the right end of a title bar.
platform::rect frame_close_box(const platform::rect& bar);
void frame_draw(image& screen, const platform::rect& window, const std::string& title);
// The frames as the layout composes them with their windows: bars placed by frame_bar, drawn by
// frame_draw.
window_frames sub_panel_frames();

// The pilot's pointer on the title bars of the screen the layout last composed, in the panel's
// window and on the web page of the whole panel alike: a press on a bar's close box closes its
// window; on the rest of the bar it brings the window to the top and moves it with the pointer
// until the button is let go, its title bar kept on the screen.
class frame_mover {
public:
    explicit frame_mover(panel_layout& layout) : layout_(layout) {}
    // A press at a screen point; false where no title bar lies on top.
    bool press(int x, int y);
    // The window being moved follows the pointer on a screen of w x h: where it now lies (top
    // left, pixels of the first window's picture), nothing when none is moved.
    std::optional<platform::point> drag(int x, int y, int screen_w, int screen_h);
    // The button let go: true when a window was being moved.
    bool release();
    int moving() const { return moving_; } // the window's index, -1: none

private:
    panel_layout& layout_;
    int moving_ = -1;
    platform::point grab_; // the pointer from the moved window's top left corner
};

} // namespace host
