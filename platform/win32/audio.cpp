// Buffered sound on DirectSound: the device is an IDirectSound, each buffer a static secondary
// IDirectSoundBuffer, and every operation is the one DirectSound call it mirrors, with
// DirectSound's own result codes.
//
// audio_output is here what the device or buffer speaks to: the DirectSound object, and for a
// buffer its IDirectSoundBuffer as well.
#include "platform/audio.h"

#include <windows.h>

#include <mmsystem.h>
#include <dsound.h>

#include <atomic>

namespace platform {

class audio_output {
public:
    audio_output(IDirectSound* device, IDirectSoundBuffer* buffer) : device_(device), buffer_(buffer) {
        if (device_) device_->AddRef();
    }
    ~audio_output() {
        if (buffer_) buffer_->Release();
        if (device_) device_->Release();
    }
    audio_output(const audio_output&) = delete;
    audio_output& operator=(const audio_output&) = delete;

    IDirectSound* device() const { return device_; }
    IDirectSoundBuffer* buffer() const { return buffer_; }

private:
    IDirectSound* device_;
    IDirectSoundBuffer* buffer_;
};

namespace {
std::atomic<std::uint64_t> next_serial{1};
} // namespace

window_handle foreground_window() { return reinterpret_cast<window_handle>(GetForegroundWindow()); }

void set_foreground_window(window_handle window) { SetForegroundWindow(reinterpret_cast<HWND>(window)); }

audio_result audio_device::create(std::shared_ptr<audio_device>* out) {
    if (out == nullptr) return AUDIO_ERR_INVALID_PARAM;
    out->reset();
    IDirectSound* device = nullptr;
    const HRESULT result = DirectSoundCreate(nullptr, &device, nullptr);
    if (FAILED(result)) return static_cast<audio_result>(result);
    auto output = std::make_shared<audio_output>(device, nullptr);
    device->Release(); // the output holds its own reference
    *out = std::make_shared<audio_device>(std::move(output));
    return AUDIO_OK;
}

audio_device::audio_device(std::shared_ptr<audio_output> output) : output_(std::move(output)) {}

audio_result audio_device::set_cooperative_level(window_handle window, unsigned level) {
    const HRESULT result = output_->device()->SetCooperativeLevel(reinterpret_cast<HWND>(window), level);
    if (SUCCEEDED(result)) cooperative_level_ = level;
    return static_cast<audio_result>(result);
}

audio_result audio_device::create_buffer(const audio_buffer_description& description,
                                         std::shared_ptr<audio_buffer>* out) {
    if (out == nullptr || description.format == nullptr) return AUDIO_ERR_INVALID_PARAM;
    out->reset();
    // The format as DirectSound reads it: the PCM body with no extra bytes after it.
    WAVEFORMATEX format{};
    format.wFormatTag = description.format->format_tag;
    format.nChannels = description.format->channels;
    format.nSamplesPerSec = description.format->samples_per_second;
    format.nAvgBytesPerSec = description.format->bytes_per_second;
    format.nBlockAlign = description.format->block_align;
    format.wBitsPerSample = description.format->bits_per_sample;
    format.cbSize = 0;
    DSBUFFERDESC wanted{};
    wanted.dwSize = description.size; // 20: the description without its 3D algorithm
    wanted.dwFlags = description.flags;
    wanted.dwBufferBytes = description.bytes;
    wanted.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    const HRESULT result = output_->device()->CreateSoundBuffer(&wanted, &buffer, nullptr);
    if (FAILED(result)) return static_cast<audio_result>(result);
    *out = std::make_shared<audio_buffer>(std::make_shared<audio_output>(output_->device(), buffer),
                                          *description.format, description.bytes);
    return AUDIO_OK;
}

// The bytes live in DirectSound's buffer; memory_ only gives the buffer its length.
audio_buffer::audio_buffer(std::shared_ptr<audio_output> output, const wave_format& format, unsigned bytes)
    : output_(std::move(output)), format_(format), memory_(bytes), serial_(next_serial++) {}

audio_buffer::~audio_buffer() = default;

audio_result audio_buffer::lock(unsigned offset, unsigned bytes, audio_lock* out) {
    if (out == nullptr) return AUDIO_ERR_INVALID_PARAM;
    *out = {};
    DWORD bytes1 = 0, bytes2 = 0;
    const HRESULT result =
        output_->buffer()->Lock(offset, bytes, &out->part1, &bytes1, &out->part2, &bytes2, 0);
    out->bytes1 = bytes1;
    out->bytes2 = bytes2;
    locked_ = SUCCEEDED(result);
    return static_cast<audio_result>(result);
}

audio_result audio_buffer::unlock(const audio_lock& parts) {
    const HRESULT result = output_->buffer()->Unlock(parts.part1, parts.bytes1, parts.part2, parts.bytes2);
    if (SUCCEEDED(result)) locked_ = false;
    return static_cast<audio_result>(result);
}

audio_result audio_buffer::set_position(unsigned position) {
    const HRESULT result = output_->buffer()->SetCurrentPosition(position);
    if (SUCCEEDED(result)) position_ = position;
    return static_cast<audio_result>(result);
}

audio_result audio_buffer::play() {
    const HRESULT result = output_->buffer()->Play(0, 0, 0);
    lost_ = result == DSERR_BUFFERLOST;
    return static_cast<audio_result>(result);
}

audio_result audio_buffer::restore() {
    const HRESULT result = output_->buffer()->Restore();
    if (SUCCEEDED(result)) lost_ = false;
    return static_cast<audio_result>(result);
}

} // namespace platform
