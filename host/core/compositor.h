// Every gauge's drawing and the screen composed from them. The compositor keeps what each gauge
// drew (its picture, what it draws beyond its root picture, what its last drawing changed) and
// draws it again only when what its elements show changed and it shows; it composes the screen
// from the panel's windows: each window's picture scaled once per screen size (a tile at a time,
// where the screen first shows it), each gauge scaled to its place once per drawing, and only what
// changed laid again, into its own screen or a window's.
//
// The panel owns it and has it draw a gauge when the gauge asks; the layout says where its
// windows lie and which are open at every composition; the window, the scenarios and anyone who
// shows the panel read pictures and changed rectangles from it. It asks none of them back.
#pragma once

#include "image.h"
#include "panel.h"
#include "screen_canvas.h"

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
    // The filters scaling the whole gauge to `place`, kept for the parts scaled again.
    box_filter columns, rows;
    // A gauge drawn straight at the screen's scale instead (every element can be, and the screen
    // shows it scaled): `pixels` drawn whole from it at each drawing; null otherwise.
    std::unique_ptr<screen_canvas> screen;
};

// A window's picture at the screen's scale, scaled a tile at a time when a composition first lays
// a pixel of the tile: what whole pieces of gauges cover or windows above hide is never scaled nor
// kept. A tile holds exactly its part of the whole picture scaled (the area average is local).
class background_tiles {
public:
    background_tiles(std::shared_ptr<const compact_picture> picture, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Copies pixels [left, right) of row y to `to`.
    // Scales the tiles it needs the first time; the tiles are a cache, so this is const.
    void copy_row(int y, int left, int right, std::uint32_t* to) const;

private:
    static constexpr int TILE = 32; // pixels each way
    const image& tile(int column, int row) const;

    std::shared_ptr<const compact_picture> picture_;
    int width_, height_, columns_;
    mutable std::vector<image> tiles_; // row of tiles by row, left to right; empty: not scaled yet
};

// A window of the panel as the screen shows it.
struct screen_window {
    platform::rect place;                                 // on the screen
    std::shared_ptr<const compact_picture> picture;       // its background, unscaled
    const std::vector<gauge_instance*>* gauges = nullptr; // in drawing order
    // Its title bar on the screen, laid over the window (empty: none), and the bar's picture.
    platform::rect frame_place;
    std::shared_ptr<const image> frame;
};

class compositor {
public:
    explicit compositor(panel& host) : host_(host) {}
    compositor(const compositor&) = delete;
    compositor& operator=(const compositor&) = delete;

    // A gauge's drawing. Installed: a canvas of its root picture's size (1 x 1 without one) and a
    // picture of `beyond`, the box of gauge pixels its elements reach beyond the root picture
    // (empty: none); the next draw draws it whole. Forgotten when the gauge leaves the panel.
    void prepare(const gauge_instance& gauge, platform::point size, const platform::rect& beyond);
    void forget(const gauge_instance& gauge);
    // Draws the gauge's element tree when what its elements show changed since its last drawing;
    // a gauge that does not show on the screen waits until it shows again or its picture is read.
    void draw(gauge_instance& gauge);
    // Draws a gauge whose drawing waited, as it stands now.
    void draw_waiting(gauge_instance& gauge);
    // Draws the gauge whole now, whether it shows or not and whatever it drew before.
    void draw_anew(gauge_instance& gauge);

    // The gauge in its own pixels as it stands now (a waiting drawing is drawn first).
    const image& picture(gauge_instance& gauge);
    // Times the gauge was drawn anew; whether it shows on the screen (true without a layout).
    std::uint64_t drawings(const gauge_instance& gauge) const { return find(gauge).drawings; }
    bool shown(const gauge_instance& gauge) const { return find(gauge).shown; }
    // The box of gauge pixels kept of what the gauge draws beyond its root picture (empty: none).
    platform::rect beyond_box(const gauge_instance& gauge) const;
    // The parts of the gauge's picture its last drawing changed, boxes round the changes in each
    // band of rows (of a gauge drawn straight at the screen's scale: since its picture was last
    // read, which draws it).
    const std::vector<platform::rect>& changed_parts(const gauge_instance& gauge) const {
        return find(gauge).changed;
    }

    // One gauge alone, scaled to w x h (0 x 0: its own pixels; a height of 0 keeps its
    // proportions) from (0, 0), with what it draws beyond its root picture where that falls at the
    // same scale: a picture as large as both reach, pure black where nothing is drawn.
    image compose_gauge(gauge_instance& gauge, int width = 0, int height = 0);
    // Every gauge of the panel scaled to its place on a picture of w x h (0: as far as the gauges
    // reach), over dark grey.
    image compose_panel(int width, int height);

