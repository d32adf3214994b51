// A gauge drawn straight at its size on the screen, for a gauge the screen shows scaled: its
// turned pictures are sampled once at the screen's pixels instead of drawn at the gauge's own and
// area-averaged after, and its fixed pictures are area-averaged once per place, as drawing them
// and scaling the whole gauge lays them. The gauge's own picture is not touched: only its piece of
// the screen is drawn so.
#pragma once

#include "draw.h"
#include "image.h"
#include "picture.h"

#include "platform/geometry.h"

#include <map>
#include <tuple>
#include <vector>

namespace host {

class screen_canvas {
public:
    // The part `at` of the place `place` a gauge of canvas_w x canvas_h pixels is scaled to (both
    // rectangles on one picture, `at` within `place`).
    screen_canvas(int canvas_w, int canvas_h, const platform::rect& place,
                  const platform::rect& at);

    // Whether it was made for a gauge of w x h pixels.
    bool made_for(int w, int h) const {
        return columns_.source_size == w && rows_.source_size == h;
    }
    // A drawing into `kept` (at's size, coverage in the top byte over 0x00RRGGBB as scale_piece
    // gives them), which holds the last drawing when that was drawn here too: the picture laid
    // first is laid again only where the drawings after it may have changed it.
    void start(image& kept);
    // The drawing done: its pixels back into `kept`, and the box of those that may differ from
    // the last drawing's (all of them for a first drawing).
    platform::rect finish(image& kept);
    // The pixels for one drawing: asked anew by each. A drawing through the window just made
    // (window_of) changes only what it lets through; any other may change every pixel.
    image& pixels();
    // Nothing covered. The pixels are cleared when next used, unless a picture laid first fills
    // them (a gauge's root picture).
    void clear() { blank_ = true, through_ = nullptr; }
    // A placement in gauge pixels as it lands on the pixels.
    placement on_screen(placement at) const;
    // A picture with its top left corner at gauge pixel (x, y), laid as scaling the gauge lays it:
    // black covers nothing (a root picture's black too, which the gauge's scaling sees through).
    void lay(const picture& pic, int x, int y);
    // The window of a mask with its top left corner at gauge pixel (x, y), on the pixels: it lets
    // through every pixel some see-through pixel of the mask falls into, so that where the mask
    // laid over it covers a pixel in part, what shows through the rest is drawn under it.
    window window_of(const picture& mask, int x, int y);

private:
    // The columns [left, right) of a row that a picture or a window reaches (none when empty).
    struct span {
        int left = 0, right = 0;
        bool empty() const { return left >= right; }
    };
    using spans = std::vector<span>; // one a row
    // A picture at the screen's scale: its covered pixels, their runs, and where they reach.
    struct layer {
        image covered;
        std::vector<piece::run> runs;
        spans reach;
    };
    // A mask's window and the pixels it lets through.
    struct mask_window {
        picture mask;
        spans reach;
    };
    using key = std::tuple<const picture*, int, int>;
    const layer& layer_of(const picture& pic, int x, int y);
    // Marks the pixels of `reach` as changed since the first picture was laid.
    void touch(const spans& reach);
    void touch_all();

    box_filter columns_, rows_; // the gauge's filters, for the pixels of `at`
    double scale_x_, scale_y_;
    int left_, top_; // of `at`, in pixels of the place
    image pixels_;
    bool blank_ = true;
    std::map<key, layer> layers_;
    std::map<key, mask_window> windows_;
    // The picture laid first (over nothing) at the last drawing: the pixels are that picture
    // wherever `touched_` does not reach (unless touched_all_); what was laid again of it at this
    // drawing (`restored_`, unless restored_all_); the pixels of the last drawing; and the window
    // a drawing asking for the pixels now goes through.
    const layer* first_ = nullptr;
    spans touched_, restored_;
    bool touched_all_ = true, restored_all_ = true;
    const std::uint32_t* drawn_ = nullptr;
    const spans* through_ = nullptr;
};

} // namespace host
