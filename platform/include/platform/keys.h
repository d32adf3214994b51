// Keyboard state by Windows virtual-key code (0..255), as the gauges poll it.
//
// For every key the platform keeps whether it is down now and whether it went down since the
// previous poll of that key; key_poll hands out that press once to each poller (the gauge the host
// is calling into, key_set_poller): a press one display polls and finds without its modifiers (Tab,
// the primary flight display's key with Shift) still reaches the other (Tab alone, the
// navigation display's). The host feeds the state from its
// scenarios and its window; gauges only read it. Codes outside 0..255 are never down.
//
// The gauges poll once a frame, and input comes between frames: a quick chord (Shift+G as a fast
// typist or `xdotool key` sends it) is down and up again before the next poll. So a key released
// before anyone read it since the latest press (its own or another key's) still reads as down
// through key_is_down until the host's frame ends (key_frame_end): the modifiers a display sees
// are those held at the press it handles, as GetKeyState gives them for the input being handled.
#pragma once

namespace platform {

constexpr int KEY_SHIFT = 16;
constexpr int KEY_CONTROL = 17;

struct key_state {
    bool went_down; // pressed since the previous poll of this key
    bool down;      // held now
};

// Reads a key and consumes its press: a second poll without a new press reports went_down false.
key_state key_poll(int key);
// Whether a key is down, without touching its press record (Shift and Ctrl are read so): down
// now, or released between two polls before this frame's end.
bool key_is_down(int key);

// Host side. A press marks the key down and records the press; a release marks it up and leaves a
// press not yet polled in place.
void key_press(int key);
void key_release(int key);
// Holds or releases Shift and Ctrl.
void key_set_modifiers(bool shift, bool ctrl);
// Who polls from now on (the gauge the host calls into; nullptr: the host itself). A gauge is given
// the presses made from the first time it is named on; the host those since the last reset.
void key_set_poller(const void* who);
// A gauge that is gone: a later one at the same address starts afresh.
void key_forget_poller(const void* who);
// The gauges have polled for this frame: releases kept for it take effect.
void key_frame_end();
// Every key up, no press pending.
void key_reset();

} // namespace platform
