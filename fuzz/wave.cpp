// The WAVE parser on any resource image: it must never read outside the image.
#include "runtime/sound.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that a read past its end is caught.
    std::vector<std::uint8_t> image(data, data + size);
    const platform::wave_format* format = nullptr;
    const std::uint8_t* samples = nullptr;
    u32 length = 0;
    if (wave_parse(image.data(), image.size(), &format, &samples, &length)) {
        volatile std::uint32_t sum = 0;
        std::uint8_t record[sizeof(platform::wave_format)];
        std::memcpy(record, format, sizeof record); // the whole record lies inside the image
        for (u32 i = 0; i < length; ++i)
            sum = sum + samples[i];
        (void)record;
    }
    wave_parse(image.data(), image.size(), &format, nullptr, nullptr);
    wave_parse(image.data(), image.size(), nullptr, &samples, &length);
    return 0;
}
