// Buffered sound: an audio device per module, static sound buffers, and the one output of the
// process into which every device mixes.
//
// The operations mirror the steps a module walks to play a click, one operation per step, each
// returning a result code (0 on success), so that a Windows implementation maps each one onto one
// DirectSound call:
//
//   audio_device::create          the device of the default output (fails when there is none)
//   set_cooperative_level         for a window, normally the one in the foreground
//   create_buffer                 a static buffer of a PCM format and a byte length
//   audio_buffer::lock / unlock   a byte range, reported as up to two parts of a circular buffer
//   set_position / play           play once from a byte position
//   restore                       give a buffer whose memory was lost its memory back
//
// A buffer plays a copy of its bytes taken when play is called. One buffer sounds at most once
// at a time: playing it again while it sounds restarts it. Different buffers mix.
//
// Which output the devices reach is chosen by the host with audio_select_backend: the real output
// (SDL2 audio, one device per process, opened by the first device created), a test output that
// records every play instead of sounding, or none, where device creation fails as it does on a
// machine without sound. All calls come from the host's panel thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Result codes of the audio operations (the platform's DirectSound error values).
using audio_result = std::uint32_t;
constexpr audio_result AUDIO_OK = 0;
constexpr audio_result AUDIO_ERR_GENERIC = 0x80004005;
constexpr audio_result AUDIO_ERR_INVALID_PARAM = 0x80070057;
constexpr audio_result AUDIO_ERR_OUT_OF_MEMORY = 0x8007000E;
constexpr audio_result AUDIO_ERR_INVALID_CALL = 0x88780032;
constexpr audio_result AUDIO_ERR_BAD_FORMAT = 0x88780064;
constexpr audio_result AUDIO_ERR_NO_DRIVER = 0x88780078;
constexpr audio_result AUDIO_ERR_BUFFER_LOST = 0x88780096;

// Windows, as far as the sound device needs them: the host says which of its windows is in the
// foreground (0: none, as on a machine without a desktop).
using window_handle = std::uintptr_t;
window_handle foreground_window();
void set_foreground_window(window_handle window);

// Cooperative level: share the output with other programs.
constexpr unsigned AUDIO_COOPERATIVE_NORMAL = 1;

// The "fmt " body of a PCM wave, as it lies in a RIFF image (byte-aligned, little-endian).
#pragma pack(push, 1)
struct wave_format {
    std::uint16_t format_tag; // WAVE_FORMAT_PCM
    std::uint16_t channels;   // 1 or 2
    std::uint32_t samples_per_second;
    std::uint32_t bytes_per_second;
    std::uint16_t block_align;     // bytes of one frame: channels x bits / 8
    std::uint16_t bits_per_sample; // 8 (unsigned) or 16 (signed)
};
#pragma pack(pop)
static_assert(sizeof(wave_format) == 16);
constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

// Buffer flags.
constexpr unsigned AUDIO_BUFFER_STATIC = 0x2;
constexpr unsigned AUDIO_BUFFER_CONTROL_FREQUENCY = 0x20;
constexpr unsigned AUDIO_BUFFER_CONTROL_PAN = 0x40;
constexpr unsigned AUDIO_BUFFER_CONTROL_VOLUME = 0x80;
constexpr unsigned AUDIO_BUFFER_CURRENT_POSITION = 0x10000;

// Size of the buffer description as the 32-bit record has it; any other size is refused.
constexpr unsigned AUDIO_BUFFER_DESCRIPTION_SIZE = 20;
// Byte lengths a buffer may have.
constexpr unsigned AUDIO_BUFFER_MIN_BYTES = 4;
constexpr unsigned AUDIO_BUFFER_MAX_BYTES = 0x0FFFFFFF;

struct audio_buffer_description {
    unsigned size = 0;  // AUDIO_BUFFER_DESCRIPTION_SIZE
    unsigned flags = 0; // AUDIO_BUFFER_*
    unsigned bytes = 0; // the buffer's length
    unsigned reserved = 0;
    const wave_format* format = nullptr; // read during create_buffer only
};

// A locked range: the part from the offset towards the buffer's end, and the part that wraps
// round to the buffer's start (none when the range does not reach the end).
struct audio_lock {
    void* part1 = nullptr;
    unsigned bytes1 = 0;
    void* part2 = nullptr;
    unsigned bytes2 = 0;
};

class audio_output;
class audio_buffer;

class audio_device {
public:
    // Creates a device of the default output. AUDIO_ERR_NO_DRIVER when there is no output.
    static audio_result create(std::shared_ptr<audio_device>* out);
    // Only AUDIO_COOPERATIVE_NORMAL, and only for a window (not 0).
    audio_result set_cooperative_level(window_handle window, unsigned level);
    // A static buffer of the description's PCM format (8 or 16 bits, 1 or 2 channels) and length
    // (a whole number of frames), filled with silence.
    audio_result create_buffer(const audio_buffer_description& description,
                               std::shared_ptr<audio_buffer>* out);

