#include "sound_output.h"

#include "platform/audio.h"

namespace host {

constexpr int SOUND_FINISH_MS = 500; // a last click may finish when the window closes

void sound_output_attach() { platform::audio_select_backend(platform::audio_backend::output); }

void sound_output_detach() { platform::audio_output_close(SOUND_FINISH_MS); }

void sound_output_none() { platform::audio_select_backend(platform::audio_backend::none); }

} // namespace host
