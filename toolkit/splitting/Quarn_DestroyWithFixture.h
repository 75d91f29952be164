#pragma once
// Destroys its scene object at the first frame tick after RequiredFixture is gone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Fixture;

class Quarn_DestroyWithFixture : public engine::Component {
public:
    /// The fixture this object lives with; left empty, the object goes at its first frame tick.
    engine::Ref<Quarn_Fixture> RequiredFixture;

    static void describe(engine::TypeBuilder<Quarn_DestroyWithFixture>& t);

protected:
    void OnTick() override;
};
