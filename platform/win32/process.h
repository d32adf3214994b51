// What is process-wide on the host's side. Each Windows module carries its own copy of the platform
// layer, so the state a host drives (its clock, the foreground window, the audio output it chose
// and the plays it listens to, the message boxes it receives, the surface failures and key presses
// its tests ask for, the folder paths resolve against, the namespace of named objects, the threads
// it waits for, the sizes of its named objects) is kept in the host program's copy, which exports
// it as `panel_platform_process` (host/panel/windows/panel.def). Every copy finds it in the program
// it runs in; in the simulator there is none, and each copy uses the system's services alone.
#pragma once

#include "platform/audio.h"
#include "platform/keys.h"
#include "platform/surface.h"

#include <cstdint>

namespace platform {

struct process_state {
    std::uint64_t (*clock_ms)();
    window_handle (*foreground_window)();
    audio_backend (*audio_selected)();
    void (*audio_played)(const audio_play& play);
    // True when the host receives message boxes (and then has received this one).
    bool (*message_box)(const char* text, const char* caption, unsigned flags);
    surface_result (*take_surface_failure)(surface_step step);
    // True once the host feeds the keys: key_poll and key_is_down then read the host's record.
    bool (*keys_fed)();
    key_state (*key_poll)(int key);
    bool (*key_is_down)(int key);
    void (*path_base)(char* out, std::size_t size);
    void (*name_space)(char* out, std::size_t size);
    // A thread started by any copy: the host keeps a handle of it for thread_wait_all.
    void (*thread_started)(void* thread_handle);
    // The size a named object was made with in the process; `created` records a new one's.
    std::size_t (*shared_size)(const char* system_name, std::size_t created);
};

// The host program's state; nullptr in a process whose program exports none (the simulator).
const process_state* host_process();

// This copy's own state, as it is exported when this copy is the host program's.
std::uint64_t local_clock_ms();
window_handle local_foreground_window();
audio_backend local_audio_selected();
void local_audio_played(const audio_play& play);
bool local_message_box(const char* text, const char* caption, unsigned flags);
surface_result local_take_surface_failure(surface_step step);
bool local_keys_fed();
key_state local_key_poll(int key);
bool local_key_is_down(int key);
void local_path_base(char* out, std::size_t size);
void local_name_space(char* out, std::size_t size);
void local_thread_started(void* thread_handle);
std::size_t local_shared_size(const char* system_name, std::size_t created);

} // namespace platform
