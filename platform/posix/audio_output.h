// Inside the audio layer: the outputs devices mix into, the mixer they share, and the test hooks
// the device and buffer operations consult.
#pragma once

#include "platform/audio.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Where the plays of a device go.
class audio_output {
public:
    virtual ~audio_output() = default;
    virtual void start(const audio_play& play) = 0;
};

// The real output, opened when needed; nullptr when the machine has none.
std::shared_ptr<audio_output> audio_real_output();
// The test output (always there).
std::shared_ptr<audio_output> audio_test_output();

// A play's bytes as output frames: AUDIO_OUTPUT_RATE, interleaved stereo, signed 16-bit. 8-bit
// samples are unsigned around 128; a mono sample goes to both channels; other rates are taken
// sample-and-hold.
std::vector<std::int16_t> audio_convert(const wave_format& format, const std::uint8_t* bytes,
                                        std::size_t size);

// Sums what sounds, one voice per buffer: starting a buffer that sounds restarts it.
class audio_mixer {
public:
    void start(std::uint64_t buffer, std::vector<std::int16_t> samples);
    // The next `frames` frames, summed and clipped; finished voices are dropped.
    void render(std::int16_t* out, std::size_t frames);
    bool idle() const { return voices_.empty(); }
    void clear() { voices_.clear(); }

private:
    struct voice {
        std::uint64_t buffer;
        std::vector<std::int16_t> samples;
        std::size_t next = 0; // next sample to mix
    };
    std::vector<voice> voices_;
};

// Test hooks: a failure asked for with audio_fail_next (taken once), the operations called, and
// the creation counts.
bool audio_take_failure(audio_step step, audio_result* result);
// Notes an operation in the test record (printf-style text) while the test output is selected.
void audio_record_call(const char* format, ...) __attribute__((format(printf, 1, 2)));
void audio_count_device();
void audio_count_buffer();

} // namespace platform
