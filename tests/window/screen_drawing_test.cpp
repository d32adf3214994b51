// A gauge the screen shows scaled whose elements can all be drawn at the screen's scale (the
// standby attitude: its face, the horizon card and the bank ring, both sprites in their windows)
// is drawn straight at its size on the screen: close to drawing it at its own pixels and scaling
// that, exactly what composing it whole again gives, and its own picture as drawing it gives;
// drawn frame after frame over its last drawing, exactly what drawing it afresh gives.
#include "core/panel_layout.h"
#include "core/renderer.h"
#include "core/screen_canvas.h"

#include "platform/clock.h"
#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const std::string PANEL_FOLDER = std::string(PANEL_SIM) + "/Aircraft/A320/Panel";
constexpr int W = 1920, H = 1080;

// The simulator's folder, paths set to it.
const char* sim_folder() {
    platform::path_set_base(PANEL_SIM);
    return PANEL_SIM;
}

// The main panel alone, as the flying frame is timed.
struct main_panel {
    host::panel host{sim_folder()};
    host::panel_layout layout;

    main_panel()
        : layout(host, host::panel_config_read(PANEL_FOLDER + "/panel.cfg"), PANEL_FOLDER) {
        for (std::size_t i = 1; i < layout.windows().size(); ++i)
            if (layout.is_open(static_cast<int>(i)))
                layout.toggle(layout.windows()[i].config.number);
    }
};

// The largest difference of a colour channel, and the mean over every channel, between two
// pictures of one size.
struct difference {
    int largest = 0;
    double mean = 0;
};
difference compare(const host::image& a, const host::image& b) {
    difference d;
    long sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : {16, 8, 0}) {
            const int e = std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                   static_cast<int>((b.pixels[i] >> shift) & 0xFF));
            d.largest = std::max(d.largest, e);
            sum += e;
        }
    d.mean = static_cast<double>(sum) / (3.0 * static_cast<double>(a.pixels.size()));
    return d;
}

host::image crop(const host::image& from, const platform::rect& r) {
    host::image out(r.width(), r.height());
    for (int y = 0; y < r.height(); ++y)
        std::copy_n(from.row(r.top + y) + r.left, r.width(), out.row(y));
    return out;
}

struct attitude_case {
    double pitch, bank; // degrees, nose down and left wing down positive
};

std::string describe(const attitude_case& c) {
    return "pitch " + std::to_string(c.pitch) + ", bank " + std::to_string(c.bank);
}

// The screen a frame later with the aircraft at the attitude `c`.
host::image fly_to(main_panel& p, const attitude_case& c) {
    p.host.vars().set_number(token::PITCH, c.pitch);
    p.host.vars().set_number(token::BANK, c.bank);
    platform::clock_advance_ms(55);
    p.host.frame();
    return p.layout.compose(W, H);
}

// The main panel on a clock that moves only when told, and its standby attitude.
class ScreenDrawing : public ::testing::Test {
protected:
    ScreenDrawing() {
        platform::clock_set_manual(true);
        attitude = p.host.find("standby_attitude");
    }
    ~ScreenDrawing() override { platform::clock_set_manual(false); }
    void SetUp() override { ASSERT_NE(attitude, nullptr); }

    main_panel p;
    host::gauge_instance* attitude = nullptr;
    host::compositor& drawing = p.host.compositor();
};

