#pragma once
// The driller's animation: events show the explosions at its end and then remove the object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class AniDrillerController : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> listExplosion;  ///< shown at the end (saved)

    static void describe(engine::TypeBuilder<AniDrillerController>& t);

    /// Activates every object of listExplosion (animation event).
    void ShowExplosion();
    /// Destroys the object that carries this component (animation event).
    void Destroy();
};
