// The panel in a window (SDL2): the open panel windows drawn at the window's size at the
// simulator's panel rate, the mouse passed to the gauges' mouse boxes with the cursor and help
// text they ask for (the wheel over a knob steps it, a notch a click on its plus or minus half),
// sub-panels in frames the pilot moves by their title bar and closes by their close box, keys
// passed to the key state the gauges poll, and a few keys of the host's:
//
//   Shift+1 ... Shift+9   open or close panel window Window00 ... Window08
//   Ctrl+1, Ctrl+2, Ctrl+3  open or close the primary flight display's, the navigation display's
//                         and the engine display's own window (display_window.h)
//   F11, Alt+Enter        full screen and back
//   P                     pause (the panel and its clock stand still) and go on
//   F                     reset the flight to its start (the variables and the gauges, loaded
//                         anew, as the window opened, and the flight script, if any, from its
//                         first line)
//   keypad 8 / 2          pitch nose down / nose up, a degree a press (held: repeated)
//   keypad 4 / 6          bank left / right, two degrees a press (pitch and bank keys disengage
//                         the autopilot, as a push on the side stick does)
//   F1 F2 F3 F4           throttles cut, decrease, increase (1/16 of the travel a press), full;
//                         decreasing from idle goes into reverse
//   F5 F6 F7 F8           flaps up, up a detent, down a detent, full
//   /                     spoilers out or in
//   .                     wheel brakes while held; Ctrl+. sets or releases the parking brake
//   Escape, Ctrl+Q        quit
#pragma once

#include "core/panel_layout.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class variable_source;

struct window_options {
    std::string title = "A320 panel";
    int width = 0,
        height = 0; // 0: the first panel window's shape, as large as 90 % of the desktop allows
    std::string flight_script, flight_script_name; // a scripted flight (flight_script.h), or none
    std::shared_ptr<variable_source> source; // the variables' source (none: the built-in aircraft)
    std::string
        state_file; // where the window's size and the sub-panels' places are kept ("": not kept)
    std::vector<std::string> displays; // the displays opened in windows of their own at the start
    bool verbose = false; // SDL's own diagnostics, and a state file that cannot be written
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
    enum kind {
        none,
        toggle_window,
        toggle_display,
        pause,
        quit,
        reset_flight,
        toggle_parking_brake,
        pitch,
        bank,
        throttle,
        flaps,
        spoilers,
        brakes,
    } what = none;
    int window = 0; // toggle_window: the window number; toggle_display: the row of display_table()
    int amount = 0; // pitch, bank: degrees (nose down, left wing down positive); throttle, flaps:
                    // -2 cut or up, -1 decrease or retract, +1 increase or extend, +2 full
};
host_key_action host_key(int virtual_key, bool shift, bool ctrl);
// Whether a held key repeats the action (pitch, bank, throttle and flap steps do).
bool host_key_repeats(const host_key_action& action);
// Applies a flying key to the variables (pitch, bank, throttle, flaps, spoilers, parking brake;
// pitch and bank disengage the autopilot); false for any other action.
bool apply_flight_key(const host_key_action& action, variable_store& vars);

} // namespace host
