#pragma once
// Holds a destructible sprite still while at least one of its pinned fixtures survives, and lets
// it fall once the last one is cut away. While attached the rigid body is kinematic and
// OldCollider is in use; on detaching, OldCollider is destroyed, NewCollider takes over, the body
// turns dynamic and this component removes itself. Needs a rigid body and a
// Quarn_DestructibleSprite on its scene object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_Fixture;
class Quarn_SpriteCollider;

class Quarn_DetachableSprite : public engine::Component {
public:
    /// The collider used while attached; destroyed on detaching. Optional.
    engine::Ref<Quarn_SpriteCollider> OldCollider;
    /// The collider used after detaching; kept disabled until then. Optional.
    engine::Ref<Quarn_SpriteCollider> NewCollider;

    static void describe(engine::TypeBuilder<Quarn_DetachableSprite>& t);

    /// Holds the sprite, forgets destroyed fixtures, looks for pinned ones, and detaches when none is left.
    void CheckFixtures();
    /// The attached state: body kinematic, OldCollider enabled, NewCollider disabled.
    void UpdateState();

    /// "OnAlphaTexReplaced" and "OnAlphaTexModified" receiver: CheckFixtures.
    void OnAlphaTexChanged();

protected:
    /// CheckFixtures.
    void OnTick() override;

private:
    engine::RigidBody* Body();
    bool AnyPinned() const;

    engine::Ref<engine::RigidBody> body;
    std::vector<engine::Ref<Quarn_Fixture>> fixtures;
};
