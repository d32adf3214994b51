// Until the platform layer offers an audio output, the window makes no sound.
#include "sound_output.h"

namespace host {

void sound_output_attach(std::uintptr_t) {}
void sound_output_detach() {}
void sound_output_none() {}

} // namespace host
