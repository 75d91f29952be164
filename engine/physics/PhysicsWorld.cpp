#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <utility>

#include <box2d/b2_time_of_impact.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FittedShapes.h"
#include "engine/physics/ConvexDecomposer.h"
#include "engine/physics/FixtureBuilder.h"
#include "engine/physics/Outline.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PieceShaper.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

std::unordered_map<const Scene*, std::unique_ptr<PhysicsWorld>>& worlds() {
    static std::unordered_map<const Scene*, std::unique_ptr<PhysicsWorld>> w;
    return w;
}

b2BodyType box2dType(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Solid polygon outlines of moving bodies are shaped together into bounded parts.
// Most exact convex pieces a moving body keeps before its outlines are shaped into parts.
constexpr size_t kExactParts = 48;

bool shapedAsPiece(const Collider& c) { return c.kind() == ColliderKind::Polygon && !c.isTrigger(); }

// The proxy reserve (PhysicsWorld::makeReserve): placeholders on a line far outside the usable
// range, one unit apart so that their fattened boxes never overlap each other; at most this many.
constexpr int kMostReserved = 4096;
constexpr float kReserveX = -4.0f * Outline::kMaxCoordinate, kReserveY = -4.0f * Outline::kMaxCoordinate;

// Box2D keeps a fixture's broad-phase proxies protected; a member pointer named through a derived
// class reads them.
struct FixtureProxies : b2Fixture {
    /// The proxy id of a fixture with one child, else -1.
    static int single(const b2Fixture& f) {
        constexpr b2FixtureProxy* b2Fixture::*proxies = &FixtureProxies::m_proxies;
        constexpr int32 b2Fixture::*count = &FixtureProxies::m_proxyCount;
        return f.*count == 1 ? (f.*proxies)[0].proxyId : -1;
    }
    /// Every proxy of a fixture (one per child of its shape).
    static std::span<b2FixtureProxy> all(b2Fixture& f) {
        constexpr b2FixtureProxy* b2Fixture::*proxies = &FixtureProxies::m_proxies;
        constexpr int32 b2Fixture::*count = &FixtureProxies::m_proxyCount;
        return {f.*proxies, static_cast<size_t>(f.*count)};
    }
};

int depthOf(const SceneObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), listener_(dispatcher_), world_(b2Vec2(0.0f, 0.0f)) {
    const Vec2 g = Physics::settings().gravity;
    appliedGravity_.Set(g.x, g.y);
    world_.SetGravity(appliedGravity_);
    world_.SetContactListener(&listener_);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive their world here (reset or process exit): cut their links first.
    for (Collider* c : colliders_)
        if (c) c->forgetWorld();
    for (RigidBody* rb : bodies_) {
        rb->world_ = nullptr;
        rb->anchor_.body = nullptr;
        rb->anchor_.colliders.clear();
    }
    world_.SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    auto& w = worlds()[&scene];
    if (!w) w = std::make_unique<PhysicsWorld>(scene);
    return *w;
}

PhysicsWorld* PhysicsWorld::find(const Scene& scene) {
    auto it = worlds().find(&scene);
    return it == worlds().end() ? nullptr : it->second.get();
}

void PhysicsWorld::destroyAll() { worlds().clear(); }

int PhysicsWorld::fixtureCount() const {
    int n = 0;
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        if (b != reserveBody_)
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

void PhysicsWorld::poseOf(const Transform& t, Vec2& position, float& angle) {
    const Vec3 p = t.position();
    const Vec3 r = t.rotation() * Vec3(1.0f, 0.0f, 0.0f);
    position = {p.x, p.y};
    angle = std::atan2(r.y, r.x);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::add(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    c.anchor_ = nullptr;
    c.worldSlot_ = colliders_.size();
    colliders_.push_back(&c);
    ColliderGroup& g = groupOf(c.object());
    g.colliders.push_back(&c);
    c.group_ = &g;
    c.shapeDirty_ = false;
    c.markShapeDirty();
}

void PhysicsWorld::remove(Collider& c) {
    if (c.world_ != this) return;
    if (c.inPiece_ && c.anchor_ && !c.anchor_->isStatic())
        for (Collider* o : c.anchor_->colliders)
            if (o != &c && o->inPiece_) o->markShapeDirty();
    destroyFixtures(c);
    dropOwnBody(c);
    BodyAnchor* anchor = c.anchor_;
    removeFromAnchor(c);
    dropFromGroup(c);
    if (c.worldSlot_ < colliders_.size() && colliders_[c.worldSlot_] == &c) {
        colliders_[c.worldSlot_] = nullptr;
        holes_ = true;
    }
    if (c.shapeDirty_) dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &c), dirty_.end());
    if (c.materialDirty_)
        materialDirty_.erase(std::remove(materialDirty_.begin(), materialDirty_.end(), &c), materialDirty_.end());
    c.forgetWorld();
    if (syncing_)
        released_.push_back(anchor);
    else
        releaseAnchor(anchor);
}

ColliderGroup& PhysicsWorld::groupOf(SceneObject& object) {
    auto& slot = groups_[&object];
    if (!slot) {
        slot = std::make_unique<ColliderGroup>();
        slot->object = &object;
        groupOrder_.push_back(slot.get());
    }
    return *slot;
}

void PhysicsWorld::dropFromGroup(Collider& c) {
    ColliderGroup* g = c.group_;
    if (!g) return;
    g->colliders.erase(std::remove(g->colliders.begin(), g->colliders.end(), &c), g->colliders.end());
    c.group_ = nullptr;
    if (g->colliders.empty()) {
        groupOrder_.erase(std::find(groupOrder_.begin(), groupOrder_.end(), g));
        groups_.erase(g->object);
    }
}

void PhysicsWorld::add(RigidBody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    BodyAnchor& a = rb.anchor_;
    a = BodyAnchor{};
    a.object = &rb.object();
    a.rigid = &rb;

    Vec2 p;
    float angle;
    poseOf(rb.transform(), p, angle);
    if (!Outline::usable(p) || !std::isfinite(angle)) {
        Log::error("rigid body on '" + rb.object().name() + "': its transform is not finite; placed at the origin");
        p = {0.0f, 0.0f};
        angle = 0.0f;
    }
    b2BodyDef def;
    def.type = box2dType(rb.type_);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.angularVelocity = glm::radians(rb.angularVelocity_);
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.bullet = rb.detection_ == CollisionDetection::Continuous;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    a.body = world_.CreateBody(&def);
    noteChange();
    a.seenChange = rb.transform().changeCount();
    a.massDirty = true;
    bodies_.push_back(&rb);
    attachmentsDirty_ = true;
}

void PhysicsWorld::remove(RigidBody& rb) {
    if (rb.world_ != this) return;
    BodyAnchor& a = rb.anchor_;
    if (a.body) {
        const b2Vec2 v = a.body->GetLinearVelocity();
        rb.velocity_ = {v.x, v.y};
        rb.angularVelocity_ = glm::degrees(a.body->GetAngularVelocity());
    }
    for (Collider* c : a.colliders) {
        destroyFixtures(*c);
        c->anchor_ = nullptr;
        if (c->group_ && c->group_->anchor == &a) {
            c->group_->anchor = nullptr;
            c->group_->needsAttach = true;
            c->group_->poseKnown = false;
        }
        c->markShapeDirty();
    }
    a.colliders.clear();
    pieces_.erase(std::remove(pieces_.begin(), pieces_.end(), &a), pieces_.end());
    a.pieceDirty = false;
    if (a.body) world_.DestroyBody(a.body);
    a.body = nullptr;
    noteChange();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    rb.world_ = nullptr;
    attachmentsDirty_ = true;
}

void PhysicsWorld::bodyTypeChanged(RigidBody& rb) {
    BodyAnchor& a = rb.anchor_;
    if (!a.body) return;
    const bool wasStatic = a.isStatic(), wasDynamic = a.isDynamic();
    noteChange();
    a.body->SetType(box2dType(rb.type_));
    if (!a.isStatic()) a.body->SetAwake(true);
    // Static outlines are chain loops, kinematic ones exact convex pieces, dynamic ones shaped parts.
    if (wasStatic != a.isStatic() || wasDynamic != a.isDynamic()) {
        for (Collider* c : a.colliders) c->markShapeDirty();
        if (!a.isDynamic()) a.shaped = false;
    }
    a.massDirty = true;
    if (!syncing_) applyMass(rb);
}

// ---------------------------------------------------------------- anchors

BodyAnchor* PhysicsWorld::resolveAnchor(SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->world_ == this && rb->anchor_.body)
                return &rb->anchor_;
    return implicitAnchor(object);
}

