#pragma once
// Gathers geometry into as few device draws as possible: consecutive pieces with the same draw
// state (shader, material, main texture, property block values, primitive) share one draw.
// Values handed to the shader, strongest first: the property block, the piece's main texture
// (for "_MainTex"), the material's values, the shader's defaults.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct DrawState {
    const Material* material = nullptr;  ///< nullptr: the shader's defaults only
    const Shader* shader = nullptr;      ///< nullptr: the material's shader, else "Sprites/Default"
    Texture* mainTexture = nullptr;      ///< nullptr: the material's "_MainTex", else white
    const PropertyBlock* block = nullptr;
    Primitive primitive = Primitive::Triangles;

    /// Same shader, material, texture and primitive, and equal block values.
    bool sameAs(const DrawState& o) const;
};

class DrawBatcher {
public:
    explicit DrawBatcher(RenderDevice& device) : device_(device) {}
    ~DrawBatcher() { flush(); }

    /// Flushes, then uses this projection for what follows.
    void setViewProjection(const Mat4& viewProjection);
    /// Adds geometry (positions already in the projection's space); indices count from the first
    /// of these vertices. The state's pointers must stay valid until the next flush.
    void add(const DrawState& state, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
    /// Two triangles over corners in order bottom-left, bottom-right, top-right, top-left.
    void addQuad(const DrawState& state, const Vertex (&corners)[4]);
    /// Two vertices of a line (state.primitive should be Lines).
    void addLine(const DrawState& state, const Vertex& a, const Vertex& b);
    /// Sends what is gathered as one draw.
    void flush();

    int drawsIssued() const { return draws_; }

    /// The 1x1 opaque white texture used when a texture is missing (never freed).
    static Texture& whiteTexture();

private:
    void resolveValues();

    RenderDevice& device_;
    Mat4 viewProjection_{1.0f};
    DrawState state_;
    bool open_ = false;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<ShaderValue> values_;
    int draws_ = 0;
};

}  // namespace engine
