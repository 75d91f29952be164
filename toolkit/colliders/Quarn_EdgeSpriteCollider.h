#pragma once
// Physics outlines of a destructible sprite as edge chains kept per square block of its alpha
// data. Chains run on across block seams (each block stops where its neighbour's chain begins), and
// a change rebuilds only the blocks it touches.
#include <vector>

#include "engine/physics/EdgeCollider.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"

namespace engine {
class SceneObject;
}

class Quarn_EdgeSpriteCollider : public Quarn_SpriteCollider {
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

    /// Side of a square block in alpha pixels; 0 or less removes every collider. Default 64 (saved).
    int CellSize = 64;
    /// Cosine of the smallest turn that survives simplification; negative or NaN removes every
    /// collider, 1 or more keeps every turn. Default 0.9 (saved).
    float Detail = 0.9f;
    /// Traces the alpha snapped to 0/1 instead of interpolating crossings. Default false (saved).
    bool Binary = false;

    void UpdateColliderSettings() override;
    void RebuildAllColliders() override;
    void RebuildColliders(int xMin, int xMax, int yMin, int yMax) override;

    /// Blocks per row, per column and in all, as of the last rebuild.
    int CellsX() const { return cellsX; }
    int CellsY() const { return cellsY; }
    int CellsXY() const { return cellsXY; }
    /// The block cells, row-major (block (j, i) at j + i * CellsX()).
    const std::vector<Cell>& Cells() const { return cells; }

    static void describe(engine::TypeBuilder<Quarn_EdgeSpriteCollider>& t);

private:
    void DestroyAllCells();
    // Keeps the block grid in step with the alpha texture's size and the settings.
    void UpdateColliders();

    std::vector<Cell> cells;
    int cellsX = 0;
    int cellsY = 0;
    int cellsXY = 0;
    int width = 0;
    int height = 0;
};
