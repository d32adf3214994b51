// The white legends of the overhead panels, found in the finished background pictures: each line
// of them is at least 6 pixels tall, and none runs off the panel or onto a switch or a key.
#include "registry.h"
#include "run.h"

#include "runtime/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Every panel's layout names its boxes in its own `layout` namespace; each is kept apart here.
namespace lights {
#include "gauges/lights_panel/layout.h"
}
namespace starter {
#include "gauges/starter_panel/layout.h"
}
namespace signs {
#include "gauges/signs_panel/layout.h"
}
namespace heater {
#include "gauges/heater_panel/layout.h"
}
namespace fuel {
#include "gauges/fuel_panel/layout.h"
}

namespace {

using namespace artwork;

struct panel {
    std::string deliverable;
    picture_layout background;
    std::vector<box_layout> clear; // the switches and keys
};

box_layout grown(box_layout b, i32 by) {
    return {b.x - by, b.y - by, b.width + 2 * by, b.height + 2 * by};
}
box_layout picture_box(gauge_point at, const picture_layout& p) {
    return {at.x, at.y, p.width, p.height};
}

const std::vector<panel>& panels() {
    static const std::vector<panel> all = {
        {"lights_panel",
         lights::layout::BACKGROUND,
         {std::begin(lights::layout::SWITCHES), std::end(lights::layout::SWITCHES)}},
        {"starter_panel",
         starter::layout::BACKGROUND,
         {grown(starter::layout::WELLS[0], 1), grown(starter::layout::WELLS[1], 1),
          starter::layout::NUMBER_KEYS[0], starter::layout::NUMBER_KEYS[1],
          starter::layout::STOP_KEY, starter::layout::START_KEY}},
        {"signs_panel",
         signs::layout::BACKGROUND,
         {picture_box(signs::layout::LEFT_SWITCH_AT, signs::layout::LEFT_SWITCH),
          picture_box(signs::layout::RIGHT_SWITCH_AT, signs::layout::RIGHT_SWITCH)}},
        {"heater_panel",
         heater::layout::BACKGROUND,
         {std::begin(heater::layout::KEYS), std::end(heater::layout::KEYS)}},
        {"fuel_panel",
         fuel::layout::BACKGROUND,
         {fuel::layout::KEY_1_OFF, fuel::layout::KEY_1_ALL, fuel::layout::KEY_1_LEFT,
          fuel::layout::KEY_1_CENTRE, fuel::layout::KEY_1_RIGHT, fuel::layout::KEY_2_LEFT,
          fuel::layout::KEY_2_OFF, fuel::layout::KEY_2_ALL}},
    };
    return all;
}

// A light grey at least `floor` in every channel: the white of a legend's strokes is at least
// 0xD8, and its antialiased edges, half covered, at least 0xA0 on the panel's grey.
bool light_grey(std::uint32_t rgb, int floor) {
    int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return std::min({r, g, b}) >= floor && std::max({r, g, b}) - std::min({r, g, b}) <= 0x10;
}
bool legend_white(std::uint32_t rgb) {
    return light_grey(rgb, 0xD8);
}

bool inside(const box_layout& b, int x, int y) {
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

indexed_picture background_of(const panel& p) {
    const deliverable* d = find_deliverable(p.deliverable);
    if (d != nullptr)
        for (const picture_plan& plan : d->pictures)
            if (plan.id == int(p.background.id)) return render(plan);
    ADD_FAILURE() << "no background for " << p.deliverable;
    return {};
}

TEST(OverheadLegends, StayOnThePanelAndOffTheSwitchesAndKeys) {
    constexpr int EDGE = 2; // the panel's dark rim and a pixel beside it
    for (const panel& p : panels()) {
        SCOPED_TRACE(p.deliverable);
        indexed_picture picture = background_of(p);
        int legend_pixels = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                if (!legend_white(picture.rgb(x, y))) continue;
                ++legend_pixels;
                EXPECT_TRUE(x >= EDGE && y >= EDGE && x < picture.width - EDGE &&
                            y < picture.height - EDGE)
                    << "legend at the edge, pixel " << x << " " << y;
                for (const box_layout& b : p.clear)
                    EXPECT_FALSE(inside(b, x, y))
                        << "legend on a switch or key, pixel " << x << " " << y;
            }
        EXPECT_GT(legend_pixels, 100);
    }
}

TEST(OverheadLegends, EveryLineIsAtLeastSixPixelsTall) {
    for (const panel& p : panels()) {
        SCOPED_TRACE(p.deliverable);
        indexed_picture picture = background_of(p);
        // Runs of rows holding legend ink outside the switches and keys (whose metal is light grey
        // too); the fuel panel's divider is a line, not a legend, and its column is left out.
        auto legend_ink = [&](int x, int y) {
            for (const box_layout& b : p.clear)
                if (inside(b, x, y)) return false;
            return light_grey(picture.rgb(x, y), 0xA0) &&
                   !(p.deliverable == "fuel_panel" && x == 188);
        };
        std::vector<int> run_heights;
        int run = 0;
        for (int y = 0; y <= picture.height; ++y) {
            bool inked = false;
            for (int x = 0; y < picture.height && x < picture.width && !inked; ++x)
                inked = legend_ink(x, y);
            if (inked)
                ++run;
            else if (run > 0)
                run_heights.push_back(run), run = 0;
        }
        ASSERT_FALSE(run_heights.empty());
        for (int h : run_heights)
            EXPECT_GE(h, 6);
    }
}

} // namespace
