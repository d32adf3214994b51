// Key state: GetAsyncKeyState for a key's press since the last poll, GetKeyState for Shift and
// Ctrl. A host that feeds the keys itself (its scenarios, its window) keeps them in a record of
// its own, which every module of its process then reads instead (process.h).
#include "platform/keys.h"

#include "process.h"

#include <windows.h>

#include <array>
#include <map>

namespace platform {

namespace {
bool valid(int key) {
    return key >= 0 && key <= 255;
}

using key_counts = std::array<unsigned long long, 256>;

struct fed_keys {
    bool fed = false;
    std::array<bool, 256> down{};
    // Presses of each key so far, and each poller's counts at its last poll, as platform/keys.h
    // tells.
    key_counts pressed{};
    std::map<const void*, key_counts> polled;
    key_counts pressed_at_reset{};
    const void* poller = nullptr;
    // Releases kept for the frame being served, presses so far and the count at each key's last
    // reading, as platform/keys.h tells.
    std::array<bool, 256> kept_down{};
    unsigned long long presses = 0;
    std::array<unsigned long long, 256> read_at{};
};
fed_keys& record() {
    static fed_keys kept;
    return kept;
}
} // namespace

bool local_keys_fed() {
    return record().fed;
}

namespace {
void press(std::size_t key) {
    ++record().presses;
    ++record().pressed[key];
    record().down[key] = true;
}

void release(std::size_t key) {
    fed_keys& r = record();
    if (r.down[key] && r.read_at[key] != r.presses) r.kept_down[key] = true;
    r.down[key] = false;
}

void set_down(std::size_t key, bool down) {
    if (down && !record().down[key]) press(key);
    if (!down && record().down[key]) release(key);
}
} // namespace

key_state local_key_poll(int key) {
    if (!valid(key)) return {false, false};
    fed_keys& r = record();
    const auto k = static_cast<std::size_t>(key);
    unsigned long long& seen = r.polled.try_emplace(r.poller, r.pressed_at_reset).first->second[k];
    const key_state now = {seen != r.pressed[k], r.down[k]};
    seen = r.pressed[k];
    r.read_at[k] = r.presses;
    return now;
}

bool local_key_is_down(int key) {
    if (!valid(key)) return false;
    fed_keys& r = record();
    const auto k = static_cast<std::size_t>(key);
    r.read_at[k] = r.presses;
    return r.down[k] || r.kept_down[k];
}

key_state key_poll(int key) {
    if (const process_state* host = host_process(); host && host->keys_fed())
        return host->key_poll(key);
    if (!valid(key)) return {false, false};
    const SHORT state = GetAsyncKeyState(key);
    return {(state & 0x0001) != 0, (state & 0x8000) != 0};
}

bool key_is_down(int key) {
    if (const process_state* host = host_process(); host && host->keys_fed())
        return host->key_is_down(key);
    return valid(key) && (GetKeyState(key) & 0x8000) != 0;
}

void key_press(int key) {
    record().fed = true;
    if (!valid(key)) return;
    press(static_cast<std::size_t>(key));
}

void key_release(int key) {
    record().fed = true;
    if (!valid(key)) return;
    release(static_cast<std::size_t>(key));
}

void key_set_modifiers(bool shift, bool ctrl) {
    record().fed = true;
    set_down(KEY_SHIFT, shift);
    set_down(KEY_CONTROL, ctrl);
}

void key_set_poller(const void* who) {
    fed_keys& r = record();
    r.poller = who;
    if (who != nullptr) r.polled.try_emplace(who, r.pressed); // a new poller: presses from now on
}

void key_forget_poller(const void* who) {
    record().polled.erase(who);
}

void key_frame_end() {
    record().kept_down.fill(false);
}

void key_reset() {
    fed_keys& r = record();
    r.fed = true;
    r.down.fill(false);
    r.kept_down.fill(false);
    r.pressed_at_reset = r.pressed;
    for (auto& [who, counts] : r.polled)
        counts = r.pressed;
}

} // namespace platform