BodyAnchor* PhysicsWorld::implicitAnchor(SceneObject& object) {
    auto& slot = implicit_[&object];
    if (slot) return slot.get();
    slot = std::make_unique<BodyAnchor>();
    slot->object = &object;
    Vec2 p;
    float angle;
    poseOf(object.transform(), p, angle);
    if (!Outline::usable(p) || !std::isfinite(angle)) {
        Log::error("collider object '" + object.name() + "': its transform is not finite; placed at the origin");
        p = {0.0f, 0.0f};
        angle = 0.0f;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = angle;
    slot->body = world_.CreateBody(&def);
    noteChange();
    implicitOrder_.push_back(slot.get());
    slot->seenChange = object.transform().changeCount();
    return slot.get();
}

void PhysicsWorld::attachToAnchor(Collider& c, BodyAnchor* anchor) {
    if (c.anchor_ == anchor) return;
    if (c.anchor_) released_.push_back(c.anchor_);
    removeFromAnchor(c);
    c.anchor_ = anchor;
    if (!anchor) return;
    anchor->colliders.push_back(&c);
    if (anchor->rigid) anchor->massDirty = true;
}

void PhysicsWorld::removeFromAnchor(Collider& c) {
    BodyAnchor* a = c.anchor_;
    if (!a) return;
    a->colliders.erase(std::remove(a->colliders.begin(), a->colliders.end(), &c), a->colliders.end());
    if (a->rigid) a->massDirty = true;
    c.anchor_ = nullptr;
}

void PhysicsWorld::releaseAnchor(BodyAnchor* anchor) {
    if (!anchor || anchor->rigid || !anchor->colliders.empty()) return;
    auto it = implicit_.find(anchor->object);
    if (it == implicit_.end() || it->second.get() != anchor) return;
    // The object's group keeps its anchor between syncs: it must not point at a freed one.
    if (auto g = groups_.find(anchor->object); g != groups_.end() && g->second && g->second->anchor == anchor) {
        g->second->anchor = nullptr;
        g->second->poseKnown = false;
    }
    if (anchor->body) world_.DestroyBody(anchor->body);
    noteChange();
    implicitOrder_.erase(std::find(implicitOrder_.begin(), implicitOrder_.end(), anchor));
    implicit_.erase(it);
}

void PhysicsWorld::destroyFixtures(Collider& c) {
    if (!c.fixtures_.empty()) noteChange();
    // Newest first: Box2D keeps a body's fixtures newest first and searches that list on removal.
    for (auto it = c.fixtures_.rbegin(); it != c.fixtures_.rend(); ++it) destroyFixture(*it);
    c.fixtures_.clear();
    enclosures_.remove(c);
    if (c.anchor_ && c.anchor_->rigid) c.anchor_->massDirty = true;
}

void PhysicsWorld::destroyFixture(b2Fixture* f) {
    const int id = FixtureProxies::single(*f);
    f->GetBody()->DestroyFixture(f);
    if (id >= 0) returnReserved(id);
}

b2BroadPhase& PhysicsWorld::broadPhase() {
    // The broad phase belongs to the world; only its const accessor is public.
    return const_cast<b2ContactManager&>(world_.GetContactManager()).m_broadPhase;
}

namespace {

// Whether a proxy's box must change to hold its shape with `margin` to spare (and no more than
// twice that); if so, the box to give Box2D, which widens it by b2_aabbExtension.
bool needsFit(const b2BroadPhase& bp, const b2Fixture& f, const b2FixtureProxy& p, float margin, b2AABB& inner) {
    exactBox(*f.GetShape(), f.GetBody()->GetTransform(), p.childIndex, inner);
    const b2AABB& box = bp.GetFatAABB(p.proxyId);
    const float slack = 2.0f * margin;
    if (box.Contains(inner) && box.lowerBound.x >= inner.lowerBound.x - slack && box.lowerBound.y >= inner.lowerBound.y - slack &&
        box.upperBound.x <= inner.upperBound.x + slack && box.upperBound.y <= inner.upperBound.y + slack)
        return false;
    fitted::shrink(inner, margin);
    return true;
}

}  // namespace

void PhysicsWorld::queueFit(b2Fixture& f, float margin) {
    const b2BroadPhase& bp = broadPhase();
    for (b2FixtureProxy& p : FixtureProxies::all(f)) {
        b2AABB inner;
        if (needsFit(bp, f, p, margin, inner)) refits_.push_back({&p, inner});
    }
}

void PhysicsWorld::remakeQueued() {
    if (refits_.empty()) return;
    // Box2D keeps a tree box that still holds a moved proxy's new one, so each proxy is made again
    // instead, with its pairs searched once. All are taken out first (the tree looks through its
    // list of moved proxies at each removal, and it is empty now) and made again newest first:
    // the tree hands out the node freed last, so every proxy keeps its id, and so does every
    // later one.
    b2BroadPhase& bp = broadPhase();
    for (const Refit& r : refits_) bp.DestroyProxy(r.proxy->proxyId);
    for (auto it = refits_.rbegin(); it != refits_.rend(); ++it) it->proxy->proxyId = bp.CreateProxy(it->box, it->proxy);
    refits_.clear();
    fitted_ = true;
}

void PhysicsWorld::fitProxies(b2Fixture& f, float margin) {
    b2BroadPhase& bp = broadPhase();
    for (b2FixtureProxy& p : FixtureProxies::all(f)) {
        b2AABB inner;
        if (!needsFit(bp, f, p, margin, inner)) continue;
        bp.DestroyProxy(p.proxyId);
        p.proxyId = bp.CreateProxy(inner, &p);
        fitted_ = true;
    }
}

void PhysicsWorld::makeReserve() {
    if (reserveBody_) return;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(kReserveX, kReserveY);
    reserveBody_ = world_.CreateBody(&def);
    freeSlots_.clear();
    const int reserved = std::clamp(Physics::settings().reservedProxyIds, 0, kMostReserved);
    for (int i = reserved - 1; i >= 0; --i) freeSlots_.push_back(i);
    reserveTop_ = std::numeric_limits<int>::max();
    for (int i = 0; i < reserved; ++i) returnReserved(-1);
    reserveTop_ = 0;
    for (const auto& [f, slot] : reserve_) reserveTop_ = std::max(reserveTop_, FixtureProxies::single(*f) + 1);
}

void PhysicsWorld::takeReserved() {
    if (reserve_.empty()) return;
    const auto [f, slot] = reserve_.back();
    reserve_.pop_back();
    freeSlots_.push_back(slot);
    // Box2D hands out the proxy id freed last: the next fixture made takes this one's.
    reserveBody_->DestroyFixture(f);
}

void PhysicsWorld::returnReserved(int proxyId) {
    if (!reserveBody_ || proxyId >= reserveTop_ || freeSlots_.empty()) return;
    const int slot = freeSlots_.back();
    freeSlots_.pop_back();
    // A sensor that collides with nothing, made right after the fixture went: it takes that id.
    b2CircleShape dot;
    dot.m_radius = 0.01f;
    dot.m_p.Set(static_cast<float>(slot), 0.0f);
    b2FixtureDef fd;
    fd.shape = &dot;
    fd.density = 0.0f;
    fd.isSensor = true;
    fd.filter.categoryBits = 0;
    fd.filter.maskBits = 0;
    reserve_.push_back({reserveBody_->CreateFixture(&fd), slot});
}

StaticCellKey PhysicsWorld::cellOf(const Collider& c) const {
    ColliderGeometry scratch;
    const LocalOutline g = c.localOutline(scratch);
    Bounds2 bounds;
    if (g.form == ColliderGeometry::Form::Circle)
        bounds.add(g.center + g.shift);
    else
        for (const auto& path : g.paths)
            if (path.size() >= 3 || g.form != ColliderGeometry::Form::Area)
                for (Vec2 p : path) bounds.add(p + g.shift);
    Vec2 at = bounds.valid ? c.builtPose_.apply((bounds.min + bounds.max) * 0.5f) : Vec2(0.0f, 0.0f);
    if (!Outline::usable(at)) at = Vec2(0.0f, 0.0f);
    return {c.anchor_->object ? c.anchor_->object->instanceId() : 0,
            static_cast<std::int32_t>(std::floor(at.x / kStaticCellSize)),
            static_cast<std::int32_t>(std::floor(at.y / kStaticCellSize))};
}

void PhysicsWorld::placeOwnBody(Collider& c) {
    if (!c.anchor_ || !c.anchor_->body || c.anchor_->rigid) {
        dropOwnBody(c);
        return;
    }
    const StaticCellKey key = cellOf(c);
    if (c.ownCell_ && !(c.ownCell_->key == key)) dropOwnBody(c);
    const b2Transform& xf = c.anchor_->body->GetTransform();
    const float angle = c.anchor_->body->GetAngle();
    if (c.ownBody_) {
        if (c.ownBody_->GetTransform().p != xf.p || c.ownBody_->GetAngle() != angle) {
            c.ownBody_->SetTransform(xf.p, angle);
            noteChange();
        }
        for (b2Fixture* f : c.fixtures_) fitProxies(*f, kStaticBoxMargin);
        return;
    }
    StaticCell& cell = staticCells_[key];
    if (!cell.body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = xf.p;
        def.angle = angle;
        cell.body = world_.CreateBody(&def);
        cell.key = key;
    } else if (cell.body->GetTransform().p != xf.p || cell.body->GetAngle() != angle) {
        cell.body->SetTransform(xf.p, angle);
    }
    ++cell.users;
    c.ownCell_ = &cell;
    c.ownBody_ = cell.body;
    noteChange();
}

void PhysicsWorld::dropOwnBody(Collider& c) {
    if (!c.ownBody_) return;
    // Fixtures first (normally gone already): destroying the body would leave them dangling here.
    for (auto it = c.fixtures_.rbegin(); it != c.fixtures_.rend(); ++it) destroyFixture(*it);
    c.fixtures_.clear();
    StaticCell* cell = c.ownCell_;
    c.ownBody_ = nullptr;
    c.ownCell_ = nullptr;
    noteChange();
    if (!cell || --cell->users > 0) return;
    world_.DestroyBody(cell->body);
    staticCells_.erase(cell->key);
}

void PhysicsWorld::markPiece(BodyAnchor* a) {
    if (!a || !a->rigid || !a->isDynamic() || a->pieceDirty) return;
    a->pieceDirty = true;
    pieces_.push_back(a);
    for (Collider* o : a->colliders)
        if (o->inPiece_) o->markShapeDirty();
}

void PhysicsWorld::shapePiece(BodyAnchor& a) {
    a.pieceDirty = false;
    // Kept between shapings (the convex pieces of every member among them).
    thread_local std::vector<Collider*> members;
    thread_local std::vector<ConvexDecomposer::Pieces> exact;
    members.clear();
    size_t points = 0;
    for (Collider* c : a.colliders)
        if (c->inPiece_ && c->fixtures_.empty()) {
            members.push_back(c);
            for (const auto& p : c->built_.paths) points += p.size();
        }
    if (members.empty()) return;
    // Outlines of moderate detail keep their exact convex pieces while these stay within
    // kExactParts; only ragged ones are shaped into bounded parts.
    if (points <= 1024) {
        if (exact.size() < members.size()) exact.resize(members.size());
        for (size_t i = 0; i < members.size(); ++i) exact[i].clear();
        size_t total = 0;
        thread_local std::vector<int> depth, parent;
        for (size_t i = 0; i < members.size() && total <= kExactParts; ++i) {
            const ColliderGeometry& g = members[i]->built_;
            if (g.paths.size() == 1 && g.paths[0].size() <= static_cast<size_t>(b2_maxPolygonVertices) &&
                Outline::isConvex(g.paths[0])) {
                exact[i].points.assign(g.paths[0].begin(), g.paths[0].end());
                exact[i].ends.push_back(static_cast<std::uint32_t>(g.paths[0].size()));
            } else {
                Outline::nesting(g.paths, depth, parent);
                // Decomposing stops once the body is sure to pass kExactParts: it is shaped then.
                if (!ConvexDecomposer::decompose(g.paths, depth, parent, exact[i], kExactParts - total)) {
                    total = kExactParts + 1;
                    break;
                }
            }
            total += exact[i].size();
        }
        if (total <= kExactParts) {
            for (size_t i = 0; i < members.size(); ++i) {
                members[i]->fixtures_.reserve(exact[i].size());
                for (size_t k = 0; k < exact[i].size(); ++k) FixtureBuilder::addPolygon(*members[i], exact[i][k]);
            }
            a.shaped = false;
            a.massDirty = true;
            return;
        }
    }
    thread_local std::vector<PieceShaper::Loop> loops;
    loops.clear();
    for (size_t i = 0; i < members.size(); ++i)
        for (const auto& p : members[i]->built_.paths) loops.push_back({&p, static_cast<int>(i)});
    for (const PieceShaper::Part& part : PieceShaper::shape(loops))
        FixtureBuilder::addPolygon(*members[static_cast<size_t>(part.owner)], part.points);
    a.shaped = true;
    a.massDirty = true;
}

void PhysicsWorld::placeAnchor(BodyAnchor& a) {
    if (!a.body || !a.object) return;
    const std::uint32_t change = a.object->transform().changeCount();
    if (change == a.seenChange) return;
    a.seenChange = change;
    Vec2 p;
    float angle;
    poseOf(a.object->transform(), p, angle);
    if (!Outline::usable(p) || !std::isfinite(angle)) {
        Log::error("physics: '" + a.object->name() + "' was moved to a position that is not finite; body left in place");
        return;
    }
    const b2Transform& now = a.body->GetTransform();
    const b2Rot q(angle);
    if (now.p.x == p.x && now.p.y == p.y && std::fabs(now.q.s - q.s) < 1e-7f && std::fabs(now.q.c - q.c) < 1e-7f)
        return;
    a.body->SetTransform(b2Vec2(p.x, p.y), angle);
    noteChange();
    if (!a.isStatic()) a.body->SetAwake(true);
    for (Collider* c : a.colliders) {
        // Colliders of one cell share a body: it is moved once.
        if (c->ownBody_ && (c->ownBody_->GetTransform().p != b2Vec2(p.x, p.y) || c->ownBody_->GetAngle() != angle))
            c->ownBody_->SetTransform(b2Vec2(p.x, p.y), angle);
        // Box2D tests a moved shape against its tree box by the box the shape reports, which for
        // a fitted chain is shrunk: the world fits it again.
        if (c->anchorBody() && c->anchorBody()->GetType() == b2_staticBody)
            for (b2Fixture* f : c->fixtures_) fitProxies(*f, kStaticBoxMargin);
    }
    refreshEnclosures(a);
}

void PhysicsWorld::refreshEnclosures(BodyAnchor& a) {
    for (Collider* c : a.colliders)
        if (c->enclosureProxy_ >= 0) enclosures_.update(*c, c->worldBoundsNow());
}

Affine2 PhysicsWorld::relativePose(const ColliderGroup& g) const {
    const Affine2 world = Affine2::fromMatrix(g.object->transform().localToWorld());
    Vec2 p;
    float angle;
    poseOf(g.anchor->object->transform(), p, angle);
    const Affine2 unrotate = Affine2::rotation(-angle);
    Affine2 toBody = unrotate;
    toBody.t = unrotate.x * -p.x + unrotate.y * -p.y;
    return toBody * world;
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::compact() {
    if (!holes_) return;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), nullptr), colliders_.end());
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->worldSlot_ = i;
    holes_ = false;
}

