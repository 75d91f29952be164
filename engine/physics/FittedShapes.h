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
// about the shape (collision, ray casts) is the chain's. Static chains only: a static chain
// moved by code is fitted again by the world (PhysicsWorld::fitProxies).
//
// Polygons and circles of moving bodies are fitted by the world after every step
// (PhysicsWorld::fitMovingBodies): their boxes hold the shape at the end of the step plus a
// margin, so a falling piece meets only what lies next to it, not every edge on its way (Box2D
// widens a moving box by four times the step's motion too). During a step they report a box that
// keeps Box2D from putting their proxies back with its own wide boxes (see fitted::hold); a new
// fixture is made with a fitted box (FixtureBuilder), so it needs no fit after its first step
// unless its body moved; otherwise (a body moved by code) they report their own, and Box2D's wide
// box stands until the next fit. Contacts only act on shapes closer than two polygon radii, so none
// that could act is missed; the sweep of fast bodies looks for what lies on their way itself.
//
// Box2D's own fixture boxes (`b2Fixture::GetAABB`) of fitted shapes are the shrunk ones and may be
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
        case b2Shape::e_circle: static_cast<const b2CircleShape&>(shape).b2CircleShape::ComputeAABB(&out, xf, child); return;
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

/// What the moving shapes of a world report as their boxes on this thread: their own, held boxes
/// while the world takes a step (see hold), or fitted ones while a fixture is made (see shrink).
enum class MovingBox { Own, Held, Fitted };
inline thread_local MovingBox movingBox = MovingBox::Own;

/// The box a fitted moving shape reports during a step: its own, shrunk on each axis by up to
/// three widenings. Box2D puts a moving proxy back in its tree when the box reported over the step
/// leaves the tree box, or when the tree box is larger than the reported one widened five times
/// (an oversized box left by a fast fall). The fitted tree box holds the shape at the start of the
/// step plus at most two margins, so neither happens unless the body moved more than three
/// widenings (0.3 units) in the step: then Box2D's wide box stands until the world fits it again.
inline void hold(b2AABB& box) {
    constexpr float kMostInset = 3.0f * b2_aabbExtension;
    const b2Vec2 half = 0.5f * (box.upperBound - box.lowerBound);
    const b2Vec2 inset(std::min(half.x, kMostInset), std::min(half.y, kMostInset));
    box.lowerBound += inset;
    box.upperBound -= inset;
}
}  // namespace fitted

/// Sets what the moving shapes of this thread report (fitted::MovingBox) for as long as it lives.
class MovingBoxScope {
public:
    explicit MovingBoxScope(fitted::MovingBox report) : was_(fitted::movingBox) { fitted::movingBox = report; }
    ~MovingBoxScope() { fitted::movingBox = was_; }
    MovingBoxScope(const MovingBoxScope&) = delete;
    MovingBoxScope& operator=(const MovingBoxScope&) = delete;

private:
    fitted::MovingBox was_;
};

/// Margin of the broad-phase boxes of static chains.
inline constexpr float kStaticBoxMargin = b2_linearSlop;
/// Margin of the broad-phase boxes of moving bodies (PhysicsWorld::fitMovingBodies): the pair of
/// two shapes closer than the solver's reach (two polygon radii) is found.
inline constexpr float kMovingBoxMargin = 4.0f * b2_linearSlop;
static_assert(kStaticBoxMargin + kMovingBoxMargin > 2.0f * b2_polygonRadius);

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

/// A convex polygon or circle of a moving body, fitted by the world (see MovingBoxScope).
template <class Shape>
class FittedMovingShape : public Shape {
public:
    FittedMovingShape() = default;
    explicit FittedMovingShape(const Shape& from) : Shape(from) {}
    b2Shape* Clone(b2BlockAllocator* allocator) const override {
        // Box2D frees shapes by their base type's size: no members may be added here.
        void* mem = allocator->Allocate(sizeof(Shape));
        return new (mem) FittedMovingShape(*this);
    }
    void ComputeAABB(b2AABB* aabb, const b2Transform& xf, int32 childIndex) const override {
        Shape::ComputeAABB(aabb, xf, childIndex);
        if (fitted::movingBox == fitted::MovingBox::Held)
            fitted::hold(*aabb);
        else if (fitted::movingBox == fitted::MovingBox::Fitted)
            fitted::shrink(*aabb, kMovingBoxMargin);
    }
};
using FittedPolygonShape = FittedMovingShape<b2PolygonShape>;
using FittedCircleShape = FittedMovingShape<b2CircleShape>;
static_assert(sizeof(FittedPolygonShape) == sizeof(b2PolygonShape));
static_assert(sizeof(FittedCircleShape) == sizeof(b2CircleShape));


}  // namespace engine
