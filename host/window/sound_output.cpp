#include "sound_output.h"

#include "platform/audio.h"

#include <dlfcn.h>

namespace host {
namespace {

constexpr int SOUND_FINISH_MS = 500; // a last click may finish when the window closes

// ALSA's library writes its own errors to stderr (on a machine without a sound card, a dozen lines
// at the first click); quiet, it is given a handler that drops them. SDL loads the same library, so
// the handler set here is the one SDL's calls meet.
void alsa_error_dropped(const char*, int, const char*, int, const char*, ...) {}

void alsa_quiet() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return; // no ALSA: nothing to say anything
    using handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set_handler = reinterpret_cast<int (*)(handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(&alsa_error_dropped);
    // The library stays loaded: the handler must outlive every call SDL makes into it.
}

} // namespace

void sound_output_attach(bool quiet) {
    if (quiet) alsa_quiet();
    platform::audio_select_backend(platform::audio_backend::output);
}

void sound_output_detach() {
    platform::audio_output_close(SOUND_FINISH_MS);
}

void sound_output_none() {
    platform::audio_select_backend(platform::audio_backend::none);
}

} // namespace host
