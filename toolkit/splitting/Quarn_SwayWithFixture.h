#pragma once
// Swings its scene object about the z axis while RequiredFixture exists: the local rotation is
// sin(Age) × Sway degrees, Age advancing by TimeScale × the frame time. Once the fixture is gone
// the object keeps its last rotation.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Fixture;

class Quarn_SwayWithFixture : public engine::Component {
public:
    /// The fixture the object hangs from.
    engine::Ref<Quarn_Fixture> RequiredFixture;
    /// Phase of the swing in radians. Default 0.
    float Age = 0.0f;
    /// Phase advance per second of scaled time. Default 1.
    float TimeScale = 1.0f;
    /// Largest swing in degrees. Default 1.
    float Sway = 1.0f;

    static void describe(engine::TypeBuilder<Quarn_SwayWithFixture>& t);

protected:
    void OnTick() override;
};
