#include "frame_source.h"

#include "core/compositor.h"
#include "window/frame.h"

namespace host {

frame_source::frame_source(panel& host, panel_layout& layout, std::string gauge)
    : host_(host), layout_(layout), name_(std::move(gauge)) {
    if (!name_.empty())
        gauge_ = host_.find(name_);
    else
        layout_.set_frames(sub_panel_frames()); // sub-panels in frames, as on the screen
}

const image& frame_source::take(std::vector<platform::rect>* changed) {
    changed->clear();
    if (whole()) {
        const image& screen = layout_.compose(layout_.screen_width(1), layout_.screen_height(1));
        if (screen.width != width_ || screen.height != height_)
            changed->push_back({0, 0, screen.width, screen.height});
        else
            *changed = host_.compositor().changed();
        width_ = screen.width;
        height_ = screen.height;
        last_ = &screen;
        return screen;
    }
    if (gauge_ == nullptr) return empty_;
    compositor& drawn = host_.compositor();
    // A gauge hidden under a sub-panel waits to be drawn until it shows; its picture is drawn now.
    const image& canvas = drawn.picture(*gauge_);
    const std::uint64_t drawings = drawn.drawings(*gauge_);
    if (canvas.width != width_ || canvas.height != height_ || drawings > drawings_ + 1)
        changed->push_back({0, 0, canvas.width, canvas.height});
    else if (drawings == drawings_ + 1)
        *changed = drawn.changed_parts(*gauge_);
    drawings_ = drawings;
    width_ = canvas.width;
    height_ = canvas.height;
    last_ = &canvas;
    return canvas;
}

const image& frame_source::picture() const {
    return last_ != nullptr ? *last_ : empty_;
}

screen_point frame_source::locate(int x, int y) {
    if (whole()) return layout_.locate(x, y);
    screen_point at;
    if (gauge_ == nullptr || !picture().contains(x, y)) return at;
    at.gauge = gauge_;
    at.gauge_x = x;
    at.gauge_y = y;
    at.hit = host_.hit_test(*gauge_, x, y);
    return at;
}

platform::point frame_source::to_gauge(const gauge_instance& gauge, int x, int y) const {
    if (!whole()) return {x, y};
    platform::point p;
    layout_.to_gauge(gauge, x, y, &p.x, &p.y);
    return p;
}

bool frame_source::press_frame(int x, int y) {
    const int index = whole() ? layout_.frame_at(x, y) : -1;
    if (index < 0) return false;
    const int number = layout_.windows()[static_cast<std::size_t>(index)].config.number;
    const bool close = frame_close_box(layout_.frame_rect(index)).contains(x, y);
    layout_.toggle(number);
    if (!close) layout_.toggle(number); // opened again, on top
    return true;
}

bool frame_source::toggle_window(int number) {
    return whole() && layout_.toggle(number);
}

} // namespace host
