/*
 * Answers point and ray queries and collects outlines for drawing. Each query syncs the world,
 * lets Box2D's broad-phase propose fixtures, maps them back to colliders through their user data
 * and filters them with passes(). Point tests are then decided by the collider's own geometry, and
 * both ray casts start with such a point test at the origin. Bodies marked as shaped are handled
 * apart: their fixtures only signal that the ray came near, and exactHits() measures against the
 * built outlines. Results hold plain collider and body pointers.
 */
#include "engine/physics/PhysicsQuery.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BodyAnchor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Outline.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Relies on the fixture's user data holding a Collider address. Callers hand the result to
// passes(), which refuses null, before using it.
Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool byCreation(const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); }

void circleOutline(const b2Transform& xf, Vec2 center, float radius, std::vector<Vec2>& out) {
    constexpr int kSides = 32;
    for (int i = 0; i < kSides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSides;
        const b2Vec2 w = b2Mul(xf, b2Vec2(center.x + radius * std::cos(a), center.y + radius * std::sin(a)));
        out.push_back({w.x, w.y});
    }
}

}  // namespace

// The order matters: null is ruled out before the collider is read. Triggers pass only while
// queriesHitTriggers is set, and the setting is read on each call, so a change applies to the next
// query.
bool PhysicsQuery::passes(const Collider* c, LayerMask mask) {
    if (!c || !c->inWorld() || !mask.contains(c->object().layer())) return false;
    return !c->isTrigger() || Physics::settings().queriesHitTriggers;
}

// Gathers candidates from two sources, the broad-phase and the world's enclosures, and lets
// consider() decide on each. The result is sorted by instance id, which overlapPoint() depends on.
std::vector<Collider*> PhysicsQuery::overlapPointAll(PhysicsWorld& world, Vec2 point, LayerMask mask) {
    std::vector<Collider*> found;
    if (!finite(point)) {
        Log::error("physics: point query at a point that is not finite; nothing found");
        return found;
    }
    // A finite point beyond the coordinate limit is no error, only a place where nothing is found.
    if (!Outline::usable(point)) return found;
    world.sync();
    auto consider = [&](Collider* c) {
        // A collider made of several convex pieces has several proxies and may also come from the
        // enclosures, so it is looked up before being added again.
        if (!passes(c, mask) || std::find(found.begin(), found.end(), c) != found.end()) return;
        // containsLocal() works in the body's frame, hence the inverse transform of the world
        // point.
        const b2Vec2 local = b2MulT(c->anchorBody()->GetTransform(), b2Vec2(point.x, point.y));
        if (c->containsLocal({local.x, local.y})) found.push_back(c);
    };
    // Adapter for b2BroadPhase::Query, which calls QueryCallback with proxy ids; a proxy's user
    // data is its b2FixtureProxy, which leads to the fixture. Returning true keeps the search
    // going, as all overlapping colliders are wanted.
    struct Query {
        const b2BroadPhase& bp;
        decltype(consider)& visit;
        bool QueryCallback(int32 proxyId) {
            visit(colliderOf(static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId))->fixture));
            return true;
        }
    };
    const b2BroadPhase& bp = world.box2d().GetContactManager().m_broadPhase;
    Query q{bp, consider};
    b2AABB box;
    // A tiny box around the point is enough: it only picks candidates, and the exact decision is
    // made in consider().
    box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
    box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
    bp.Query(&q, box);
    Bounds2 at;
    at.add(point);
    // A chain has proxies along its edges only, so a point well inside a large static area may
    // touch none of them. This second source does not depend on those proxies.
    world.enclosures_.query(at, [&](Collider& c) { consider(&c); });
    std::sort(found.begin(), found.end(), byCreation);
    return found;
}

// The list is sorted by instance id, so its front is the collider with the lowest id.
Collider* PhysicsQuery::overlapPoint(PhysicsWorld& world, Vec2 point, LayerMask mask) {
    std::vector<Collider*> all = overlapPointAll(world, point, mask);
    return all.empty() ? nullptr : all.front();
}

