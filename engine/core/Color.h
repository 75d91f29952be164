#pragma once
// Colours as four floats in 0..1, and packed 8-bit RGBA pixels.
#include <cstdint>

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    bool operator==(const Color&) const = default;
};

/// One 8-bit RGBA pixel as stored in textures.
struct Pixel32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel32&) const = default;
};

}  // namespace engine