    explicit audio_device(std::shared_ptr<audio_output> output);

private:
    std::shared_ptr<audio_output> output_;
    unsigned cooperative_level_ = 0;
};

class audio_buffer {
public:
    audio_buffer(std::shared_ptr<audio_output> output, const wave_format& format, unsigned bytes);
    ~audio_buffer();
    audio_buffer(const audio_buffer&) = delete;
    audio_buffer& operator=(const audio_buffer&) = delete;

    // Locks `bytes` bytes from `offset` (both within the buffer); one lock at a time.
    audio_result lock(unsigned offset, unsigned bytes, audio_lock* out);
    // Ends the lock; takes the parts lock reported.
    audio_result unlock(const audio_lock& parts);
    // The byte from which the next play starts (within the buffer; rounded down to a frame).
    audio_result set_position(unsigned position);
    // Plays once from the position to the end, restarting the buffer if it sounds.
    audio_result play();
    // After AUDIO_ERR_BUFFER_LOST: the buffer has memory again, whose contents are undefined
    // (the caller fills it again). Does nothing to a buffer that is not lost.
    audio_result restore();

    std::uint64_t serial() const { return serial_; }
    unsigned bytes() const { return static_cast<unsigned>(memory_.size()); }

private:
    std::shared_ptr<audio_output> output_;
    wave_format format_;
    std::vector<std::uint8_t> memory_;
    std::uint64_t serial_;
    unsigned position_ = 0;
    bool locked_ = false;
    bool lost_ = false;
};

// What one play sent to the output.
struct audio_play {
    std::uint64_t buffer = 0; // the buffer's serial number, unique in the process
    unsigned position = 0;    // byte from which it played
    wave_format format{};
    std::vector<std::uint8_t> bytes; // the bytes that sound: from the position to the end
};

// ---------------------------------------------------------------------------------------------
// Host side

enum class audio_backend {
    output, // the real output of the machine (the default)
    test,   // records every play, sounds nothing, always present
    none,   // no output: device creation fails
};

// Chooses the output for devices created from now on; devices made before keep theirs.
void audio_select_backend(audio_backend backend);
audio_backend audio_selected_backend();

// Called on every play that reached an output, on the thread that played (nullptr: none).
using audio_play_listener = std::function<void(const audio_play&)>;
void audio_set_play_listener(audio_play_listener listener);

// The real output's format: every play is converted to it and mixed.
constexpr int AUDIO_OUTPUT_RATE = 22050;
constexpr int AUDIO_OUTPUT_CHANNELS = 2; // signed 16-bit samples, interleaved

// Lets what sounds on the real output finish (at most `max_milliseconds`) and closes it; the next
// device created opens it again. Returns whether everything finished.
bool audio_output_close(int max_milliseconds);

// ---------------------------------------------------------------------------------------------
// Test facilities

// Steps that can be made to fail.
enum class audio_step {
    create_device = 1,     // audio_device::create
    set_cooperative_level, // audio_device::set_cooperative_level
    create_buffer,         // audio_device::create_buffer
    lock,                  // audio_buffer::lock
    unlock,                // audio_buffer::unlock
    set_position,          // audio_buffer::set_position
    play,                  // audio_buffer::play
    restore,               // audio_buffer::restore
};

// Makes the next call of `step` fail with `result` instead of running (once); failures asked for
// one after another are taken in turn by the following calls. A play failing with
// AUDIO_ERR_BUFFER_LOST also loses the buffer's memory, as a real loss does: lock and play report
// the loss until restore.
void audio_fail_next(audio_step step, audio_result result = AUDIO_ERR_GENERIC);

struct audio_counts {
    std::size_t devices = 0; // devices created
    std::size_t buffers = 0; // buffers created
};

// The test output's record: its plays since the last reset, and the devices and buffers created
// (on any output) since then.
std::vector<audio_play> audio_test_plays();
audio_counts audio_test_counts();
// The operations called on devices and buffers while the test output is selected, in order, one
// text each, since the last reset: "create_device", "set_cooperative_level 0xWINDOW LEVEL",
// "create_buffer SIZE 0xFLAGS BYTES", "lock OFFSET BYTES", "unlock BYTES1 BYTES2",
// "set_position POSITION", "play", "restore". Calls made to fail are listed too.
std::vector<std::string> audio_test_calls();
// Mixes the next `frames` frames of what sounds on the test output, as the real output would
// play them (AUDIO_OUTPUT_RATE, interleaved stereo).
std::vector<std::int16_t> audio_test_render(std::size_t frames);
// Forgets the record, everything sounding on the test output and every pending failure.
void audio_test_reset();

} // namespace platform
