/*
 * Registers the match controller and the battlefield manager by class name in the shared type
 * registry.
 */
#include "game/match/MatchTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/match/VantorGameController.h"
#include "game/match/GameManager.h"

void registerMatchTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<VantorGameController>("VantorGameController");
    r.add<GameManager>("GameManager");
}
