// The chronometer over a full hour of the host's clock: a minute at each wrap of the seconds
// count, and 59 minutes on to 00.
#include "radio_fixture.h"

#include "platform/clock.h"

#include <cstdio>

namespace {

constexpr int CHRONOMETER = 17;
constexpr u32 CLOCK_SECONDS = 5;

TEST_F(radio_panel, chronometer_counts_an_hour_and_starts_again_at_00) {
    platform::clock_set_manual(true);
    panel.vars().set_number(CLOCK_SECONDS, 20);
    panel.frame();
    EXPECT_EQ(text(CHRONOMETER), "00:00");
    for (int second = 1; second <= 3600; ++second) {
        platform::clock_advance_ms(1000);
        panel.frame();
        char want[8];
        std::snprintf(want, sizeof want, "%02d:%02d", (second / 60) % 60, second % 60);
        ASSERT_EQ(text(CHRONOMETER), want) << "after " << second << " s";
    }
    EXPECT_EQ(text(CHRONOMETER), "00:00");
    platform::clock_set_manual(false);
}

} // namespace
