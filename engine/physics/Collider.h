#pragma once
// The base of every collider component. A collider describes an outline in its object's local
// space; the physics world builds it into fixtures of the nearest rigid body at or above the
// object (or of a static body of its own when there is none), following the object's world
// transform and scale relative to that body. Changes are applied lazily, once, before the next
// step or query. Disabled colliders and colliders of inactive objects are not in the world.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Affine2.h"
#include "engine/physics/Bounds2.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsMaterial.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct BodyAnchor;
struct ColliderGroup;
struct StaticCell;

/// The concrete kind of a collider.
enum class ColliderKind { Box, Circle, Polygon, Edge };

class Collider : public Component {
public:
    Collider() { refuseContacts(); }
    ~Collider() override;

    /// Which of the four collider kinds this is.
    virtual ColliderKind kind() const = 0;

    /// Triggers report overlaps instead of pushing bodies apart. Default false.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    /// The shared material asset; when empty, materialValues() apply.
    const Ref<PhysicsMaterial>& material() const { return material_; }
    void setMaterial(Ref<PhysicsMaterial> material);
    /// This collider's own friction and bounciness (used without a shared material).
    const PhysicsMaterial::Values& materialValues() const { return materialValues_; }
    void setMaterialValues(PhysicsMaterial::Values values);
    /// The values in force: the shared material's, or this collider's own.
    PhysicsMaterial::Values effectiveMaterial() const;

    /// Shift of the outline in the object's local space. Default (0, 0).
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    /// The enabled rigid body nearest at or above this object; nullptr when the collider is static.
    RigidBody* attachedBody() const;
    /// World-space bounds of the built outline (empty when the collider has no shapes).
    Bounds2 bounds() const;
    /// True when the world point lies inside the collider's area (closed outlines only).
    bool containsPoint(Vec2 worldPoint) const;
    /// Box2D fixtures built for this collider (0 while disabled or degenerate).
    int fixtureCount() const;
    /// Enabled, active and registered with a running scene's physics world.
    bool inWorld() const { return world_ != nullptr; }
    /// The Box2D body carrying this collider's fixtures (nullptr while out of the world): the
    /// rigid body's, or for a static collider a static body of its own.
    b2Body* anchorBody() const;

    /// Saved fields: IsTrigger, Material, MaterialValues, Offset.
    static void describe(TypeBuilder<Collider>& t);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

    /// The outline in the object's local space, offset included.
    virtual ColliderGeometry localGeometry() const = 0;
    /// The same outline read in place; `scratch` holds it for kinds that make it up (by default
    /// localGeometry() is stored there).
    virtual LocalOutline localOutline(ColliderGeometry& scratch) const {
        scratch = localGeometry();
        return LocalOutline::of(scratch);
    }
    /// Requests a rebuild of the fixtures before the next step or query (once, however many
    /// edits come first).
    void markShapeDirty();

private:
    friend class PhysicsWorld;
    friend class FixtureBuilder;
    friend class TriggerTracker;
    friend class PhysicsQuery;
    friend class ContactDispatcher;
    friend class EnclosureIndex;

    /// Drops every link into the world without touching Box2D (the world is going away).
    void forgetWorld();
    /// World point of the first shape (for area overlap tests).
    bool referencePoint(Vec2& out) const;
    /// Inside test in the body's frame.
    bool containsLocal(Vec2 bodyPoint) const;
    Bounds2 worldBoundsNow() const;
    bool enclosesArea() const;

    // Saved fields.
    bool trigger_ = false;
    Ref<PhysicsMaterial> material_;
    PhysicsMaterial::Values materialValues_;
    Vec2 offset_{0.0f, 0.0f};

    void markMaterialDirty();

    // Working state kept by the physics world.
    PhysicsWorld* world_ = nullptr;
    ColliderGroup* group_ = nullptr;
    BodyAnchor* anchor_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    ColliderGeometry built_;  // in the body's frame, as welded
    Bounds2 builtBounds_;     // in the body's frame
    Affine2 builtPose_;
    bool builtAsLoops_ = false;
    bool inPiece_ = false;        // its area is shaped with the body's other outlines (PieceShaper)
    b2Body* ownBody_ = nullptr;   // static colliders: the body of their cell (StaticCell.h)
    StaticCell* ownCell_ = nullptr;
    bool shapeDirty_ = false;     // queued for a rebuild
    bool materialDirty_ = false;  // queued for new surface values
    PhysicsMaterial::Values appliedMaterial_;
    int enclosureProxy_ = -1;
    size_t worldSlot_ = 0;
};

}  // namespace engine
