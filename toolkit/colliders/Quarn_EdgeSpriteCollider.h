#pragma once
// Physics outlines of a destructible sprite as edge chains kept per square block of its alpha
// data. Chains run on across block seams (each block stops where its neighbour's chain begins), and
// a change rebuilds only the blocks it touches.
#include <vector>

#include "engine/physics/EdgeCollider.h"
#include "toolkit/colliders/Quarn_SpriteColliderGrid.h"

namespace engine {
class SceneObject;
}

class Quarn_EdgeSpriteCollider : public Quarn_SpriteColliderGrid<Quarn_EdgeSpriteCollider, true> {
public:
    /// One block's edge colliders, on the "Colliders" child; points in alpha-pixel units.
    class Cell {
    public:
        /// One collider per chain, in trace order (saved, remapped in clones).
        std::vector<engine::Ref<engine::EdgeCollider>> Colliders;

        /// Entry i when alive; otherwise a new edge collider on sceneObject stored at i (appended
        /// when i is past the end). nullptr without a scene object or for a negative i.
        engine::EdgeCollider* GetCollider(engine::SceneObject* sceneObject, int index);
        /// pathCount <= 0 destroys every collider; otherwise destroys the entries from pathCount on.
        void Trim(int pathCount);
        /// Destroys every collider, last to first (each taken out of the physics world at once).
        void Destroy();
        /// Sets every live collider's trigger flag and shared material, last to first.
        void UpdateColliderSettings(bool isTrigger, const engine::Ref<engine::PhysicsMaterial>& material);

        static void describe(engine::RecordBuilder<Cell>& r);
    };

    void UpdateColliderSettings() override;

    /// The block cells, row-major (block (j, i) at j + i * CellsX()).
    const std::vector<Cell>& Cells() const { return cells; }

    static void describe(engine::TypeBuilder<Quarn_EdgeSpriteCollider>& t);

private:
    // The grid upkeep of the base works on the cells, which are of this component's own type.
    friend class Quarn_SpriteColliderGrid<Quarn_EdgeSpriteCollider, true>;

    std::vector<Cell> cells;
};

extern template class Quarn_SpriteColliderGrid<Quarn_EdgeSpriteCollider, true>;
