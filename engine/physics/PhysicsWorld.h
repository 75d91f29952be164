#pragma once
// The physics world of one running scene: a Box2D world, the bodies of rigid-body components,
// a static anchor for each object whose colliders have no rigid body above them, and the fixtures
// built from colliders. Contacts are kept bounded by design: each static collider carries its
// fixtures on a static body of its own (no body holds every contact of the terrain), and the
// areas of a moving body are shaped together into at most PieceShaper::kMaxParts convex parts.
// Only bodies that ask for it are swept through a step (RigidBody::wantsContinuous).
// A step in which nothing can move leaves Box2D alone (restedLastStep), and the fixtures of moving
// bodies take low broad-phase proxy ids from a reserve, so that Box2D's search for an existing
// contact walks a terrain block's short contact list, not the piece's long one (makeReserve).
// Before each step or query it brings Box2D in line with the scene (sync): bodies follow
// transforms moved by code, colliders whose outline or placement changed are rebuilt, all old
// fixtures being destroyed before any new one is made. After each step it writes dynamic bodies
// back to their transforms and delivers contacts.
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/physics/Affine2.h"
#include "engine/physics/BodyAnchor.h"
#include "engine/physics/ColliderGroup.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/EnclosureIndex.h"
#include "engine/physics/StaticCell.h"
#include "engine/physics/SweepBounds.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

class Collider;
class RigidBody;
class Scene;
class SceneObject;
class Transform;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of a running scene, made on first use.
    static PhysicsWorld& of(Scene& scene);
    /// The scene's world if it has one.
    static PhysicsWorld* find(const Scene& scene);
    /// Destroys every world; components still registered are left out of physics until re-enabled.
    static void destroyAll();

    Scene& scene() const { return *scene_; }
    b2World& box2d() { return world_; }
    const b2World& box2d() const { return world_; }

    /// Sync, one Box2D step of `seconds`, write-back, trigger detection and contact delivery.
    void step(float seconds);
    /// Brings Box2D in line with the scene (cheap when nothing changed).
    void sync();
    /// True from the start of a step until its contacts have been delivered.
    bool stepping() const { return stepping_; }

    /// Registered colliders in registration order (holes are nullptr until the next sync).
    const std::vector<Collider*>& colliders() const { return colliders_; }
    /// Bodies and fixtures made for colliders and rigid bodies (the proxy reserve not counted).
    int bodyCount() const { return world_.GetBodyCount() - (reserveBody_ ? 1 : 0); }
    int fixtureCount() const;
    /// Solid collider pairs touching and trigger pairs overlapping (for tests).
    int touchingPairs() const { return listener_.touchingPairs(); }
    int overlappingTriggerPairs() const { return triggers_.overlappingPairs(); }

    /// Whether the last step swept some body (one wanted continuous detection).
    bool continuousLastStep() const { return continuous_; }
    /// Whether the last step found nothing that could move and left Box2D alone (see
    /// PhysicsSettings::skipRestingSteps): no body awake, nothing changed since the step before.
    bool restedLastStep() const { return rested_; }

    /// The pose (position, angle in radians) a body takes from a transform: X/Y and the turn about Z.
    static void poseOf(const Transform& t, Vec2& position, float& angle);

