#pragma once
// A rising, fading effect particle: removed once it has risen 2 world units.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/TypeRegistry.h"

class ParticleCrossController : public engine::Component {
public:
    float speed = 1.0f;          ///< world units per second upward (saved)
    float a = 0.01f;             ///< opacity removed per frame tick (saved)
    engine::Vec3 posStart{0.0f}; ///< position when created

    static void describe(engine::TypeBuilder<ParticleCrossController>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};
