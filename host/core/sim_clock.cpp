/*
 * Keeps the time of day only in the variable store: each step reads the three tokens, adds the
 * elapsed seconds and writes them back, so a value set in between is carried on.
 */
#include "sim_clock.h"

#include "platform/clock.h"

#include <cmath>
#include <ctime>

namespace host {
namespace {

constexpr double SECONDS_PER_DAY = 86400;

} // namespace

sim_clock::sim_clock(variable_store& vars) : vars_(vars), last_ms_(platform::clock_ms()) {}

void sim_clock::set_from_machine() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    vars_.set_number(CLOCK_HOURS_TOKEN, local.tm_hour);
    vars_.set_number(CLOCK_MINUTES_TOKEN, local.tm_min);
    vars_.set_number(CLOCK_SECONDS_TOKEN, local.tm_sec);
    // Restarts the measure, so time before the setting is not added again.
    last_ms_ = platform::clock_ms();
}

void sim_clock::resync() {
    last_ms_ = platform::clock_ms();
}

void sim_clock::run() {
    std::uint32_t now = platform::clock_ms();
    std::uint32_t elapsed = now - last_ms_; // the tick count wraps; the difference does not
    last_ms_ = now;
    // Milliseconds to seconds.
    if (elapsed != 0) advance(elapsed / 1000.0);
}

void sim_clock::advance(double seconds) {
    double day = vars_.read_number(CLOCK_HOURS_TOKEN) * 3600 +
                 vars_.read_number(CLOCK_MINUTES_TOKEN) * 60 +
                 vars_.read_number(CLOCK_SECONDS_TOKEN) + seconds;
    // 23:59:59.5 plus 1 s is 86400.5, which leaves 0.5.
    day = std::fmod(day, SECONDS_PER_DAY);
    // fmod keeps the sign: one second back from midnight gives -1, then 86399, or 23:59:59.
    if (day < 0) day += SECONDS_PER_DAY;
    double hours = std::floor(day / 3600);
    double minutes = std::floor((day - hours * 3600) / 60);
    vars_.set_number(CLOCK_HOURS_TOKEN, hours);
    vars_.set_number(CLOCK_MINUTES_TOKEN, minutes);
    vars_.set_number(CLOCK_SECONDS_TOKEN, day - hours * 3600 - minutes * 60);
}

} // namespace host