// One object: follows re-parenting and added or removed bodies, and queues its colliders for a
// rebuild when its placement in its body's frame changed (scale, or moving within the body).
void PhysicsWorld::checkGroup(ColliderGroup& g) {
    const std::uint32_t own = g.object->transform().changeCount();
    // The nearest body changes only when bodies come or go or objects are re-parented (sync
    // marks both): a group moving with its body (every step) needs no lookup.
    if (attachmentsDirty_ || g.needsAttach || !g.anchor) {
        BodyAnchor* target = resolveAnchor(*g.object);
        if (target != g.anchor) {
            g.anchor = target;
            g.poseKnown = false;
            for (Collider* c : g.colliders) {
                attachToAnchor(*c, target);
                c->markShapeDirty();
            }
        }
        g.needsAttach = false;
    }
    const std::uint32_t anchorChange = g.anchor->object->transform().changeCount();
    if (g.poseKnown && own == g.seenOwn && anchorChange == g.seenAnchor) return;
    const Affine2 pose = relativePose(g);
    if (!g.poseKnown || !pose.near(g.pose)) {
        g.pose = pose;
        g.poseKnown = true;
        for (Collider* c : g.colliders) c->markShapeDirty();
    }
    g.seenOwn = own;
    g.seenAnchor = anchorChange;
}

