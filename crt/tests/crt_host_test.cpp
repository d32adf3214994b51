// A fixture CRT display in the development host: a cleared rectangle shows the background
// picture in the host's drawing, not black, in every picture format the host offers.
#include "crt_fixture_pictures.h"

#include "host/core/panel.h"
#include "host/core/scenario.h"
#include "platform/message.h"
#include "platform/path.h"

#include <gtest/gtest.h>

namespace {

TEST(crt_in_host, a_cleared_rectangle_shows_the_background_picture) {
    struct format_case { u32 bytes_per_pixel, padding; };
    for (format_case f : {format_case{1, 0}, {1, 12}, {2, 0}}) {
        SCOPED_TRACE(testing::Message() << f.bytes_per_pixel << " bytes, padding " << f.padding);
        platform::path_set_base(CRT_FIXTURE_SIM);
        host::panel panel(CRT_FIXTURE_SIM);
        panel.pictures() = {f.bytes_per_pixel, f.padding};
        host::gauge_instance& gauge = panel.load("crt_fixture");
        panel.install(gauge);
        panel.frame();
        panel.frame();
        const host::image& drawn = gauge.canvas;
        ASSERT_EQ(drawn.width, crt_fixture::SIZE);
        auto as_drawn = [&](std::uint32_t rgb) {
            return f.bytes_per_pixel == 2 ? host::rgb_from_555(host::rgb_to_555(rgb)) : rgb;
        };
        const std::uint32_t slot1 = as_drawn(crt_fixture::entry_colour(crt_fixture::FIRST_SLOT + 1));
        const std::uint32_t navy = as_drawn(crt_fixture::entry_colour(crt_fixture::BACKGROUND));
        EXPECT_EQ(drawn.at(10, 10), navy);
        EXPECT_EQ(drawn.at(15, 15), navy);
        EXPECT_EQ(drawn.at(16, 16), slot1);
        EXPECT_EQ(drawn.at(3, 30), slot1);
        // The strip never shows: the bottom row is the background's top row.
        EXPECT_EQ(drawn.at(5, crt_fixture::SIZE - 1), slot1);
        EXPECT_TRUE(panel.take_problems().empty());
        panel.unload(gauge);
    }
}

// A run's message boxes and armed surface failures end with it: the next run starts with none,
// and a box shown between runs reaches neither.
TEST(crt_in_host, each_scenario_run_has_its_own_message_boxes) {
    platform::path_set_base(CRT_FIXTURE_SIM);
    host::panel panel(CRT_FIXTURE_SIM);
    auto run = [&](const char* text) {
        host::scenario_result r = host::scenario_run_text(panel, text, "t.scn", "");
        EXPECT_TRUE(r.ok) << text << ": " << r.message;
    };
    run("fail-surface 4\n"
        "gauge crt_fixture\n"
        "fail-surface 4\n"); // one box left unexpected, one failure left armed
    platform::message_box("between runs", "Test", 0);
    run("expect no-message\n"
        "reload crt_fixture\n"
        "frame 2\n"
        "expect messages 0\n");
    run("fail-surface 4\n"
        "reload crt_fixture\n"
        "expect message \"Fixture.CRT Unable to create surface.\"\n");
}

} // namespace
