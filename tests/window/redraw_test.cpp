// The default panel drawn only where it changed never shows a stale picture: one variable and one
// failure at a time, every gauge's picture and the screen (the sub-panels in their frames) equal
// what drawing everything anew gives. And turned pictures sampled in fixed point match the plain
// float sampler.
#include "core/draw.h"
#include "core/element_kind.h"
#include "core/panel_layout.h"
#include "window/frame.h"

#include "platform/clock.h"
#include "platform/path.h"
#include "runtime/vocabulary/tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

const std::string PANEL_FOLDER = std::string(PANEL_SIM) + "/Aircraft/A320/Panel";
constexpr int SCREEN_W = 1024, SCREEN_H = 704;

struct default_panel {
    host::panel host{PANEL_SIM};
    host::panel_layout layout;

    default_panel()
        : layout(host, host::panel_config_read(PANEL_FOLDER + "/panel.cfg"), PANEL_FOLDER) {
        layout.set_frames(
            host::sub_panel_frames()); // the sub-panels in their frames, as the window shows them
        for (std::size_t i = 0; i < layout.windows().size(); ++i)
            if (!layout.is_open(static_cast<int>(i)))
                layout.toggle(layout.windows()[i].config.number);
    }
};

// What each element shows, by kind, to tell which kinds a change reached.
std::map<const host::element_state*, std::vector<unsigned char>> looks(host::panel& p) {
    std::map<const host::element_state*, std::vector<unsigned char>> result;
    for (const auto& g : p.gauges())
        for (const auto& e : g->elements)
            if (e->kind != nullptr && e->kind->look != nullptr) e->kind->look(*e, result[e.get()]);
    return result;
}

// Every gauge drawn anew and scaled anew for the whole screen must give what the panel shows (a
// gauge hidden under a window draws when it is read).
void expect_fresh(default_panel& p, const std::string& what, int screen_w = SCREEN_W,
                  int screen_h = SCREEN_H) {
    const host::image screen = p.layout.compose(screen_w, screen_h);
    std::vector<host::image> shown;
    host::compositor& drawing = p.host.compositor();
    for (const auto& g : p.host.gauges())
        shown.push_back(drawing.picture(*g));
    for (std::size_t i = 0; i < p.host.gauges().size(); ++i) {
        host::gauge_instance& g = *p.host.gauges()[i];
        if (!g.installed) continue;
        drawing.draw_anew(g);
        ASSERT_EQ(drawing.picture(g).pixels, shown[i].pixels)
            << g.name << " is stale after " << what;
    }
    p.layout.rescale_all();
    ASSERT_EQ(p.layout.compose(screen_w, screen_h).pixels, screen.pixels)
        << "the screen is stale after " << what;
}

TEST(Redraw, OneChangeAtATimeNeverLeavesAStalePicture) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    platform::clock_set_manual(true);
    p.host.frame();
    p.layout.compose(SCREEN_W, SCREEN_H);
    std::set<u32> kinds_changed;
    auto step = [&](const std::string& what) {
        const auto before = looks(p.host);
        p.host.frame();
        for (const auto& [element, look] : looks(p.host))
            if (before.count(element) && before.at(element) != look)
                kinds_changed.insert(element->kind->type);
        expect_fresh(p, what);
    };
    for (const host::token_info& t : host::token_table()) {
        if (t.kind == host::token_kind::text) continue;
        const double old = p.host.vars().read_number(t.token);
        // A small change and a large one: levers step only at some distance.
        const double changes[] = {t.kind == host::token_kind::integer ? (old == 0 ? 1 : 0)
                                                                      : old * 1.37 + 11.3,
                                  old + 4000};
        for (double changed : changes) {
            p.host.vars().set_number(t.token, changed);
            step("token " + std::string(t.name) + " at " + std::to_string(changed));
            if (::testing::Test::HasFatalFailure()) return;
        }
        p.host.vars().set_number(t.token, old);
        step("token " + std::string(t.name) + " back");
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Failures, one at a time, from the elements' failure records.
    std::set<u32> keys;
    for (const auto& g : p.host.gauges())
        for (const auto& e : g->elements)
            for (const failure_entry* f = e->element->failures; f && f->failure_key != 0; ++f)
                keys.insert(f->failure_key);
    for (u32 key : keys) {
        p.host.failures().insert(key);
        step("failure " + std::to_string(key));
        p.host.failures().erase(key);
        step("failure " + std::to_string(key) + " mended");
    }
    platform::clock_set_manual(false);
    // Every kind of element on the panel that shows a value was moved by some change.
    std::set<u32> kinds_present;
    for (const auto& g : p.host.gauges())
        for (const auto& e : g->elements)
            if (e->kind != nullptr && e->kind->type != ELEMENT_STATIC)
                kinds_present.insert(e->kind->type);
    EXPECT_GE(kinds_present.size(), 5u);
    for (u32 kind : kinds_present)
        EXPECT_TRUE(kinds_changed.count(kind)) << "no change reached an element of type " << kind;
}

