// What the compositor gives those who show the panel: one gauge alone, and the rectangles of the
// screen that changed since the last composition.
#include "core/compositor.h"
#include "core/panel_layout.h"
#include "window/frame.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string PANEL_FOLDER = std::string(PANEL_SIM) + "/Aircraft/A320/Panel";

// The default panel, drawn once, with the signs panel's captions lit (both its switches down).
struct default_panel {
    host::panel host{PANEL_SIM};
    host::panel_layout layout;

    default_panel()
        : layout(host, host::panel_config_read(PANEL_FOLDER + "/panel.cfg"), PANEL_FOLDER) {
        platform::audio_select_backend(platform::audio_backend::test); // the switches' clicks
        host.frame();
        host::gauge_instance* signs = host.find("signs_panel");
        for (int x : {SIGN_SWITCH_LEFT_X, SIGN_SWITCH_RIGHT_X}) {
            host.mouse_down(*signs, x, SIGN_SWITCH_Y);
            host.mouse_up();
        }
        host.frame();
    }
    static constexpr int SIGN_SWITCH_LEFT_X = 30, SIGN_SWITCH_RIGHT_X = 115, SIGN_SWITCH_Y = 30;
};

// At its own pixels a gauge alone is its picture, and beside it what it draws beyond its root
// picture (the signs panel's captions), black where it draws nothing.
TEST(Compositor, OneGaugeAloneIsItsPictureAndWhatItDrawsBeyond) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    host::compositor& drawing = p.host.compositor();
    int beyond_seen = 0;
    for (const auto& g : p.host.gauges()) {
        if (!g->installed) continue;
        const host::image alone = drawing.compose_gauge(*g);
        const host::image& picture = drawing.picture(*g);
        const platform::rect beyond = drawing.beyond_box(*g);
        ASSERT_EQ(alone.width, std::max(picture.width, beyond.right)) << g->name;
        ASSERT_EQ(alone.height, std::max(picture.height, beyond.bottom)) << g->name;
        int drawn_beyond = 0;
        for (int y = 0; y < alone.height; ++y)
            for (int x = 0; x < alone.width; ++x) {
                if (picture.contains(x, y)) {
                    ASSERT_EQ(alone.at(x, y), picture.at(x, y))
                        << g->name << " at " << x << ", " << y;
                } else if (!beyond.contains(x, y)) {
                    ASSERT_EQ(alone.at(x, y), 0u) << g->name << " at " << x << ", " << y;
                } else {
                    drawn_beyond += alone.at(x, y) != 0;
                }
            }
        if (!beyond.empty()) {
            ++beyond_seen;
            EXPECT_GT(drawn_beyond, 100)
                << g->name << " shows nothing of what it draws beyond its picture";
        }
    }
    EXPECT_EQ(beyond_seen, 1); // the signs panel
}

// Scaled, a gauge alone keeps its proportions unless given a height, and what it draws beyond
// scales with it.
TEST(Compositor, OneGaugeAloneScalesWithWhatItDrawsBeyond) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    host::compositor& drawing = p.host.compositor();
    host::gauge_instance* signs = p.host.find("signs_panel");
    ASSERT_NE(signs, nullptr);
    const int w = signs->gauge_width(), h = signs->gauge_height();
    const platform::rect beyond = drawing.beyond_box(*signs);
    const host::image twice = drawing.compose_gauge(*signs, 2 * w);
    EXPECT_NEAR(twice.width, 2 * beyond.right, 2);
    EXPECT_NEAR(twice.height, 2 * beyond.bottom, 2);
    const host::image squeezed = drawing.compose_gauge(*signs, w, h / 2);
    EXPECT_NEAR(squeezed.width, beyond.right, 2);
    EXPECT_NEAR(squeezed.height, static_cast<double>(beyond.bottom) * (h / 2) / h, 2);
    // The captions land at twice their place: the ink of each half's box is where it was.
    const host::image once = drawing.compose_gauge(*signs);
    auto ink = [](const host::image& i, int left, int top, int right, int bottom) {
        long count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += i.at(x, y) != 0;
        return count;
    };
    const long small = ink(once, beyond.left, beyond.top, beyond.right, beyond.bottom);
    const long large = ink(twice, 2 * beyond.left, 2 * beyond.top, twice.width, twice.height);
    EXPECT_GT(small, 100);
    EXPECT_NEAR(static_cast<double>(large) / small, 4.0, 1.0);
}

