/*
 * Holds two animation-event handlers, registered by name in describe: one activates the listed
 * explosion objects that still exist, the other removes the carrying object and this component
 * with it.
 */
#include "game/weapons/AniDrillerController.h"

#include "engine/core/Scene.h"

void AniDrillerController::describe(engine::TypeBuilder<AniDrillerController>& t) {
    t.field("listExplosion", &AniDrillerController::listExplosion);
    t.operation("ShowExplosion", &AniDrillerController::ShowExplosion);
    t.operation("Destroy", &AniDrillerController::Destroy);
}

void AniDrillerController::ShowExplosion() {
    for (auto& ref : listExplosion)
        if (engine::SceneObject* o = ref.get()) o->setActive(true);
}

void AniDrillerController::Destroy() { scene().destroy(&object()); }
