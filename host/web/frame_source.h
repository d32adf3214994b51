// What a web page shows, taken from the panel's compositor: the picture of the whole panel (its
// open windows as the screen shows them, sub-panels in their frames, at the scale of the first
// window's picture) or of one gauge alone (its own picture and what it draws beyond it, as the
// compositor's compose_gauge lays them), with the rectangles that changed since the last call, and
// where a point of that picture lands on the panel. The server reads the panel through this alone.
#pragma once

#include "core/panel_config.h"
#include "core/panel_layout.h"
#include "window/frame.h"

#include <string>
#include <vector>

namespace host {

class frame_source {
public:
    // `gauge` is a gauge's deliverable name (crt_pfd), "" for the whole panel.
    frame_source(panel& host, panel_layout& layout, std::string gauge);

    // False for a gauge the panel does not have.
    bool exists() const { return whole() || gauge_ != nullptr; }
    bool whole() const { return name_.empty(); }
    const std::string& name() const { return name_; }

    // The picture now, and in *changed the rectangles that changed since the last call (the whole
    // picture at the first call and whenever its size changed).
    const image& take(std::vector<platform::rect>* changed);
    // The picture as the last take() left it.
    const image& picture() const;

    // A point of the picture -> the gauge and its point in the gauge's pixels (gauge nullptr:
    // none), as the last take() laid the picture out.
    screen_point locate(int x, int y);
    // A point of the picture in the pixels of `gauge` (for dragging beyond the gauge's edges).
    platform::point to_gauge(const gauge_instance& gauge, int x, int y) const;

    // The whole panel opens or closes one of its windows (Shift+N); false for a gauge's picture.
    bool toggle_window(int number);
    // A press on a sub-panel's title bar, as the window takes it: its close box closes the
    // sub-panel, the rest of the bar brings it to the top and moves it with drag_frame() until
    // release_frame(). False where no title bar lies, and for a gauge's picture.
    bool press_frame(int x, int y);
    // The sub-panel being moved follows the pointer, its title bar kept on the picture; false
    // when none is moved.
    bool drag_frame(int x, int y);
    void release_frame() { frames_.release(); }

private:
    panel& host_;
    panel_layout& layout_;
    std::string name_;
    gauge_instance* gauge_ = nullptr;
    std::uint64_t drawings_ = 0;  // the gauge's drawings at the last take()
    int width_ = 0, height_ = 0;  // of the picture at the last take()
    const image* last_ = nullptr; // nullptr: none yet
    image alone_;        // a gauge that draws beyond its picture, as compose_gauge composed it
    frame_mover frames_; // the whole panel's title bars
    image empty_;
};

} // namespace host