void PhysicsWorld::sync() {
    if (syncing_ || world_.IsLocked()) return;
    syncing_ = true;
    compact();
    if (SceneObject::reparentCount() != seenReparents_) {
        seenReparents_ = SceneObject::reparentCount();
        attachmentsDirty_ = true;
    }
    for (ColliderGroup* g : groupOrder_) checkGroup(*g);
    attachmentsDirty_ = false;

    if (PhysicsMaterial::changes() != seenMaterialChanges_) {
        seenMaterialChanges_ = PhysicsMaterial::changes();
        for (Collider* c : colliders_) applyMaterial(*c);
    }
    for (Collider* c : materialDirty_) {
        c->materialDirty_ = false;
        applyMaterial(*c);
    }
    materialDirty_.clear();

    if (!dirty_.empty()) {
        // The parts of a moving body cover all its outlines together: one changed outline (or one
        // leaving it) reshapes every outline of that body. May append to dirty_.
        for (size_t i = 0; i < dirty_.size(); ++i) {
            Collider* c = dirty_[i];
            if (c->inPiece_) markPiece(c->anchor_);
            if (shapedAsPiece(*c) && c->group_ && c->group_->anchor != c->anchor_) markPiece(c->group_->anchor);
            else if (shapedAsPiece(*c)) markPiece(c->anchor_);
        }
        // Every old fixture goes before any new one is made: Box2D's broad phase searches its
        // move buffer on each removal, and that buffer fills with the new proxies.
        listener_.setRebuilding(true);
        for (Collider* c : dirty_) destroyFixtures(*c);
        listener_.setRebuilding(false);
    }

    for (RigidBody* rb : bodies_) placeAnchor(rb->anchor_);
    for (BodyAnchor* a : implicitOrder_) placeAnchor(*a);

    if (!dirty_.empty()) {
        noteChange();
        makeReserve();
        std::vector<Collider*> dirty = std::exchange(dirty_, std::move(spareDirty_));
        for (Collider* c : dirty) {
            c->shapeDirty_ = false;
            ColliderGroup& g = *c->group_;
            attachToAnchor(*c, g.anchor);
            c->builtPose_ = g.pose;
            placeOwnBody(*c);
            const bool moving = !c->anchor_->isStatic();
            const bool piece = c->anchor_->isDynamic() && shapedAsPiece(*c);
            if (piece) markPiece(c->anchor_);
            FixtureBuilder::build(*c, !moving, piece && c->anchor_->pieceDirty);
            if (c->enclosesArea()) enclosures_.update(*c, c->worldBoundsNow());
            if (c->anchor_->rigid) c->anchor_->massDirty = true;
        }
        dirty.clear();
        spareDirty_ = std::move(dirty);
        std::vector<BodyAnchor*> pieces = std::exchange(pieces_, std::move(sparePieces_));
        for (BodyAnchor* a : pieces)
            if (a->pieceDirty) shapePiece(*a);
        pieces.clear();
        sparePieces_ = std::move(pieces);
    }

    for (RigidBody* rb : bodies_)
        if (rb->anchor_.massDirty) applyMass(*rb);
    if (!released_.empty()) {
        // An anchor may be listed twice; release each once (releasing frees it).
        std::vector<BodyAnchor*> released;
        released.swap(released_);
        std::sort(released.begin(), released.end());
        released.erase(std::unique(released.begin(), released.end()), released.end());
        for (BodyAnchor* a : released) releaseAnchor(a);
    }
    syncing_ = false;
}

