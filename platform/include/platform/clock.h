// The clock the gauges read. The host may take it over, so that a test advances time at will
// (a 4-second hold then takes no 4 seconds).
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping like a 32-bit tick count.
std::uint32_t clock_ms();
// Seconds as a double, from the same source.
double clock_seconds();

// Manual mode: the clock stands still except through clock_advance. Leaving manual mode goes on
// from the manual time.
void clock_set_manual(bool manual);
void clock_advance_ms(std::uint64_t ms);
// Manual mode from the given time: a run that starts here sees the same clock however long the
// process took to start or however busy the machine is.
void clock_set_manual_at(std::uint64_t ms);

} // namespace platform
