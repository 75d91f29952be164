#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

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
