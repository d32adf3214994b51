// Buffered sound on DirectSound: the device is an IDirectSound, each buffer a static secondary
// IDirectSoundBuffer, and every operation is the one DirectSound call it mirrors, with
// DirectSound's own result codes.
//
// audio_output is here what the device or buffer speaks to: the DirectSound object, and for a
// buffer its IDirectSoundBuffer as well. Under a host that chose its test output (process.h), a
// device and its buffers are memory only, and every play is reported to the host.
#include "platform/audio.h"

#include "process.h"

#include <windows.h>

// dsound.h uses mmsystem.h's wave format without including it.
#include <mmsystem.h>

#include <dsound.h>

#include <atomic>

namespace platform {

// Owns the COM references of a device or buffer and releases them when the last shared_ptr to it
// goes. The two are treated differently: the device gets a reference of its own through AddRef,
// while the buffer's existing reference is taken over. Both pointers are null for memory-only
// output.
class audio_output {
public:
    audio_output(IDirectSound* device, IDirectSoundBuffer* buffer)
        : device_(device), buffer_(buffer) {
        if (device_) device_->AddRef();
    }
    ~audio_output() {
        // The buffer goes before the device that made it.
        if (buffer_) buffer_->Release();
        if (device_) device_->Release();
    }
    // A copy would release the same references a second time.
    audio_output(const audio_output&) = delete;
    audio_output& operator=(const audio_output&) = delete;

