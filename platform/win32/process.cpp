// The host program's process state, found by every copy of the platform layer in the process.
#include "process.h"

#include <windows.h>

// Exported by the host program only (a module exports nothing but its two records).
extern "C" const platform::process_state panel_platform_process = {
    platform::local_clock_ms,       platform::local_foreground_window,
    platform::local_audio_selected, platform::local_audio_played,
    platform::local_message_box,    platform::local_take_surface_failure,
    platform::local_keys_fed,       platform::local_key_poll,
    platform::local_key_is_down,    platform::local_path_base,
    platform::local_name_space,     platform::local_thread_started,
    platform::local_shared_size,
};

namespace platform {

const process_state* host_process() {
    static const process_state* found = reinterpret_cast<const process_state*>(
        GetProcAddress(GetModuleHandleA(nullptr), "panel_platform_process"));
    return found;
}

} // namespace platform
