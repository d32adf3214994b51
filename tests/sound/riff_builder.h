// Building RIFF images for the parser's tests, well-formed or not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

using bytes = std::vector<std::uint8_t>;

inline void put_u16(bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_u32(bytes& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// A PCM "fmt " body of `size` bytes (14: without bits per sample; 18: with the extra size).
inline bytes pcm_format(unsigned channels, unsigned rate, unsigned bits, unsigned size = 16) {
    bytes f;
    unsigned block = channels * bits / 8;
    put_u16(f, 1);
    put_u16(f, channels);
    put_u32(f, rate);
    put_u32(f, rate * block);
    put_u16(f, block);
    put_u16(f, bits);
    put_u16(f, 0);
    f.resize(size);
    return f;
}

struct chunk {
    std::string id;
    bytes body;
    std::int64_t declared = -1; // the length field; -1: the body's size
    bool pad = true;            // a pad byte after an odd body
};

// "RIFF", length, "WAVE" (or `form`), then the chunks. `riff_length` -1: what follows the field.
inline bytes riff_image(const std::vector<chunk>& chunks, const std::string& form = "WAVE",
                        std::int64_t riff_length = -1) {
    bytes body(form.begin(), form.end());
    for (const chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        put_u32(body, static_cast<std::uint32_t>(c.declared < 0 ? c.body.size() : c.declared));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.pad && c.body.size() % 2 == 1) body.push_back(0);
    }
    bytes image = {'R', 'I', 'F', 'F'};
    put_u32(image, static_cast<std::uint32_t>(riff_length < 0 ? body.size() : riff_length));
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

} // namespace sound_test
