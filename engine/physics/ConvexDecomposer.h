#pragma once
// Splits solid outlines into convex pieces small enough for Box2D polygons: holes are bridged
// into their outer loop, the result is ear-clipped into triangles, and neighbouring triangles are
// merged while the union stays convex and within the vertex limit. Self-touching or
// self-crossing input never stalls: when no ear can be found the clipper falls back to cruder
// cuts, so the output may then overlap but the call always ends.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

class ConvexDecomposer {
public:
    /// Convex pieces one after another in one buffer, so that a list kept between calls makes no
    /// allocation per piece.
    struct Pieces {
        std::vector<Vec2> points;
        std::vector<std::uint32_t> ends;  ///< piece i is points [ends[i-1], ends[i])

        size_t size() const { return ends.size(); }
        std::span<const Vec2> operator[](size_t i) const {
            const size_t begin = i == 0 ? 0 : ends[i - 1];
            return {points.data() + begin, ends[i] - begin};
        }
        void clear() {
            points.clear();
            ends.clear();
        }
    };

    /// loops: outer loops counter-clockwise, holes clockwise, as Outline::nesting/orient leave them
    /// (depth and parent from Outline::nesting). Returns counter-clockwise pieces of 3 to
    /// maxVertices points each.
    static std::vector<std::vector<Vec2>> decompose(const std::vector<std::vector<Vec2>>& loops,
                                                    const std::vector<int>& depth,
                                                    const std::vector<int>& parent,
                                                    int maxVertices = b2_maxPolygonVertices);

    /// As above, appending to `pieces`; stops and returns false as soon as it is clear that the
    /// loops make more than maxPieces pieces (`pieces` then holds an unfinished part of them).
    static bool decompose(const std::vector<std::vector<Vec2>>& loops, const std::vector<int>& depth,
                          const std::vector<int>& parent, std::vector<std::vector<Vec2>>& pieces, size_t maxPieces,
                          int maxVertices = b2_maxPolygonVertices);
    /// As above, appending to a flat list.
    static bool decompose(const std::vector<std::vector<Vec2>>& loops, const std::vector<int>& depth,
                          const std::vector<int>& parent, Pieces& pieces, size_t maxPieces,
                          int maxVertices = b2_maxPolygonVertices);

    /// Triangulates one outer loop with its holes; appends index triples into the concatenation
    /// outer + holes[0] + holes[1] + ... to `triangles`.
    static void triangulate(const std::vector<Vec2>& outer, const std::vector<const std::vector<Vec2>*>& holes,
                            std::vector<int>& triangles);
};

}  // namespace engine
