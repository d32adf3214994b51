// Key state: GetAsyncKeyState for a key's press since the last poll, GetKeyState for Shift and Ctrl.
#include "platform/keys.h"

#include <windows.h>

namespace platform {

namespace {
bool valid(int key) { return key >= 0 && key <= 255; }
} // namespace

key_state key_poll(int key) {
    if (!valid(key)) return {false, false};
    const SHORT state = GetAsyncKeyState(key);
    return {(state & 0x0001) != 0, (state & 0x8000) != 0};
}

bool key_is_down(int key) { return valid(key) && (GetKeyState(key) & 0x8000) != 0; }

} // namespace platform
