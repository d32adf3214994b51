// The clock: the system's tick count, which the host may stop and advance by hand. Every module
// reads the host program's clock (process.h).
#include "platform/clock.h"

#include "process.h"

#include <windows.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> manual{false};
std::atomic<std::uint64_t> manual_ms{0};
// Added to the tick count so that leaving manual mode goes on from the manual time.
std::atomic<std::int64_t> offset_ms{0};

// Counted from this copy's start, as the Linux clock counts from the process's: a host's manual
// clock then starts near a whole second, as its scenarios expect.
const DWORD start_tick = GetTickCount();

std::uint64_t running_ms() {
    return static_cast<DWORD>(GetTickCount() - start_tick) +
           static_cast<std::uint64_t>(offset_ms.load());
}
std::uint64_t now_ms() {
    if (const process_state* host = host_process()) return host->clock_ms();
    return local_clock_ms();
}
} // namespace

std::uint64_t local_clock_ms() {
    return manual ? manual_ms.load() : running_ms();
}

std::uint32_t clock_ms() {
    return static_cast<std::uint32_t>(now_ms());
}
double clock_seconds() {
    return static_cast<double>(now_ms()) / 1000.0;
}

void clock_set_manual(bool on) {
    if (on == manual) return;
    if (on) {
        manual_ms = running_ms();
    } else {
        offset_ms = static_cast<std::int64_t>(manual_ms.load()) -
                    static_cast<std::int64_t>(static_cast<DWORD>(GetTickCount() - start_tick));
    }
    manual = on;
}

void clock_set_manual_at(std::uint64_t ms) {
    manual_ms = ms;
    manual = true;
}

void clock_advance_ms(std::uint64_t ms) {
    manual_ms += ms;
}

} // namespace platform
