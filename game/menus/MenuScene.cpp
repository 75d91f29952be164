/*
 * Helpers shared by the menu controllers: the click goes to the sound controller's instance when
 * one exists, while scene loads and the log line use the calling component's own scene.
 */
#include "game/menus/MenuScene.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/VantorSoundController.h"

void MenuScene::Click() {
    if (VantorSoundController* s = VantorSoundController::Instance.get()) s->PlayMusicGame(std::string(SoundKeys::ButtonClick));
}

void MenuScene::Load(const engine::Component& self, std::string_view name) { self.scene().requestLoad(std::string(name)); }

void MenuScene::Announce(const engine::Component& self) {
    engine::Log::info("Scene loaded: " + self.scene().name());
}