TEST_F(ScreenDrawing, TheStandbyAttitudeStaysCloseToItsPictureScaledAndToItsFullRedraw) {
    const attitude_case cases[] = {{0, 0}, {-5, -20}, {-12, -33}, {8, 45}, {3, -90}, {-20, 150}};
    for (const attitude_case& c : cases) {
        const std::string what = describe(c);
        const host::image screen = fly_to(p, c);
        const host::gauge_piece* piece = drawing.piece_of(*attitude);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->screen, nullptr) << "the attitude is scaled from its own picture";
        // Its own picture: what drawing its tree at its own pixels gives.
        const host::image& own = drawing.picture(*attitude);
        host::image drawn(own.width, own.height);
        host::draw_tree(p.host, *attitude, drawn, {});
        ASSERT_EQ(own.pixels, drawn.pixels) << what;
        // That picture scaled to the piece and laid over the window's background.
        const host::background_tiles& background = *drawing.scaled_background_of(0);
        host::image expected(piece->at.width(), piece->at.height());
        for (int y = 0; y < expected.height; ++y)
            background.copy_row(piece->at.top + y, piece->at.left, piece->at.right,
                                expected.row(y));
        const platform::rect& place = piece->place;
        const host::box_filter columns(own.width, place.width(), piece->at.left - place.left,
                                       piece->at.width());
        const host::box_filter rows(own.height, place.height(), piece->at.top - place.top,
                                    piece->at.height());
        host::lay_piece(host::piece_of(host::scale_piece(own, columns, rows, true)), expected, 0, 0,
                        {0, 0, expected.width, expected.height});
        const platform::rect window = p.layout.window_rect(0);
        const host::image shown =
            crop(screen, {window.left + piece->at.left, window.top + piece->at.top,
                          window.left + piece->at.right, window.top + piece->at.bottom});
        const difference d = compare(shown, expected);
        // Both sample the turned pictures 3 x 3, one per screen pixel, the other per gauge pixel
        // and then averaged over the 1.2 x 1.2 gauge pixels a screen pixel covers. Where an edge
        // crosses a pixel, each estimates the part either side of it to within a sixth of the
        // pixel (half a row or column of samples), so the two lie at most a third of the contrast
        // apart: 255 / 3 in a channel. Elsewhere (plain colours, the fixed pictures, the windows'
        // rims) they agree, so over the whole piece they differ by less than one level.
        EXPECT_LE(d.largest, 85) << what;
        EXPECT_LT(d.mean, 1.0) << what;
        // Composed whole again, the same.
        p.layout.rescale_all();
        ASSERT_EQ(p.layout.compose(W, H).pixels, screen.pixels) << what;
    }
    // A gauge with a string among its elements is scaled from its own picture.
    host::gauge_instance* altimeter = p.host.find("standby_altimeter");
    ASSERT_NE(altimeter, nullptr);
    ASSERT_NE(drawing.piece_of(*altimeter), nullptr);
    EXPECT_EQ(drawing.piece_of(*altimeter)->screen, nullptr);
}

// Frame after frame in flight the attitude is drawn over its last drawing, its face laid again
// only where the card, the ring and their masks reached, and the screen composed again only where
// the piece may have changed: each frame the piece is what drawing it afresh gives, and the screen
// what laying it whole gives.
TEST_F(ScreenDrawing, TheStandbyAttitudeMovingFrameAfterFrameIsWhatDrawingItAfreshGives) {
    // Small moves as flown, still frames, the card held at its stop, and large jumps.
    const attitude_case frames[] = {{-5, -20},      {-5.2, -20.4}, {-5.4, -20.9}, {-5.4, -20.9},
                                    {-5.7, -21.5},  {-60, -21.5},  {-70, -21.5},  {-70, -23},
                                    {10, 45},       {10.3, 45.6},  {3, -90},      {-20, 150},
                                    {-19.8, 149.5}, {0, 0}};
    int frame = 0;
    for (const attitude_case& c : frames) {
        const std::string what = "frame " + std::to_string(frame++) + ": " + describe(c);
        const host::image screen = fly_to(p, c);
        const host::gauge_piece* piece = drawing.piece_of(*attitude);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->screen, nullptr) << what;
        // The piece drawn afresh on a canvas of its own.
        const host::image& own = drawing.picture(*attitude);
        host::screen_canvas fresh(own.width, own.height, piece->place, piece->at);
        host::image afresh;
        fresh.start(afresh);
        host::draw_tree_on_screen(p.host, *attitude, fresh);
        EXPECT_EQ(fresh.finish(afresh), (platform::rect{0, 0, afresh.width, afresh.height}))
            << what;
        ASSERT_EQ(piece->pixels.covered.pixels, afresh.pixels) << what;
        // The screen laid whole from the pieces as they are.
        p.layout.recompose_all();
        ASSERT_EQ(p.layout.compose(W, H).pixels, screen.pixels) << what;
    }
}

