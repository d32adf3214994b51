// The mouse function of the switches and buttons that only click and send simulator events.
#pragma once

#include "host.h"
#include "sound.h"

// Plays the module's click, then sends EVENTS in order, each with parameter 0.
template <u32... EVENTS> i32 HOST_CALL click_and_send(mouse_position*, u32) {
    sound_play(SOUND_CLICK_ID);
    (host_send_event(EVENTS, 0), ...);
    return 0;
}
