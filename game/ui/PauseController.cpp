/*
 * Handles the pause panel's buttons: each plays a sound, sets game time running again and hides
 * the panel, and Replay and GoMenu then ask for a scene. They share HidePanel, which restores time
 * before any load is requested.
 */
#include "game/ui/PauseController.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/audio/VantorSoundController.h"
#include "game/match/VantorGameController.h"

namespace {

void play(const char* key) {
    if (auto* s = VantorSoundController::Instance.get()) s->PlayMusicGame(key);
}

}  // namespace

void PauseController::describe(engine::TypeBuilder<PauseController>& t) {
    t.operation("Resume", &PauseController::Resume);
    t.operation("Close", &PauseController::Close);
    t.operation("Replay", &PauseController::Replay);
    t.operation("GoMenu", &PauseController::GoMenu);
}

// Time is restored before the panel is looked up, so the match runs on even when no match
// controller is found.
void PauseController::HidePanel() {
    engine::Time::setTimeScale(1.0f);
    auto* gc = scene().findComponent<VantorGameController>();
    engine::SceneObject* panel = gc && gc->pauseDialog ? gc->pauseDialog.get() : &object();
    panel->setActive(false);
}

void PauseController::Resume() {
    play("Button_Click");
    HidePanel();
}

void PauseController::Close() {
    play("Close_Popup");
    HidePanel();
}

void PauseController::Replay() {
    play("Button_Click");
    HidePanel();
    scene().requestLoad("GamePlayScene");
}

void PauseController::GoMenu() {
    play("Button_Click");
    HidePanel();
    scene().requestLoad("HomeScene");
}
