/*
 * Tells the time in milliseconds, either from the steady clock plus an offset or from a counter
 * that moves only when told to. clock_set_manual carries the current time over when it switches
 * between the two.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

using steady = std::chrono::steady_clock;
const steady::time_point start = steady::now();

std::atomic<bool> manual{false};
std::atomic<std::uint64_t> manual_ms{0};
std::atomic<std::int64_t> real_offset_ms{0}; // keeps real time continuous after manual mode

std::uint64_t real_ms() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - start).count());
}

std::uint64_t now_ms() {
    if (manual) return manual_ms;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(real_ms()) + real_offset_ms);
}

} // namespace

std::uint32_t clock_ms() {
    return static_cast<std::uint32_t>(now_ms());
}
double clock_seconds() {
    return static_cast<double>(now_ms()) / 1000.0;
}

void clock_set_manual(bool on) {
    if (on == manual) return;
    if (on) {
        // Stored before the flag, so a reader that sees manual mode finds the time already set.
        manual_ms = now_ms();
        manual = true;
    } else {
        // If manual time stands at 5000 when real_ms() is 2000, the offset becomes 3000 and time
        // goes on from 5000.
        real_offset_ms =
            static_cast<std::int64_t>(manual_ms.load()) - static_cast<std::int64_t>(real_ms());
        manual = false;
    }
}

void clock_set_manual_at(std::uint64_t ms) {
    manual_ms = ms;
    manual = true;
}

void clock_advance_ms(std::uint64_t ms) {
    if (manual)
        manual_ms += ms;
    else
        real_offset_ms += static_cast<std::int64_t>(ms);
}

} // namespace platform
