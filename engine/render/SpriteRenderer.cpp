#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// Cuts the quad (corners c, texture coordinates uv: c[0] bottom-left, c[2] top-right, uv linear in
// the corners) to where the alpha-mask shader can show anything: the mask coordinate
// (uv - offset) * scale inside 0..1 on both axes. A piece split off a large sprite keeps the whole
// sprite and masks all but its own part away, so without the cut every piece would fill the whole
// sprite's area with transparent pixels. False when nothing of the quad is left.
bool cutToMask(Vec2 c[4], Vec2 uv[4], Vec2 scale, Vec2 offset) {
    Vec2 lo = uv[0], hi = uv[2];
    for (int axis = 0; axis < 2; ++axis) {
        if (scale[axis] == 0.0f) {
            // Every point maps to mask coordinate 0, which is inside.
            continue;
        }
        const float a = offset[axis], b = offset[axis] + 1.0f / scale[axis];
        const float maskLo = std::min(a, b), maskHi = std::max(a, b);
        const float from = std::min(uv[0][axis], uv[2][axis]), to = std::max(uv[0][axis], uv[2][axis]);
        const float keptLo = std::max(from, maskLo), keptHi = std::min(to, maskHi);
        if (!(keptLo <= keptHi)) return false;
        if (keptLo <= from && keptHi >= to) continue;
        const bool rising = uv[2][axis] >= uv[0][axis];
        lo[axis] = rising ? keptLo : keptHi;
        hi[axis] = rising ? keptHi : keptLo;
    }
    if (lo == uv[0] && hi == uv[2]) return true;
    const Vec2 u0 = uv[0], u1 = uv[2], p0 = c[0], p1 = c[2];
    auto place = [&](Vec2 t) {
        Vec2 p;
        for (int axis = 0; axis < 2; ++axis)
            p[axis] = u1[axis] == u0[axis] ? p0[axis]
                                           : p0[axis] + (t[axis] - u0[axis]) / (u1[axis] - u0[axis]) * (p1[axis] - p0[axis]);
        return p;
    };
    uv[0] = {lo.x, lo.y};
    uv[1] = {hi.x, lo.y};
    uv[2] = {hi.x, hi.y};
    uv[3] = {lo.x, hi.y};
    for (int i = 0; i < 4; ++i) c[i] = place(uv[i]);
    return true;
}

}  // namespace

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
}

LocalBounds SpriteRenderer::localBounds() const {
    const Sprite* s = sprite.get();
    if (!s) return {};
    LocalBounds b = s->bounds();
    if (flipX) b.min.x = -(b.min.x + b.size.x);
    if (flipY) b.min.y = -(b.min.y + b.size.y);
    return b;
}

bool SpriteRenderer::worldCorners(Vec3 out[4]) const {
    const Sprite* s = sprite.get();
    if (!s) return false;
    Vec2 c[4], uv[4];
    s->quad(c, uv);
    const Mat4& m = transform().localToWorld();
    for (int i = 0; i < 4; ++i) {
        const Vec2 p{flipX ? -c[i].x : c[i].x, flipY ? -c[i].y : c[i].y};
        out[i] = Vec3(m * Vec4(p, 0.0f, 1.0f));
    }
    return true;
}

void SpriteRenderer::draw(DrawContext& ctx) {
    Sprite* s = sprite.get();
    if (!s || !s->texture()) return;
    Vec2 c[4], uv[4];
    s->quad(c, uv);
    const Material* mat = sharedMaterial() ? sharedMaterial() : Renderer::defaultMaterial();
    if (mat && &mat->shader() == &Shader::alphaMask()) {
        const PropertyBlock& block = propertyBlock();
        const Vec4 scale = block.has("_AlphaScale") ? block.getVector("_AlphaScale") : mat->getVector("_AlphaScale");
        const Vec4 offset = block.has("_AlphaOffset") ? block.getVector("_AlphaOffset") : mat->getVector("_AlphaOffset");
        if (!cutToMask(c, uv, Vec2(scale), Vec2(offset))) return;
    }
    const Mat4& m = transform().localToWorld();
    const Pixel32 tint = toPixel32(color);
    Vertex v[4];
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p{flipX ? -c[i].x : c[i].x, flipY ? -c[i].y : c[i].y};
        v[i].position = Vec3(m * Vec4(p, 0.0f, 1.0f));
        v[i].uv = uv[i];
        v[i].color = tint;
        lo = glm::min(lo, Vec2(v[i].position));
        hi = glm::max(hi, Vec2(v[i].position));
    }
    if (!ctx.visible(lo, hi)) return;
    ctx.batcher.addQuad(drawState(s->texture()), v);
}

}  // namespace engine
