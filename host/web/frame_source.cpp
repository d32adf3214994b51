#include "frame_source.h"

#include "core/compositor.h"

namespace host {

frame_source::frame_source(panel& host, panel_layout& layout, std::string gauge)
    : host_(host), layout_(layout), name_(std::move(gauge)), frames_(layout) {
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
    // A gauge hidden under a sub-panel waits to be drawn until it shows; it is drawn now.
    drawn.draw_waiting(*gauge_);
    const std::uint64_t drawings = drawn.drawings(*gauge_);
    if (last_ != nullptr && drawings == drawings_) return *last_; // nothing changed
    // As the panel shows it: a gauge that draws beyond its picture (the signs panel's captions)
    // composed with it again after each drawing, any other its picture itself.
    const bool beyond = !drawn.beyond_box(*gauge_).empty();
    if (beyond) alone_ = drawn.compose_gauge(*gauge_);
    const image& picture = beyond ? alone_ : drawn.picture(*gauge_);
    if (beyond || picture.width != width_ || picture.height != height_ || drawings > drawings_ + 1)
        changed->push_back({0, 0, picture.width, picture.height});
    else
        *changed = drawn.changed_parts(*gauge_);
    drawings_ = drawings;
    width_ = picture.width;
    height_ = picture.height;
    last_ = &picture;
    return picture;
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
    return whole() && frames_.press(x, y);
}

bool frame_source::drag_frame(int x, int y) {
    return whole() && frames_.drag(x, y, width_, height_).has_value();
}

bool frame_source::toggle_window(int number) {
    return whole() && layout_.toggle(number);
}

} // namespace host
