// A gauge the screen shows scaled whose elements can all be drawn at the screen's scale (the
// standby attitude: its face, the horizon card and the bank ring, both sprites in their windows)
// is drawn straight at its size on the screen: close to drawing it at its own pixels and scaling
// that, exactly what composing it whole again gives, and its own picture as drawing it gives.
#include "core/panel_layout.h"
#include "core/renderer.h"

#include "platform/clock.h"
#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const std::string PANEL_FOLDER = std::string(PANEL_SIM) + "/Aircraft/A320/Panel";
constexpr int W = 1920, H = 1080;

// The main panel alone, as the flying frame is timed.
struct main_panel {
    host::panel host{PANEL_SIM};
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

TEST(ScreenDrawing, TheStandbyAttitudeStaysCloseToItsPictureScaledAndToItsFullRedraw) {
    platform::path_set_base(PANEL_SIM);
    main_panel p;
    platform::clock_set_manual(true);
    host::gauge_instance* attitude = p.host.find("standby_attitude");
    ASSERT_NE(attitude, nullptr);
    host::compositor& drawing = p.host.compositor();
    struct attitude_case {
        double pitch, bank; // degrees, nose down and left wing down positive
    };
    const attitude_case cases[] = {{0, 0}, {-5, -20}, {-12, -33}, {8, 45}, {3, -90}, {-20, 150}};
    for (const attitude_case& c : cases) {
        const std::string what =
            "pitch " + std::to_string(c.pitch) + ", bank " + std::to_string(c.bank);
        p.host.vars().set_number(token::PITCH, c.pitch);
        p.host.vars().set_number(token::BANK, c.bank);
        platform::clock_advance_ms(55);
        p.host.frame();
        const host::image screen = p.layout.compose(W, H);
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
    platform::clock_set_manual(false);
}

} // namespace
