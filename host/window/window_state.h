// What the pilot made of the panel window, kept for the next start in a small file beside
// panel.cfg (panel.cfg itself is never written):
//
//   ; the panel window as it was left
//   size=1280x800          the window's size (when not full screen)
//   window01=120,40        where Window01 was moved, in pixels of the main panel's picture
//
// Lines that do not read are left out.
#pragma once

#include "platform/geometry.h"

#include <map>
#include <string>

namespace host {

constexpr const char* WINDOW_STATE_FILE = "panel_window.state";

struct window_state {
    int width = 0, height = 0;               // 0: none kept
    std::map<int, platform::point> windows;  // by window number
};

window_state window_state_parse(const std::string& text);
std::string window_state_text(const window_state& state);
// A missing or unreadable file gives an empty state.
window_state window_state_read(const std::string& path);
// False (with *error) when it cannot be written.
bool window_state_write(const std::string& path, const window_state& state, std::string* error);

} // namespace host
