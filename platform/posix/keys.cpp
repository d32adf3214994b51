/*
 * Keeps an up or down state for 256 keys, plus a latch that remembers a press until key_poll reads
 * and clears it, all under one mutex. Key numbers outside 0 to 255 are ignored, or read as up.
 */
#include "platform/keys.h"

#include <mutex>

namespace platform {
namespace {

constexpr int KEY_COUNT = 256;

std::mutex keys_lock;
bool down[KEY_COUNT];
bool went_down[KEY_COUNT];

bool valid(int key) { return key >= 0 && key < KEY_COUNT; }

void set_down(int key, bool is_down) {
    // The caller holds keys_lock. Only a change from up to down latches, so reporting a held
    // modifier repeatedly counts as one press.
    if (is_down && !down[key]) went_down[key] = true;
    down[key] = is_down;
}

} // namespace

key_state key_poll(int key) {
    if (!valid(key)) return {false, false};
    std::lock_guard guard(keys_lock);
    key_state state = {went_down[key], down[key]};
    // A press and release between two polls is still reported once, as {true, false}.
    went_down[key] = false;
    return state;
}

bool key_is_down(int key) {
    if (!valid(key)) return false;
    std::lock_guard guard(keys_lock);
    return down[key];
}

void key_press(int key) {
    if (!valid(key)) return;
    std::lock_guard guard(keys_lock);
    went_down[key] = true; // a press while held (key repeat) counts again
    down[key] = true;
}

void key_release(int key) {
    if (!valid(key)) return;
    std::lock_guard guard(keys_lock);
    down[key] = false;
}

void key_set_modifiers(bool shift, bool ctrl) {
    std::lock_guard guard(keys_lock);
    set_down(KEY_SHIFT, shift);
    set_down(KEY_CONTROL, ctrl);
}

void key_reset() {
    std::lock_guard guard(keys_lock);
    for (int key = 0; key < KEY_COUNT; ++key) down[key] = went_down[key] = false;
}

} // namespace platform