// Every window of the panel open, on a clock the test moves, past the displays' start-up hold.
void open_every_window_past_the_start(default_panel& p) {
    for (std::size_t i = 0; i < p.layout.windows().size(); ++i)
        if (!p.layout.is_open(static_cast<int>(i)))
            p.layout.toggle(p.layout.windows()[i].config.number);
    platform::clock_set_manual(true);
    platform::clock_advance_ms(5000);
}

// Every pixel of the screen that differs from the screen before lies in a rectangle changed()
// gives, the rectangles do not overlap, and a frame in which nothing changed gives none.
TEST(Compositor, ChangedRectanglesHoldEveryPixelThatChanged) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    open_every_window_past_the_start(p);
    constexpr int W = 1024, H = 704;
    p.host.frame();
    p.layout.compose(W, H);
    host::compositor& drawing = p.host.compositor();
    ASSERT_EQ(drawing.changed().size(), 1u); // the first screen is changed whole
    EXPECT_EQ(drawing.changed()[0], (platform::rect{0, 0, W, H}));
    p.host.frame();
    p.layout.compose(W, H);
    p.host.frame();
    p.layout.compose(W, H);
    EXPECT_TRUE(drawing.changed().empty())
        << drawing.changed().size() << " rectangles for a still frame";
    for (int step = 1; step <= 4; ++step) {
        const host::image before = p.layout.compose(W, H);
        p.host.vars().set_number(token::PITCH, 3.0 * step);
        p.host.vars().set_number(token::AIRSPEED, 180 + 20.0 * step);
        p.host.vars().set_number(token::ALTITUDE, 3000 + 400.0 * step);
        platform::clock_advance_ms(56);
        p.host.frame();
        const host::image& after = p.layout.compose(W, H);
        const auto& changed = drawing.changed();
        ASSERT_FALSE(changed.empty()) << "step " << step;
        for (std::size_t i = 0; i < changed.size(); ++i)
            for (std::size_t j = i + 1; j < changed.size(); ++j)
                EXPECT_TRUE(changed[i].intersected(changed[j]).empty()) << "step " << step;
        long outside = 0, inside = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (before.at(x, y) == after.at(x, y)) continue;
                bool held = false;
                for (const platform::rect& r : changed)
                    held = held || r.contains(x, y);
                (held ? inside : outside) += 1;
            }
        EXPECT_EQ(outside, 0) << "step " << step;
        EXPECT_GT(inside, 0) << "step " << step;
    }
    platform::clock_set_manual(false);
}

// Composed into pixels kept elsewhere (a window's surface, rows wider than the screen), frame after
// frame only where something changed, the screen is the one composed whole, there and in the
// compositor's own picture; a part drawn over there is laid again when asked, and counted changed.
TEST(Compositor, ComposedIntoOutsidePixelsAsIntoItsOwnScreen) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    open_every_window_past_the_start(p);
    constexpr int W = 1024, H = 704, PITCH = W + 7;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(PITCH) * H, 0xABCDEF);
    const host::pixel_rows target(pixels.data(), W, H, PITCH);
    auto differing = [&](const std::vector<std::uint32_t>& other) {
        long count = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                count += target.row(y)[x] != other[static_cast<std::size_t>(y) * PITCH + x];
        return count;
    };
    const platform::rect drawn_over{300, 200, 420, 260};
    for (int step = 0; step <= 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        p.host.vars().set_number(token::PITCH, 3.0 * step);
        p.host.vars().set_number(token::AIRSPEED, 180 + 20.0 * step);
        p.host.vars().set_number(token::ALTITUDE, 3000 + 400.0 * step);
        platform::clock_advance_ms(56);
        p.host.frame();
        if (step == 3) {
            host::fill_rect(target, drawn_over, 0xFF00FF);
            p.layout.recompose(drawn_over);
        }
        p.layout.compose_into(target);
        if (step == 3) {
            bool counted = false;
            for (const platform::rect& r : p.host.compositor().changed())
                counted = counted || r.intersected(drawn_over) == drawn_over;
            EXPECT_TRUE(counted) << "the part laid again is not counted changed";
        }
        const std::vector<std::uint32_t> laid = pixels;
        p.layout.recompose_all();
        p.layout.compose_into(target);
        EXPECT_EQ(differing(laid), 0) << "composed where it changed against composed whole";
    }
    const host::image& own = p.layout.compose(W, H);
    long differ = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            differ += target.row(y)[x] != own.at(x, y);
    EXPECT_EQ(differ, 0) << "the compositor's own screen";
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(pixels[static_cast<std::size_t>(y) * PITCH + W], 0xABCDEFu)
            << "a pixel beyond the row's end written, row " << y;
    platform::clock_set_manual(false);
}

