/*
 * Moves a mesh's vertices to world space on the CPU, tints them and passes them with the usable
 * triangles to the batcher. The visibility test comes between the two loops, so a mesh out of view
 * costs no index work. Both buffers are members refilled by each draw, which lets their memory be
 * reused.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("texture", &MeshRenderer::texture);
    t.field("color", &MeshRenderer::color);
}

void MeshRenderer::draw(DrawContext& ctx) {
    const Mesh* m = mesh.get();
    if (!m || m->vertices().empty()) return;
    const Mat4& world = transform().localToWorld();
    const auto& pos = m->vertices();
    const auto& uvs = m->uvs();
    const auto& cols = m->colors();
    vertices_.resize(pos.size());
    // Starts inverted, so the first vertex sets both corners.
    Vec2 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < pos.size(); ++i) {
        Vertex& v = vertices_[i];
        // The w of 1 makes the matrix's translation apply.
        v.position = Vec3(world * Vec4(pos[i], 1.0f));
        v.uv = i < uvs.size() ? uvs[i] : Vec2(0.0f);
        const Color c = i < cols.size() ? cols[i] : Color::white();
        // Multiplied per channel: a vertex red of 0.5 under a tint red of 0.5 gives 0.25.
        v.color = toPixel32({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
        lo = glm::min(lo, Vec2(v.position));
        hi = glm::max(hi, Vec2(v.position));
    }
    if (!ctx.visible(lo, hi)) return;
    indices_.clear();
    const auto& tri = m->triangles();
    const auto n = static_cast<int>(pos.size());
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        const int a = tri[t], b = tri[t + 1], c = tri[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        indices_.push_back(static_cast<std::uint32_t>(a));
        indices_.push_back(static_cast<std::uint32_t>(b));
        indices_.push_back(static_cast<std::uint32_t>(c));
    }
    if (indices_.empty()) return;
    ctx.batcher.add(drawState(texture.get()), vertices_, indices_);
}

}  // namespace engine
