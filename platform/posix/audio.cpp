// Audio devices and static sound buffers.
#include "audio_output.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Makes audio devices and sound buffers that keep their samples in ordinary memory and pass a copy
// of them to an output each time they are played. A device takes its output from the backend
// selected when it is created and shares it with its buffers. A buffer is locked to be written,
// unlocked, positioned and then played. The device and buffer operations first record the call,
// then ask audio_take_failure whether a test wants this step to fail, and only after that do their
// work. A lost buffer refuses lock and play until restore.
window_handle foreground = 0;
audio_backend selected = audio_backend::output;
audio_play_listener play_listener;
// Atomic, so that buffers made on different threads still get distinct serials; numbering starts
// at 1.
std::atomic<std::uint64_t> next_serial{1};

// create_buffer refuses a description with a flag bit outside this mask.
constexpr unsigned KNOWN_BUFFER_FLAGS = AUDIO_BUFFER_STATIC | AUDIO_BUFFER_CONTROL_FREQUENCY |
                                        AUDIO_BUFFER_CONTROL_PAN | AUDIO_BUFFER_CONTROL_VOLUME |
                                        AUDIO_BUFFER_CURRENT_POSITION;

// Accepts mono or stereo PCM of 8 or 16 bits whose block_align agrees with the other fields:
// 16-bit stereo needs 2 * 16 / 8 = 4. A format that passes therefore has a block_align of at least
// 1, which later divisions rely on.
bool playable(const wave_format& f) {
    return f.format_tag == WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
           (f.bits_per_sample == 8 || f.bits_per_sample == 16) &&
           f.block_align == f.channels * f.bits_per_sample / 8 && f.samples_per_second >= 100 &&
           f.samples_per_second <= 200000;
}

} // namespace

window_handle foreground_window() {
    return foreground;
}
void set_foreground_window(window_handle window) {
    foreground = window;
}

// Takes effect at the next audio_device::create; devices that exist keep the output they were
// given.
void audio_select_backend(audio_backend backend) {
    selected = backend;
}
audio_backend audio_selected_backend() {
    return selected;
}
// Replaces the previous listener; an empty one turns the notification off.
void audio_set_play_listener(audio_play_listener listener) {
    play_listener = std::move(listener);
}

// ---------------------------------------------------------------------------------------------
// Device

audio_device::audio_device(std::shared_ptr<audio_output> output) : output_(std::move(output)) {}

audio_result audio_device::create(std::shared_ptr<audio_device>* out) {
    audio_record_call("create_device");
    if (out == nullptr) return AUDIO_ERR_INVALID_PARAM;
    *out = nullptr;
    audio_result failure;
    if (audio_take_failure(audio_step::create_device, &failure)) return failure;
    std::shared_ptr<audio_output> output;
    switch (selected) {
    case audio_backend::output:
        output = audio_real_output();
        break;
    case audio_backend::test:
        output = audio_test_output();
        break;
    case audio_backend::none:
        break;
    }
    // Reached with no output for the none backend, and also when the chosen backend hands back
    // nullptr.
    if (output == nullptr) return AUDIO_ERR_NO_DRIVER;
    *out = std::make_shared<audio_device>(std::move(output));
    audio_count_device();
    return AUDIO_OK;
}

audio_result audio_device::set_cooperative_level(window_handle window, unsigned level) {
    audio_record_call("set_cooperative_level 0x%jX %u", static_cast<std::uintmax_t>(window), level);
    audio_result failure;
    if (audio_take_failure(audio_step::set_cooperative_level, &failure)) return failure;
    if (window == 0 || level != AUDIO_COOPERATIVE_NORMAL) return AUDIO_ERR_INVALID_PARAM;
    cooperative_level_ = level;
    return AUDIO_OK;
}

audio_result audio_device::create_buffer(const audio_buffer_description& description,
                                         std::shared_ptr<audio_buffer>* out) {
    audio_record_call("create_buffer %u 0x%X %u", description.size, description.flags,
                      description.bytes);
    if (out == nullptr) return AUDIO_ERR_INVALID_PARAM;
    *out = nullptr;
    audio_result failure;
    if (audio_take_failure(audio_step::create_buffer, &failure)) return failure;
    if (description.size != AUDIO_BUFFER_DESCRIPTION_SIZE || description.reserved != 0 ||
        (description.flags & ~KNOWN_BUFFER_FLAGS) != 0 || description.format == nullptr ||
        description.bytes < AUDIO_BUFFER_MIN_BYTES || description.bytes > AUDIO_BUFFER_MAX_BYTES)
        return AUDIO_ERR_INVALID_PARAM;
    wave_format format;
    // Copied bytewise, so the caller's pointer needs no particular alignment.
    std::memcpy(&format, description.format, sizeof format);
    if (!playable(format)) return AUDIO_ERR_BAD_FORMAT;
    // Only whole sample frames are allowed. This must follow the playable check, which rules out a
    // block_align of 0.
    if (description.bytes % format.block_align != 0) return AUDIO_ERR_INVALID_PARAM;
    *out = std::make_shared<audio_buffer>(output_, format, description.bytes);
    audio_count_buffer();
    return AUDIO_OK;
}

