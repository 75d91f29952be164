#pragma once
// Covers the solid area of a moving body with a bounded number of convex parts, so that a piece
// of ragged outline (hundreds of points over many collider blocks) meets the ground with a
// handful of fixtures instead of hundreds. The body's bounding box is split, largest misfit
// first, into cells; each cell's part is the convex hull of the solid inside it (loops clipped
// to the cell), cut down to Box2D's vertex limit. Cells without solid are dropped; splitting
// stops at the part budget or once no cell's hull exceeds its solid by more than the tolerance.
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

class PieceShaper {
public:
    /// One closed loop of the body's outline, in the body's frame; solid on its left (outer loops
    /// counter-clockwise, holes clockwise). `owner` is handed back with the parts it fills most.
    struct Loop {
        const std::vector<Vec2>* points = nullptr;
        int owner = 0;
    };
    /// One convex part: counter-clockwise, 3 to b2_maxPolygonVertices points.
    struct Part {
        std::vector<Vec2> points;
        int owner = 0;
    };

    /// Most parts a moving body gets from its outlines.
    static constexpr int kMaxParts = 16;

    /// Parts covering the loops' solid area. maxParts is clamped to [1, 64]; tolerance is the
    /// misfit allowed per part as a fraction of the whole solid area (0.01 = 1 %).
    static std::vector<Part> shape(const std::vector<Loop>& loops, int maxParts = kMaxParts,
                                   double tolerance = 0.01);

    /// Drops hull vertices, the one losing least area first, until at most maxVertices remain.
    static void reduceHull(std::vector<Vec2>& hull, int maxVertices);
};

}  // namespace engine
