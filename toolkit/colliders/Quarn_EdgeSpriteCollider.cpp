#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"

#include "engine/core/SceneObject.h"
#include "toolkit/core/Quarn_Helper.h"

namespace {

bool Alive(const engine::Ref<engine::EdgeCollider>& collider) {
    return collider && !collider->destroyPending();
}

void DestroyCollider(engine::Ref<engine::EdgeCollider>& entry) {
    if (engine::EdgeCollider* collider = entry.get()) {
        // Destruction waits for the end of the frame; disabling first takes the chain out of the
        // physics world now, so that bodies and rays see the change at once. Emptied as well, so
        // that a clone made before the end of the frame copies nothing of it.
        collider->setEnabled(false);
        collider->setPoints(std::span<const engine::Vec2>());
        Quarn_Helper::Destroy(collider);
    }
    entry.reset();
}

}  // namespace

engine::EdgeCollider* Quarn_EdgeSpriteCollider::Cell::GetCollider(engine::SceneObject* sceneObject, int index) {
    if (index < 0) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    if (i < Colliders.size() && Alive(Colliders[i])) return Colliders[i].get();
    if (sceneObject == nullptr) return nullptr;
    auto* collider = sceneObject->addComponent<engine::EdgeCollider>();
    if (i < Colliders.size()) {
        Colliders[i] = collider;
    } else {
        Colliders.emplace_back(collider);
    }
    return collider;
}

void Quarn_EdgeSpriteCollider::Cell::Trim(int pathCount) {
    if (pathCount <= 0) {
        Destroy();
        return;
    }
    while (static_cast<int>(Colliders.size()) > pathCount) {
        DestroyCollider(Colliders.back());
        Colliders.pop_back();
    }
}

void Quarn_EdgeSpriteCollider::Cell::Destroy() {
    for (auto it = Colliders.rbegin(); it != Colliders.rend(); ++it) DestroyCollider(*it);
    Colliders.clear();
}

void Quarn_EdgeSpriteCollider::Cell::UpdateColliderSettings(bool isTrigger,
                                                            const engine::Ref<engine::PhysicsMaterial>& material) {
    for (auto it = Colliders.rbegin(); it != Colliders.rend(); ++it) {
        if (!Alive(*it)) continue;
        (*it)->setTrigger(isTrigger);
        (*it)->setMaterial(material);
    }
}

void Quarn_EdgeSpriteCollider::Cell::describe(engine::RecordBuilder<Cell>& r) {
    r.field("Colliders", &Cell::Colliders);
}

void Quarn_EdgeSpriteCollider::describe(engine::TypeBuilder<Quarn_EdgeSpriteCollider>& t) { DescribeGrid(t); }

void Quarn_EdgeSpriteCollider::UpdateColliderSettings() {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) it->UpdateColliderSettings(IsTrigger, Material);
}
