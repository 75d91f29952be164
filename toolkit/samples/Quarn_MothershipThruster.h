#pragma once
// A mothership's engine flame: its particles stop being emitted once the core is gone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"
#include "toolkit/samples/Quarn_MothershipCore.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_MothershipThruster : public engine::Component {
public:
    /// The flame; nothing happens without it.
    engine::Ref<engine::ParticleEmitter> Particles;
    /// The core; once it is destroyed (or when it is empty) emission is switched off.
    engine::Ref<Quarn_MothershipCore> Core;

    static void describe(engine::TypeBuilder<Quarn_MothershipThruster>& t);

protected:
    void OnTick() override;
};
