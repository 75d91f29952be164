#pragma once
// Detonation and departure of a projectile: contact with the terrain ("Map") or a character other
// than the acting one creates the explosion at the impact; leaving the map frame ends it quietly.
// Ending may end the turn. A fuse ends a projectile that rests or lives too long, so no shot can
// hold a turn forever. While the object is still an unfired weapon in the hand, none of this runs.
// _DestroyParent never removes a character (a projectile still parented to one).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class BulletCollision2D : public engine::Component {
public:
    float RelativeVelocityRequired = 0.0f;   ///< least relative speed of a detonating solid contact (saved)
    engine::Ref<engine::Template> explosion; ///< created at the impact (saved)
    engine::Ref<engine::Template> dish;      ///< second effect at trigger impacts (saved)
    std::int32_t turn = 1;                   ///< 1: may end the turn; else returns the camera (saved)
    bool _DestroyParent = true;              ///< also destroy the parent on removal (saved)
    bool bulletFinish = false;               ///< this projectile's end ends the turn (saved)
    bool _CheckYMax = false;                 ///< leaving upward also ends it (saved)
    float FuseRestSeconds = 2.0f;            ///< detonates after resting this long once fired (saved)
    float FuseLifeSeconds = 12.0f;           ///< detonates this long after it was fired (saved)
    float xMax = 0.0f, xMin = 0.0f, yMin = 0.0f, yMax = 0.0f;  ///< the map frame

    static void describe(engine::TypeBuilder<BulletCollision2D>& t);

    /// Least speed, world units per second, that does not count as resting for the fuse.
    static constexpr float FuseRestSpeed = 0.2f;

    /// Ends this projectile (camera back or turn change, then removal). Acts once.
    void CollionActive();
    /// True once the projectile is in flight: no unfired WeaponController holds it (a weapon in
    /// the hand is not yet a projectile: no fuse, no map-frame test, no contact).
    bool Armed() const;
    /// True once CollionActive has run.
    bool Ended() const { return ended_; }

protected:
    void OnStart() override;
    void OnTick() override;
    void OnTriggerContact(const engine::TriggerContact& contact) override;
    void OnCollisionContact(const engine::CollisionContact& contact) override;

private:
    /// Creates explosion (and dish when withDish) at position with the projectile's rotation.
    void Detonate(engine::Vec3 position, bool withDish);
    /// Speed of the body that carries this projectile (0 without one).
    float Speed() const;
    bool ended_ = false;
    float restTime_ = 0.0f;
    float lifeTime_ = 0.0f;
};