void PhysicsWorld::applyMaterial(Collider& c) {
    if (c.fixtures_.empty()) return;  // a build picks the values up
    const PhysicsMaterial::Values m = c.effectiveMaterial();
    if (m == c.appliedMaterial_) return;
    c.appliedMaterial_ = m;
    noteChange();
    for (b2Fixture* f : c.fixtures_) {
        f->SetFriction(m.Friction);
        f->SetRestitution(m.Bounciness);
    }
    if (c.anchor_ && c.anchor_->body)
        for (b2ContactEdge* e = c.anchor_->body->GetContactList(); e; e = e->next) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
}

void PhysicsWorld::applyMass(RigidBody& rb) {
    BodyAnchor& a = rb.anchor_;
    a.massDirty = false;
    if (!a.body) return;
    noteChange();
    double m = 0.0, mx = 0.0, my = 0.0, inertiaAtOrigin = 0.0;
    for (Collider* c : a.colliders) {
        if (c->isTrigger()) continue;
        for (b2Fixture* f : c->fixtures_) {
            const b2Shape::Type t = f->GetType();
            if (t != b2Shape::e_polygon && t != b2Shape::e_circle) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, 1.0f);
            m += md.mass;
            mx += static_cast<double>(md.mass) * md.center.x;
            my += static_cast<double>(md.mass) * md.center.y;
            inertiaAtOrigin += md.I;
        }
    }
    rb.shapeMass_ = static_cast<float>(m);
    const double mass = rb.useAutoMass_ ? (m > 0.0 ? m : 1.0) : static_cast<double>(rb.mass_);
    const double cx = m > 0.0 ? mx / m : 0.0, cy = m > 0.0 ? my / m : 0.0;
    const double scale = m > 0.0 ? mass / m : 0.0;
    const double aboutCenter = std::max(0.0, scale * inertiaAtOrigin - mass * (cx * cx + cy * cy));
    rb.inertia_ = static_cast<float>(aboutCenter);
    measureShapes(rb, b2Vec2(static_cast<float>(cx), static_cast<float>(cy)));
    if (a.body->GetType() != b2_dynamicBody) return;

    b2MassData md;
    md.mass = static_cast<float>(mass);
    md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    md.I = 0.0f;
    if (aboutCenter > 0.0) {
        // Box2D recentres the inertia in single precision and asserts that it stays positive; far
        // from the body's origin that subtraction can cancel out, so nudge it up until it holds.
        const float arm = md.mass * b2Dot(md.center, md.center);
        float inertia = static_cast<float>(aboutCenter) + arm;
        float nudge = std::max(static_cast<float>(aboutCenter), arm * 1e-6f + 1e-12f);
        for (int k = 0; k < 64 && !(inertia - md.mass * b2Dot(md.center, md.center) > arm * 1e-6f); ++k) {
            inertia += nudge;
            nudge *= 2.0f;
        }
        if (std::isfinite(inertia) && inertia - md.mass * b2Dot(md.center, md.center) > 0.0f) md.I = inertia;
    }
    a.body->SetMassData(&md);
}