namespace {

// A checked and normalised ray. With ok set, a zero direction or length is still valid: it leaves
// only the test at the origin.
struct RayInput {
    bool ok = false;
    Vec2 direction{0.0f, 0.0f};  // unit, or zero
    float length = 0.0f;         // clamped
};

// Only NaN is refused as a distance, since infinity is the default and is cut to kMaxRayLength.
// Direction (3, 4) becomes (0.6, 0.8), so that length counts world units and not multiples of the
// given vector.
RayInput prepare(Vec2 origin, Vec2 direction, float distance) {
    RayInput in;
    if (!finite(origin) || !finite(direction) || std::isnan(distance)) {
        Log::error("physics: ray with an origin, direction or distance that is not finite; nothing hit");
        return in;
    }
    if (!Outline::usable(origin)) return in;
    in.ok = true;
    const float len = glm::length(direction);
    // Very large finite components can overflow the length to infinity; the direction then stays
    // zero, as it does for a vector too short to normalise.
    if (len > 1e-12f && std::isfinite(len)) in.direction = direction / len;
    in.length = distance > 0.0f ? std::min(distance, PhysicsQuery::kMaxRayLength) : 0.0f;
    return in;
}

// Hit for a ray that starts inside a collider: there is no surface crossing, so the point is the
// origin and the normal faces back along the ray. Distance and fraction keep their RayHit
// defaults.
RayHit insideHit(Collider* c, Vec2 origin, Vec2 direction) {
    RayHit h;
    h.collider = c;
    h.body = c->anchorBody() ? reinterpret_cast<RigidBody*>(c->anchorBody()->GetUserData().pointer) : nullptr;
    h.point = origin;
    h.normal = -direction;
    return h;
}

}  // namespace

// Intersects the segment p1 to p2 with every outline edge of the body's inPiece_ colliders and
// appends at most one hit, the nearest, for each collider. The distance is left for the caller,
// who knows the ray's length.
void PhysicsQuery::exactHits(const BodyAnchor& a, Vec2 p1, Vec2 p2, LayerMask mask, std::vector<RayHit>& out) {
    if (!a.body) return;
    const b2Transform& xf = a.body->GetTransform();
    // Moving the two end points into the body's frame saves moving every edge out of it. A rigid
    // transform keeps proportions, so the fraction found here also holds in world space.
    const b2Vec2 q1 = b2MulT(xf, b2Vec2(p1.x, p1.y)), q2 = b2MulT(xf, b2Vec2(p2.x, p2.y));
    const double rx = static_cast<double>(q2.x) - q1.x, ry = static_cast<double>(q2.y) - q1.y;
    for (Collider* c : a.colliders) {
        if (!c->inPiece_ || !passes(c, mask)) continue;
        // Above any accepted fraction, which is at most 1, so a value still over 1 after the loops
        // means no edge was hit.
        double best = 2.0;
        b2Vec2 normal(0.0f, 0.0f);
        for (const auto& loop : c->built_.paths) {
            const size_t n = loop.size();
            for (size_t i = 0; i < n; ++i) {
                const Vec2 e0 = loop[i], e1 = loop[(i + 1) % n];
                const double ex = static_cast<double>(e1.x) - e0.x, ey = static_cast<double>(e1.y) - e0.y;
                const double denom = rx * ey - ry * ex;
                // Zero for an edge parallel to the ray or without length, where the divisions
                // below have no answer.
                if (denom == 0.0) continue;
                const double wx = static_cast<double>(e0.x) - q1.x, wy = static_cast<double>(e0.y) - q1.y;
                // Solves q1 + t * r = e0 + s * e. For a ray from (0, 0) to (10, 0) and an edge
                // from (4, -1) to (4, 3), denom is 40, t is 16 / 40 = 0.4 and s is 10 / 40 = 0.25:
                // the hit is at (4, 0).
                const double t = (wx * ey - wy * ex) / denom;
                const double s = (wx * ry - wy * rx) / denom;
                // Both ends of the edge count, so a ray through a corner shared by two edges is
                // caught by either; of equal fractions the first edge keeps its normal.
                if (t < 0.0 || t > 1.0 || s < 0.0 || s > 1.0 || t >= best) continue;
                best = t;
                // Facing the ray: the edge's perpendicular on the side it came from.
                double nx = ey, ny = -ex;
                // In the example above the perpendicular (4, 0) points along the ray, so it is
                // flipped and normalised to (-1, 0).
                if (nx * rx + ny * ry > 0.0) nx = -nx, ny = -ny;
                const double len = std::sqrt(nx * nx + ny * ny);
                normal.Set(static_cast<float>(nx / len), static_cast<float>(ny / len));
            }
        }
        if (best > 1.0) continue;
        RayHit h;
        h.collider = c;
        h.body = a.rigid;
        const float t = static_cast<float>(best);
        h.point = p1 + (p2 - p1) * t;
        // Rotation only: a normal is a direction and must not pick up the body's position.
        const b2Vec2 n = b2Mul(xf.q, normal);
        h.normal = {n.x, n.y};
        h.fraction = t;
        out.push_back(h);
    }
}

