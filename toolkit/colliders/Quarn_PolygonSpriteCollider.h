#pragma once
// Physics outlines of a destructible sprite as one polygon collider per square block of its alpha
// data. Each block's outlines close along the block's own border, and a change rebuilds only the
// blocks it touches.
#include <vector>

#include "engine/physics/PolygonCollider.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"

class Quarn_PolygonSpriteCollider : public Quarn_SpriteCollider {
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

    static void describe(engine::TypeBuilder<Quarn_PolygonSpriteCollider>& t);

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