void PhysicsWorld::measureShapes(RigidBody& rb, b2Vec2 center) {
    float thinnest = 0.0f, reach = 0.0f;
    for (Collider* c : rb.anchor_.colliders) {
        if (c->isTrigger()) continue;
        for (b2Fixture* f : c->fixtures_) {
            float depth = 0.0f;
            if (f->GetType() == b2Shape::e_polygon) {
                const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
                depth = b2_maxFloat;
                for (int i = 0; i < p->m_count; ++i) {
                    depth = std::min(depth, b2Dot(p->m_normals[i], p->m_vertices[i] - p->m_centroid));
                    reach = std::max(reach, (p->m_vertices[i] - center).Length());
                }
            } else if (f->GetType() == b2Shape::e_circle) {
                const auto* p = static_cast<const b2CircleShape*>(f->GetShape());
                depth = p->m_radius;
                reach = std::max(reach, (p->m_p - center).Length() + p->m_radius);
            } else {
                continue;  // edges and chains on a moving body meet no static outline
            }
            if (depth > 0.0f && (thinnest == 0.0f || depth < thinnest)) thinnest = depth;
        }
    }
    rb.thinnest_ = thinnest;
    rb.reach_ = reach;
}

void PhysicsWorld::planSweeps(float seconds) {
    swept_.clear();
    bool bullets = false;
    for (RigidBody* rb : bodies_) {
        rb->anchor_.awakeBeforeStep = rb->anchor_.body && rb->anchor_.body->IsAwake();
        if (!rb->wantsContinuous(seconds)) continue;
        if (rb->detection_ == CollisionDetection::Continuous) {
            bullets = true;
            continue;
        }
        const b2Body* b = rb->anchor_.body;
        swept_.push_back({rb, b->GetWorldCenter(), b->GetAngle()});
    }
    // Box2D's own sweep costs a time of impact for every contact of every awake body, each step:
    // it runs only for bodies that ask for it always (bullets), and then covers every body. The
    // others are swept by sweepFastBodies, against their own contacts only.
    if (bullets) swept_.clear();
    world_.SetContinuousPhysics(bullets);
    continuous_ = bullets || !swept_.empty();
}

namespace {

bool flat(b2Shape::Type t) { return t == b2Shape::e_edge || t == b2Shape::e_chain; }

}  // namespace

