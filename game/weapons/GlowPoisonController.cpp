/*
 * Spawns skulls on a timer for as long as the component ticks. Each tick adds frame time, and once
 * more than half a second has gathered, one skull appears at a randomly drawn position object.
 */
#include "game/weapons/GlowPoisonController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void GlowPoisonController::describe(engine::TypeBuilder<GlowPoisonController>& t) {
    t.field("particle_skull_small", &GlowPoisonController::particle_skull_small);
    t.field("posParticle", &GlowPoisonController::posParticle);
}

void GlowPoisonController::OnTick() {
    timeCount += engine::Time::deltaTime();
    if (timeCount <= 0.5f) return;
    // Drops the excess over half a second, so a long frame yields one skull and not several.
    timeCount = 0.0f;
    if (!particle_skull_small) {
        if (!warned_)
            engine::Log::warning("GlowPoisonController on '" + object().name() + "': no particle_skull_small template");
        warned_ = true;
        return;
    }
    engine::Vec3 at = transform().position();
    if (!posParticle.empty()) {
        const int i = engine::Random::range(0, static_cast<int>(posParticle.size()));
        // An empty list or a lost reference leaves the glow's own position in use.
        if (engine::SceneObject* p = posParticle[static_cast<size_t>(i)].get()) at = p->transform().position();
    }
    scene().instantiate(*particle_skull_small, at, glm::identity<engine::Quat>());
}
