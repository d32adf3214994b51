// The panel's displays, each in a window of its own beside the panel's (a display on a second
// monitor): the primary flight display, the navigation display and the engine display, opened and
// closed by a key or `panel show --display NAME`, resizable, their places and sizes kept in the
// window state. Each shows its gauge alone drawn at its window's own pixels: given pictures of
// that size once a resize has settled (and of its own size again when the window closes), without
// starting up again. The CRT displays compute their geometry and fonts from their picture's size;
// the engine display, drawn by the host from its elements, has their places and boxes scaled too.
#pragma once

#include "window_state.h"

#include "core/panel.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The largest a display is drawn at, each way (a 4K screen); a larger window or picture shows
// that drawing scaled, which holds a display's pictures to 16 MB each.
constexpr int DISPLAY_DRAWN_MAX = 4096;

// How a display takes pictures of a new size. The CRT displays show a start-up picture each time
// their module loads, which a resize must not bring back: they keep their module.
enum class resize_by {
    reload,    // its module loaded anew: it keeps no state and has no start-up picture
    reinstall, // killed, installed again and generated: the clip regions it makes once go at kill
    reinitialize, // initialized again: it links to the control panel once per load, and a kill
                  // would end the link
};

// A display that can have a window of its own: its gauge, what the window's title calls it, the
// key that opens and closes it (Ctrl and a digit), and how it takes a new size.
struct display_row {
    const char* name;
    const char* title;
    char digit;
    resize_by resize;
};
const std::vector<display_row>& display_table();
// The row of a display's gauge name; nullptr for a name that is none.
const display_row* display_find(const std::string& name);
// The names of the displays, ", " between them.
std::string display_names();

class display_windows {
public:
    // `state` is the window state the places and sizes are kept in; it outlives this.
    display_windows(panel& host, window_state& state);
    ~display_windows();
    display_windows(const display_windows&) = delete;
    display_windows& operator=(const display_windows&) = delete;

    // Opens the display's window (a display the panel lacks: says so on stderr and opens none),
    // or closes it when it is open.
    void toggle(const std::string& name);
    void open(const std::string& name);
    bool is_open(const std::string& name) const;

    // An event of one of the displays' windows, taken here (true) or not one of theirs (false).
    // Keys typed in a display's window are left to the panel's window: they act as there.
    bool handle(const SDL_Event& event);
    // Each open window shows its display as it stands now, drawn again when it changed.
    void present();
    // The open windows' places and sizes into the window state.
    void keep_places();
    // The next present draws every window whole (the gauges were loaded anew).
    void redraw_all();

private:
    struct shown_display {
        std::string name;
        SDL_Window* window = nullptr;
        std::uint64_t drawings = 0; // the gauge's drawings when last shown
        int width = 0, height = 0;  // the size it was last shown at
        bool whole = true;          // drawn again at the next present whatever changed
        std::uint64_t sized_at = 0; // when the window took the size it has (SDL ticks)
        int sized_w = 0, sized_h = 0;
    };
    void draw_at_size(shown_display& d, gauge_instance& gauge, int width, int height);
    void take_size(gauge_instance& gauge, int width, int height);
    shown_display* find(std::uint32_t window_id);
    void close(shown_display& d);
    void keep_place(const shown_display& d);

    panel& host_;
    window_state& state_;
    std::vector<shown_display> shown_;
};

} // namespace host
