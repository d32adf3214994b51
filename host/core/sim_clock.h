// The simulator clock: tokens 3 to 5 (hours, minutes, seconds of the day) run with the platform
// clock. It starts from the machine's local time; whatever sets the tokens (a scenario, the clock
// events) sets the clock, which runs on from there.
#pragma once

#include "variables.h"

#include <cstdint>

namespace host {

constexpr u32 CLOCK_HOURS_TOKEN = 3, CLOCK_MINUTES_TOKEN = 4, CLOCK_SECONDS_TOKEN = 5;

class sim_clock {
public:
    explicit sim_clock(variable_store& vars);

    // The tokens to the machine's local time of day.
    void set_from_machine();
    // The tokens moved on by the platform time since the last run (or since construction),
    // wrapping at midnight: whole hours and minutes, seconds with their fraction.
    void run();
    // The platform clock was set: the tokens run on from its present time.
    void resync();
    // The tokens moved on by `seconds`.
    void advance(double seconds);

private:
    variable_store& vars_;
    std::uint32_t last_ms_;
};

} // namespace host
