/*
 * Splits the sprite's alpha data into square blocks and re-traces only the blocks that a pixel
 * change can reach. A full rebuild is a partial one over the whole texture, so both take the same
 * path: refresh child and texture, fit the grid to them, then trace, build and configure block by
 * block. The cells live in the derived component and are reached through self(), while the block
 * counts and texture size kept here must stay in step with them.
 */
#include "toolkit/colliders/Quarn_SpriteColliderGrid.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

template <class Collider, bool CutEdges>
void Quarn_SpriteColliderGrid<Collider, CutEdges>::DescribeGrid(engine::TypeBuilder<Collider>& t) {
    // The settings and counters live in this base, so their member pointers are converted to the
    // component's own.
    t.template field<int>("CellSize", &Quarn_SpriteColliderGrid::CellSize);
    t.template field<float>("Detail", &Quarn_SpriteColliderGrid::Detail);
    t.template field<bool>("Binary", &Quarn_SpriteColliderGrid::Binary);
    // The grid is saved with its collider references, so that a clone takes over the copied
    // colliders instead of leaving them behind on the copied child.
    t.field("cells", &Collider::cells);
    t.template field<int>("cellsX", &Quarn_SpriteColliderGrid::cellsX);
    t.template field<int>("cellsY", &Quarn_SpriteColliderGrid::cellsY);
    t.template field<int>("cellsXY", &Quarn_SpriteColliderGrid::cellsXY);
    // Saved with the cells because a clone starting from 0 would fail the size test in
    // UpdateColliders and destroy the colliders it had just copied.
    t.template field<int>("width", &Quarn_SpriteColliderGrid::width);
    t.template field<int>("height", &Quarn_SpriteColliderGrid::height);
}

template <class Collider, bool CutEdges>
void Quarn_SpriteColliderGrid<Collider, CutEdges>::RebuildAllColliders() {
    UpdateCollidable();
    engine::Texture* texture = alphaTex.get();
    if (texture == nullptr) {
        DestroyAllCells();
        return;
    }
    // Width and height lie one past the last pixel, which is harmless because BlocksAround clips
    // the span to the existing blocks.
    RebuildColliders(0, texture->width(), 0, texture->height());
}

template <class Collider, bool CutEdges>
void Quarn_SpriteColliderGrid<Collider, CutEdges>::RebuildColliders(int xMin, int xMax, int yMin, int yMax) {
    UpdateCollidable();
    UpdateColliders();
    auto& cells = self().cells;
    engine::Texture* texture = alphaTex.get();
    if (cells.empty() || texture == nullptr) return;

    const int textureWidth = texture->width();
    const int textureHeight = texture->height();
    // With width 200 and CellSize 64 there are 4 columns; a change over x 64 to 70 gives 63 / 64 =
    // 0 and 71 / 64 = 1, so columns 0 and 1 are rebuilt.
    const BlockSpan columns = BlocksAround(xMin, xMax, textureWidth, CellSize, cellsX);
    const BlockSpan rows = BlocksAround(yMin, yMax, textureHeight, CellSize, cellsY);
    for (int i = rows.First; i <= rows.Last; ++i) {
        for (int j = columns.First; j <= columns.Last; ++j) {
            const int x = j * CellSize;
            const int y = i * CellSize;
            // The last block is cut at the texture's edge: at width 200 it covers 192 to 200, not
            // 256.
            Quarn_ColliderBuilder::Calculate(destructibleSprite.get(), x, std::min(x + CellSize, textureWidth), y,
                                             std::min(y + CellSize, textureHeight), CutEdges, Binary);
            auto& cell = cells[static_cast<std::size_t>(j + i * cellsX)];
            Quarn_ColliderBuilder::Build(child.get(), &cell, Detail);
            // Build receives neither setting, so colliders it has just added get them here.
            cell.UpdateColliderSettings(IsTrigger, Material);
        }
    }
}

template <class Collider, bool CutEdges>
void Quarn_SpriteColliderGrid<Collider, CutEdges>::DestroyAllCells() {
    auto& cells = self().cells;
    // Cells hold only references, so clearing the list alone would leave the colliders on the
    // child.
    for (auto& cell : cells) cell.Destroy();
    cells.clear();
}

template <class Collider, bool CutEdges>
void Quarn_SpriteColliderGrid<Collider, CutEdges>::UpdateColliders() {
    engine::Texture* texture = alphaTex.get();
    // Written as a negated comparison so that NaN is rejected along with negative values.
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0 || CellSize <= 0 || !(Detail >= 0.0f)) {
        DestroyAllCells();
        return;
    }
    cellsX = BlockCount(texture->width(), CellSize);
    cellsY = BlockCount(texture->height(), CellSize);
    cellsXY = cellsX * cellsY;
    auto& cells = self().cells;
    if (!cells.empty()) {
        if (static_cast<int>(cells.size()) != cellsXY) DestroyAllCells();
        // The block count alone misses some resizes: widths 200 and 210 both give 4 columns of 64.
        if (texture->width() != width || texture->height() != height) DestroyAllCells();
    }
    if (cells.empty() && cellsXY > 0) {
        width = texture->width();
        height = texture->height();
        cells.resize(static_cast<std::size_t>(cellsXY));
    }
}

// The member bodies are visible only here and the component headers declare these instantiations
// extern, so another component type needs its own line to link.
template class Quarn_SpriteColliderGrid<Quarn_PolygonSpriteCollider, false>;
template class Quarn_SpriteColliderGrid<Quarn_EdgeSpriteCollider, true>;