private:
    friend class Collider;
    friend class RigidBody;
    friend class TriggerTracker;
    friend class PhysicsQuery;
    friend class FixtureBuilder;

    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& rb);
    void remove(RigidBody& rb);
    void bodyTypeChanged(RigidBody& rb);

    ColliderGroup& groupOf(SceneObject& object);
    void dropFromGroup(Collider& c);
    BodyAnchor* resolveAnchor(SceneObject& object);
    BodyAnchor* implicitAnchor(SceneObject& object);
    void releaseAnchor(BodyAnchor* anchor);
    void attachToAnchor(Collider& c, BodyAnchor* anchor);
    void removeFromAnchor(Collider& c);
    void checkGroup(ColliderGroup& g);
    void destroyFixtures(Collider& c);
    /// Puts a static collider's fixtures on the static body of its cell (see StaticCell.h) at its
    /// anchor's pose, or lets go of that body once the collider is on a rigid one.
    void placeOwnBody(Collider& c);
    void dropOwnBody(Collider& c);
    /// Queues a moving body's outlines for shaping into parts again (every one of them is rebuilt).
    void markPiece(BodyAnchor* a);
    /// Makes the parts of a moving body from its colliders' built areas.
    void shapePiece(BodyAnchor& a);
    /// Moves the body to its object when the object moved since the body was placed.
    void placeAnchor(BodyAnchor& a);
    void refreshEnclosures(BodyAnchor& a);
    void applyMaterial(Collider& c);
    void applyMass(RigidBody& rb);
    /// The body's thinnest solid shape and its reach from the centre, for RigidBody::wantsContinuous.
    void measureShapes(RigidBody& rb, b2Vec2 center);
    Affine2 relativePose(const ColliderGroup& g) const;
    void writeBack();
    /// Before a step: notes the bodies that want continuous detection and their start poses;
    /// Box2D's own sweep is on only for Continuous ones (bullets).
    void planSweeps(float seconds);
    /// After a step: moves each noted body back to its first touch of a static or kinematic
    /// shape on the way from its start pose, if it made one.
    void sweepFastBodies();
    void repairInvalidBodies();
    /// Puts to sleep each group of touching moving bodies none of which has left a small box
    /// around its pose for a while. Box2D does not while a contact of the group is deeper than
    /// its position tolerance: a wedged piece then hops in place (a millimetre, speeds above Box2D's
    /// sleep speeds now and then) and keeps its whole pile awake at rest.
    void sleepStillGroups(float seconds);
    void compact();
    /// Low broad-phase proxy ids for the fixtures of moving bodies. Box2D 2.4 looks for an
    /// existing contact by walking the contact list of the pair's body whose proxy id is larger;
    /// a landing piece holds hundreds of contacts, a terrain block a few. So the world first fills
    /// the lowest ids with placeholder fixtures far outside the usable range (before any
    /// collider's fixture), and a moving body's fixture takes the id of the newest placeholder,
    /// which is made again when that fixture goes. Only the order of fixture creation and
    /// destruction decides which id goes where, so runs repeat exactly.
    void makeReserve();
    /// Before a fixture of a moving body is made: frees the newest placeholder's proxy id.
    void takeReserved();
    /// After a fixture of a moving body was destroyed: a placeholder takes its id back if it
    /// was a reserved one.
    void returnReserved(int proxyId);
    void destroyFixture(b2Fixture* f);
    /// Gives each broad-phase proxy of the fixture its shape's present box plus `margin` instead
    /// of Box2D's box widened by 0.1 units (see FittedShapes.h), unless its box already holds the
    /// shape with at most twice that margin. The pair search for a changed box runs at the next
    /// search (findFittedPairs, or Box2D's in its step).
    void fitProxies(b2Fixture& f, float margin);
    /// fitProxies in two halves: the proxies whose boxes must change are queued, then made again.
    void queueFit(b2Fixture& f, float margin);
    void remakeQueued();
    /// After a step: fits the proxies of the polygons and circles of every moving body that was
    /// awake during it to where they are now (FittedShapes.h). A falling piece then holds
    /// contacts with what lies within a margin of it, not with every pixel edge that Box2D's box
    /// (widened by 0.1 units and four times the step's motion) reaches.
    void fitMovingBodies();
    /// Queues the proxies of one moving body's polygons and circles for fitting.
    void queueBody(const BodyAnchor& a);
    b2BroadPhase& broadPhase();
    /// Makes the contacts of the boxes fitted since the last pair search, so that they are there
    /// when the next step updates its contacts.
    void findFittedPairs();
    /// The cell of a static collider: its object and where the middle of its outline lies.
    StaticCellKey cellOf(const Collider& c) const;
    /// Something Box2D holds changed (a body, fixture, pose, velocity, force, material, mass):
    /// the next step must be a real one.
    void noteChange() { changed_ = true; }
    /// No change since the last Box2D step of the same length and no body awake.
    bool canRest(float seconds) const;

    Scene* scene_;
    ContactDispatcher dispatcher_;
    ContactListener listener_;
    b2World world_;
    TriggerTracker triggers_;
    EnclosureIndex enclosures_;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::unordered_map<const SceneObject*, std::unique_ptr<BodyAnchor>> implicit_;
    std::unordered_map<const SceneObject*, std::unique_ptr<ColliderGroup>> groups_;
    // The same in the order they were made: syncs walk these, so that the order of Box2D calls
    // never depends on where objects happen to lie in memory.
    std::vector<BodyAnchor*> implicitOrder_;
    std::vector<ColliderGroup*> groupOrder_;
    std::vector<Collider*> dirty_;          // queued for a rebuild (Collider::markShapeDirty)
    std::vector<Collider*> materialDirty_;  // queued for new surface values
    std::vector<BodyAnchor*> released_;
    std::vector<BodyAnchor*> pieces_;       // moving bodies whose parts are made at this sync
    // Emptied buffers of the two queues above, handed back to them at the next sync.
    std::vector<Collider*> spareDirty_;
    std::vector<BodyAnchor*> sparePieces_;
    std::uint32_t seenMaterialChanges_ = 0;
    b2Vec2 appliedGravity_;
    bool attachmentsDirty_ = false;
    std::uint64_t seenReparents_ = 0;  // SceneObject::reparentCount() at the last sync
    bool holes_ = false;
    bool syncing_ = false;
    bool stepping_ = false;
    bool continuous_ = false;
    bool changed_ = true;        // see noteChange
    bool rested_ = false;        // the last step left Box2D alone
    float steppedSeconds_ = 0;   // length of the last Box2D step (warm starting scales by it)
    struct Swept {
        RigidBody* body;
        b2Vec2 center;  // world centre of mass and angle at the start of the step
        float angle;
    };
    std::vector<Swept> swept_;
    struct OnTheWay {
        float from;  // no touch between the two shapes can come sooner in the step
        b2Fixture* mine;
        int child;
        const b2FixtureProxy* theirs;
    };
    struct OwnPath {
        b2Fixture* fixture;
        int child;
        b2AABB from, to;  // its boxes at both ends of the step (ownBoxes_ holds its way between)
        float bend;       // how far its points leave the straight line between their ends
        sweep::EndPoints points;  // its corners at both ends, once a pair needs them
        bool pointsKnown;
    };
    std::vector<OwnPath> ownPaths_;            // scratch of sweepFastBodies
    std::vector<b2AABB> ownBoxes_;             // scratch of sweepFastBodies: the box around each own path's way
    std::vector<int32> wayProxies_;            // scratch of sweepFastBodies: proxy ids
    std::vector<OnTheWay> onTheWay_;           // scratch of sweepFastBodies
    std::vector<std::pair<const b2FixtureProxy*, const b2FixtureProxy*>> touching_;  // its touching pairs
    bool fitted_ = false;                      // a box was fitted since the last pair search
    struct Refit {
        b2FixtureProxy* proxy;
        b2AABB box;  // given to Box2D, which widens it
    };
    std::vector<Refit> refits_;  // queued by queueFit
    std::uint32_t visitMark_ = 0;               // see sleepStillGroups
    std::vector<BodyAnchor*> group_, groupStack_;  // scratch of sleepStillGroups
    b2Body* reserveBody_ = nullptr;               // carries the placeholders (see makeReserve)
    std::vector<std::pair<b2Fixture*, int>> reserve_;  // placeholders and their slots, newest last
    std::vector<int> freeSlots_;                  // slots of placeholders taken, newest last
    int reserveTop_ = 0;                          // proxy ids below this are reserved ones
    // Bodies shared by static colliders (placeOwnBody); never walked, so their order is no matter.
    std::unordered_map<StaticCellKey, StaticCell, StaticCellHash> staticCells_;
};

}  // namespace engine
