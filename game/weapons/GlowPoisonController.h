#pragma once
// The poison glow on a character: a rising skull every half second at one of its positions.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class GlowPoisonController : public engine::Component {
public:
    engine::Ref<engine::Template> particle_skull_small;      ///< one rising skull (saved)
    std::vector<engine::Ref<engine::SceneObject>> posParticle; ///< where skulls appear (saved)
    float timeCount = 0.0f;                                 ///< seconds since the last skull

    static void describe(engine::TypeBuilder<GlowPoisonController>& t);

protected:
    void OnTick() override;

private:
    bool warned_ = false;
};