// At 1920 x 1080 with every window open the GPS hides the standby attitude and the overhead part
// of the primary flight display: what changes under a window shows once the window is closed or
// moved away, and a gauge wholly hidden is not drawn meanwhile.
TEST(Redraw, WhatChangedUnderAWindowShowsWhenItIsUncovered) {
    platform::path_set_base(PANEL_SIM);
    constexpr int W = 1920, H = 1080;
    constexpr int OVERHEAD = 1, GPS = 3; // window indexes
    struct uncovering {
        const char* what;
        void (*act)(host::panel_layout&);
    };
    const uncovering actions[] = {
        {"the GPS closed", [](host::panel_layout& l) { l.toggle(l.windows()[GPS].config.number); }},
        {"the GPS moved",
         [](host::panel_layout& l) {
             l.move_window(GPS, {0, 0});
         }},
        {"the overhead closed",
         [](host::panel_layout& l) { l.toggle(l.windows()[OVERHEAD].config.number); }},
    };
    for (const uncovering& action : actions) {
        default_panel p;
        platform::clock_set_manual(true);
        platform::clock_advance_ms(5000); // past the displays' start-up hold
        for (int i = 0; i < 3; ++i) {
            p.host.frame();
            p.layout.compose(W, H);
        }
        host::gauge_instance* attitude = p.host.find("standby_attitude");
        ASSERT_NE(attitude, nullptr);
        const std::uint64_t drawings = p.host.compositor().drawings(*attitude);
        for (int i = 1; i <= 3; ++i) {
            p.host.vars().set_number(token::PITCH, 4.0 * i);
            p.host.vars().set_number(token::BANK, -9.0 * i);
            p.host.vars().set_number(token::AIRSPEED, 180 + 15.0 * i);
            platform::clock_advance_ms(100);
            p.host.frame();
            p.layout.compose(W, H);
        }
        EXPECT_FALSE(p.host.compositor().shown(*attitude)) << action.what;
        EXPECT_EQ(p.host.compositor().drawings(*attitude), drawings)
            << "the hidden attitude was drawn (" << action.what << ")";
        action.act(p.layout);
        expect_fresh(p, action.what, W, H);
        platform::clock_set_manual(false);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Redraw, AGaugeThatShowsTheSameIsNotDrawnAgain) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    platform::clock_set_manual(true);
    p.host.frame();
    p.host.frame();
    // What each gauge's elements show, element by element.
    auto shown = [&] {
        std::map<std::string, std::vector<std::vector<unsigned char>>> result;
        const auto all = looks(p.host);
        for (const auto& g : p.host.gauges())
            for (const auto& e : g->elements)
                result[g->name].push_back(all.count(e.get()) ? all.at(e.get())
                                                             : std::vector<unsigned char>{});
        return result;
    };
    int unchanged = 0;
    for (int frame = 0; frame < 5; ++frame) {
        std::map<std::string, std::uint64_t> drawings;
        for (const auto& g : p.host.gauges())
            drawings[g->name] = p.host.compositor().drawings(*g);
        const auto before = shown();
        p.host.frame();
        const auto after = shown();
        for (const auto& g : p.host.gauges()) {
            if (before.at(g->name) != after.at(g->name)) continue; // a display with a new picture
            ++unchanged;
            EXPECT_EQ(p.host.compositor().drawings(*g), drawings[g->name]) << g->name;
        }
    }
    EXPECT_GT(unchanged, 5 * 15); // most of the panel stands still
    std::map<std::string, std::uint64_t> drawings;
    for (const auto& g : p.host.gauges())
        drawings[g->name] = p.host.compositor().drawings(*g);
    p.host.vars().set_number(61, 250); // the airspeed: the standby airspeed indicator's needle
    p.host.frame();
    EXPECT_EQ(p.host.compositor().drawings(*p.host.find("standby_airspeed")),
              drawings["standby_airspeed"] + 1);
    EXPECT_EQ(p.host.compositor().drawings(*p.host.find("fd_switch")), drawings["fd_switch"]);
    platform::clock_set_manual(false);
}

// The signs panel's captions lie far outside its 150 x 65 picture: what it draws there is kept in a
// picture of the caption group's size, not of everything from the gauge's corner to the captions.
TEST(Redraw, WhatLiesBeyondAGaugeIsBoundedToItsElements) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    const host::gauge_instance* signs = p.host.find("signs_panel");
    ASSERT_NE(signs, nullptr);
    const platform::rect beyond = p.host.compositor().beyond_box(*signs);
    EXPECT_EQ(beyond.left, 669);
    EXPECT_EQ(beyond.top, 1085);
    EXPECT_LE(beyond.width(), 113);
    EXPECT_LE(beyond.height(), 58);
    for (const auto& g : p.host.gauges())
        if (g.get() != signs) {
            EXPECT_TRUE(p.host.compositor().beyond_box(*g).empty()) << g->name;
        }
}

