#pragma once
// A fixture: a component on a child object of a destructible that marks an anchor point of it.
// This holds the fixture's saved fields so that destructibles can make fixtures (AddFixture) and
// templates can carry them; the alpha test, identities and removal join the class later.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Fixture : public engine::Component {
public:
    /// Anchor point in the fixture object's local space. Default (0, 0, 0).
    engine::Vec3 Offset{0.0f, 0.0f, 0.0f};
    /// What is destroyed along with the fixture; empty: the fixture's own object.
    engine::Ref<engine::Component> Target;
    /// Alpha below which the anchor counts as cut away (editor range 0.01 to 1). Default 0.5.
    float Threshold = 0.5f;
    /// This fixture holds a detachable sprite. Default true.
    bool Pinned = true;

    static void describe(engine::TypeBuilder<Quarn_Fixture>& t);
};