void PhysicsWorld::sweepFastBodies() {
    using namespace sweep;
    const b2ContactManager& contacts = world_.GetContactManager();
    const b2BroadPhase& tree = contacts.m_broadPhase;
    // The proxies whose broad-phase boxes meet a box. Boxes hold their shapes (static ones hug
    // them, kinematic ones were fitted where they are now), so nothing on the way is missed.
    struct Query {
        std::vector<int32>& found;
        bool QueryCallback(int32 id) {
            found.push_back(id);
            return true;
        }
    };
    for (const Swept& s : swept_) {
        b2Body* b = s.body->anchor_.body;
        if (!b || b->GetType() != b2_dynamicBody) continue;
        b2Sweep sweep;
        sweep.localCenter = b->GetLocalCenter();
        sweep.c0 = s.center;
        sweep.a0 = s.angle;
        sweep.c = b->GetWorldCenter();
        sweep.a = b->GetAngle();
        sweep.alpha0 = 0.0f;
        b2Transform start;
        sweep.GetTransform(&start, 0.0f);
        const b2Transform& end = b->GetTransform();
        const float turn = std::min(std::fabs(sweep.a - sweep.a0), 2.0f * b2_pi);
        const float bendPerUnit = bendPerReach(turn);
        Query query{wayProxies_};
        // Pairs touching when the step began need no time of impact: their contacts held the
        // body back in the step (the solver acts on shapes closer than two polygon radii), and an
        // impact at the very start would be ignored anyway.
        touching_.clear();
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
            b2Contact* c = e->contact;
            if (!c->IsTouching() || !c->IsEnabled() || e->other->GetType() == b2_dynamicBody) continue;
            const b2FixtureProxy* pa = &FixtureProxies::all(*c->GetFixtureA())[c->GetChildIndexA()];
            const b2FixtureProxy* pb = &FixtureProxies::all(*c->GetFixtureB())[c->GetChildIndexB()];
            touching_.emplace_back(std::min(pa, pb, std::less<>()), std::max(pa, pb, std::less<>()));
        }
        std::sort(touching_.begin(), touching_.end(), std::less<>());
        // Each shape's boxes at both ends and its path between them; one query for the whole body.
        ownPaths_.clear();
        ownBoxes_.clear();
        b2AABB bodyPath;
        bodyPath.lowerBound.SetZero();
        bodyPath.upperBound.SetZero();
        for (b2Fixture* mine = b->GetFixtureList(); mine; mine = mine->GetNext()) {
            if (mine->IsSensor()) continue;
            const b2Shape& shape = *mine->GetShape();
            for (int child = 0; child < shape.GetChildCount(); ++child) {
                OwnPath own{mine, child, {}, {}, 0.0f, {}, false};
                exactBox(shape, start, child, own.from);
                exactBox(shape, end, child, own.to);
                // The farthest corner of the shape's box from the centre of mass.
                const float dx = std::max(std::fabs(sweep.c0.x - own.from.lowerBound.x), std::fabs(own.from.upperBound.x - sweep.c0.x));
                const float dy = std::max(std::fabs(sweep.c0.y - own.from.lowerBound.y), std::fabs(own.from.upperBound.y - sweep.c0.y));
                own.bend = std::sqrt(dx * dx + dy * dy) * bendPerUnit + b2_linearSlop;
                b2AABB way;
                way.Combine(own.from, own.to);
                way.lowerBound -= b2Vec2(own.bend, own.bend);
                way.upperBound += b2Vec2(own.bend, own.bend);
                if (ownPaths_.empty())
                    bodyPath = way;
                else
                    bodyPath.Combine(way);
                ownPaths_.push_back(own);
                ownBoxes_.push_back(way);
            }
        }
        if (ownPaths_.empty()) continue;
        wayProxies_.clear();
        tree.Query(&query, bodyPath);
        onTheWay_.clear();
        for (const int32 id : wayProxies_) {
            // The tree's box holds the shape (static boxes hug theirs, kinematic ones were just
            // fitted): most of what the body's box meets is near none of its shapes' ways.
            const b2AABB& theirs = tree.GetFatAABB(id);
            if (std::none_of(ownBoxes_.begin(), ownBoxes_.end(), [&](const b2AABB& way) { return b2TestOverlap(way, theirs); }))
                continue;
            const auto* p = static_cast<const b2FixtureProxy*>(tree.GetUserData(id));
            const b2Body* otherBody = p->fixture->GetBody();
            if (otherBody == b || otherBody->GetType() == b2_dynamicBody || p->fixture->IsSensor()) continue;
            const b2Shape& other = *p->fixture->GetShape();
            const b2Transform& otherXf = otherBody->GetTransform();
            // An edge as seen from the body, worked out for the first of its pairs that needs it.
            enum class Edge { Unknown, No, Yes } isEdge = Edge::Unknown;
            EdgeFromBody edge;
            for (size_t k = 0; k < ownPaths_.size(); ++k) {
                if (!b2TestOverlap(ownBoxes_[k], theirs)) continue;
                OwnPath& own = ownPaths_[k];
                const b2Shape& shape = *own.fixture->GetShape();
                // Box2D makes no contact between two edge shapes, nor between shapes whose
                // filters keep them apart.
                if (flat(shape.GetType()) && flat(other.GetType())) continue;
                if (!contacts.m_contactFilter->ShouldCollide(own.fixture, p->fixture)) continue;
                const b2FixtureProxy* mine = &FixtureProxies::all(*own.fixture)[own.child];
                const auto pair = std::make_pair(std::min(mine, p, std::less<>()), std::max(mine, p, std::less<>()));
                if (std::binary_search(touching_.begin(), touching_.end(), pair, std::less<>())) continue;
                // The boxes hold both shapes' radii: they must overlap by that much less the
                // distance at which the cores count as touching.
                const float reach = touchDistance(shape, other);
                float meet = earliestMeeting(own.from, own.to, own.bend + reach - shape.m_radius - other.m_radius, theirs);
                // Against an edge, the edge's line and the shape's own sides tell more than boxes.
                if (meet <= 1.0f && isEdge == Edge::Unknown) {
                    b2Vec2 v1, v2;
                    isEdge = worldEdge(other, p->childIndex, otherXf, v1, v2) ? Edge::Yes : Edge::No;
                    if (isEdge == Edge::Yes) edge = EdgeFromBody::of(v1, v2, sweep, start, end, turn);
                }
                if (meet <= 1.0f && isEdge == Edge::Yes) {
                    // An upright or level edge's line says no more than the boxes did.
                    if (edge.v1.x != edge.v2.x && edge.v1.y != edge.v2.y) {
                        if (!own.pointsKnown) own.points = EndPoints::of(shape, start, end), own.pointsKnown = true;
                        meet = std::max(meet, earliestAtEdgeLine(own.points, own.bend, edge.v1, edge.v2, reach));
                    }
                    if (meet <= 1.0f && shape.GetType() == b2Shape::e_polygon)
                        meet = std::max(meet, earliestBySides(static_cast<const b2PolygonShape&>(shape), edge, reach));
                }
                if (meet > 1.0f) continue;
                onTheWay_.push_back({meet, own.fixture, own.child, p});
            }
        }
        // Times of impact in the order the shapes can first meet: none after the first touch found
        // can come sooner.
        std::sort(onTheWay_.begin(), onTheWay_.end(), [](const OnTheWay& x, const OnTheWay& y) { return x.from < y.from; });
        float first = 1.0f;
        for (const OnTheWay& w : onTheWay_) {
            if (w.from >= first) break;
            const b2Body* other = w.theirs->fixture->GetBody();
            b2TOIInput in;
            in.proxyA.Set(w.mine->GetShape(), w.child);
            in.proxyB.Set(w.theirs->fixture->GetShape(), w.theirs->childIndex);
            in.sweepA = sweep;
            in.sweepB.localCenter = other->GetLocalCenter();
            in.sweepB.c0 = in.sweepB.c = other->GetWorldCenter();
            in.sweepB.a0 = in.sweepB.a = other->GetAngle();
            in.sweepB.alpha0 = 0.0f;
            in.tMax = first;
            b2TOIOutput out;
            b2TimeOfImpact(&out, &in);
            // A hit at the very start is a shape it already rests against: stopping there would
            // hold the body in place.
            if (out.state == b2TOIOutput::e_touching && out.t > 0.0f && out.t < first) first = out.t;
        }
        if (first >= 1.0f) continue;
        // Back to the first touch; the next step's contacts take the impact from there. The rest
        // of this step's travel is given up, not carried through the wall.
        b2Transform xf;
        sweep.GetTransform(&xf, first);
        b->SetTransform(xf.p, sweep.a0 + first * (sweep.a - sweep.a0));
        queueBody(s.body->anchor_);
        remakeQueued();
        noteChange();
    }
    swept_.clear();
}

void PhysicsWorld::queueBody(const BodyAnchor& a) {
    for (b2Fixture* f = a.body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetType() == b2Shape::e_polygon || f->GetType() == b2Shape::e_circle) queueFit(*f, kMovingBoxMargin);
}

void PhysicsWorld::fitMovingBodies() {
    for (RigidBody* rb : bodies_) {
        BodyAnchor& a = rb->anchor_;
        const bool moved = a.awakeBeforeStep || (a.body && a.body->IsAwake());
        a.awakeBeforeStep = false;
        if (moved && !a.isStatic()) queueBody(a);
    }
    remakeQueued();
}

void PhysicsWorld::findFittedPairs() {
    if (!fitted_) return;
    fitted_ = false;
    const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
}

