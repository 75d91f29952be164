/*
 * Moves a sprite up and fades it each tick, then destroys its object once it is far enough above
 * the position recorded at start.
 */
#include "game/weapons/ParticleCrossController.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

void ParticleCrossController::describe(engine::TypeBuilder<ParticleCrossController>& t) {
    t.field("speed", &ParticleCrossController::speed);
    t.field("a", &ParticleCrossController::a);
}

void ParticleCrossController::OnStart() { posStart = transform().position(); }

void ParticleCrossController::OnTick() {
    transform().translate({0.0f, speed * engine::Time::deltaTime(), 0.0f});
    // Taken per tick, not per second: 0.01 needs 100 ticks to go from opaque to clear.
    if (auto* r = getComponent<engine::SpriteRenderer>()) r->color.a -= a;
    if (transform().position().y - posStart.y > 2.0f) scene().destroy(&object());
}