// The float sampler the fixed-point one replaced: nine samples per pixel, each mapped afresh.
void draw_transformed_float(host::image& canvas, const host::picture& pic,
                            const host::placement& at) {
    const int w = static_cast<int>(pic.width()), h = static_cast<int>(pic.height());
    double u00, v00, u10, v10, u01, v01;
    at.to_picture(0, 0, &u00, &v00);
    at.to_picture(1, 0, &u10, &v10);
    at.to_picture(0, 1, &u01, &v01);
    const double du_dx = u10 - u00, dv_dx = v10 - v00, du_dy = u01 - u00, dv_dy = v01 - v00;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const double cu = u00 + (x + 0.5) * du_dx + (y + 0.5) * du_dy;
            const double cv = v00 + (x + 0.5) * dv_dx + (y + 0.5) * dv_dy;
            unsigned r = 0, g = 0, b = 0, hits = 0;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    const double ox = (sx + 0.5) / 3 - 0.5, oy = (sy + 0.5) / 3 - 0.5;
                    const double u = cu + ox * du_dx + oy * du_dy, v = cv + ox * dv_dx + oy * dv_dy;
                    if (u < 0 || v < 0 || u >= w || v >= h) continue;
                    const std::uint32_t c = pic.rgb(static_cast<u32>(u), static_cast<u32>(v));
                    if (c == 0) continue;
                    r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
                    ++hits;
                }
            if (hits == 0) continue;
            const std::uint32_t colour = ((r / hits) << 16) | ((g / hits) << 8) | (b / hits);
            canvas.at(x, y) = host::blend(canvas.at(x, y), colour, hits * 255 / 9);
        }
}

// The attitude indicator's card and every needle of the panel, turned through a sweep of angles
// and scales by both samplers: a pixel may differ only where a sample lies within rounding of a
// texture pixel's edge; such a sample moves both the pixel's average colour and its coverage.
TEST(Redraw, FixedPointSamplingMatchesTheFloatSampler) {
    platform::path_set_base(PANEL_SIM);
    default_panel p;
    long pixels = 0, differing = 0;
    int worst = 0;
    host::image diff_picture;
    for (const auto& g : p.host.gauges())
        for (const auto& e : g->elements) {
            if (e->kind == nullptr ||
                (e->kind->type != ELEMENT_NEEDLE && e->kind->type != ELEMENT_SPRITE))
                continue;
            if (e->pictures.empty() || !e->pictures[0]) continue;
            const host::picture& pic = *e->pictures[0];
            for (double degrees = 0; degrees < 360; degrees += 7.3)
                for (double scale : {1.0, 0.45, 2.2}) {
                    const double a = degrees * M_PI / 180;
                    const int size =
                        static_cast<int>(std::max(pic.width(), pic.height()) * scale * 1.5) + 4;
                    host::placement at{size / 2.0,
                                       size / 2.0,
                                       pic.width() / 2.0,
                                       pic.height() / 2.0,
                                       std::cos(a),
                                       std::sin(a),
                                       scale,
                                       scale};
                    host::image fast(size, size, 0x203040), slow(size, size, 0x203040);
                    host::draw_transformed(fast, pic, at);
                    draw_transformed_float(slow, pic, at);
                    host::image diff(size, size);
                    for (std::size_t i = 0; i < fast.pixels.size(); ++i) {
                        ++pixels;
                        int most = 0;
                        for (int shift : {0, 8, 16})
                            most = std::max(
                                most, std::abs(static_cast<int>((fast.pixels[i] >> shift) & 0xFF) -
                                               static_cast<int>((slow.pixels[i] >> shift) & 0xFF)));
                        if (most != 0)
                            ++differing, diff.pixels[i] = 0xFF0000;
                        else
                            diff.pixels[i] = (fast.pixels[i] >> 2) & 0x3F3F3F;
                        worst = std::max(worst, most);
                    }
                    if (diff_picture.width < diff.width && e->kind->type == ELEMENT_SPRITE &&
                        degrees > 30)
                        diff_picture = diff;
                }
        }
    ASSERT_GT(pixels, 0);
    EXPECT_LT(worst, 96);
    EXPECT_LE(differing, pixels / 100000);
    if (const char* path = std::getenv("REDRAW_DIFF_PNG")) {
        std::string why;
        host::png_write(path, diff_picture, &why);
    }
    std::printf("fixed-point against float sampling: %ld of %ld pixels differ, by at most %d\n",
                differing, pixels, worst);
}

} // namespace
