#pragma once
// The nine anchored positions used for text alignment and for immediate-mode placement.
#include "engine/render/RenderTypes.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0 left, 1 centre, 2 right.
inline int anchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
/// 0 upper, 1 middle, 2 lower.
inline int anchorRow(TextAnchor a) { return static_cast<int>(a) / 3; }

/// Where a box of `size` sits inside `area` for an anchor; both in y-up coordinates.
inline RectF placeInRect(Vec2 size, const RectF& area, TextAnchor a) {
    const int col = anchorColumn(a), row = anchorRow(a);
    const float x = col == 0 ? area.x : col == 1 ? area.x + (area.width - size.x) * 0.5f : area.xMax() - size.x;
    const float y = row == 2 ? area.y : row == 1 ? area.y + (area.height - size.y) * 0.5f : area.yMax() - size.y;
    return {x, y, size.x, size.y};
}

}  // namespace engine
