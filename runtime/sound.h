// The click player every clicking module carries.
//
// A module keeps its click as WAVE resource SOUND_CLICK_ID and calls sound_play(SOUND_CLICK_ID)
// from its mouse functions. The first call of the module's life creates the module's own audio
// device; the first play of an id turns the resource into a sound buffer, kept until the module
// unloads. Callers ignore the status and never wait: play returns once the sound has started.
// Without an audio output every click is silent and the gauge works on.
#pragma once

#include "gauge.h"
#include "platform/audio.h"

#include <cstddef>
#include <cstdint>

constexpr u32 SOUND_CLICK_ID = 3001;

// Statuses of sound_play besides the failure codes of the device's operations.
constexpr i32 SOUND_PLAYING = 0;
constexpr i32 SOUND_NO_COOPERATIVE_LEVEL = -1; // first call only; the device stays in use
constexpr i32 SOUND_NO_BUFFER = -2;            // no room to keep a buffer for the id
constexpr i32 SOUND_NO_DEVICE = -4;
constexpr i32 SOUND_BUFFER_FAILED = -5; // making the buffer for the id failed

// Plays the module's WAVE resource `id` (its low 16 bits) from its start. Returns a status above,
// or the failure code of device creation (first call), play or restore.
i32 sound_play(u32 id);

// Finds the WAVE resource `id` of `module` and parses it with wave_parse.
bool wave_find(module_handle module, u32 id, const platform::wave_format** format,
               const std::uint8_t** data, u32* length);

// Finds the "fmt " body and the "data" body and length of a RIFF WAVE image of `size` bytes.
// Every output is optional (nullptr: not wanted) and is set to 0 first. Fails when the image is no
// RIFF WAVE, when a wanted chunk is missing, when the "fmt " chunk is shorter than 14 bytes, and
// when a chunk runs past the end of the image.
bool wave_parse(const std::uint8_t* image, std::size_t size, const platform::wave_format** format,
                const std::uint8_t** data, u32* length);
