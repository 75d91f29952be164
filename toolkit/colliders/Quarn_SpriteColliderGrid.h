#pragma once
// Base of the sprite colliders that keep one collider cell per square block of the alpha data and
// rebuild only the blocks a change touches. Collider is the component itself: it owns the cells,
// of its own nested cell type, and befriends this base; CutEdges is handed to the builder (true
// for edge chains that run on across block seams). Instantiated for the polygon and edge
// components only.
#include "engine/data/TypeRegistry.h"
#include "toolkit/colliders/Quarn_SpriteCollider.h"

template <class Collider, bool CutEdges>
class Quarn_SpriteColliderGrid : public Quarn_SpriteCollider {
public:
    /// Side of a square block in alpha pixels; 0 or less removes every collider. Default 64 (saved).
    int CellSize = 64;
    /// Cosine of the smallest turn that survives simplification; negative or NaN removes every
    /// collider, 1 or more keeps every turn. Default 0.9 (saved).
    float Detail = 0.9f;
    /// Traces the alpha snapped to 0/1 instead of interpolating crossings. Default false (saved).
    bool Binary = false;

    void RebuildAllColliders() override;
    void RebuildColliders(int xMin, int xMax, int yMin, int yMax) override;

    /// Blocks per row, per column and in all, as of the last rebuild.
    int CellsX() const { return cellsX; }
    int CellsY() const { return cellsY; }
    int CellsXY() const { return cellsXY; }

protected:
    /// Registers the settings and the grid, in saved order: CellSize, Detail, Binary, cells,
    /// cellsX, cellsY, cellsXY, width, height.
    static void DescribeGrid(engine::TypeBuilder<Collider>& t);

private:
    Collider& self() { return static_cast<Collider&>(*this); }

    /// Destroys every cell's colliders in list order, then empties the grid.
    void DestroyAllCells();
    /// Keeps the block grid in step with the alpha texture's size and the settings: invalid
    /// settings drop every cell, a changed size or block count recreates the grid.
    void UpdateColliders();

    int cellsX = 0;
    int cellsY = 0;
    int cellsXY = 0;
    int width = 0;   ///< alpha texture width the cells were made for
    int height = 0;  ///< alpha texture height the cells were made for
};
