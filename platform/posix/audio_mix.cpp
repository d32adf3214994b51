// Converting plays to the output format and mixing them.
#include "audio_output.h"

#include <algorithm>

namespace platform {

std::vector<std::int16_t> audio_convert(const wave_format& format, const std::uint8_t* bytes,
                                        std::size_t size) {
    std::vector<std::int16_t> out;
    // Both fields are divisors below, so a zero in either ends here with no samples, which
    // audio_mixer::start treats as nothing to play.
    if (format.block_align == 0 || format.samples_per_second == 0) return out;
    // Integer division drops a trailing partial frame, so sample never reads past size on its
    // account.
    std::size_t frames = size / format.block_align;
    auto sample = [&](std::size_t frame, unsigned channel) -> std::int16_t {
        const std::uint8_t* p = bytes + frame * format.block_align;
        // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (format.bits_per_sample == 8) return static_cast<std::int16_t>((p[channel] - 128) * 256);
        unsigned low = p[channel * 2], high = p[channel * 2 + 1];
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
    };
    // Output frame j holds source frame j x rate / output rate.
    std::uint64_t rate = format.samples_per_second;
    // Rounded up, so a short sound keeps its last fraction. The largest j still maps below frames:
    // with a source at twice the output rate, 3 frames give 2 outputs, reading frames 0 and 2.
    std::uint64_t out_frames = (frames * std::uint64_t{AUDIO_OUTPUT_RATE} + rate - 1) / rate;
    out.reserve(out_frames * AUDIO_OUTPUT_CHANNELS);
    for (std::uint64_t j = 0; j < out_frames; ++j) {
        std::size_t frame = static_cast<std::size_t>(j * rate / AUDIO_OUTPUT_RATE);
        std::int16_t left = sample(frame, 0);
        std::int16_t right = format.channels == 2 ? sample(frame, 1) : left;
        out.push_back(left);
        out.push_back(right);
    }
    return out;
}

void audio_mixer::start(std::uint64_t buffer, std::vector<std::int16_t> samples) {
    auto same = [&](const voice& v) { return v.buffer == buffer; };
    // Erasing first keeps at most one voice per buffer, and means that a play with empty samples
    // silences its buffer.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), same), voices_.end());
    if (!samples.empty()) voices_.push_back(voice{buffer, std::move(samples), 0});
}

void audio_mixer::render(std::int16_t* out, std::size_t frames) {
    std::size_t count = frames * AUDIO_OUTPUT_CHANNELS;
    for (std::size_t i = 0; i < count; ++i) {
        // Voices are added in an int and clipped only once: 30000 + 10000 gives 32767, while 30000
        // + 10000 - 20000 gives exactly 20000.
        int sum = 0;
        for (voice& v : voices_)
            if (v.next < v.samples.size()) sum += v.samples[v.next++];
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
    // Voices go only after the whole block, so idle() turns true in the same render that takes the
    // last sample.
    auto finished = [](const voice& v) { return v.next >= v.samples.size(); };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), finished), voices_.end());
}

} // namespace platform
