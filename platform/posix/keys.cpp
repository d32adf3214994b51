#include "platform/keys.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace platform {
namespace {

constexpr int KEY_COUNT = 256;

using key_counts = std::array<std::uint64_t, KEY_COUNT>;

std::mutex keys_lock;
bool down[KEY_COUNT];
// Presses of each key so far; each poller's counts at its last poll of each key (a gauge starts
// from the counts when the host first calls into it; the host itself from those at the last reset).
key_counts pressed;
std::map<const void*, key_counts> polled;
key_counts pressed_at_reset;
const void* poller = nullptr;
// A release kept for the frame being served: the key reads as down until key_frame_end.
bool kept_down[KEY_COUNT];
// Presses of any key so far, and the count at each key's last reading: a key released before it
// was read since the latest press (its own or another key's) went up between two polls.
std::uint64_t presses;
std::uint64_t read_at[KEY_COUNT];

bool valid(int key) {
    return key >= 0 && key < KEY_COUNT;
}

void press(int key) {
    ++presses;
    ++pressed[key];
    down[key] = true;
}

void release(int key) {
    if (down[key] && read_at[key] != presses) kept_down[key] = true;
    down[key] = false;
}

void set_down(int key, bool is_down) {
    if (is_down && !down[key]) press(key);
    if (!is_down && down[key]) release(key);
}

} // namespace

key_state key_poll(int key) {
    if (!valid(key)) return {false, false};
    std::lock_guard guard(keys_lock);
    std::uint64_t& seen = polled.try_emplace(poller, pressed_at_reset).first->second[key];
    key_state state = {seen != pressed[key], down[key]};
    seen = pressed[key];
    read_at[key] = presses;
    return state;
}

bool key_is_down(int key) {
    if (!valid(key)) return false;
    std::lock_guard guard(keys_lock);
    read_at[key] = presses;
    return down[key] || kept_down[key];
}

void key_press(int key) {
    if (!valid(key)) return;
    std::lock_guard guard(keys_lock);
    press(key); // a press while held (key repeat) counts again
}

void key_release(int key) {
    if (!valid(key)) return;
    std::lock_guard guard(keys_lock);
    release(key);
}

void key_set_modifiers(bool shift, bool ctrl) {
    std::lock_guard guard(keys_lock);
    set_down(KEY_SHIFT, shift);
    set_down(KEY_CONTROL, ctrl);
}

void key_set_poller(const void* who) {
    std::lock_guard guard(keys_lock);
    poller = who;
    if (who != nullptr) polled.try_emplace(who, pressed); // a new poller: presses from now on
}

void key_forget_poller(const void* who) {
    std::lock_guard guard(keys_lock);
    polled.erase(who);
}

void key_frame_end() {
    std::lock_guard guard(keys_lock);
    for (bool& kept : kept_down)
        kept = false;
}

void key_reset() {
    std::lock_guard guard(keys_lock);
    for (int key = 0; key < KEY_COUNT; ++key)
        down[key] = kept_down[key] = false;
    pressed_at_reset = pressed;
    for (auto& [who, counts] : polled)
        counts = pressed;
}

} // namespace platform
