// What the pilot made of the panel window, kept for the next start in a small file beside
// panel.cfg (panel.cfg itself is never written):
//
//   ; the panel window as it was left
//   size=1280x800          the window's size (when not full screen)
//   window01=120,40        where Window01 was moved, in pixels of the main panel's picture
//   display.crt_pfd=900,40,800x800   where a display's own window was left on the screen, and
//                          its size
//
// Lines that do not read are left out.
#pragma once

#include "platform/geometry.h"

#include <map>
#include <string>

namespace host {

constexpr const char* WINDOW_STATE_FILE = "panel_window.state";

// A display's own window on the screen: its top left corner and its size.
struct display_place {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const display_place&) const = default;
};

struct window_state {
    int width = 0, height = 0;                     // 0: none kept
    std::map<int, platform::point> windows;        // by window number
    std::map<std::string, display_place> displays; // by the display's gauge name
};

// The longest display name a state file keeps (letters, digits and '_').
constexpr std::size_t DISPLAY_NAME_MAX = 32;

// The most a kept size or place may be: beyond what any screen shows, and far from wrapping.
constexpr int STATE_SIZE_MAX = 16384;
constexpr int STATE_COORDINATE_MAX = 16384;
// Pixels of a display's window kept on the screen, so that it can be reached and moved again.
constexpr int DISPLAY_KEEP = 40;

window_state window_state_parse(const std::string& text);
std::string window_state_text(const window_state& state);
// A missing or unreadable file gives an empty state; for one that is there but cannot be read (a
// FIFO, a device, too large) *problem says why.
window_state window_state_read(const std::string& path, std::string* problem = nullptr);
// The kept size held to the screen's (a size of 0 keeps it as it is); each display's window held to
// the screen's size and to a place where some of it shows on the screen.
window_state window_state_fit(const window_state& state, int screen_width, int screen_height);
// False (with *error) when it cannot be written.
bool window_state_write(const std::string& path, const window_state& state, std::string* error);

} // namespace host