RayHit PhysicsQuery::castRay(PhysicsWorld& world, Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    const RayInput in = prepare(origin, direction, distance);
    if (!in.ok) return {};
    world.sync();
    // Box2D polygons report nothing for a ray that starts inside them: test the origin first.
    if (Collider* inside = overlapPoint(world, origin, mask)) return insideHit(inside, origin, in.direction);
    // Checked after the origin test, so a ray of no length still reports a collider it starts in.
    if (in.length <= 0.0f || in.direction == Vec2(0.0f)) return {};
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + in.direction.x * in.length, origin.y + in.direction.y * in.length);
    // Far from the origin a short ray can vanish in rounding: near x = 100000 floats are about
    // 0.008 apart. Box2D's tree asserts that a ray has length.
    if (p1 == p2) return {};

    // Keeps the closest hit seen so far. Box2D reports fixtures in no order of distance and reads
    // the returned value: -1 skips the fixture, a fraction shortens the ray to that point, and 1
    // leaves it at full length.
    struct Nearest final : b2RayCastCallback {
        LayerMask mask;
        RayHit best;
        float fraction = 2.0f;
        Vec2 from, to;
        std::vector<const BodyAnchor*> refined;  // shaped bodies already tested exactly
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float frac) override {
            Collider* c = colliderOf(f);
            if (!PhysicsQuery::passes(c, mask)) return -1.0f;
            if (c->anchor_ && c->anchor_->shaped) {
                // The parts only cover the outline: the hit is taken from the outline itself.
                if (std::find(refined.begin(), refined.end(), c->anchor_) == refined.end()) {
                    // One call to exactHits() covers the body's piece colliders together, so its
                    // further fixtures need no second test.
                    refined.push_back(c->anchor_);
                    std::vector<RayHit> exact;
                    PhysicsQuery::exactHits(*c->anchor_, from, to, mask, exact);
                    for (const RayHit& h : exact)
                        if (h.fraction < fraction) {
                            fraction = h.fraction;
                            best = h;
                        }
                }
                // Shortens the ray to the best hit of any body so far, not to this fixture's own
                // crossing, which may lie off the outline.
                return fraction <= 1.0f ? fraction : 1.0f;
            }
            if (frac < fraction) {
                fraction = frac;
                best.collider = c;
                best.body = reinterpret_cast<RigidBody*>(f->GetBody()->GetUserData().pointer);
                best.point = {point.x, point.y};
                best.normal = {normal.x, normal.y};
            }
            return frac;
        }
    } cb;
    cb.mask = mask;
    cb.from = {p1.x, p1.y};
    cb.to = {p2.x, p2.y};
    world.box2d().RayCast(&cb, p1, p2);
    if (!cb.best.collider) return {};
    // The segment is in.length units long, so fraction 0.25 of an 8 unit ray is distance 2. Set
    // here for both kinds of hit, as neither branch of the callback fills it in.
    cb.best.distance = cb.fraction * in.length;
    cb.best.fraction = cb.fraction;
    return cb.best;
}

// Returns one hit for each collider, its nearest. Colliders holding the origin are entered first,
// and since later crossings replace an entry only when strictly nearer, their inside hits remain.
std::vector<RayHit> PhysicsQuery::castRayAll(PhysicsWorld& world, Vec2 origin, Vec2 direction, float distance,
                                             LayerMask mask) {
    std::vector<RayHit> hits;
    const RayInput in = prepare(origin, direction, distance);
    if (!in.ok) return hits;
    world.sync();
    for (Collider* c : overlapPointAll(world, origin, mask)) hits.push_back(insideHit(c, origin, in.direction));
    if (in.length > 0.0f && in.direction != Vec2(0.0f)) {
        const b2Vec2 p1(origin.x, origin.y);
        const b2Vec2 p2(origin.x + in.direction.x * in.length, origin.y + in.direction.y * in.length);
        // Unlike the nearest search, this callback never shortens the ray: it returns 1 after each
        // accepted fixture so that farther colliders are still reported.
        struct All final : b2RayCastCallback {
            LayerMask mask;
            std::vector<RayHit>* hits;
            float length;
            Vec2 from, to;
            std::vector<const BodyAnchor*> refined;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float frac) override {
                Collider* c = colliderOf(f);
                if (!PhysicsQuery::passes(c, mask)) return -1.0f;
                if (c->anchor_ && c->anchor_->shaped) {
                    if (std::find(refined.begin(), refined.end(), c->anchor_) != refined.end()) return 1.0f;
                    refined.push_back(c->anchor_);
                    std::vector<RayHit> exact;
                    PhysicsQuery::exactHits(*c->anchor_, from, to, mask, exact);
                    for (RayHit& h : exact) {
                        h.distance = h.fraction * length;
                        // The collider may already be listed as holding the origin, so it is
                        // searched for before being added.
                        auto same = std::find_if(hits->begin(), hits->end(), [&](const RayHit& e) { return e.collider == h.collider; });
                        if (same == hits->end())
                            hits->push_back(h);
                        else if (h.distance < same->distance)
                            *same = h;
                    }
                    return 1.0f;
                }
                RayHit h;
                h.collider = c;
                h.body = reinterpret_cast<RigidBody*>(f->GetBody()->GetUserData().pointer);
                h.point = {point.x, point.y};
                h.normal = {normal.x, normal.y};
                h.fraction = frac;
                h.distance = frac * length;
                // Convex pieces of one collider are reported separately and in any order; only the
                // nearest crossing stays.
                for (RayHit& e : *hits)
                    if (e.collider == c) {
                        if (h.distance < e.distance) e = h;
                        return 1.0f;
                    }
                hits->push_back(h);
                return 1.0f;
            }
        } cb;
        cb.mask = mask;
        cb.hits = &hits;
        cb.length = in.length;
        cb.from = {p1.x, p1.y};
        cb.to = {p2.x, p2.y};
        if (p1 != p2) world.box2d().RayCast(&cb, p1, p2);
    }
    // Stable, so hits at equal distance keep their order: colliders around the origin stay sorted
    // by instance id.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

