#include "knob_wheel.h"

#include <cstdlib>

namespace host {
namespace {

constexpr int HALF_SEARCH = 64; // how far (gauge pixels) the wheel looks for a knob's other half

// The nearest point of the gauge (rings around `from`) whose mouse box shows `cursor`.
bool find_half(panel& host, gauge_instance& gauge, platform::point from, i32 cursor,
               platform::point* found) {
    auto shows = [&](int x, int y) {
        mouse_hit hit = host.hit_test(gauge, x, y);
        if (hit.child == nullptr || hit.cursor != cursor) return false;
        *found = {x, y};
        return true;
    };
    if (shows(from.x, from.y)) return true;
    for (int d = 1; d <= HALF_SEARCH; ++d) {
        // Along the row first: the halves of a knob lie side by side.
        if (shows(from.x - d, from.y) || shows(from.x + d, from.y)) return true;
        for (int i = -d; i <= d; ++i)
            if (shows(from.x + i, from.y - d) || shows(from.x + i, from.y + d) ||
                shows(from.x - d, from.y + i) || shows(from.x + d, from.y + i))
                return true;
    }
    return false;
}

} // namespace

bool wheel_knob(panel& host, gauge_instance& gauge, int x, int y, int notches) {
    if (notches == 0) return false;
    const mouse_hit at = host.hit_test(gauge, x, y);
    if (at.child == nullptr || (at.cursor != CURSOR_UP && at.cursor != CURSOR_DOWN)) return false;
    platform::point half;
    if (!find_half(host, gauge, {x, y}, notches > 0 ? CURSOR_UP : CURSOR_DOWN, &half)) return false;
    for (int i = 0; i < std::abs(notches); ++i) {
        host.mouse_down(gauge, half.x, half.y);
        host.mouse_up();
    }
    return true;
}

} // namespace host
