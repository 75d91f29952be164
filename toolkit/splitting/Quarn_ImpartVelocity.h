#pragma once
// Carries the motion of a body across a split. At every physics tick the body's velocity and
// angular velocity are kept in saved fields, which clones copy; when a piece is told about the
// split ("OnDestructibleSplit") its body gets them back, so every piece, clone or not, moves on
// with the motion of the whole.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_SplitData;

class Quarn_ImpartVelocity : public engine::Component {
public:
    /// The body's velocity at the last physics tick, world units per second (z = 0).
    engine::Vec3 Velocity{0.0f, 0.0f, 0.0f};
    /// The body's angular velocity at the last physics tick, degrees per second.
    float AngularVelocity = 0.0f;

    static void describe(engine::TypeBuilder<Quarn_ImpartVelocity>& t);

    /// "OnDestructibleSplit" receiver: gives the stored motion back to the body.
    void OnDestructibleSplit(const Quarn_SplitData& splitData);

protected:
    void OnPhysicsTick() override;

private:
    engine::RigidBody* Body();

    engine::Ref<engine::RigidBody> body;
};
