// The frame of a sub-panel window inside the panel window: a title bar with the window's title
// and a close box, by which the pilot moves and closes it. The first panel window (the main
// panel) has none: it is the window itself.
#pragma once

#include "core/image.h"
#include "core/panel_layout.h"

#include "platform/geometry.h"

#include <string>

namespace host {

constexpr int FRAME_BAR_HEIGHT = 16;

// The title bar of a window lying at `window` on the screen: above it when there is room, else
// over its top edge.
platform::rect frame_bar(const platform::rect& window);
// The close box at the right end of a title bar.
platform::rect frame_close_box(const platform::rect& bar);
void frame_draw(image& screen, const platform::rect& window, const std::string& title);
// The frames as the layout composes them with their windows: bars placed by frame_bar, drawn by
// frame_draw.
window_frames sub_panel_frames();

} // namespace host