// The default panel with the pedestal opened (Shift+3) and then the overhead (Shift+2): the
// overhead shows whole, its own title bar on it, and nothing of the pedestal's bar; a point on it
// is the overhead's, never the pedestal's bar.
TEST(Compositor, TheOverheadInFrontHidesThePedestalsTitleBar) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    constexpr int W = 1024, H = 704, OVERHEAD = 1, PEDESTAL = 2;
    p.layout.toggle(p.layout.windows()[PEDESTAL].config.number);
    p.layout.toggle(p.layout.windows()[OVERHEAD].config.number);
    const host::image bare = p.layout.compose(W, H);
    p.layout.set_frames(host::sub_panel_frames());
    const host::image& framed = p.layout.compose(W, H);
    const platform::rect overhead = p.layout.window_rect(OVERHEAD);
    const platform::rect own_bar = p.layout.frame_rect(OVERHEAD);
    ASSERT_FALSE(p.layout.frame_rect(PEDESTAL).intersected(overhead).empty())
        << "the pedestal's title bar does not run under the overhead";
    long differ = 0;
    for (int y = std::max(0, overhead.top); y < std::min(H, overhead.bottom); ++y)
        for (int x = std::max(0, overhead.left); x < std::min(W, overhead.right); ++x) {
            if (own_bar.contains(x, y)) {
                EXPECT_EQ(p.layout.frame_at(x, y), OVERHEAD);
                continue;
            }
            differ += framed.at(x, y) != bare.at(x, y);
            EXPECT_EQ(p.layout.frame_at(x, y), -1) << x << ", " << y;
            if (::testing::Test::HasFailure()) return;
        }
    EXPECT_EQ(differ, 0) << "pixels of the overhead covered by a title bar";
}

// A window's picture is scaled a tile at a time as the screen first shows each part, and every
// tile holds exactly its part of the picture scaled whole: larger and smaller than the picture,
// at places and sizes no tile edge fits, with the parts a window above hid scaled once it closed;
// a picture of at most 256 colours (kept a byte a pixel) as well as one of more (kept whole).
TEST(Compositor, APictureScaledInTilesIsThePictureScaledWhole) {
    host::panel panel{PANEL_SIM};
    host::compositor compositor(panel);
    const std::vector<host::gauge_instance*> no_gauges;
    for (const std::uint32_t colours : {0u, 256u, 7u}) { // 0: every pixel its own colour
        host::image picture(301, 217);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                std::uint32_t c = static_cast<std::uint32_t>(x * 2654435761u + y * 40503u) >> 8;
                if (colours != 0) c = (c % colours) * 0x010101u; // greys, all apart
                picture.at(x, y) = c & 0xFFFFFF;
            }
        const auto kept = std::make_shared<const host::compact_picture>(picture);
        const struct {
            const char* what;
            platform::rect place;
        } cases[] = {{"scaled up", {5, 7, 5 + 777, 7 + 555}},
                     {"scaled down", {0, 3, 150, 3 + 100}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", colours " + std::to_string(colours));
            compositor.new_screen();
            const int w = c.place.width(), h = c.place.height();
            host::image whole = host::scale_piece(picture, host::box_filter(picture.width, w, 0, w),
                                                  host::box_filter(picture.height, h, 0, h), false);
            host::screen_window under{c.place, kept, &no_gauges, {}, nullptr};
            host::screen_window above{
                platform::rect::sized(c.place.left + 40, c.place.top + 33, 61, 45),
                std::make_shared<const host::compact_picture>(host::image(1, 1, 0x00FF00)),
                &no_gauges,
                {},
                nullptr};
            compositor.compose(800, 600, 1, {under, above}, {0, 1});
            const host::image& screen = compositor.compose(800, 600, 1, {under, above}, {0});
            long differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    differ +=
                        screen.at(c.place.left + x, c.place.top + y) != (whole.at(x, y) & 0xFFFFFF);
            EXPECT_EQ(differ, 0);
        }
    }
}

} // namespace
