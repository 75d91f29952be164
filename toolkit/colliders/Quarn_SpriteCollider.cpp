#include "toolkit/colliders/Quarn_SpriteCollider.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_SpriteCollider::describe(engine::TypeBuilder<Quarn_SpriteCollider>& t) {
    t.field("IsTrigger", &Quarn_SpriteCollider::IsTrigger);
    t.field("Material", &Quarn_SpriteCollider::Material);
    // Saved so that a clone keeps using its copy of the child rather than making a second one.
    t.field("child", &Quarn_SpriteCollider::child);
    t.receiver("OnAlphaTexReplaced", &Quarn_SpriteCollider::OnAlphaTexReplaced);
    t.receiver("OnAlphaTexModified", &Quarn_SpriteCollider::OnAlphaTexModified);
}

void Quarn_SpriteCollider::MarkAsDirty() { dirty = true; }

void Quarn_SpriteCollider::OnCreated() {
    if (awakeCalled) return;
    awakeCalled = true;
    RebuildAllColliders();
}

void Quarn_SpriteCollider::OnTick() {
    UpdateCollidable();
    if (dirty) {
        dirty = false;
        RebuildAllColliders();
    }
}

void Quarn_SpriteCollider::OnEnabled() {
    if (engine::SceneObject* colliders = child.get()) colliders->setActive(true);
}

void Quarn_SpriteCollider::OnDisabled() {
    if (engine::SceneObject* colliders = child.get()) colliders->setActive(false);
}

void Quarn_SpriteCollider::OnDestroyed() { DestroyChild(); }

void Quarn_SpriteCollider::OnAlphaTexReplaced() { RebuildAllColliders(); }

void Quarn_SpriteCollider::OnAlphaTexModified(const Quarn_Rect& rect) {
    RebuildColliders(rect.XMin, rect.XMax, rect.YMin, rect.YMax);
}

void Quarn_SpriteCollider::UpdateCollidable() {
    if (!destructibleSprite) destructibleSprite = getComponent<Quarn_DestructibleSprite>();
    if (!child) {
        child = Quarn_Helper::CreateSceneObject("Colliders", &object());
        // A component created disabled (from data) keeps its colliders out of the world until enabled.
        if (engine::SceneObject* made = child.get(); made && !enabled()) made->setActive(false);
    }

    Quarn_DestructibleSprite* sprite = destructibleSprite.get();
    alphaTex = sprite != nullptr ? sprite->AlphaTex() : nullptr;

    engine::SceneObject* colliders = child.get();
    if (colliders == nullptr) return;
    // Layer masks and tag tests made against the sprite's object should meet its colliders too.
    if (colliders->layer() != object().layer()) colliders->setLayer(object().layer());
    if (colliders->tag() != object().tag()) colliders->setTag(object().tag());
    if (sprite == nullptr) return;
    const engine::Vec3 scale = sprite->CalculateAlphaTexScale();
    const engine::Vec3 offset = sprite->CalculateAlphaTexOffset();
    engine::Transform& placement = colliders->transform();
    if (placement.localPosition() != offset) placement.setLocalPosition(offset);
    if (placement.localScale() != scale) placement.setLocalScale(scale);
}

void Quarn_SpriteCollider::DestroyChild() {
    if (engine::SceneObject* colliders = child.get()) Quarn_Helper::Destroy(colliders);
    child.reset();
}

int Quarn_SpriteCollider::BlockCount(int size, int cellSize) {
    if (size <= 0 || cellSize <= 0) return 0;
    // 64-bit: size + cellSize - 1 overflows for very large blocks.
    return static_cast<int>((std::int64_t(size) + cellSize - 1) / cellSize);
}

Quarn_SpriteCollider::BlockSpan Quarn_SpriteCollider::BlocksAround(int min, int max, int size, int cellSize,
                                                                   int blocks) {
    BlockSpan span;
    if (size <= 0 || cellSize <= 0 || blocks <= 0) return span;
    // One pixel of margin each way: an edge block's marching cells read the first pixel of the
    // next block, so a change there also concerns the block before it.
    const std::int64_t first = std::clamp<std::int64_t>(std::int64_t(min) - 1, 0, size - 1) / cellSize;
    const std::int64_t last = (std::int64_t(max) + 1) / cellSize;
    span.First = static_cast<int>(std::max<std::int64_t>(first, 0));
    span.Last = static_cast<int>(std::min<std::int64_t>(last, blocks - 1));
    return span;
}
