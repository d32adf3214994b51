// A scenario's clock starts at the same time however long the process took to come to it: the
// navigation display's start-up hold (4 seconds from a whole second) ends between the same two
// lines of its scenario whatever the platform clock read before the run.
#include "host/core/panel.h"
#include "host/core/scenario.h"
#include "platform/clock.h"
#include "platform/path.h"

#include <gtest/gtest.h>

namespace {

TEST(ScenarioClock, TheDisplaysHoldEndsAtTheSameLineWhateverTheClockReadBefore) {
    platform::path_set_base(PANEL_SIM);
    for (std::uint64_t before : {0ull, 50ull, 950ull, 1999ull, 86400123ull}) {
        platform::clock_set_manual_at(before);
        host::panel p(PANEL_SIM);
        const host::scenario_result r = host::scenario_run_file(p, LINK_SCENARIO, "");
        EXPECT_TRUE(r.ok) << "clock at " << before << " ms before the run: " << r.message;
        EXPECT_EQ(platform::clock_ms(), host::SCENARIO_CLOCK_START_MS + 4100)
            << "clock at " << before << " ms";
    }
    platform::clock_set_manual(false);
}

} // namespace
