// The panel a panel.cfg describes, built: its windows with their pictures and gauges, which of
// them are open and in what stacking order, and where they lie on a screen of a given size.
#pragma once

#include "compositor.h"
#include "panel_config.h"
#include "picture_file.h"

#include "platform/geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

// A window of the built panel.
struct panel_window {
    cfg_window config;
    std::shared_ptr<const compact_picture>
        background;                      // the window's picture (grey when its file is
                                         // missing), one copy for windows that share it
    double pixels_per_mm = 0;            // picture width / size_mm
    std::vector<gauge_instance*> gauges; // installed gauges, in drawing order
    bool moved = false;                  // placed by the pilot at `place`, not by its position code
    platform::point place;               // top left, in pixels of the first window's picture
};

// The frames of the sub-panels (every window but the first), as the window that shows the panel
// draws them: where a window's title bar lies when the window lies at a rectangle of the screen,
// and the bar's picture for a title.
struct window_frames {
    std::function<platform::rect(const platform::rect& window)> bar;
    std::function<image(int width, int height, const std::string& title)> draw;
};

// Where a point of the screen lands: a window (its title bar, or a gauge with the point in its
// own pixels).
struct screen_point {
    int window = -1;                 // index into panel_layout::windows, -1: none
    bool on_frame = false;           // on the window's title bar: no gauge
    gauge_instance* gauge = nullptr; // the gauge whose mouse box holds the point (or, without
                                     // one, the topmost gauge under the point)
    int gauge_x = 0, gauge_y = 0;
    mouse_hit hit; // what the gauge's mouse boxes say there
};

// The panel built from a panel.cfg: its windows, which of them are open and in what stacking
// order, and how they sit on a screen of a given size.
class panel_layout {
public:
    // Loads and installs every gauge the configuration names. A missing module or gauge, an
    // unreadable picture or a bad line is reported in problems() and the rest of the panel runs.
    panel_layout(panel& host, const panel_config& config, const std::string& panel_folder);

    std::vector<panel_window>& windows() { return windows_; }
    const std::vector<panel_window>& windows() const { return windows_; }
    const std::vector<std::string>& problems() const { return problems_; }

    // Opens or closes a window (an opened window comes to the top). False for no such number.
    bool toggle(int number);
    bool is_open(int index) const;
    const std::vector<int>& stacking() const { return stacking_; } // open windows, bottom first

    // The screen: the size of the first window's picture times the scale; every open window
    // drawn at the same scale, anchored by its position code.
    int screen_width(double scale) const;
    int screen_height(double scale) const;
    // The scale at which the first window fits a screen of w x h pixels.
    double scale_for(int width, int height) const;
    double scale() const { return scale_; } // of the screen compose was last given

    // Puts a window with its top left corner at `at` (pixels of the first window's picture), in
    // place of its position code; where it lies on the screen follows the screen's scale.
    void move_window(int index, platform::point at);
    // Where a window lies on the screen compose was last given.
    platform::rect window_rect(int index) const { return rect_of(index); }
    // Sub-panels in frames: each open window but the first is composed with its title bar, as
    // part of the window, and the windows above it cover both.
    void set_frames(window_frames frames);
    // Where window `index`'s title bar lies on the screen (empty: it has none).
    platform::rect frame_rect(int index) const;
    // The open window whose title bar holds a screen point and lies on top there; -1 for none.
    int frame_at(int x, int y) const;
    // The screen of w x h pixels, composed by the compositor from the open windows as they lie
    // on it (compositor::compose).
    const image& compose(int width, int height);
    // The same into pixels kept elsewhere, at their size (compositor::compose_into).
    void compose_into(pixel_rows target);
    // The next compose lays the whole screen again from the pieces it keeps.
    void recompose_all() { host_.compositor().recompose_all(); }
    // The next compose lays rectangle r again (compositor::recompose).
    void recompose(const platform::rect& r) { host_.compositor().recompose(r); }
    // The next compose scales every gauge anew from its picture and lays the whole screen.
    void rescale_all() { host_.compositor().rescale_all(); }

    // Screen pixel -> window and gauge, for a screen of the size compose was last given.
    screen_point locate(int x, int y);
    // A screen point in the pixels of one gauge (for dragging beyond the gauge's edges).
    void to_gauge(const gauge_instance& gauge, int x, int y, int* gauge_x, int* gauge_y) const;

private:
    void place_gauge(panel& host, panel_window& window, const cfg_gauge& line,
                     const std::string& config_name);
    platform::rect rect_of(int index) const; // on the current screen
    // The screen of w x h and the open windows as they lie on it, for the compositor.
    void prepare_screen(int width, int height);
    void problem(const std::string& text) { problems_.push_back(text); }

    panel& host_;
    std::vector<panel_window> windows_;
    std::vector<int> stacking_;
    std::vector<std::string> problems_;
    int screen_w_ = 0, screen_h_ = 0;
    double scale_ = 1;
    std::vector<screen_window> screen_windows_; // handed to the compositor
    window_frames frames_;
    std::vector<std::shared_ptr<const image>> frame_pictures_; // by window, of the last compose
};

} // namespace host
