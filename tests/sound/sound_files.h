// Files the sound tests read (WAV images, the output SDL's disk driver writes) and what the output
// plays.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace sound_test {

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Stereo 8-bit samples at the output's own rate become one signed 16-bit output sample each.
inline std::vector<std::int16_t> stereo8_as_output(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < size; ++i)
        out.push_back(static_cast<std::int16_t>((bytes[i] - 128) * 256));
    return out;
}

// The samples SDL's disk driver wrote to `file`.
inline std::vector<std::int16_t> read_output_file(const std::filesystem::path& file) {
    std::vector<std::uint8_t> raw = read_bytes(file);
    std::vector<std::int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    return samples;
}

// `expected` sounds in `written`, with silence before and after it: nothing else sounded.
inline testing::AssertionResult sounds_alone(const std::vector<std::int16_t>& written,
                                             const std::vector<std::int16_t>& expected) {
    auto found = std::search(written.begin(), written.end(), expected.begin(), expected.end());
    if (found == written.end())
        return testing::AssertionFailure()
               << "the " << expected.size() << " samples are not among the " << written.size()
               << " written";
    auto silent = [](std::int16_t s) { return s == 0; };
    if (!std::all_of(written.begin(), found, silent) ||
        !std::all_of(found + static_cast<long>(expected.size()), written.end(), silent))
        return testing::AssertionFailure() << "something else sounded beside them";
    return testing::AssertionSuccess();
}

} // namespace sound_test
