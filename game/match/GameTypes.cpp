/*
 * Registers four component types with the shared type registry, each under a string equal to its
 * class name, in one call.
 */
#include "game/GameTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ads/AdsManage.h"
#include "game/audio/MusicBackground.h"
#include "game/audio/VantorSoundController.h"
#include "game/match/Setting.h"

void registerGameTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<Setting>("Setting");
    r.add<AdsManage>("AdsManage");
    r.add<VantorSoundController>("VantorSoundController");
    r.add<MusicBackground>("MusicBackground");
}
