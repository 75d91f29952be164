#pragma once
// Keeps the rigid body's mass proportional to the solid pixels of the destructible sprite on the
// same scene object, so that every piece of a split weighs what it holds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_DestructibleSprite;

class Quarn_DynamicMass : public engine::Component {
public:
    /// Mass in kilograms of one solid pixel. Default 0.01.
    float MassPerPixel = 0.01f;

    static void describe(engine::TypeBuilder<Quarn_DynamicMass>& t);

    /// Sets the body's mass to MassPerPixel × the solid pixel count when it differs. A product
    /// that is not positive (no solid pixel left) leaves the mass as it is: bodies need a mass.
    void UpdateMass();

protected:
    void OnPhysicsTick() override;
    void OnLateTick() override;

private:
    engine::Ref<Quarn_DestructibleSprite> destructibleSprite;
    engine::Ref<engine::RigidBody> body;
};
