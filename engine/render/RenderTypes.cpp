/*
 * Converts colours between floats and bytes.
 */
#include "engine/render/RenderTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t toByte(float v) {
    // Clamping keeps the cast in range; 0.5 becomes 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Pixel32 toPixel32(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color toColor(const Pixel32& p) { return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f}; }

}  // namespace engine
