// An RGB colour with channels 0..1.
#pragma once

#include <cstdint>

namespace artwork {

struct colour {
    float r = 0;
    float g = 0;
    float b = 0;

    // From 0xRRGGBB.
    static constexpr colour rgb(std::uint32_t value) {
        return {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                static_cast<float>(value & 0xFF) / 255.0f};
    }
    // `t` of the way from this colour to `other`.
    constexpr colour mix(colour other, float t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }
    constexpr colour scaled(float k) const { return {r * k, g * k, b * k}; }
};

} // namespace artwork