void PhysicsWorld::step(float seconds) {
    if (stepping_) {
        Log::warning("physics: a step was asked for while contacts of the last one are delivered; ignored");
        return;
    }
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    stepping_ = true;
    sync();
    const Vec2 g = Physics::settings().gravity;
    if (Outline::usable(g) && (g.x != appliedGravity_.x || g.y != appliedGravity_.y)) {
        appliedGravity_.Set(g.x, g.y);
        world_.SetGravity(appliedGravity_);
        noteChange();
        for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    }
    const PhysicsSettings& s = Physics::settings();
    rested_ = s.skipRestingSteps && canRest(seconds);
    if (rested_) {
        // Box2D would walk every body and contact and change nothing: no body moves, no contact
        // is updated, no pair is found, and the triggers overlap as they did.
        continuous_ = false;
        dispatcher_.deliver();
        stepping_ = false;
        return;
    }
    changed_ = false;
    steppedSeconds_ = seconds;
    planSweeps(seconds);
    // Moving shapes keep the boxes fitted after the last step, unless Box2D sweeps bullets in this
    // one: its own sweep needs its wide boxes.
    const bool fitting = !world_.GetContinuousPhysics();
    {
        MovingBoxScope hold(fitting ? fitted::MovingBox::Held : fitted::MovingBox::Own);
        world_.Step(seconds, std::clamp(s.velocityIterations, 1, 100), std::clamp(s.positionIterations, 1, 100));
    }
    listener_.endStep();
    repairInvalidBodies();
    if (fitting) fitMovingBodies();
    sweepFastBodies();
    sleepStillGroups(seconds);
    findFittedPairs();
    writeBack();
    triggers_.update(*this, dispatcher_);
    dispatcher_.deliver();
    stepping_ = false;
}

void PhysicsWorld::sleepStillGroups(float seconds) {
    // Twice Box2D's own time to sleep: bodies Box2D can put to sleep have done so by then. Two slops
    // a second is Box2D's own sleep speed.
    constexpr float kStillSleepSeconds = 2.0f * b2_timeToSleep;
    // Staying within two slops and two angular slops of a pose counts as still.
    constexpr float kDrift = 2.0f * b2_linearSlop, kTurn = 2.0f * b2_angularSlop;
    bool anyStill = false;
    for (RigidBody* rb : bodies_) {
        BodyAnchor& a = rb->anchor_;
        const b2Body* b = a.body;
        if (!b || b->GetType() != b2_dynamicBody || !b->IsAwake()) {
            a.stillSeconds = 0.0f;
            continue;
        }
        const b2Vec2 c = b->GetWorldCenter();
        const float angle = b->GetAngle();
        if (a.stillSeconds > 0.0f && (c - a.stillFrom).LengthSquared() <= kDrift * kDrift &&
            std::fabs(angle - a.stillAngle) <= kTurn) {
            a.stillSeconds += seconds;
        } else {
            a.stillFrom = c;
            a.stillAngle = angle;
            a.stillSeconds = seconds;
        }
        anyStill = anyStill || a.stillSeconds >= kStillSleepSeconds;
    }
    if (!anyStill) return;
    ++visitMark_;
    for (RigidBody* rb : bodies_) {
        BodyAnchor& seed = rb->anchor_;
        if (seed.visit == visitMark_ || seed.stillSeconds < kStillSleepSeconds) continue;
        // The group: moving bodies joined by touching contacts. It sleeps only as a whole, or Box2D
        // would wake the sleepers through their contacts with the rest at the next step.
        group_.clear();
        groupStack_.assign(1, &seed);
        seed.visit = visitMark_;
        bool allStill = true;
        while (!groupStack_.empty()) {
            BodyAnchor* a = groupStack_.back();
            groupStack_.pop_back();
            group_.push_back(a);
            if (a->stillSeconds < kStillSleepSeconds || !a->body->IsSleepingAllowed()) allStill = false;
            for (b2ContactEdge* e = a->body->GetContactList(); e; e = e->next) {
                if (!e->contact->IsTouching() || !e->contact->IsEnabled()) continue;
                b2Body* other = e->other;
                // A kinematic body moving under the group keeps it awake.
                if (other->GetType() == b2_kinematicBody && other->IsAwake()) allStill = false;
                if (other->GetType() != b2_dynamicBody) continue;
                auto* otherRigid = reinterpret_cast<RigidBody*>(other->GetUserData().pointer);
                if (!otherRigid) continue;
                BodyAnchor& o = otherRigid->anchor_;
                if (o.visit == visitMark_) continue;
                o.visit = visitMark_;
                groupStack_.push_back(&o);
            }
        }
        if (!allStill) continue;
        for (BodyAnchor* a : group_) {
            a->body->SetAwake(false);
            a->stillSeconds = 0.0f;
        }
    }
}

bool PhysicsWorld::canRest(float seconds) const {
    // A step of another length rescales the contacts' warm starting: it is taken.
    if (changed_ || seconds != steppedSeconds_) return false;
    for (const RigidBody* rb : bodies_) {
        const b2Body* b = rb->anchor_.body;
        if (b && b->GetType() != b2_staticBody && b->IsAwake()) return false;
    }
    return true;
}

void PhysicsWorld::repairInvalidBodies() {
    for (RigidBody* rb : bodies_) {
        b2Body* b = rb->anchor_.body;
        if (!b) continue;
        const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
        if (p.IsValid() && v.IsValid() && std::isfinite(b->GetAngle()) && std::isfinite(b->GetAngularVelocity()))
            continue;
        Log::error("physics: body of '" + rb->object().name() + "' lost its position; put back at rest");
        Vec2 tp;
        float angle;
        poseOf(rb->transform(), tp, angle);
        if (!Outline::usable(tp) || !std::isfinite(angle)) tp = {0.0f, 0.0f}, angle = 0.0f;
        b->SetTransform(b2Vec2(tp.x, tp.y), angle);
        b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        b->SetAngularVelocity(0.0f);
        noteChange();
    }
}

void PhysicsWorld::writeBack() {
    std::vector<std::pair<int, RigidBody*>> moving;
    for (RigidBody* rb : bodies_) {
        const BodyAnchor& a = rb->anchor_;
        if (a.body && !a.isStatic() && a.body->IsAwake()) moving.emplace_back(depthOf(a.object), rb);
    }
    // Parents first: writing a parent moves its children's transforms.
    std::stable_sort(moving.begin(), moving.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : moving) {
        BodyAnchor& a = rb->anchor_;
        Transform& t = a.object->transform();
        const b2Vec2 p = a.body->GetPosition();
        const float z = t.position().z;
        t.setPositionAndRotation(Vec3(p.x, p.y, z), rotationZ(glm::degrees(a.body->GetAngle())));
        a.seenChange = t.changeCount();
        refreshEnclosures(a);
    }
}

}  // namespace engine
