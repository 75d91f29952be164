#pragma once
// Keeps this object at a target object's position plus an offset, every frame tick.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Follow : public engine::Component {
public:
    /// The object followed; nothing happens without it.
    engine::Ref<engine::SceneObject> Target;
    /// World offset from the target's position. Default (0, 0, 0).
    engine::Vec3 Offset{0.0f};

    static void describe(engine::TypeBuilder<Quarn_Follow>& t);

protected:
    void OnTick() override;
};
