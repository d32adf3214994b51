// The window's part in sound: the gauges' click devices reach the machine's real audio output.
// (The panel itself is the foreground window the sound devices are made for.)
#pragma once

namespace host {

// Called when the window opens and when it closes. Quiet, the audio libraries' own diagnostics
// (ALSA's errors on a machine without a sound card) are dropped.
void sound_output_attach(bool quiet);
void sound_output_detach();
// No output at all (a panel drawn to a picture makes no sound).
void sound_output_none();

} // namespace host
