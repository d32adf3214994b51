// The navigation display given pictures of a new size in place (its window resized): it keeps its
// module, its state and its link to the control panel, shows its last picture scaled until it
// draws again, and then draws as a display loaded at that size draws.
#include "host/core/panel.h"
#include "host/core/scenario.h"
#include "platform/path.h"
#include "platform/shared_memory.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* LOAD = "gauge crt_nd\n";

// Past the start-up hold.
constexpr const char* PAST_START_UP = R"(
set LATITUDE 1111305.6
set LONGITUDE 15637496842012.5
set HEADING 90
set AP_HEADING 90
frame
time +4
frame
wait threads
frame 3
)";

// The control panel's record, as the control panel keeps it while the display runs.
struct nd_record {
    platform::shared_memory* handle = platform::shared_memory_create("NDPassData", 60);
    char* view = static_cast<char*>(
        handle ? platform::shared_memory_map(handle, platform::view_access::read_write) : nullptr);
    nd_record() {
        if (view == nullptr) return;
        for (const auto& [at, field] : {std::pair{0, "NDMode=0"}, std::pair{10, "MapMode=0"},
                                        std::pair{20, "Item=0x1E"}, std::pair{30, "Range=010"}})
            std::strcpy(view + at, field);
    }
    ~nd_record() {
        if (view != nullptr) platform::shared_memory_unmap(view);
        if (handle != nullptr) platform::shared_memory_close(handle);
    }
};

struct nd_run {
    nd_record record;
    host::panel panel{PANEL_SIM_DIR};
    nd_run() {
        platform::path_set_base(PANEL_SIM_DIR);
        EXPECT_NE(record.view, nullptr) << "no NDPassData";
    }
    void run(const char* text) {
        const host::scenario_result r =
            host::scenario_run_text(panel, text, "nd.scn", PANEL_SIM_DIR);
        ASSERT_TRUE(r.ok) << r.message;
    }
    host::gauge_instance& nd() { return *panel.find("crt_nd"); }
    const host::picture& picture() { return *nd().element(1)->pictures.at(0); }
    // A new heading, and the map turned on at the control panel: the display, still linked to
    // its record, draws again.
    void turn_and_show_the_map() {
        constexpr u32 HEADING = 81;
        ASSERT_TRUE(panel.vars().set_number(HEADING, 100));
        std::strcpy(record.view + 10, "MapMode=1");
        panel.frame();
        platform::thread_wait_all();
        for (int i = 0; i < 3; ++i)
            panel.frame();
    }
};

TEST(nd_resize, drawn_anew_at_the_new_size_still_linked_without_starting_up_again) {
    std::vector<std::uint8_t> resized;
    {
        nd_run r;
        r.run(LOAD);
        r.run(PAST_START_UP);
        const host::picture before = r.picture();
        r.panel.resize_pictures(r.nd(), 512, 384, false);
        ASSERT_TRUE(r.nd().installed);
        const host::picture& shown = r.picture();
        ASSERT_EQ(shown.width(), 512u);
        ASSERT_EQ(shown.height(), 384u);
        for (u32 y = 0; y < 383; y += 7)
            for (u32 x = 0; x < 512; x += 5)
                ASSERT_EQ(shown.pixels[y * shown.record.pitch + x],
                          before.pixels[(y * 255 / 383) * before.record.pitch + x / 2])
                    << "the last picture scaled, at " << x << "," << y;
        r.turn_and_show_the_map();
        resized = r.picture().pixels;
    }
    nd_run fresh;
    fresh.run(LOAD);
    fresh.panel.scale_pictures(fresh.nd(), 512, 384);
    fresh.run(PAST_START_UP);
    fresh.turn_and_show_the_map();
    EXPECT_EQ(resized, fresh.picture().pixels);
}

} // namespace
