/*
 * Takes the level from the pressed button, brings it into range and stores it in Setting::Level
 * before asking for the map scene. The back button leaves the stored level untouched.
 */
#include "game/menus/VantorLevelController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/match/Setting.h"
#include "game/menus/MenuScene.h"

void VantorLevelController::describe(engine::TypeBuilder<VantorLevelController>& t) {
    t.operation("LoadSceneChooseMapAndNumberPlayer", &VantorLevelController::LoadSceneChooseMapAndNumberPlayer);
    t.operation("ButtonBack", &VantorLevelController::ButtonBack);
}

void VantorLevelController::OnStart() { MenuScene::Announce(*this); }

void VantorLevelController::LoadSceneChooseMapAndNumberPlayer(int level) {
    MenuScene::Click();
    if (level < MinLevel || level > MaxLevel) {
        // Level 0 becomes 1 and level 7 becomes 3, so a wrong button value still leads to a
        // playable choice.
        const int kept = std::clamp(level, MinLevel, MaxLevel);
        engine::Log::warning("VantorLevelController on '" + object().name() + "': level " + std::to_string(level) +
                             " is outside 1-3, using " + std::to_string(kept));
        level = kept;
    }
    Setting::Level = level;
    MenuScene::Load(*this, "ChooseMapAndPlayerScene");
}

void VantorLevelController::ButtonBack() {
    MenuScene::Click();
    MenuScene::Load(*this, "ChoosePlay");
}