    IDirectSound* device() const { return device_; }
    IDirectSoundBuffer* buffer() const { return buffer_; }

private:
    IDirectSound* device_;
    IDirectSoundBuffer* buffer_;
};

namespace {
// Numbers the buffers from 1. It is atomic so that buffers created on different threads still get
// different serials.
std::atomic<std::uint64_t> next_serial{1};

// The choices made in this process: they count when host_process() gives no host, and otherwise
// the host's answers are used instead.
struct host_side {
    window_handle foreground = 0; // 0: the system's foreground window
    audio_backend backend = audio_backend::output;
    audio_play_listener listener;
};
// Built on first use, so it is ready even when called while other static objects are still being
// initialised.
host_side& host_audio() {
    static host_side kept;
    return kept;
}

// Asks the host first and falls back to the local choice. foreground_window and played follow the
// same order.
audio_backend selected() {
    const process_state* host = host_process();
    return host ? host->audio_selected() : local_audio_selected();
}

void played(const audio_play& play) {
    if (const process_state* host = host_process())
        host->audio_played(play);
    else
        local_audio_played(play);
}

// A null device is the only mark of memory-only output; the methods below branch on it before they
// touch a DirectSound pointer.
bool in_memory(const audio_output& output) {
    return output.device() == nullptr;
}
} // namespace

window_handle local_foreground_window() {
    // Zero means that no window was set, so the system is asked instead.
    if (host_audio().foreground != 0) return host_audio().foreground;
    return reinterpret_cast<window_handle>(GetForegroundWindow());
}
audio_backend local_audio_selected() {
    return host_audio().backend;
}
void local_audio_played(const audio_play& play) {
    // An empty listener is skipped, because calling an empty std::function would throw.
    if (host_audio().listener) host_audio().listener(play);
}

window_handle foreground_window() {
    const process_state* host = host_process();
    return host ? host->foreground_window() : local_foreground_window();
}

// The host's own windows are not the system's: it says which of them is in front.
void set_foreground_window(window_handle window) {
    host_audio().foreground = window;
}

void audio_select_backend(audio_backend backend) {
    host_audio().backend = backend;
}
audio_backend audio_selected_backend() {
    return host_audio().backend;
}
void audio_set_play_listener(audio_play_listener listener) {
    host_audio().listener = std::move(listener);
}

audio_result audio_device::create(std::shared_ptr<audio_device>* out) {
    if (out == nullptr) return AUDIO_ERR_INVALID_PARAM;
    out->reset();
    // The backend is read once per device. A later change affects only devices created after it,
    // since buffers follow the output of their own device.
    const audio_backend backend = selected();
    if (backend == audio_backend::none) return AUDIO_ERR_NO_DRIVER;
    if (backend == audio_backend::test) {
        *out = std::make_shared<audio_device>(std::make_shared<audio_output>(nullptr, nullptr));
        return AUDIO_OK;
    }
    IDirectSound* device = nullptr;
    const HRESULT result = DirectSoundCreate(nullptr, &device, nullptr);
    if (FAILED(result)) return static_cast<audio_result>(result);
    // DirectSoundCreate returns one reference and audio_output adds a second, so the Release below
    // leaves exactly the one that the output gives back.
    auto output = std::make_shared<audio_output>(device, nullptr);
    device->Release(); // the output holds its own reference
    *out = std::make_shared<audio_device>(std::move(output));
    return AUDIO_OK;
}

audio_device::audio_device(std::shared_ptr<audio_output> output) : output_(std::move(output)) {}

audio_result audio_device::set_cooperative_level(window_handle window, unsigned level) {
    if (in_memory(*output_)) {
        // Memory-only output needs a non-zero window and accepts the normal level only. As with
        // DirectSound, a refused call keeps the previous level.
        if (window == 0 || level != AUDIO_COOPERATIVE_NORMAL) return AUDIO_ERR_INVALID_PARAM;
        cooperative_level_ = level;
        return AUDIO_OK;
    }
    const HRESULT result =
        output_->device()->SetCooperativeLevel(reinterpret_cast<HWND>(window), level);
    if (SUCCEEDED(result)) cooperative_level_ = level;
    return static_cast<audio_result>(result);
}

audio_result audio_device::create_buffer(const audio_buffer_description& description,
                                         std::shared_ptr<audio_buffer>* out) {
    if (out == nullptr || description.format == nullptr) return AUDIO_ERR_INVALID_PARAM;
    out->reset();
    if (in_memory(*output_)) {
        const wave_format& f = *description.format;
        // The block size must match the other fields: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
        const bool pcm = f.format_tag == WAVE_FORMAT_PCM && (f.channels == 1 || f.channels == 2) &&
                         (f.bits_per_sample == 8 || f.bits_per_sample == 16) &&
                         f.block_align == f.channels * f.bits_per_sample / 8;
        if (description.size != AUDIO_BUFFER_DESCRIPTION_SIZE) return AUDIO_ERR_INVALID_PARAM;
        // This must come before the size check below, which divides by block_align; a format that
        // passed has a block of at least 1 byte.
        if (!pcm) return AUDIO_ERR_BAD_FORMAT;
        if (description.bytes < AUDIO_BUFFER_MIN_BYTES ||
            description.bytes > AUDIO_BUFFER_MAX_BYTES || description.bytes % f.block_align != 0)
            return AUDIO_ERR_INVALID_PARAM;
        *out = std::make_shared<audio_buffer>(output_, f, description.bytes);
        return AUDIO_OK;
    }
    // The format as DirectSound reads it: the PCM body with no extra bytes after it.
    WAVEFORMATEX format{};
    format.wFormatTag = description.format->format_tag;
    format.nChannels = description.format->channels;
    format.nSamplesPerSec = description.format->samples_per_second;
    format.nAvgBytesPerSec = description.format->bytes_per_second;
    format.nBlockAlign = description.format->block_align;
    format.wBitsPerSample = description.format->bits_per_sample;
    format.cbSize = 0;
    // The braces zero the fields that are not set below, as DirectSound expects of reserved ones.
    DSBUFFERDESC wanted{};
    wanted.dwSize = description.size; // 20: the description without its 3D algorithm
    wanted.dwFlags = description.flags;
    wanted.dwBufferBytes = description.bytes;
    wanted.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    const HRESULT result = output_->device()->CreateSoundBuffer(&wanted, &buffer, nullptr);
    // On success the buffer gets an audio_output of its own, which takes over the buffer reference
    // and adds one to the device. The DirectSound object therefore outlives the audio_device for
    // as long as a buffer needs it.
    if (FAILED(result)) return static_cast<audio_result>(result);
    *out = std::make_shared<audio_buffer>(std::make_shared<audio_output>(output_->device(), buffer),
                                          *description.format, description.bytes);
    return AUDIO_OK;
}

// The bytes live in DirectSound's buffer, or in memory_ when the buffer is memory only.
audio_buffer::audio_buffer(std::shared_ptr<audio_output> output, const wave_format& format,
                           unsigned bytes)
    : output_(std::move(output)), format_(format),
      memory_(bytes, format.bits_per_sample == 8 ? 0x80 : 0), serial_(next_serial++) {}

audio_buffer::~audio_buffer() = default;

audio_result audio_buffer::lock(unsigned offset, unsigned bytes, audio_lock* out) {
    if (out == nullptr) return AUDIO_ERR_INVALID_PARAM;
    *out = {};
    if (in_memory(*output_)) {
        const unsigned size = this->bytes();
        if (lost_) return AUDIO_ERR_BUFFER_LOST;
        // In memory only one lock can be held at a time. The offset must lie inside the buffer,
        // and the length may be at most the whole buffer.
        if (locked_ || offset >= size || bytes == 0 || bytes > size) return AUDIO_ERR_INVALID_PARAM;
        // A range that runs past the end wraps to the start as a second part. With a size of 1000,
        // offset 800 and 300 bytes, the first part is 200 bytes at 800 and the second 100 bytes at
        // 0. Without a wrap the second part is null with length 0.
        const unsigned first = bytes < size - offset ? bytes : size - offset;
        *out = {memory_.data() + offset, first, bytes > first ? memory_.data() : nullptr,
                bytes - first};
        locked_ = true;
        return AUDIO_OK;
    }
    DWORD bytes1 = 0, bytes2 = 0;
    const HRESULT result =
        output_->buffer()->Lock(offset, bytes, &out->part1, &bytes1, &out->part2, &bytes2, 0);
    out->bytes1 = bytes1;
    out->bytes2 = bytes2;
    locked_ = SUCCEEDED(result);
    return static_cast<audio_result>(result);
}

audio_result audio_buffer::unlock(const audio_lock& parts) {
    if (in_memory(*output_)) {
        // The parts are not needed in memory, because the caller wrote straight into memory_.
        if (!locked_) return AUDIO_ERR_INVALID_CALL;
        locked_ = false;
        return AUDIO_OK;
    }
    const HRESULT result =
        output_->buffer()->Unlock(parts.part1, parts.bytes1, parts.part2, parts.bytes2);
    if (SUCCEEDED(result)) locked_ = false;
    return static_cast<audio_result>(result);
}

audio_result audio_buffer::set_position(unsigned position) {
    if (in_memory(*output_)) {
        if (position >= bytes()) return AUDIO_ERR_INVALID_PARAM;
        // Rounds down to a whole sample block, so that playback never starts between channels or
        // inside a sample: 10 with blocks of 4 becomes 8.
        position_ = position - position % format_.block_align;
        return AUDIO_OK;
    }
    const HRESULT result = output_->buffer()->SetCurrentPosition(position);
    // Remembered for the report in play(); it is the last position set, not DirectSound's moving
    // play cursor.
    if (SUCCEEDED(result)) position_ = position;
    return static_cast<audio_result>(result);
}

audio_result audio_buffer::play() {
    if (in_memory(*output_)) {
        if (lost_) return AUDIO_ERR_BUFFER_LOST;
    } else {
        // The last argument is 0, so the buffer plays once without looping.
        const HRESULT result = output_->buffer()->Play(0, 0, 0);
        // Each attempt renews the lost state, so a successful play also clears it.
        lost_ = result == DSERR_BUFFERLOST;
        if (FAILED(result)) return static_cast<audio_result>(result);
    }
    // Reached only after a successful start, so failed plays are not reported. Both kinds of
    // output report the serial, position and format.
    audio_play play;
    play.buffer = serial_;
    play.position = position_;
    play.format = format_;
    // Only memory-only output can supply the sound itself: the bytes from the position to the end,
    // so 992 bytes for position 8 of 1000. position_ does not advance, and another play reports
    // the same range again.
    if (in_memory(*output_)) play.bytes.assign(memory_.begin() + position_, memory_.end());
    played(play);
    return AUDIO_OK;
}

audio_result audio_buffer::restore() {
    if (in_memory(*output_)) {
        // The bytes in memory_ stay as they were. A restored DirectSound buffer, in contrast, gets
        // its memory back without its sound, which must be written again.
        lost_ = false;
        return AUDIO_OK;
    }
    const HRESULT result = output_->buffer()->Restore();
    if (SUCCEEDED(result)) lost_ = false;
    return static_cast<audio_result>(result);
}

} // namespace platform
