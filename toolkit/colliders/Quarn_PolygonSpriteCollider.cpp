#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"

#include "engine/core/SceneObject.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_PolygonSpriteCollider::Cell::Trim(int pathCount) {
    if (pathCount <= 0) {
        Destroy();
        return;
    }
    if (engine::PolygonCollider* collider = Collider.get(); collider && pathCount < collider->pathCount()) {
        collider->setPathCount(pathCount);
    }
}

void Quarn_PolygonSpriteCollider::Cell::Destroy() {
    if (engine::PolygonCollider* collider = Collider.get()) {
        // Destruction waits for the end of the frame; disabling first takes the outline out of the
        // physics world now, so that bodies and rays see the change at once. Emptied as well, so
        // that a clone made before the end of the frame copies nothing of it.
        collider->setEnabled(false);
        collider->setPathCount(0);
        Quarn_Helper::Destroy(collider);
    }
    Collider.reset();
}

void Quarn_PolygonSpriteCollider::Cell::UpdateColliderSettings(bool isTrigger,
                                                               const engine::Ref<engine::PhysicsMaterial>& material) {
    if (engine::PolygonCollider* collider = Collider.get()) {
        collider->setTrigger(isTrigger);
        collider->setMaterial(material);
    }
}

void Quarn_PolygonSpriteCollider::Cell::describe(engine::RecordBuilder<Cell>& r) {
    r.field("Collider", &Cell::Collider);
}

void Quarn_PolygonSpriteCollider::describe(engine::TypeBuilder<Quarn_PolygonSpriteCollider>& t) { DescribeGrid(t); }

void Quarn_PolygonSpriteCollider::UpdateColliderSettings() {
    for (Cell& cell : cells) cell.UpdateColliderSettings(IsTrigger, Material);
}