    // The screen of w x h pixels, window pictures scaled by `scale`, the windows `stacking`
    // names (indexes into `windows`) open, bottom first. Only what changed since the last call
    // is composed again: the rectangles of gauges drawn since, or moved; the whole screen after a
    // change of size, of the open windows or of where they lie.
    const image& compose(int width, int height, double scale,
                         const std::vector<screen_window>& windows,
                         const std::vector<int>& stacking);
    // The same into pixels kept elsewhere (a window's surface), taken to hold what the last call
    // laid there but where recompose() says otherwise: a target of another place, size or pitch is
    // composed whole. The compositor's own screen is released.
    void compose_into(pixel_rows target, double scale, const std::vector<screen_window>& windows,
                      const std::vector<int>& stacking);
    // The next compose lays rectangle r of the screen again (something else drew over it), and
    // counts it changed.
    void recompose(const platform::rect& r);
    // The rectangles of the screen the last compose changed, none overlapping another.
    const std::vector<platform::rect>& changed() const { return changed_; }
    // The next compose lays the whole screen again from the pieces it keeps.
    void recompose_all() { composed_.clear(); }
    // The next compose scales every gauge anew from its picture and lays the whole screen.
    void rescale_all();
    // The screen of another layout: nothing of the last one is kept.
    void new_screen();

    // Window `index`'s background at the screen's scale, as the last compose laid it (nullptr:
    // not laid).
    const background_tiles* scaled_background_of(int index) const {
        return index >= 0 && index < static_cast<int>(scaled_of_.size())
                   ? scaled_of_[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    // A gauge's piece as the last compose left it (nullptr: never composed).
    const gauge_piece* piece_of(const gauge_instance& gauge) const;

private:
    // What is kept of one gauge.
    struct record {
        image canvas; // the gauge drawn in its own pixel space
        // What the tree draws beyond the root picture, to its right and below (the signs panel's
        // caption group), from gauge pixel beyond_origin, bounded to the elements that lie there;
        // pure black where nothing is drawn and over the root picture. Empty when every element
        // lies on the root picture.
        image beyond;
        platform::point beyond_origin;
        // Times the tree was drawn anew, and what it showed then: a gauge whose elements show the
        // same as at its last drawing is not drawn again.
        std::uint64_t drawings = 0;
        std::vector<unsigned char> drawn_look;
        bool must_draw = true; // the canvas was made anew
        // A gauge drawn straight at the screen's scale draws its own picture only when it is read:
        // whether the canvas waits for the last drawing, which drawing it shows, and whether its
        // next drawing changes it whole.
        bool canvas_waits = false;
        std::uint64_t canvas_drawing = 0;
        bool canvas_new = true;
        // Whether any of the gauge shows on the screen (the layout says so at each composition;
        // true without one). A gauge that does not show is not drawn: its drawing waits.
        bool shown = true;
        bool drawing_waits = false;
        // The parts of the canvas the last drawing changed, boxes round the changes in each band
        // of rows (none: nothing did), and the canvas before it.
        std::vector<platform::rect> changed;
        image before;
        gauge_piece piece; // on the screen
    };
    record& record_of(const gauge_instance& gauge) { return records_[&gauge]; }
    const record& find(const gauge_instance& gauge) const;
    void render(gauge_instance& gauge, record& r);
    void draw_canvas(gauge_instance& gauge, record& r);
    const image& drawn_canvas(gauge_instance& gauge);
    piece beyond_piece(const record& r, const platform::rect& place, const platform::rect& bounds,
                       platform::rect* at) const;
    void lay_gauge(const record& r, image& target, int x, int y, int w, int h) const;

    const platform::rect& place_of(int index) const {
        return windows_[static_cast<std::size_t>(index)].place;
    }
    // What a window covers of the screen: its picture and its title bar.
    platform::rect area_of(int index) const;
    void mark_shown();
    platform::rect shown_box(int index, const platform::rect& r) const;
    void update_piece(int window_index, gauge_instance& g, record& r);
    void draw_piece_on_screen(int window_index, const gauge_instance& g, record& r,
                              const platform::rect& place);
    void mark_on_screen(int window_index, const platform::rect& r);
    void compose_on(pixel_rows target, double scale, const std::vector<screen_window>& windows,
                    const std::vector<int>& stacking);
    void compose_rect(const platform::rect& r);
    void lay_background(int index, const platform::rect& clip);
    std::shared_ptr<background_tiles>
    scaled_background(const std::shared_ptr<const compact_picture>& picture, int w, int h);

    panel& host_;
    int screen_w_ = 0, screen_h_ = 0;
    double scale_ = 1;
    image screen_;      // the screen compose lays (empty while compose_into lays another)
    pixel_rows target_; // what the last composition laid
    std::vector<platform::rect> asked_; // to lay again at the next composition
    // The windows and the open ones of the last compose.
    std::vector<screen_window> windows_;
    std::vector<int> stacking_;
    // The open windows the screen shows, bottom first.
    std::vector<screen_window> composed_;
    std::vector<platform::rect> changed_;
    std::unordered_map<const gauge_instance*, record> records_;
    // Per window: its background at the screen's scale, and its gauges' records in drawing order.
    std::vector<std::shared_ptr<background_tiles>> scaled_of_;
    std::vector<std::vector<record*>> records_of_;
    // Backgrounds at a screen's scale, by picture and size: windows sharing a picture share them.
    std::map<std::tuple<const compact_picture*, int, int>, std::shared_ptr<background_tiles>>
        scaled_;
};

} // namespace host
