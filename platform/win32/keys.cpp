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
};
fed_keys& record() {
    static fed_keys kept;
    return kept;
}
} // namespace

bool local_keys_fed() { return record().fed; }

key_state local_key_poll(int key) {
    if (!valid(key)) return {false, false};
    key_state& k = record().keys[static_cast<std::size_t>(key)];
    const key_state now = k;
    k.went_down = false;
    return now;
}

bool local_key_is_down(int key) { return valid(key) && record().keys[static_cast<std::size_t>(key)].down; }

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
    record().keys[static_cast<std::size_t>(key)] = {true, true};
}

void key_release(int key) {
    record().fed = true;
    if (!valid(key)) return;
    record().keys[static_cast<std::size_t>(key)].down = false;
}

void key_set_modifiers(bool shift, bool ctrl) {
    record().fed = true;
    record().keys[KEY_SHIFT].down = shift;
    record().keys[KEY_CONTROL].down = ctrl;
}

void key_reset() {
    record().fed = true;
    record().keys.fill({false, false});
}

} // namespace platform
