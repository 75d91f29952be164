#pragma once
// Plain types shared by the render layer and its devices: pixel formats, vertices, shader values
// and draw commands.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Shader;

/// Pixel formats of textures: four bytes per pixel, or one byte of opacity per pixel.
enum class TextureFormat { RGBA8, Alpha8 };
/// Sampling between texels: nearest texel, or bilinear between the four nearest.
enum class FilterMode { Point, Bilinear };
/// Coordinates outside 0..1: only clamping to the edge texel is offered.
enum class WrapMode { Clamp };

/// An axis-aligned rectangle: corner (x, y) and size (pixels or units, as the user says).
struct RectF {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inclusive of the edges.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const RectF&) const = default;
};

/// The kinds of named shader values (material properties and property block entries).
enum class PropertyKind { Float, Vector, Color, Texture };

/// A texture as a device knows it (0 = none).
using DeviceTexture = std::uint32_t;

/// One vertex of drawn geometry: world (or screen) position, texture coordinate, colour.
struct Vertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Pixel32 color{255, 255, 255, 255};
};

/// Packs a 0..1 colour into bytes (rounded, clamped).
Pixel32 toPixel32(const Color& c);
/// Unpacks bytes into a 0..1 colour (exact: byte / 255).
Color toColor(const Pixel32& p);

/// One named value handed to a shader for a draw.
struct ShaderValue {
    const std::string* name = nullptr;  ///< points at a name that outlives the draw
    PropertyKind kind = PropertyKind::Float;
    Vec4 value{0.0f};                   ///< float in .x; vector and colour in all four
    DeviceTexture texture = 0;          ///< for textures
};

enum class Primitive { Triangles, Lines };

/// Everything one device draw needs; the spans only live for the call.
struct DrawCommand {
    const Shader* shader = nullptr;
    Primitive primitive = Primitive::Triangles;
    Mat4 viewProjection{1.0f};
    std::span<const Vertex> vertices;
    std::span<const std::uint32_t> indices;
    std::span<const ShaderValue> values;
};

/// Counters a device keeps from its creation or the last reset().
struct DeviceStats {
    long long uploadCalls = 0;   ///< texture uploads (one per apply that changed something)
    long long uploadedRows = 0;  ///< texture rows sent to the device
    long long uploadedBytes = 0;
    long long drawCalls = 0;
    long long vertices = 0;
    long long texturesCreated = 0;
    void reset() { *this = DeviceStats{}; }
};

}  // namespace engine
