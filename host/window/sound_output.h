// The window's part in sound: the gauges' click devices reach the machine's real audio output,
// and the sound device finds the panel window in the foreground.
#pragma once

#include <cstdint>

namespace host {

// Called when the window opens (`window` is a handle other than 0) and when it closes.
void sound_output_attach(std::uintptr_t window);
void sound_output_detach();
// No output at all (a panel drawn to a picture makes no sound).
void sound_output_none();

} // namespace host
