// The host's simulator clock: tokens 3 to 5 start at the machine's time of day, move with the
// platform clock, wrap at midnight, and run on from whatever was set.
#include "core/sim_clock.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using host::CLOCK_HOURS_TOKEN;
using host::CLOCK_MINUTES_TOKEN;
using host::CLOCK_SECONDS_TOKEN;

struct manual_clock {
    manual_clock() { platform::clock_set_manual(true); }
    ~manual_clock() { platform::clock_set_manual(false); }
};

double day_seconds(host::variable_store& vars) {
    return vars.read_number(CLOCK_HOURS_TOKEN) * 3600 + vars.read_number(CLOCK_MINUTES_TOKEN) * 60 +
           vars.read_number(CLOCK_SECONDS_TOKEN);
}

TEST(sim_clock, starts_at_the_machine_time_of_day) {
    host::variable_store vars;
    host::sim_clock clock(vars);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    clock.set_from_machine();
    double machine = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    double shown = day_seconds(vars);
    double apart = shown - machine;
    if (apart < -43200) apart += 86400; // read either side of midnight
    EXPECT_GE(apart, 0);
    EXPECT_LE(apart, 2);
}

TEST(sim_clock, runs_with_the_platform_clock_and_wraps_at_midnight) {
    manual_clock manual;
    host::variable_store vars;
    host::sim_clock clock(vars);
    vars.set_number(CLOCK_HOURS_TOKEN, 23);
    vars.set_number(CLOCK_MINUTES_TOKEN, 59);
    vars.set_number(CLOCK_SECONDS_TOKEN, 59.5);
    clock.run();
    EXPECT_EQ(vars.read_number(CLOCK_SECONDS_TOKEN), 59.5); // no time passed
    platform::clock_advance_ms(1000);
    clock.run();
    EXPECT_EQ(vars.read_number(CLOCK_HOURS_TOKEN), 0);
    EXPECT_EQ(vars.read_number(CLOCK_MINUTES_TOKEN), 0);
    EXPECT_NEAR(vars.read_number(CLOCK_SECONDS_TOKEN), 0.5, 1e-9);
    // Set from outside, it runs on from there.
    vars.set_number(CLOCK_MINUTES_TOKEN, 30);
    platform::clock_advance_ms(90 * 1000);
    clock.run();
    EXPECT_EQ(vars.read_number(CLOCK_HOURS_TOKEN), 0);
    EXPECT_EQ(vars.read_number(CLOCK_MINUTES_TOKEN), 31);
    EXPECT_NEAR(vars.read_number(CLOCK_SECONDS_TOKEN), 30.5, 1e-9);
    // A day and a half later.
    clock.advance(86400 * 1.5);
    EXPECT_EQ(vars.read_number(CLOCK_HOURS_TOKEN), 12);
    EXPECT_EQ(vars.read_number(CLOCK_MINUTES_TOKEN), 31);
}

} // namespace
