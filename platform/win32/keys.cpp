// Key state: GetAsyncKeyState for a key's press since the last poll, GetKeyState for Shift and
// Ctrl. A host that feeds the keys itself (its scenarios, its window) keeps them in a record of
// its own, which every module of its process then reads instead (process.h).
#include "platform/keys.h"

#include "process.h"

#include <windows.h>

#include <array>

namespace platform {

namespace {
bool valid(int key) { return key >= 0 && key <= 255; }

struct fed_keys {
    bool fed = false;
    std::array<key_state, 256> keys{};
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

bool local_keys_fed() { return record().fed; }

namespace {
void press(std::size_t key) {
    ++record().presses;
    record().keys[key] = {true, true};
}

void release(std::size_t key) {
    fed_keys& r = record();
    if (r.keys[key].down && r.read_at[key] != r.presses) r.kept_down[key] = true;
    r.keys[key].down = false;
}

void set_down(std::size_t key, bool down) {
    if (down && !record().keys[key].down) press(key);
    if (!down && record().keys[key].down) release(key);
}
} // namespace

key_state local_key_poll(int key) {
    if (!valid(key)) return {false, false};
    fed_keys& r = record();
    key_state& k = r.keys[static_cast<std::size_t>(key)];
    const key_state now = k;
    k.went_down = false;
    r.read_at[static_cast<std::size_t>(key)] = r.presses;
    return now;
}

bool local_key_is_down(int key) {
    if (!valid(key)) return false;
    fed_keys& r = record();
    const auto k = static_cast<std::size_t>(key);
    r.read_at[k] = r.presses;
    return r.keys[k].down || r.kept_down[k];
}

key_state key_poll(int key) {
    if (const process_state* host = host_process(); host && host->keys_fed()) return host->key_poll(key);
    if (!valid(key)) return {false, false};
    const SHORT state = GetAsyncKeyState(key);
    return {(state & 0x0001) != 0, (state & 0x8000) != 0};
}

bool key_is_down(int key) {
    if (const process_state* host = host_process(); host && host->keys_fed()) return host->key_is_down(key);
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

void key_frame_end() { record().kept_down.fill(false); }

void key_reset() {
    record().fed = true;
    record().keys.fill({false, false});
    record().kept_down.fill(false);
}

} // namespace platform
