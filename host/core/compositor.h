// The screen composed from the panel's windows: each window's picture scaled once per screen
// size, each gauge scaled to its place once per drawing, and only what changed laid again.
//
// The layout says where its windows lie and which are open, at every composition; the compositor
// keeps what the screen is made of and never asks the layout.
#pragma once

#include "image.h"
#include "panel.h"

#include "platform/geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace host {

// A gauge scaled to its place on a window's picture at the screen's scale, kept until the gauge
// is drawn again or moves: its picture and what it draws beyond it, each clipped to the window's
// picture.
struct gauge_piece {
    std::uint64_t drawing = 0; // the gauge's drawings when it was scaled
    platform::rect place;      // the gauge's rectangle on the window's picture
    double scale = 0;
    bool valid = false;
    platform::rect at, beyond_at; // where the pieces lie on the window's picture
    piece pixels, beyond;
    // The part of `pixels` not scaled again from the gauge's last drawing because windows above
    // hid it then (empty: none); scaled when it shows.
    platform::rect stale;
};

// A window of the panel as the screen shows it.
struct screen_window {
    platform::rect place;                                 // on the screen
    std::shared_ptr<const image> picture;                 // its background, unscaled
    const std::vector<gauge_instance*>* gauges = nullptr; // in drawing order
};

class compositor {
  public:
    explicit compositor(panel& host) : host_(host) {}
    compositor(const compositor&) = delete;
    compositor& operator=(const compositor&) = delete;

    // The screen of w x h pixels, window pictures scaled by `scale`, the windows `stacking`
    // names (indexes into `windows`) open, bottom first. Only what changed since the last call
    // is composed again: the rectangles of gauges drawn since, or moved; the whole screen after a
    // change of size, of the open windows or of where they lie.
    const image& compose(int width, int height, double scale,
                         const std::vector<screen_window>& windows,
                         const std::vector<int>& stacking);
    // The rectangles of the screen the last compose changed, none overlapping another.
    const std::vector<platform::rect>& changed() const { return changed_; }
    // The next compose lays the whole screen again from the pieces it keeps.
    void recompose_all() { composed_.clear(); }
    // The next compose scales every gauge anew from its picture and lays the whole screen.
    void rescale_all();

    // Window `index`'s background at the screen's scale, as the last compose laid it (nullptr:
    // not laid).
    const image* scaled_background_of(int index) const {
        return index >= 0 && index < static_cast<int>(scaled_of_.size())
                   ? scaled_of_[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    // A gauge's piece as the last compose left it (nullptr: never composed).
    const gauge_piece* piece_of(const gauge_instance& gauge) const;

  private:
    const platform::rect& place_of(int index) const {
        return windows_[static_cast<std::size_t>(index)].place;
    }
    void mark_shown();
    platform::rect shown_box(int index, const platform::rect& r) const;
    void update_piece(int window_index, const gauge_instance& g, gauge_piece& piece);
    void compose_rect(const platform::rect& r);
    void lay_background(int index, const platform::rect& clip);
    std::shared_ptr<const image> scaled_background(const std::shared_ptr<const image>& picture,
                                                   int w, int h);

    panel& host_;
    int screen_w_ = 0, screen_h_ = 0;
    double scale_ = 1;
    image screen_;
    // The windows and the open ones of the last compose.
    std::vector<screen_window> windows_;
    std::vector<int> stacking_;
    // The open windows the screen shows, bottom first, and where they lie.
    std::vector<std::pair<int, platform::rect>> composed_;
    std::vector<platform::rect> changed_;
    std::unordered_map<const gauge_instance*, gauge_piece> pieces_;
    // Per window: its background at the screen's scale, and its gauges' pieces in drawing order.
    std::vector<std::shared_ptr<const image>> scaled_of_;
    std::vector<std::vector<gauge_piece*>> pieces_of_;
    // Backgrounds at a screen's scale, by picture and size: windows sharing a picture share them.
    std::map<std::tuple<const image*, int, int>, std::shared_ptr<const image>> scaled_;
};

} // namespace host
