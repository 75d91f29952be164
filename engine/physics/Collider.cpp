/*
 * Holds what colliders of every form share: their settings, their link to a physics world and the
 * queries on their built shape. Setters do not touch fixtures; they mark the collider and queue it
 * in the world's lists. Public queries call world_->sync() before reading built data, while
 * worldBoundsNow(), containsLocal() and referencePoint() read it as it stands. Built geometry is
 * in the frame of the anchor's body, so world points go through that body's transform.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BodyAnchor.h"
#include "engine/physics/Outline.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// The world keeps plain pointers to its colliders, so this one has to be taken out before its
// memory goes.
Collider::~Collider() {
    if (world_) world_->remove(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("IsTrigger", &Collider::trigger_);
    t.field("Material", &Collider::material_);
    t.field("MaterialValues", &Collider::materialValues_);
    t.field("Offset", &Collider::offset_);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    // Rebuilt rather than flipped in place, so that contact bookkeeping never sees a fixture
    // change sides while touching.
    markShapeDirty();
}

void Collider::setMaterial(Ref<PhysicsMaterial> material) {
    if (material == material_) return;
    material_ = std::move(material);
    markMaterialDirty();
}

void Collider::setMaterialValues(PhysicsMaterial::Values values) {
    if (!std::isfinite(values.Friction) || !std::isfinite(values.Bounciness))
        Log::warning("collider on '" + object().name() + "': a material value that is not finite was taken as 0");
    // Cleaned before the comparison, so a value that comes out the same as the current one queues
    // nothing. The warning has to come earlier, while the bad number can still be seen.
    values = PhysicsMaterial::sanitized(values);
    if (values == materialValues_) return;
    materialValues_ = values;
    markMaterialDirty();
}

// The flag keeps the collider from being queued twice, however many setters run before the flag is
// cleared.
void Collider::markShapeDirty() {
    if (shapeDirty_) return;
    shapeDirty_ = true;
    if (world_) world_->dirty_.push_back(this);
}

void Collider::markMaterialDirty() {
    if (materialDirty_ || !world_) return;
    materialDirty_ = true;
    world_->materialDirty_.push_back(this);
}

// An assigned material replaces the collider's own values completely; the two are not mixed.
PhysicsMaterial::Values Collider::effectiveMaterial() const {
    if (const PhysicsMaterial* m = material_.get()) return m->values();
    return materialValues_;
}

void Collider::setOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::error("collider on '" + object().name() + "': offset is not finite; ignored");
        return;
    }
    if (offset == offset_) return;
    offset_ = offset;
    markShapeDirty();
}

// Searches from the collider's own object upwards, so the nearest body wins. A RigidBody that is
// not in a world is passed over and the search goes on to the parents.
RigidBody* Collider::attachedBody() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->inWorld()) return rb;
    return nullptr;
}

Bounds2 Collider::bounds() const {
    if (!world_) return {};
    world_->sync();
    return worldBoundsNow();
}

bool Collider::containsPoint(Vec2 worldPoint) const {
    if (!world_ || !Outline::usable(worldPoint)) return false;
    world_->sync();
    // Tested after sync(), which may change the anchor.
    if (!anchor_ || !anchor_->body) return false;
    const b2Vec2 local = b2MulT(anchor_->body->GetTransform(), b2Vec2(worldPoint.x, worldPoint.y));
    return containsLocal({local.x, local.y});
}

int Collider::fixtureCount() const {
    if (!world_) return 0;
    world_->sync();
    return static_cast<int>(fixtures_.size());
}

void Collider::OnEnabled() {
    materialValues_ = PhysicsMaterial::sanitized(materialValues_);  // data files bypass the setter
    if (scene().running()) PhysicsWorld::of(scene()).add(*this);
}

void Collider::OnDisabled() {
    if (world_) world_->remove(*this);
}

// Only forgets: the fixtures belong to their Box2D body, so clearing the list destroys none of
// them. The dirty flags are reset too, as a flag left set would stop the next change from being
// queued.
void Collider::forgetWorld() {
    world_ = nullptr;
    group_ = nullptr;
    anchor_ = nullptr;
    fixtures_.clear();
    built_ = {};
    builtBounds_ = {};
    enclosureProxy_ = -1;
    ownBody_ = nullptr;
    ownCell_ = nullptr;
    inPiece_ = false;
    shapeDirty_ = false;
    materialDirty_ = false;
}

b2Body* Collider::anchorBody() const {
    if (ownBody_) return ownBody_;
    return anchor_ ? anchor_->body : nullptr;
}

// Box2D chains and edges have no inside of their own, so this tells which shapes are bare outlines
// around an area. A closed polyline needs at least three points to surround anything.
bool Collider::enclosesArea() const {
    if (fixtures_.empty()) return false;
    if (built_.form == ColliderGeometry::Form::Area) return builtAsLoops_;
    return built_.form == ColliderGeometry::Form::Polyline && built_.closed && !built_.paths.empty() &&
           built_.paths[0].size() >= 3;
}

bool Collider::containsLocal(Vec2 p) const {
    // A cheap first test that also covers a collider with nothing built, since an invalid
    // rectangle contains no point.
    if (!builtBounds_.contains(p)) return false;
    switch (built_.form) {
        case ColliderGeometry::Form::Area:
            // Under the even-odd rule a point inside both an outer path and a path within it is
            // outside, which is how holes work.
            return Outline::containsEvenOdd(built_.paths, p);
        case ColliderGeometry::Form::Circle:
            return glm::length(p - built_.center) <= built_.radius;
        case ColliderGeometry::Form::Polyline:
            return built_.closed && !built_.paths.empty() && built_.paths[0].size() >= 3 &&
                   Outline::contains(built_.paths[0], p);
    }
    return false;
}

Bounds2 Collider::worldBoundsNow() const {
    Bounds2 out;
    if (!anchor_ || !anchor_->body || !builtBounds_.valid) return out;
    const b2Transform& xf = anchor_->body->GetTransform();
    // All four corners are needed because a turned body can make any of them the extreme one. A
    // box from (-1, -1) to (1, 1) turned by 45 degrees reaches about 1.41 each way, so the result
    // can be larger than the shape itself.
    const Vec2 corners[4] = {builtBounds_.min, {builtBounds_.max.x, builtBounds_.min.y}, builtBounds_.max,
                             {builtBounds_.min.x, builtBounds_.max.y}};
    for (Vec2 c : corners) {
        const b2Vec2 w = b2Mul(xf, b2Vec2(c.x, c.y));
        out.add({w.x, w.y});
    }
    return out;
}

// Picks the circle's centre, else the centroid of the first polygon fixture, else the first point
// of the first path. A centroid lies inside its convex polygon, whereas the path point is only on
// the outline. On false, `out` is left unchanged.
bool Collider::referencePoint(Vec2& out) const {
    if (!anchor_ || !anchor_->body) return false;
    Vec2 local;
    if (built_.form == ColliderGeometry::Form::Circle) {
        local = built_.center;
    } else if (!fixtures_.empty() && fixtures_[0]->GetType() == b2Shape::e_polygon) {
        const b2Vec2 c = static_cast<const b2PolygonShape*>(fixtures_[0]->GetShape())->m_centroid;
        local = {c.x, c.y};
    } else if (!built_.paths.empty() && !built_.paths[0].empty()) {
        local = built_.paths[0][0];
    } else {
        return false;
    }
    const b2Vec2 w = b2Mul(anchor_->body->GetTransform(), b2Vec2(local.x, local.y));
    out = {w.x, w.y};
    return true;
}

}  // namespace engine
