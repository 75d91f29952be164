#pragma once
// Box2D shapes whose broad-phase boxes hug them.
//
// Box2D widens the box of every proxy it puts in its broad phase by b2_aabbExtension (0.1 units)
// on each side and keeps a contact for every pair of overlapping widened boxes. On terrain traced
// from pixels (an edge every pixel or two, 100 pixels a unit) a piece resting on rough ground then
// holds hundreds of contacts with edges up to 0.2 units away, and every awake step updates each.
//
// A fitted chain reports each edge's box shrunk by b2_aabbExtension less a margin, so that once
// Box2D has widened it the broad phase holds the edge's box plus that margin. Everything else
// about the shape (collision, ray casts) is the chain's. Only static chains are fitted: Box2D
// decides whether a moving proxy must go back in the tree by testing the box the shape reports
// against the tree's, so a shrunk box would let a moving shape leave its tree box unnoticed.
// A static chain moved by code is fitted again by the world (PhysicsWorld::fitProxies); moving
// bodies are fitted after their step while they are slow (PhysicsWorld::fitSlowBodies).
//
// Box2D's own fixture boxes (`b2Fixture::GetAABB`) of fitted chains are the shrunk ones and may be
// inverted; use `exactBox` where the shape's real box is needed.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include <box2d/box2d.h>

namespace engine {

/// The real box of a shape's child at a transform, also for fitted shapes.
inline void exactBox(const b2Shape& shape, const b2Transform& xf, int child, b2AABB& out) {
    switch (shape.GetType()) {
        case b2Shape::e_polygon: static_cast<const b2PolygonShape&>(shape).b2PolygonShape::ComputeAABB(&out, xf, child); return;
        case b2Shape::e_chain: static_cast<const b2ChainShape&>(shape).b2ChainShape::ComputeAABB(&out, xf, child); return;
        default: shape.ComputeAABB(&out, xf, child); return;
    }
}

namespace fitted {
/// Shrinks a box so that Box2D's widening leaves it `margin` larger than it was. Far from the
/// origin the subtraction rounds; the margin grows with the coordinates so that the widened box
/// never ends up smaller than the shape.
inline void shrink(b2AABB& box, float margin) {
    const float far = std::max({std::fabs(box.lowerBound.x), std::fabs(box.lowerBound.y), std::fabs(box.upperBound.x),
                                std::fabs(box.upperBound.y)});
    const float inset = b2_aabbExtension - std::max(margin, 8.0f * FLT_EPSILON * far);
    if (inset <= 0.0f) return;
    box.lowerBound += b2Vec2(inset, inset);
    box.upperBound -= b2Vec2(inset, inset);
}
}  // namespace fitted

/// Margin of the broad-phase boxes of static chains.
inline constexpr float kStaticBoxMargin = b2_linearSlop;
/// Margin of the broad-phase boxes of slow moving bodies (PhysicsWorld::fitSlowBodies).
inline constexpr float kMovingBoxMargin = 4.0f * b2_linearSlop;

/// A chain loop with a fitted broad-phase box per edge.
class FittedChainShape : public b2ChainShape {
public:
    b2Shape* Clone(b2BlockAllocator* allocator) const override {
        // Box2D frees shapes by their base type's size: no members may be added here.
        void* mem = allocator->Allocate(sizeof(b2ChainShape));
        auto* clone = new (mem) FittedChainShape;
        clone->CreateChain(m_vertices, m_count, m_prevVertex, m_nextVertex);
        return clone;
    }
    void ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32 childIndex) const override {
        b2ChainShape::ComputeAABB(aabb, xf, childIndex);
        fitted::shrink(*aabb, kStaticBoxMargin);
    }
};
static_assert(sizeof(FittedChainShape) == sizeof(b2ChainShape));


}  // namespace engine
