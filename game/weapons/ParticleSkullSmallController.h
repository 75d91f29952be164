#pragma once
// A rising, fading skull of the poison glow; behaves as ParticleCrossController.
#include "engine/data/TypeRegistry.h"
#include "game/weapons/ParticleCrossController.h"

class ParticleSkullSmallController : public ParticleCrossController {
public:
    static void describe(engine::TypeBuilder<ParticleSkullSmallController>& t);
};