// An 8-bit picture of w x h pixels, each pixel's palette entry from `entry` (0 black).
host::picture picture_of(int w, int h, auto entry) {
    host::picture pic;
    pic.record.bytes_per_pixel = 1;
    pic.record.width = static_cast<u32>(w);
    pic.record.height = static_cast<u32>(h);
    pic.record.pitch = static_cast<u32>(w);
    for (std::uint32_t i = 1; i < 256; ++i)
        pic.palette[i] = 0x010203u * i + 0x400000u;
    pic.pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.pixels[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(entry(x, y));
    return pic;
}

// A screen canvas drawn over its last drawing gives what a fresh one gives, whatever each drawing
// lays: a face first or not, a picture turned through a mask's window and the mask over it, one
// turned with no window (a needle), each frame a different choice; and the box it gives holds
// every pixel that differs from the last drawing.
TEST_F(ScreenDrawing, ACanvasDrawnOverItsLastDrawingGivesWhatAFreshOneGives) {
    constexpr int GAUGE = 60, PLACE = 83; // scaled up, so that pixels are covered in part
    const platform::rect place{0, 0, PLACE, PLACE};
    const host::picture face = picture_of(GAUGE, GAUGE, [](int x, int y) {
        const int dx = x - 30, dy = y - 30;
        return dx * dx + dy * dy > 28 * 28 ? 0 : 1 + (x * 7 + y * 3) % 200;
    });
    const host::picture mask = picture_of(30, 30, [](int x, int y) {
        const int dx = x - 15, dy = y - 15;
        return dx * dx + dy * dy < 11 * 11 ? 0 : 250; // a hole
    });
    const host::picture texture = picture_of(24, 24, [](int x, int y) { return 1 + (x ^ y) * 9; });
    const host::picture needle =
        picture_of(4, 20, [](int x, int y) { return x == 0 || y > 18 ? 0 : 200 + y; });
    enum step { FACE, SPRITE, NEEDLE };
    // The steps of each frame, and the turn of the sprite and the needle.
    struct frame_case {
        std::vector<step> steps;
        double angle;
    };
    const frame_case frames[] = {{{FACE, SPRITE}, 0},
                                 {{FACE, SPRITE}, 0.1},
                                 {{FACE, SPRITE}, 0.1},
                                 {{FACE, SPRITE, NEEDLE}, 0.3},
                                 {{FACE, SPRITE}, 0.4},
                                 {{FACE}, 0.4},
                                 {{FACE, NEEDLE}, 1.0},
                                 {{FACE, SPRITE}, 1.2},
                                 {{NEEDLE}, 1.3},
                                 {{FACE, SPRITE}, 1.4},
                                 {{}, 1.4},
                                 {{FACE, SPRITE}, 2.0},
                                 {{FACE, SPRITE}, 2.1}};
    auto draw = [&](host::screen_canvas& screen, const frame_case& f) {
        screen.clear();
        for (step s : f.steps) {
            host::placement at{};
            at.cos_a = std::cos(f.angle), at.sin_a = std::sin(f.angle);
            at.scale_x = at.scale_y = 1;
            if (s == FACE) {
                screen.lay(face, 0, 0);
            } else if (s == SPRITE) {
                at.cx = 30, at.cy = 30, at.px = 12, at.py = 12;
                const host::window inside = screen.window_of(mask, 15, 15);
                host::draw_transformed(screen.pixels(), texture, screen.on_screen(at), &inside,
                                       true);
                screen.lay(mask, 15, 15);
            } else {
                at.cx = 30, at.cy = 30, at.px = 2, at.py = 19;
                host::draw_transformed(screen.pixels(), needle, screen.on_screen(at), nullptr,
                                       true);
            }
        }
    };
    host::screen_canvas kept_canvas(GAUGE, GAUGE, place, place);
    host::image kept, last;
    int index = 0;
    for (const frame_case& f : frames) {
        const std::string what = "frame " + std::to_string(index++);
        kept_canvas.start(kept);
        draw(kept_canvas, f);
        const platform::rect box = kept_canvas.finish(kept);
        host::screen_canvas fresh_canvas(GAUGE, GAUGE, place, place);
        host::image fresh;
        fresh_canvas.start(fresh);
        draw(fresh_canvas, f);
        fresh_canvas.finish(fresh);
        ASSERT_EQ(kept.pixels, fresh.pixels) << what;
        if (last.pixels.size() == kept.pixels.size())
            for (int y = 0; y < PLACE; ++y)
                for (int x = 0; x < PLACE; ++x)
                    if (kept.at(x, y) != last.at(x, y)) {
                        ASSERT_TRUE(box.contains({x, y})) << what << ": pixel " << x << "," << y;
                    }
        last = kept;
    }
}

} // namespace
