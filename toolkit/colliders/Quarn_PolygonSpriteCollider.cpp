#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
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

void Quarn_PolygonSpriteCollider::describe(engine::TypeBuilder<Quarn_PolygonSpriteCollider>& t) {
    t.field("CellSize", &Quarn_PolygonSpriteCollider::CellSize);
    t.field("Detail", &Quarn_PolygonSpriteCollider::Detail);
    t.field("Binary", &Quarn_PolygonSpriteCollider::Binary);
    // The grid is saved with its collider references, so that a clone takes over the copied
    // colliders instead of leaving them behind on the copied child.
    t.field("cells", &Quarn_PolygonSpriteCollider::cells);
    t.field("cellsX", &Quarn_PolygonSpriteCollider::cellsX);
    t.field("cellsY", &Quarn_PolygonSpriteCollider::cellsY);
    t.field("cellsXY", &Quarn_PolygonSpriteCollider::cellsXY);
    t.field("width", &Quarn_PolygonSpriteCollider::width);
    t.field("height", &Quarn_PolygonSpriteCollider::height);
}

void Quarn_PolygonSpriteCollider::UpdateColliderSettings() {
    for (Cell& cell : cells) cell.UpdateColliderSettings(IsTrigger, Material);
}

void Quarn_PolygonSpriteCollider::RebuildAllColliders() {
    UpdateCollidable();
    engine::Texture* texture = alphaTex.get();
    if (texture == nullptr) {
        DestroyAllCells();
        return;
    }
    RebuildColliders(0, texture->width(), 0, texture->height());
}

void Quarn_PolygonSpriteCollider::RebuildColliders(int xMin, int xMax, int yMin, int yMax) {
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
                                             std::min(y + CellSize, textureHeight), false, Binary);
            Cell& cell = cells[static_cast<std::size_t>(j + i * cellsX)];
            Quarn_ColliderBuilder::Build(child.get(), &cell, Detail);
            cell.UpdateColliderSettings(IsTrigger, Material);
        }
    }
}

void Quarn_PolygonSpriteCollider::DestroyAllCells() {
    for (Cell& cell : cells) cell.Destroy();
    cells.clear();
}

void Quarn_PolygonSpriteCollider::UpdateColliders() {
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
