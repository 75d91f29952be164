/*
 * Registers the menu component classes with the engine's shared type registry, each under its own
 * class name.
 */
#include "game/menus/MenuTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/menus/AttractMode.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/VantorHomeController.h"
#include "game/menus/VantorChoosePlayController.h"
#include "game/menus/VantorLevelController.h"
#include "game/menus/VantorChooseMapAndPlayerController.h"
#include "game/menus/WeaponSceneController.h"

void registerMenuTypes() {
    auto& r = engine::TypeRegistry::instance();
    // The string is the registered name and is separate from the C++ identifier, so renaming a
    // class does not change it by itself.
    r.add<AttractMode>("AttractMode");
    r.add<VantorHomeController>("VantorHomeController");
    r.add<VantorChoosePlayController>("VantorChoosePlayController");
    r.add<VantorLevelController>("VantorLevelController");
    r.add<VantorChooseMapAndPlayerController>("VantorChooseMapAndPlayerController");
    r.add<WeaponSceneController>("WeaponSceneController");
    r.add<MenuNavigation>("MenuNavigation");
}
