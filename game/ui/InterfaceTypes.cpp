/*
 * Enters the interface components in the engine's shared type registry, each under its class name
 * as text; a new component of this kind needs its own line here.
 */
#include "game/ui/InterfaceTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ui/HudSeeThrough.h"
#include "game/ui/TouchControls.h"
#include "game/ui/VantorUIManager.h"
#include "game/ui/GameOverController.h"
#include "game/ui/PauseController.h"

void registerInterfaceTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<TouchControls>("TouchControls");
    r.add<VantorUIManager>("VantorUIManager");
    r.add<GameOverController>("GameOverController");
    r.add<PauseController>("PauseController");
    r.add<HudSeeThrough>("HudSeeThrough");
}
