// The panel in a window (SDL2): the open panel windows drawn at the window's size at the
// simulator's panel rate, the mouse passed to the gauges' mouse boxes with the cursor and help
// text they ask for, keys passed to the key state the gauges poll, and a few keys of the host's:
//
//   Shift+1 ... Shift+9   open or close panel window Window00 ... Window08
//   P                     pause (the panel and its clock stand still) and go on
//   F                     stop the simulated aircraft (it flies by default) and let it fly again
//   Escape, Ctrl+Q        quit
#pragma once

#include "core/panel_config.h"

#include <string>

namespace host {

struct window_options {
    std::string title = "A320 panel";
    int width = 0, height = 0; // 0: the first panel window's picture, fitted to the desktop
};

enum class window_outcome {
    closed,     // the person closed the window or quit
    no_display, // no video device: nothing was opened (message says why)
};

struct window_result {
    window_outcome outcome = window_outcome::closed;
    std::string message;
};

// Runs the window until it is closed. Problems the host reports while it runs go to stderr.
window_result window_run(panel& host, panel_layout& layout, const window_options& options);

// What a host key does; none for a key that is the gauges' alone.
struct host_key_action {
    enum kind { none, toggle_window, pause, quit, toggle_aircraft, toggle_parking_brake } what = none;
    int window = 0; // toggle_window: the window number
};
host_key_action host_key(int virtual_key, bool shift, bool ctrl);

} // namespace host
