/*
 * Counts idle real time in a menu scene and, past the limit, runs computer matches until input
 * arrives. One component plays two roles, told apart by watcher_: the scene's own instance counts
 * and calls Begin, which creates a second instance that outlives scene loads, times finished
 * matches, requests the next and ends them on input. running_ and the saved choices are static, so
 * both instances share them.
 */
#include "game/menus/AttractMode.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"

void AttractMode::describe(engine::TypeBuilder<AttractMode>& t) {
    t.field("IdleSeconds", &AttractMode::IdleSeconds);
    t.field("NextMatchSeconds", &AttractMode::NextMatchSeconds);
    t.field("Players", &AttractMode::Players);
    t.operation("Begin", &AttractMode::Begin);
    t.operation("End", &AttractMode::End);
}

void AttractMode::OnTick() {
    // Real seconds: the home scene and the matches may run with the time scale changed.
    const float dt = engine::Time::unscaledDeltaTime();
    if (!watcher_) {
        if (running_ || VantorUIManager::AutoplayBothTeams) return;  // computer play of its own
        idle_ = engine::Input::anyInput() ? 0.0f : idle_ + dt;
        if (idle_ >= IdleSeconds) Begin();
        return;
    }
    // Tested before the controller lookup, so input ends the matches even while no match
    // controller exists.
    if (engine::Input::anyInput()) {
        End();
        return;
    }
    if (!controller_) controller_ = scene().findComponent<VantorGameController>();
    VantorGameController* gc = controller_.get();
    if (!gc || gc->winner() < 0) {
        finishedFor_ = -1.0f;
        return;
    }
    if (finishedFor_ < 0.0f) finishedFor_ = 0.0f;
    finishedFor_ += dt;
    if (finishedFor_ >= NextMatchSeconds) {
        finishedFor_ = -1.0f;
        // The next tick looks up a controller again and the count restarts from zero, so one
        // finish does not request a load on every tick.
        controller_.reset();
        RequestMatch();
    }
}

void AttractMode::Begin() {
    if (running_) return;
    idle_ = 0.0f;
    // Must precede RequestMatch, which overwrites these settings; the running_ test above keeps a
    // second call from saving the attract values over the player's.
    saved_ = {Setting::TypeGame, Setting::NumberPlayer, Setting::IndexMap, Setting::Level};
    // The watcher lives on an object of its own that stays across the match scenes.
    engine::SceneObject* holder = scene().createObject("AttractMode");
    holder->setSurvivesSceneLoad(true);
    auto* watcher = holder->addComponent<AttractMode>();
    watcher->watcher_ = true;
    // A new component starts with the header's defaults, so this instance's values are handed on.
    watcher->NextMatchSeconds = NextMatchSeconds;
    watcher->Players = Players;
    running_ = true;
    VantorUIManager::AutoplayBothTeams = true;
    engine::Log::info("Attract mode: computer matches start after " + std::to_string(static_cast<int>(IdleSeconds)) +
                      " s without input");
    watcher->RequestMatch();
}

void AttractMode::RequestMatch() {
    Setting::TypeGame = 1;  // two-player rules: nothing is credited or unlocked
    // Clamped to 1-5: 0 gives 1, 8 gives 5.
    Setting::NumberPlayer = Players < 1 ? 1 : (Players > 5 ? 5 : Players);
    Setting::IndexMap = engine::Random::range(0, 6);
    Setting::Level = 2;
    engine::Time::setTimeScale(1.0f);
    scene().requestLoad("GamePlayScene");
}

void AttractMode::End() {
    if (!running_) return;
    running_ = false;
    VantorUIManager::AutoplayBothTeams = false;
    Setting::TypeGame = saved_.typeGame;
    Setting::NumberPlayer = saved_.numberPlayer;
    Setting::IndexMap = saved_.indexMap;
    Setting::Level = saved_.level;
    engine::Time::setTimeScale(1.0f);
    engine::Log::info("Attract mode: stopped by input");
    scene().requestLoad("HomeScene");
    // running_ is already false, so OnDestroyed skips its own reset.
    if (watcher_) scene().destroy(&object());
}

void AttractMode::OnDestroyed() {
    // The watcher going away by any other road (a reset, the program's end) ends the matches too.
    if (watcher_ && running_) {
        running_ = false;
        VantorUIManager::AutoplayBothTeams = false;
    }
}
