#pragma once
// Draws a mesh at its object's placement: vertex colours times a tint, textured with the main
// texture (or the material's "_MainTex", else white), with the shared material and the object's
// property block. Triangles naming vertices outside the mesh are skipped.
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Drawable {
public:
    Ref<Mesh> mesh;                ///< the mesh drawn (saved: asset path, or empty for a run-time mesh)
    Ref<Texture> texture;          ///< main texture; empty: the material's (saved)
    Color color = Color::white();  ///< multiplies the vertex colours (saved)

    static void describe(TypeBuilder<MeshRenderer>& t);

    void draw(DrawContext& context) override;

private:
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
