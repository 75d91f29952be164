#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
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
        collider->setPoints({});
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

void Quarn_EdgeSpriteCollider::describe(engine::TypeBuilder<Quarn_EdgeSpriteCollider>& t) {
    t.field("CellSize", &Quarn_EdgeSpriteCollider::CellSize);
    t.field("Detail", &Quarn_EdgeSpriteCollider::Detail);
    t.field("Binary", &Quarn_EdgeSpriteCollider::Binary);
    // The grid is saved with its collider references, so that a clone takes over the copied
    // colliders instead of leaving them behind on the copied child.
    t.field("cells", &Quarn_EdgeSpriteCollider::cells);
    t.field("cellsX", &Quarn_EdgeSpriteCollider::cellsX);
    t.field("cellsY", &Quarn_EdgeSpriteCollider::cellsY);
    t.field("cellsXY", &Quarn_EdgeSpriteCollider::cellsXY);
    t.field("width", &Quarn_EdgeSpriteCollider::width);
    t.field("height", &Quarn_EdgeSpriteCollider::height);
}

void Quarn_EdgeSpriteCollider::UpdateColliderSettings() {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) it->UpdateColliderSettings(IsTrigger, Material);
}

void Quarn_EdgeSpriteCollider::RebuildAllColliders() {
    UpdateCollidable();
    engine::Texture* texture = alphaTex.get();
    if (texture == nullptr) {
        DestroyAllCells();
        return;
    }
    RebuildColliders(0, texture->width(), 0, texture->height());
}

void Quarn_EdgeSpriteCollider::RebuildColliders(int xMin, int xMax, int yMin, int yMax) {
    UpdateCollidable();
    UpdateColliders();
    engine::Texture* texture = alphaTex.get();
    if (cells.empty() || texture == nullptr) return;

    const int textureWidth = texture->width();
    const int textureHeight = texture->height();
    const BlockSpan columns = BlocksAround(xMin, xMax, textureWidth, CellSize, cellsX);
    const BlockSpan rows = BlocksAround(yMin, yMax, textureHeight, CellSize, cellsY);
    for (int i = rows.First; i <= rows.Last; ++i) {
        for (int j = columns.First; j <= columns.Last; ++j) {
            const int x = j * CellSize;
            const int y = i * CellSize;
            Quarn_ColliderBuilder::Calculate(destructibleSprite.get(), x, std::min(x + CellSize, textureWidth), y,
                                             std::min(y + CellSize, textureHeight), true, Binary);
            Cell& cell = cells[static_cast<std::size_t>(j + i * cellsX)];
            Quarn_ColliderBuilder::Build(child.get(), &cell, Detail);
            cell.UpdateColliderSettings(IsTrigger, Material);
        }
    }
}

void Quarn_EdgeSpriteCollider::DestroyAllCells() {
    for (Cell& cell : cells) cell.Destroy();
    cells.clear();
}

void Quarn_EdgeSpriteCollider::UpdateColliders() {
    engine::Texture* texture = alphaTex.get();
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0 || CellSize <= 0 || !(Detail >= 0.0f)) {
        DestroyAllCells();
        return;
    }
    cellsX = BlockCount(texture->width(), CellSize);
    cellsY = BlockCount(texture->height(), CellSize);
    cellsXY = cellsX * cellsY;
    if (!cells.empty()) {
        if (static_cast<int>(cells.size()) != cellsXY) DestroyAllCells();
        if (texture->width() != width || texture->height() != height) DestroyAllCells();
    }
    if (cells.empty() && cellsXY > 0) {
        width = texture->width();
        height = texture->height();
        cells.resize(static_cast<std::size_t>(cellsXY));
    }
}
