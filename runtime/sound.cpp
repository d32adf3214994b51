#include "sound.h"

#include "frame.h"

#include "platform/module.h"

#include <cstring>
#include <memory>

namespace {

// Player state of this module, as shipped on every load.
struct sound_entry {
    u32 id;
    std::shared_ptr<platform::audio_buffer> buffer;
    bool filled; // false while a refill after a loss has not succeeded
};
constexpr std::size_t SOUND_CACHE_SIZE = 4; // every module plays one id

bool sound_first_use = true;
std::shared_ptr<platform::audio_device> sound_device;
sound_entry sound_cache[SOUND_CACHE_SIZE];
std::size_t sound_cache_count = 0;

constexpr unsigned SOUND_BUFFER_FLAGS =
    platform::AUDIO_BUFFER_STATIC | platform::AUDIO_BUFFER_CONTROL_FREQUENCY |
    platform::AUDIO_BUFFER_CONTROL_PAN | platform::AUDIO_BUFFER_CONTROL_VOLUME |
    platform::AUDIO_BUFFER_CURRENT_POSITION; // 0x100E2

std::uint32_t read_u32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

bool is_tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// Copies the samples into the buffer from its start: into the first locked part, and the rest
// into the second when the lock wrapped.
platform::audio_result fill_buffer(platform::audio_buffer& buffer, const std::uint8_t* data,
                                   u32 length) {
    platform::audio_lock parts;
    platform::audio_result result = buffer.lock(0, length, &parts);
    if (result != platform::AUDIO_OK) return result;
    u32 first = parts.bytes1 < length ? parts.bytes1 : length;
    std::memcpy(parts.part1, data, first);
    if (parts.part2 != nullptr && first < length) {
        u32 rest = length - first;
        std::memcpy(parts.part2, data + first, rest < parts.bytes2 ? rest : parts.bytes2);
    }
    buffer.unlock(parts);
    return platform::AUDIO_OK;
}

// A buffer holding the module's resource `id`, or none.
std::shared_ptr<platform::audio_buffer> make_buffer(u32 id) {
    const platform::wave_format* format = nullptr;
    const std::uint8_t* data = nullptr;
    u32 length = 0;
    if (!wave_find(module_instance(), id, &format, &data, &length)) return nullptr;
    platform::audio_buffer_description description;
    description.size = platform::AUDIO_BUFFER_DESCRIPTION_SIZE;
    description.flags = SOUND_BUFFER_FLAGS;
    description.bytes = length;
    description.format = format;
    std::shared_ptr<platform::audio_buffer> buffer;
    if (sound_device->create_buffer(description, &buffer) != platform::AUDIO_OK) return nullptr;
    if (fill_buffer(*buffer, data, length) != platform::AUDIO_OK) return nullptr; // released
    return buffer;
}

// Fills a cached buffer from the module's resource again: status 0, -5 when the resource is
// gone, or the lock's failure code. Until it succeeds the entry is not played.
i32 refill(sound_entry& entry) {
    entry.filled = false;
    const std::uint8_t* data = nullptr;
    u32 length = 0;
    if (!wave_find(module_instance(), entry.id & 0xFFFF, nullptr, &data, &length))
        return SOUND_BUFFER_FAILED;
    platform::audio_result result = fill_buffer(*entry.buffer, data, length);
    if (result != platform::AUDIO_OK) return static_cast<i32>(result);
    entry.filled = true;
    return SOUND_PLAYING;
}

sound_entry* cached(u32 id) {
    for (std::size_t i = 0; i < sound_cache_count; ++i)
        if (sound_cache[i].id == id) return &sound_cache[i];
    return nullptr;
}

// The entry of `id`, its buffer made and appended on the id's first play; nullptr with the status
// when that fails.
sound_entry* entry_for(u32 id, i32* status) {
    if (sound_entry* entry = cached(id)) return entry;
    if (sound_cache_count == SOUND_CACHE_SIZE) {
        *status = SOUND_NO_BUFFER;
        return nullptr;
    }
    std::shared_ptr<platform::audio_buffer> buffer = make_buffer(id & 0xFFFF);
    if (buffer == nullptr) {
        *status = SOUND_BUFFER_FAILED;
        return nullptr;
    }
    sound_cache[sound_cache_count] = sound_entry{id, std::move(buffer), true};
    return &sound_cache[sound_cache_count++];
}

// After a loss the buffer's memory comes back empty: the resource goes in again before the
// second play.
i32 restore_and_replay(sound_entry& entry) {
    platform::audio_result result = entry.buffer->restore();
    if (result != platform::AUDIO_OK) return static_cast<i32>(result);
    if (i32 status = refill(entry); status != SOUND_PLAYING) return status;
    entry.buffer->set_position(0);
    return static_cast<i32>(entry.buffer->play());
}

} // namespace

