// The window's part in sound: the gauges' click devices reach the machine's real audio output.
// (The panel itself is the foreground window the sound devices are made for.)
#pragma once

namespace host {

// Called when the window opens and when it closes.
void sound_output_attach();
void sound_output_detach();
// No output at all (a panel drawn to a picture makes no sound).
void sound_output_none();

} // namespace host
