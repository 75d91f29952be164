/*
 * Joins consecutive pieces of geometry with the same draw state into one draw call. add() collects
 * vertices and indices while the state matches; a different state, a new view projection or an
 * explicit flush() sends the batch to the device. Shader values are resolved once per batch, at
 * the flush. Submission order is kept, so alternating states cost a draw each.
 */
#include "engine/render/DrawBatcher.h"

namespace engine {

namespace {
// The state's own shader comes first, then the material's, then the sprite default.
const Shader& shaderOf(const DrawState& s) {
    if (s.shader) return *s.shader;
    if (s.material) return s.material->shader();
    return Shader::spriteDefault();
}
bool blocksEqual(const PropertyBlock* a, const PropertyBlock* b) {
    // A missing block and an empty one count as equal, so they do not split a batch.
    const bool ea = !a || a->isEmpty(), eb = !b || b->isEmpty();
    if (ea || eb) return ea == eb;
    return a == b || *a == *b;
}
}  // namespace

bool DrawState::sameAs(const DrawState& o) const {
    return &shaderOf(*this) == &shaderOf(o) && material == o.material && mainTexture == o.mainTexture &&
           primitive == o.primitive && blocksEqual(block, o.block);
}

Texture& DrawBatcher::whiteTexture() {
    // Created on first use and never deleted, so references to it stay valid until exit.
    static Texture* white = [] {
        auto* t = new Texture(1, 1, TextureFormat::RGBA8);
        t->setName("white");
        t->fill(Color::white());
        t->setFilter(FilterMode::Point);
        return t;
    }();
    return *white;
}

void DrawBatcher::setViewProjection(const Mat4& viewProjection) {
    // Geometry already queued belongs to the old matrix and must be drawn with it.
    flush();
    viewProjection_ = viewProjection;
}

void DrawBatcher::add(const DrawState& state, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    if (vertices.empty()) return;
    if (open_ && !state_.sameAs(state)) flush();
    if (!open_) {
        // The property block and material are read again at the flush, so they must stay alive and
        // unchanged until then.
        state_ = state;
        open_ = true;
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Indices count from the caller's first vertex and are shifted to the batch's: with 4 vertices
    // queued, 0, 1, 2 become 4, 5, 6.
    for (std::uint32_t i : indices) indices_.push_back(base + i);
}

void DrawBatcher::addQuad(const DrawState& state, const Vertex (&corners)[4]) {
    // Two triangles share the diagonal 0-2, so the corners must be given in order around the
    // outline.
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    add(state, std::span<const Vertex>(corners, 4), kQuad);
}

// Does not set the primitive itself; the state passed in must already ask for lines.
void DrawBatcher::addLine(const DrawState& state, const Vertex& a, const Vertex& b) {
    static constexpr std::uint32_t kLine[2] = {0, 1};
    const Vertex v[2] = {a, b};
    add(state, v, kLine);
}

// For each property the shader declares, the block overrides the material, which overrides the
// default. An entry of the wrong kind, texture against plain value, is passed over.
void DrawBatcher::resolveValues() {
    const Shader& shader = shaderOf(state_);
    values_.clear();
    for (const ShaderProperty& p : shader.properties()) {
        ShaderValue v;
        v.name = &p.name;
        v.kind = p.kind;
        v.value = p.defaultValue;
        const PropertyBlock::Entry* e = state_.block ? state_.block->find(p.name) : nullptr;
        const PropertyBlock::Entry* m = state_.material ? state_.material->values().find(p.name) : nullptr;
        if (p.kind == PropertyKind::Texture) {
            Texture* t = nullptr;
            // For _MainTex the state's texture ranks between block and material. A block entry
            // holding no texture still ends the search, and white is used.
            if (e && e->kind == PropertyKind::Texture) t = e->texture.get();
            else if (p.name == "_MainTex" && state_.mainTexture) t = state_.mainTexture;
            else if (m && m->kind == PropertyKind::Texture) t = m->texture.get();
            v.texture = (t ? *t : whiteTexture()).deviceTexture();
        } else if (e && e->kind != PropertyKind::Texture) {
            v.value = e->value;
        } else if (m && m->kind != PropertyKind::Texture) {
            v.value = m->value;
        }
        values_.push_back(v);
    }
}

void DrawBatcher::flush() {
    if (!open_) return;
    open_ = false;
    if (!vertices_.empty()) {
        resolveValues();
        DrawCommand cmd;
        cmd.shader = &shaderOf(state_);
        cmd.primitive = state_.primitive;
        cmd.viewProjection = viewProjection_;
        cmd.vertices = vertices_;
        cmd.indices = indices_;
        cmd.values = values_;
        device_.draw(cmd);
        ++draws_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