// ---------------------------------------------------------------------------------------------
// Buffer

audio_buffer::audio_buffer(std::shared_ptr<audio_output> output, const wave_format& format,
                           unsigned bytes)
    : output_(std::move(output)), format_(format),
      memory_(bytes, format.bits_per_sample == 8 ? 0x80 : 0), serial_(next_serial++) {}

audio_buffer::~audio_buffer() = default;

// Hands out pointers into the buffer's own memory. A range running past the end wraps to the start
// as a second part: with 1000 bytes, offset 800 and 300 bytes give 200 at offset 800 and 100 at
// offset 0.
audio_result audio_buffer::lock(unsigned offset, unsigned bytes, audio_lock* out) {
    audio_record_call("lock %u %u", offset, bytes);
    if (out == nullptr) return AUDIO_ERR_INVALID_PARAM;
    *out = audio_lock{};
    audio_result failure;
    if (audio_take_failure(audio_step::lock, &failure)) return failure;
    if (lost_) return AUDIO_ERR_BUFFER_LOST;
    if (locked_) return AUDIO_ERR_INVALID_CALL;
    unsigned size = this->bytes();
    // Since bytes cannot exceed the size, the range wraps at most once and the two parts never
    // overlap.
    if (offset >= size || bytes == 0 || bytes > size) return AUDIO_ERR_INVALID_PARAM;
    unsigned first = std::min(bytes, size - offset);
    out->part1 = memory_.data() + offset;
    out->bytes1 = first;
    if (first < bytes) {
        out->part2 = memory_.data();
        out->bytes2 = bytes - first;
    }
    locked_ = true;
    return AUDIO_OK;
}

audio_result audio_buffer::unlock(const audio_lock& parts) {
    audio_record_call("unlock %u %u", parts.bytes1, parts.bytes2);
    audio_result failure;
    if (audio_take_failure(audio_step::unlock, &failure)) return failure;
    if (!locked_) return AUDIO_ERR_INVALID_CALL;
    std::uint8_t* start = memory_.data();
    // A null part passes only with a length of 0, as lock leaves part2 when nothing wraps.
    auto inside = [&](const void* part, unsigned bytes) {
        if (part == nullptr) return bytes == 0;
        auto* p = static_cast<const std::uint8_t*>(part);
        return p >= start && p + bytes <= start + memory_.size();
    };
    // Refused parts leave the buffer locked, so the caller can unlock again with the right ones.
    if (parts.part1 == nullptr || !inside(parts.part1, parts.bytes1) ||
        !inside(parts.part2, parts.bytes2))
        return AUDIO_ERR_INVALID_PARAM;
    locked_ = false;
    return AUDIO_OK;
}

audio_result audio_buffer::set_position(unsigned position) {
    audio_record_call("set_position %u", position);
    audio_result failure;
    if (audio_take_failure(audio_step::set_position, &failure)) return failure;
    if (position >= bytes()) return AUDIO_ERR_INVALID_PARAM;
    // Rounds down to the start of a frame: with a block_align of 4, position 10 becomes 8.
    position_ = position - position % format_.block_align;
    return AUDIO_OK;
}

audio_result audio_buffer::play() {
    audio_record_call("play");
    audio_result failure;
    if (audio_take_failure(audio_step::play, &failure)) {
        // A test's injected loss sticks to the buffer, so later calls fail too until restore
        // clears it.
        if (failure == AUDIO_ERR_BUFFER_LOST) lost_ = true;
        return failure;
    }
    if (lost_) return AUDIO_ERR_BUFFER_LOST;
    audio_play play;
    play.buffer = serial_;
    play.position = position_;
    play.format = format_;
    // Takes everything from the position to the end as a copy, so later writes to the buffer don't
    // change this sound. position_ is not advanced; another play starts from the same place.
    play.bytes.assign(memory_.begin() + position_, memory_.end());
    output_->start(play);
    // Runs inside play, on the caller's thread, once the output has been started.
    if (play_listener) play_listener(play);
    return AUDIO_OK;
}

// Does nothing to a buffer that isn't lost: its contents and any lock stay.
audio_result audio_buffer::restore() {
    audio_record_call("restore");
    audio_result failure;
    if (audio_take_failure(audio_step::restore, &failure)) return failure;
    if (lost_) {
        // The memory comes back, but what it held is gone.
        std::fill(memory_.begin(), memory_.end(), std::uint8_t{0});
        lost_ = false;
        // Drops a lock held when the buffer was lost, so that the caller can lock it again to
        // refill it.
        locked_ = false;
    }
    return AUDIO_OK;
}

} // namespace platform
