#include "toolkit/colliders/Quarn_AutoSpriteCollider.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_AutoSpriteCollider::describe(engine::TypeBuilder<Quarn_AutoSpriteCollider>& t) {
    // Saved so that a clone replaces the copied collider instead of leaving it behind.
    t.field("collider", &Quarn_AutoSpriteCollider::collider);
}

void Quarn_AutoSpriteCollider::RebuildAllColliders() {
    UpdateCollidable();
    DestroyCollider();
    engine::Texture* texture = alphaTex.get();
    engine::SceneObject* colliders = child.get();
    if (texture == nullptr || colliders == nullptr) return;

    // The whole alpha data as one block: outlines close along its border, in alpha-pixel units.
    Quarn_ColliderBuilder::Calculate(destructibleSprite.get(), 0, texture->width(), 0, texture->height(), false,
                                     false);
    const int pathCount = Quarn_ColliderBuilder::TraceOutlines(Quarn_ColliderBuilder::OutlineForm::Polygon,
                                                               TraceDetail);
    engine::PolygonCollider* traced = colliders->addComponent<engine::PolygonCollider>();
    collider = traced;
    traced->setPathCount(pathCount);
    for (int i = 0; i < pathCount; ++i) {
        const auto outline = Quarn_ColliderBuilder::GetOutline(i);
        traced->setPath(i, outline.Points);
    }
    // Nothing traceable: the collider stays, but out of the physics world.
    traced->setEnabled(pathCount > 0);
    UpdateColliderSettings();
}

void Quarn_AutoSpriteCollider::RebuildColliders(int, int, int, int) { RebuildAllColliders(); }

void Quarn_AutoSpriteCollider::UpdateColliderSettings() {
    if (engine::PolygonCollider* traced = collider.get()) {
        traced->setTrigger(IsTrigger);
        traced->setMaterial(Material);
    }
}

void Quarn_AutoSpriteCollider::DestroyCollider() {
    if (engine::PolygonCollider* traced = collider.get()) {
        // Disabled first so that the old outline leaves the physics world now, not at the end of
        // the frame when the destruction happens; emptied so that a clone made meanwhile copies
        // nothing of it.
        traced->setEnabled(false);
        traced->setPathCount(0);
        Quarn_Helper::Destroy(traced);
    }
    collider.reset();
}
