// The real output: one SDL2 audio device per process, opened by the first audio device created
// and fed by the mixer from SDL's audio thread. SDL chooses the machine's driver (SDL_AUDIODRIVER
// names one; its "disk" driver writes the output to a file, which tests read).
#include "audio_output.h"

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace platform {
namespace {

class sdl_output : public audio_output {
public:
    ~sdl_output() override { close(1000); }

    // Opens the SDL device unless it is open; false when the machine has no output.
    bool open() {
        std::lock_guard guard(state_lock_);
        if (device_ != 0) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{};
        want.freq = AUDIO_OUTPUT_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = AUDIO_OUTPUT_CHANNELS;
        want.samples = PERIOD_FRAMES;
        want.callback = &sdl_output::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        period_ms_ = 1 + 1000 * have.samples / AUDIO_OUTPUT_RATE;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    bool close(int max_milliseconds) {
        std::lock_guard guard(state_lock_);
        if (device_ == 0) return true;
        bool finished = wait_idle(max_milliseconds);
        // What the mixer handed over last still has to reach the driver.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * period_ms_));
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
        mixer_.clear();
        return finished;
    }

    void start(const audio_play& play) override {
        std::vector<std::int16_t> samples =
            audio_convert(play.format, play.bytes.data(), play.bytes.size());
        std::lock_guard guard(state_lock_);
        if (device_ == 0) return;
        SDL_LockAudioDevice(device_);
        mixer_.start(play.buffer, std::move(samples));
        SDL_UnlockAudioDevice(device_);
    }

private:
    static constexpr Uint16 PERIOD_FRAMES = 512;

    static void SDLCALL fill(void* self, Uint8* stream, int length) {
        auto* output = static_cast<sdl_output*>(self);
        std::size_t frames = static_cast<std::size_t>(length) / (2 * AUDIO_OUTPUT_CHANNELS);
        output->mixer_.render(reinterpret_cast<std::int16_t*>(stream), frames);
    }

    bool wait_idle(int max_milliseconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_milliseconds);
        for (;;) {
            SDL_LockAudioDevice(device_);
            bool idle = mixer_.idle();
            SDL_UnlockAudioDevice(device_);
            if (idle) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::mutex state_lock_; // the device's opening and closing against plays
    SDL_AudioDeviceID device_ = 0;
    int period_ms_ = 0;
    audio_mixer mixer_; // touched by the audio thread: only under SDL's device lock
};

sdl_output& the_real_output() {
    static sdl_output output;
    return output;
}

} // namespace

std::shared_ptr<audio_output> audio_real_output() {
    sdl_output& output = the_real_output();
    if (!output.open()) return nullptr;
    // Process-wide: devices share it without owning it.
    return std::shared_ptr<audio_output>(&output, [](audio_output*) {});
}

bool audio_output_close(int max_milliseconds) {
    return the_real_output().close(max_milliseconds);
}

} // namespace platform
