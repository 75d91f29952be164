/*
 * Fills the game-over panel with the winner's banner and sound, then waits for a press on a later
 * frame to hide the panel and ask for the home scene. SetPopup has to come first, because the
 * frame it records is what lets OnTick react. Medals and the gold credit are reached only when
 * team 0 wins a match of type 0; the other results hide the medals and return before saved
 * progress is touched.
 */
#include "game/ui/GameOverController.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiImage.h"
#include "game/audio/VantorSoundController.h"
#include "game/match/SavedProgress.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"

namespace {

// An index past the end or an unset entry is passed over, so a panel with fewer pictures still
// works.
void setShown(const std::vector<engine::Ref<engine::SceneObject>>& list, size_t index, bool shown) {
    if (index < list.size() && list[index]) list[index]->setActive(shown);
}

}  // namespace

void GameOverController::describe(engine::TypeBuilder<GameOverController>& t) {
    t.field("imgTeam", &GameOverController::imgTeam);
    t.field("imgMedal", &GameOverController::imgMedal);
    t.field("spriteMedal", &GameOverController::spriteMedal);
    t.operation("SetPopup", &GameOverController::SetPopup);
}

// With three or more players this is 3 less the characters lost: 5 players with 4 survivors give 4
// + 3 - 5 = 2. A team of two that loses nobody gets 2 + 2 - 2 = 2. The clamp lifts a sum of 0 or
// less to one medal.
int GameOverController::MedalCount(int survivors, int numberPlayer) {
    const int m = survivors + std::min(numberPlayer, 3) - numberPlayer;
    return std::clamp(m, 1, 3);
}

void GameOverController::SetPopup(int _Team) {
    shownFrame_ = engine::Time::frameCount();
    if (!gameControler) gameControler = scene().findComponent<VantorGameController>();
    if (!uiManager) uiManager = scene().findComponent<VantorUIManager>();
    auto play = [](const char* key) {
        if (auto* s = VantorSoundController::Instance.get()) s->PlayMusicGame(key);
    };
    auto showMedals = [this](bool shown) {
        for (size_t i = 0; i < imgMedal.size(); ++i) setShown(imgMedal, i, shown);
    };

    if (_Team != 0) {
        play("Blue_Win");
        setShown(imgTeam, 0, false);
        setShown(imgTeam, 1, true);
        showMedals(false);
        return;
    }
    play("Green_Win");
    setShown(imgTeam, 0, true);
    setShown(imgTeam, 1, false);

    const VantorGameController* gc = gameControler.get();
    if (!gc) engine::Log::warning("GameOverController: no VantorGameController in the scene; using the menu's match choices");
    const int typeGame = gc ? gc->typeGame : Setting::TypeGame;
    if (typeGame != 0) {
        showMedals(false);
        return;
    }
    showMedals(true);
    const int survivors = static_cast<int>(scene().findObjectsWithTag("Player").size());
    const int numberPlayer = gc ? gc->numberPlayer : Setting::NumberPlayer;
    const int m = MedalCount(survivors, numberPlayer);

    engine::Sprite* won = spriteMedal.size() > 0 ? spriteMedal[0].get() : nullptr;
    engine::Sprite* missed = spriteMedal.size() > 1 ? spriteMedal[1].get() : nullptr;
    // Medals fill from index 0: with m = 2, images 0 and 1 get the won picture and image 2 the
    // missed one.
    for (size_t i = 0; i < imgMedal.size() && i < 3; ++i) {
        engine::SceneObject* medal = imgMedal[i].get();
        auto* image = medal ? medal->getComponent<engine::UiImage>() : nullptr;
        if (!image) continue;
        image->setSprite(static_cast<int>(i) < m ? won : missed);
    }

    // The credit adds to the stored total: a match started without the home scene has not
    // loaded it into Setting::Gold yet.
    SavedProgress::LoadGold();
    // Each call that gets this far credits m again, so SetPopup should run once per won match.
    SavedProgress::SaveWonMatch(m);
    engine::Log::info("Gold hien tai la " + std::to_string(Setting::Gold));
}

void GameOverController::OnTick() {
    // The frame stays at -1 until SetPopup has run, so presses on a panel not yet filled are
    // ignored.
    if (shownFrame_ < 0 || engine::Time::frameCount() == shownFrame_) return;
    using engine::Input;
    const bool confirm = Input::pointerDown() || Input::keyDown(SDLK_RETURN) || Input::keyDown(SDLK_KP_ENTER) ||
                         Input::keyDown(SDLK_SPACE) || Input::keyDown(SDLK_ESCAPE) || Input::padButtonDown("a") ||
                         Input::padButtonDown("b") || Input::padButtonDown("start");
    if (!confirm) return;
    object().setActive(false);
    scene().requestLoad("HomeScene");
}
