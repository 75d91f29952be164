/*
 * Fills the shared type registry with the game's components in one call. Thirteen types are added
 * directly, each under a string equal to its class name, and seven functions from the included
 * area headers then add their own groups. A new component type needs a line here or in its area's
 * function.
 */
#include "game/GameTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ads/AdsManage.h"
#include "game/audio/ColorSwapper.h"
#include "game/audio/MusicBackground.h"
#include "game/audio/MusicButton.h"
#include "game/audio/MusicSetting.h"
#include "game/audio/SoundButton.h"
#include "game/audio/SoundSetting.h"
#include "game/audio/SpriteSwapper.h"
#include "game/audio/VantorSoundController.h"
#include "game/match/Setting.h"
#include "game/ui/NumberText.h"
#include "game/ui/NumberTextScale.h"
#include "game/ai/AiTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/characters/CharacterTypes.h"
#include "game/match/MatchTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/ui/InterfaceTypes.h"
#include "game/weapons/WeaponTypes.h"

void registerGameTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<Setting>("Setting");
    r.add<AdsManage>("AdsManage");
    r.add<VantorSoundController>("VantorSoundController");
    r.add<MusicBackground>("MusicBackground");
    r.add<SpriteSwapper>("SpriteSwapper");
    r.add<ColorSwapper>("ColorSwapper");
    r.add<AudioToggleButton>("AudioToggleButton");
    // The second template argument ties this button to AudioToggleButton, which is itself added
    // just above; the sound button follows the same pattern.
    r.add<MusicButton, AudioToggleButton>("MusicButton");
    r.add<SoundButton, AudioToggleButton>("SoundButton");
    r.add<MusicSetting>("MusicSetting");
    r.add<SoundSetting>("SoundSetting");
    r.add<NumberText>("NumberText");
    r.add<NumberTextScale>("NumberTextScale");
    registerMatchTypes();
    registerCharacterTypes();
    registerWeaponTypes();
    registerAiTypes();
    registerCameraTypes();
    registerInterfaceTypes();
    registerMenuTypes();
}