i32 sound_play(u32 id) {
    if (sound_first_use) {
        sound_first_use = false;
        platform::audio_result created = platform::audio_device::create(&sound_device);
        if (created != platform::AUDIO_OK) return static_cast<i32>(created);
        if (sound_device->set_cooperative_level(platform::foreground_window(),
                                                platform::AUDIO_COOPERATIVE_NORMAL) !=
            platform::AUDIO_OK)
            return SOUND_NO_COOPERATIVE_LEVEL;
    } else if (sound_device == nullptr) {
        return SOUND_NO_DEVICE;
    }

    i32 status = SOUND_PLAYING;
    sound_entry* entry = entry_for(id, &status);
    if (entry == nullptr) return status;
    if (!entry->filled)
        if (status = refill(*entry); status != SOUND_PLAYING) return status;

    entry->buffer->set_position(0);
    platform::audio_result result = entry->buffer->play();
    if (result == platform::AUDIO_ERR_BUFFER_LOST) return restore_and_replay(*entry);
    return static_cast<i32>(result);
}

bool wave_find(module_handle module, u32 id, const platform::wave_format** format,
               const std::uint8_t** data, u32* length) {
    platform::resource_view view;
    if (!platform::resource_find(module, "WAVE", static_cast<int>(id), &view)) return false;
    return wave_parse(view.data, view.size, format, data, length);
}

bool wave_parse(const std::uint8_t* image, std::size_t size, const platform::wave_format** format,
                const std::uint8_t** data, u32* length) {
    if (format) *format = nullptr;
    if (data) *data = nullptr;
    if (length) *length = 0;
    bool want_format = format != nullptr;
    bool want_data = data != nullptr || length != nullptr;
    bool have_format = false, have_data = false;

    if (image == nullptr || size < 12 || !is_tag(image, "RIFF") || !is_tag(image + 8, "WAVE"))
        return false;
    std::uint64_t riff_end = 8 + std::uint64_t{read_u32(image + 4)};
    for (std::uint64_t at = 12; at < riff_end;) {
        // Chunk lengths come from the image: a chunk that does not fit in it ends the walk.
        if (at + 8 > size) return false;
        const std::uint8_t* chunk = image + at;
        std::uint64_t chunk_length = read_u32(chunk + 4);
        if (at + 8 + chunk_length > size) return false;
        const std::uint8_t* body = chunk + 8;
        if (is_tag(chunk, "fmt ") && want_format && !have_format) {
            // Buffers read the whole 16-byte record: a 14-byte chunk (no bits-per-sample field)
            // passes only where the record still lies inside the resource.
            if (chunk_length < 14 || at + 8 + sizeof(platform::wave_format) > size) return false;
            *format = reinterpret_cast<const platform::wave_format*>(body);
            have_format = true;
            if (!want_data || have_data) return true;
        } else if (is_tag(chunk, "data") && want_data && !have_data) {
            if (data) *data = body;
            if (length) *length = static_cast<u32>(chunk_length);
            have_data = true;
            if (!want_format || have_format) return true;
        }
        at += 8 + chunk_length + (chunk_length & 1);
    }
    return false;
}
