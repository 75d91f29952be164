#pragma once
// Physics outlines of a destructible sprite as one polygon collider per square block of its alpha
// data. Each block's outlines close along the block's own border, and a change rebuilds only the
// blocks it touches.
#include <vector>

#include "engine/physics/PolygonCollider.h"
#include "toolkit/colliders/Quarn_SpriteColliderGrid.h"

class Quarn_PolygonSpriteCollider : public Quarn_SpriteColliderGrid<Quarn_PolygonSpriteCollider, false> {
public:
    /// One block's polygon collider, on the "Colliders" child; paths in alpha-pixel units.
    class Cell {
    public:
        /// The block's collider, or empty while the block has no outline (saved, remapped in clones).
        engine::Ref<engine::PolygonCollider> Collider;

        /// pathCount <= 0 destroys the collider; otherwise drops paths from pathCount on.
        void Trim(int pathCount);
        /// Destroys the collider (taken out of the physics world at once) and clears the reference.
        void Destroy();
        /// Sets the collider's trigger flag and shared material, when there is a collider.
        void UpdateColliderSettings(bool isTrigger, const engine::Ref<engine::PhysicsMaterial>& material);

        static void describe(engine::RecordBuilder<Cell>& r);
    };

    void UpdateColliderSettings() override;

    /// The block cells, row-major (block (j, i) at j + i * CellsX()).
    const std::vector<Cell>& Cells() const { return cells; }

    static void describe(engine::TypeBuilder<Quarn_PolygonSpriteCollider>& t);

private:
    // The grid upkeep of the base works on the cells, which are of this component's own type.
    friend class Quarn_SpriteColliderGrid<Quarn_PolygonSpriteCollider, false>;

    std::vector<Cell> cells;
};

extern template class Quarn_SpriteColliderGrid<Quarn_PolygonSpriteCollider, false>;
