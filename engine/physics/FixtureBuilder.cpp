#include "engine/physics/FixtureBuilder.h"

#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BodyAnchor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexDecomposer.h"
#include "engine/physics/FittedShapes.h"
#include "engine/physics/Outline.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeFactory.h"

namespace engine {

void FixtureBuilder::add(Collider& c, const b2Shape& shape) {
    const PhysicsMaterial::Values m = c.appliedMaterial_;
    b2Body* body = c.anchorBody();
    b2FixtureDef def;
    def.shape = &shape;
    // Polygons and circles of moving bodies get broad-phase boxes fitted by the world after each
    // step (FittedShapes.h).
    std::optional<FittedPolygonShape> polygon;
    std::optional<FittedCircleShape> circle;
    if (body->GetType() != b2_staticBody) {
        if (shape.GetType() == b2Shape::e_polygon)
            def.shape = &polygon.emplace(static_cast<const b2PolygonShape&>(shape));
        else if (shape.GetType() == b2Shape::e_circle)
            def.shape = &circle.emplace(static_cast<const b2CircleShape&>(shape));
    }
    // Mass comes from the world (RigidBody mass data); Box2D's own recomputation must see none.
    def.density = 0.0f;
    def.friction = m.Friction;
    def.restitution = m.Bounciness;
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // A moving body's fixture takes a reserved low proxy id (PhysicsWorld::makeReserve).
    if (c.world_ && body->GetType() != b2_staticBody && shape.GetChildCount() == 1) c.world_->takeReserved();
    // Made with a fitted box: the world's fit after the first step then finds nothing to do
    // unless the body moved (a new fixture's own box would be Box2D's, a tenth of a unit wider).
    MovingBoxScope report(fitted::MovingBox::Fitted);
    c.fixtures_.push_back(body->CreateFixture(&def));
}

bool FixtureBuilder::addPolygon(Collider& c, std::span<const Vec2> points) {
    b2PolygonShape s;
    if (!ShapeFactory::polygon(points.data(), static_cast<int>(points.size()), s)) return false;
    add(c, s);
    return true;
}

void FixtureBuilder::build(Collider& c, bool staticBody, bool asPiece) {
    ColliderGeometry scratch;
    const LocalOutline local = c.localOutline(scratch);
    const Affine2& pose = c.builtPose_;
    ColliderGeometry& built = c.built_;
    // The built paths are written over in place: a rebuild of the same collider reuses them.
    built.form = local.form;
    built.closed = local.closed;
    built.convex = local.convex;
    built.center = {0.0f, 0.0f};
    built.radius = 0.0f;
    size_t kept = 0;
    auto next = [&]() -> std::vector<Vec2>& {
        if (kept == built.paths.size()) built.paths.emplace_back();
        return built.paths[kept];
    };
    c.builtBounds_ = {};
    c.builtAsLoops_ = false;
    c.inPiece_ = false;
    c.appliedMaterial_ = c.effectiveMaterial();
    if (!c.anchor_ || !c.anchor_->body) {
        built.paths.clear();
        return;
    }

    bool refused = false;
    auto mapped = [&](const std::vector<Vec2>& in, std::vector<Vec2>& out) {
        out.clear();
        out.reserve(in.size());
        for (Vec2 p : in) out.push_back(pose.apply(p + local.shift));
        if (Outline::usable(out)) return true;
        refused = true;
        out.clear();
        return false;
    };

    switch (local.form) {
        case ColliderGeometry::Form::Area: {
            // Static outlines become chains: simplified within the solver's own slop first, which
            // keeps their shape and spares Box2D proxies (and contacts) along smooth stretches.
            // Specks are left out: a block of loose pixels would otherwise cost Box2D's broad
            // phase a pair search per edge against all its neighbours at the next step.
            const bool chains = staticBody && !local.convex;
            built.paths.reserve(local.paths.size());
            for (const auto& in : local.paths) {
                if (in.size() < 3) continue;
                std::vector<Vec2>& path = next();
                if (!mapped(in, path)) continue;
                if (!Outline::cleanLoop(path)) continue;
                if (chains) {
                    if (Outline::speck(path)) continue;
                    Outline::simplify(path, true, Outline::kStaticTolerance);
                    if (!Outline::cleanLoop(path)) continue;
                }
                ++kept;
            }
            built.paths.resize(kept);
            if (built.paths.empty()) break;
            if (local.convex) {
                b2PolygonShape s;
                if (ShapeFactory::polygon(built.paths[0].data(), static_cast<int>(built.paths[0].size()), s)) add(c, s);
                break;
            }
            thread_local std::vector<int> depth, parent;
            Outline::nesting(built.paths, depth, parent);
            Outline::orient(built.paths, depth);
            if (staticBody) {
                c.builtAsLoops_ = true;
                c.fixtures_.reserve(built.paths.size());
                for (const auto& loop : built.paths) {
                    FittedChainShape s;
                    if (ShapeFactory::loop(loop, s)) add(c, s);
                }
                break;
            }
            if (asPiece) {
                c.inPiece_ = true;
                break;
            }
            if (built.paths.size() == 1 && built.paths[0].size() <= static_cast<size_t>(b2_maxPolygonVertices) &&
                Outline::isConvex(built.paths[0])) {
                addPolygon(c, built.paths[0]);
                break;
            }
            thread_local ConvexDecomposer::Pieces pieces;
            pieces.clear();
            ConvexDecomposer::decompose(built.paths, depth, parent, pieces, std::numeric_limits<size_t>::max());
            c.fixtures_.reserve(pieces.size());
            for (size_t i = 0; i < pieces.size(); ++i) addPolygon(c, pieces[i]);
            break;
        }
        case ColliderGeometry::Form::Circle: {
            built.paths.clear();
            built.center = pose.apply(local.center + local.shift);
            built.radius = local.radius * pose.maxScale();
            if (!Outline::usable(built.center) || !std::isfinite(built.radius)) {
                refused = true;
                built.radius = 0.0f;
                break;
            }
            b2CircleShape s;
            if (ShapeFactory::circle(built.center, built.radius, s))
                add(c, s);
            else
                built.radius = 0.0f;
            break;
        }
        case ColliderGeometry::Form::Polyline: {
            std::vector<Vec2>& pts = next();
            if (local.paths.empty() || !mapped(local.paths[0], pts)) {
                built.paths.clear();
                break;
            }
            Outline::cleanPolyline(pts, local.closed);
            if (staticBody) {
                if (Outline::speck(pts)) pts.clear();
                Outline::simplify(pts, local.closed, Outline::kStaticTolerance);
                Outline::cleanPolyline(pts, local.closed);
            }
            const size_t n = pts.size();
            if (n == 2) {
                b2EdgeShape s;
                if (ShapeFactory::segment(pts[0], pts[1], s)) add(c, s);
            } else if (n >= 3) {
                // Box2D's chains collide on one side only: run the path there and back in one
                // loop, so that each side has its own run (one fixture, smooth across the joints).
                thread_local std::vector<Vec2> both;
                both.assign(pts.begin(), pts.end());
                if (local.closed) {
                    both.push_back(pts[0]);
                    both.push_back(pts[n - 1]);
                }
                for (size_t i = n - 1; i-- > 1;) both.push_back(pts[i]);
                // A moving chain keeps Box2D's wide boxes: a slop of room would put it back in
                // the broad phase at nearly every step.
                FittedChainShape fittedChain;
                b2ChainShape plainChain;
                b2ChainShape& s = staticBody ? fittedChain : plainChain;
                if (ShapeFactory::loop(both, s)) add(c, s);
            }
            built.closed = local.closed && n >= 3;
            built.paths.resize(1);
            break;
        }
    }

    if (built.form == ColliderGeometry::Form::Circle) {
        if (built.radius > 0.0f) {
            c.builtBounds_.add(built.center - Vec2(built.radius));
            c.builtBounds_.add(built.center + Vec2(built.radius));
        }
    } else {
        for (const auto& p : built.paths) c.builtBounds_.add(Outline::bounds(p));
    }
    if (refused)
        Log::warning("collider on '" + c.object().name() +
                     "': outline points that are not finite or lie beyond 100000 units were left out");
}

}  // namespace engine