// Gives world-space outlines either from the built geometry or, with fixtures set, from the Box2D
// shapes. One collider can yield several entries, one for each path or fixture.
std::vector<ColliderOutline> PhysicsQuery::outlines(PhysicsWorld& world, LayerMask mask, bool fixtures) {
    std::vector<ColliderOutline> out;
    world.sync();
    for (Collider* c : world.colliders_) {
        if (!c || !c->anchorBody() || !mask.contains(c->object().layer())) continue;
        const b2Transform& xf = c->anchorBody()->GetTransform();
        // Returns a reference into the last element of out; the next call may reallocate the
        // vector, so the points must be filled in before then.
        auto emit = [&](bool closed) -> std::vector<Vec2>& {
            ColliderOutline& o = out.emplace_back();
            o.collider = c;
            o.closed = closed;
            o.trigger = c->isTrigger();
            return o.points;
        };
        auto toWorld = [&](b2Vec2 p) {
            const b2Vec2 w = b2Mul(xf, p);
            return Vec2(w.x, w.y);
        };
        if (!fixtures) {
            const ColliderGeometry& g = c->built_;
            if (g.form == ColliderGeometry::Form::Circle) {
                if (g.radius > 0.0f) circleOutline(xf, g.center, g.radius, emit(true));
                continue;
            }
            // Areas are closed whatever their flag says; only other path forms consult g.closed.
            const bool closed = g.form == ColliderGeometry::Form::Area || g.closed;
            for (const auto& path : g.paths) {
                if (path.size() < 2) continue;
                std::vector<Vec2>& pts = emit(closed);
                for (Vec2 p : path) pts.push_back(toWorld(b2Vec2(p.x, p.y)));
            }
            continue;
        }
        for (b2Fixture* f : c->fixtures_) {
            const b2Shape* s = f->GetShape();
            switch (s->GetType()) {
                case b2Shape::e_polygon: {
                    const auto* p = static_cast<const b2PolygonShape*>(s);
                    std::vector<Vec2>& pts = emit(true);
                    for (int i = 0; i < p->m_count; ++i) pts.push_back(toWorld(p->m_vertices[i]));
                    break;
                }
                case b2Shape::e_circle: {
                    const auto* p = static_cast<const b2CircleShape*>(s);
                    circleOutline(xf, {p->m_p.x, p->m_p.y}, p->m_radius, emit(true));
                    break;
                }
                case b2Shape::e_edge: {
                    const auto* p = static_cast<const b2EdgeShape*>(s);
                    std::vector<Vec2>& pts = emit(false);
                    pts.push_back(toWorld(p->m_vertex1));
                    pts.push_back(toWorld(p->m_vertex2));
                    break;
                }
                case b2Shape::e_chain: {
                    // A loop stores its first point again at the end.
                    const auto* p = static_cast<const b2ChainShape*>(s);
                    std::vector<Vec2>& pts = emit(true);
                    // Stops one short to drop the repeated point: a square stored as 5 vertices
                    // gives 4 points.
                    for (int i = 0; i + 1 < p->m_count; ++i) pts.push_back(toWorld(p->m_vertices[i]));
                    break;
                }
                default:
                    break;
            }
        }
    }
    return out;
}

}  // namespace engine
