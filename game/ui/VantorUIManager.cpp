/*
 * Runs the match interface: turn dialogs, weapon bar, game-over panel and the keyboard and pad
 * shortcuts. A turn begins with a dialog, whose dismissal raises that team's start flag; TakeTurn
 * then picks the acting character and moves the view to it. After that a person plays by keys or
 * buttons, while the computer goes on through timed sequences. The match state lives in
 * VantorGameController, whose flags and weapon records are read and changed here. The sequences
 * test those flags again after each wait, because the match may have moved on meanwhile.
 */
#include "game/ui/VantorUIManager.h"

#include <algorithm>
#include <string>

#include <SDL_keycode.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ai/AIEnemy.h"
#include "game/audio/VantorSoundController.h"
#include "game/camera/CameraController.h"
#include "game/camera/MapController.h"
#include "game/match/GameManager.h"
#include "game/match/SavedProgress.h"
#include "game/match/VantorGameController.h"
#include "game/ui/GameOverController.h"
#include "game/ui/PauseController.h"

namespace {

constexpr int SlotCount = 12;

// Positions in the saved listDialog; a panel moved in that list needs its number changed here.
enum Panel : size_t { WeaponBar = 0, GreenDialog = 1, BlueDialog = 2, GameOverPanel = 3 };

}  // namespace

void VantorUIManager::describe(engine::TypeBuilder<VantorUIManager>& t) {
    t.field("listDialog", &VantorUIManager::listDialog);
    t.field("listImgChooseGun", &VantorUIManager::listImgChooseGun);
    t.field("listImgButtonChooseGun", &VantorUIManager::listImgButtonChooseGun);
    t.field("listGunSprite", &VantorUIManager::listGunSprite);
    t.field("listSpriteButtonGun", &VantorUIManager::listSpriteButtonGun);
    t.field("listText", &VantorUIManager::listText);
    t.operation("ShowGun", &VantorUIManager::ShowGun);
    t.operation("ChooseGun", &VantorUIManager::ChooseGun);
    t.operation("UnlockPick", &VantorUIManager::UnlockPick);
    t.operation("ResetImgGun", &VantorUIManager::ResetImgGun);
    t.operation("HideListGun", &VantorUIManager::HideListGun);
    t.operation("LoadDataGun", &VantorUIManager::LoadDataGun);
    t.operation("SetImgButtonChooseGun", &VantorUIManager::SetImgButtonChooseGun);
    t.operation("ShowDialogTurnGreen", &VantorUIManager::ShowDialogTurnGreen);
    t.operation("HidenDialogTurnGreen", &VantorUIManager::HidenDialogTurnGreen);
    t.operation("ShowDialogTurnBlue", &VantorUIManager::ShowDialogTurnBlue);
    t.operation("HidePopopTurnBlue", &VantorUIManager::HidePopopTurnBlue);
    t.operation("ShowPanelGameOver", &VantorUIManager::ShowPanelGameOver);
}

void VantorUIManager::OnStart() { FindManagers(); }

// Looks up only what is unset or gone, so repeated calls cost little. A manager may still be
// missing afterwards, which is why callers test before use.
void VantorUIManager::FindManagers() {
    if (!gameController) gameController = scene().findComponent<VantorGameController>();
    if (!gameManager) gameManager = scene().findComponent<GameManager>();
    if (!_cameraControler) _cameraControler = scene().findComponent<CameraController>();
}

void VantorUIManager::PlaySound(const char* key) {
    if (auto* s = VantorSoundController::Instance.get()) s->PlayMusicGame(key);
}

void VantorUIManager::SetDialog(size_t index, bool shown) {
    engine::SceneObject* panel = index < listDialog.size() ? listDialog[index].get() : nullptr;
    if (!panel) {
        engine::Log::warning("VantorUIManager on '" + object().name() + "': listDialog[" + std::to_string(index) +
                             "] is missing; panel not " + (shown ? "shown" : "hidden"));
        return;
    }
    panel->setActive(shown);
}

void VantorUIManager::SetIndicator(engine::Sprite* picture) {
    engine::UiImage* indicator = listImgChooseGun.empty() ? nullptr : listImgChooseGun[0].get();
    if (indicator) indicator->setSprite(picture);
}

// ---- records ----

void VantorUIManager::LoadStatePickPlayer() {
    FindManagers();
    if (gameController) gameController->listStateGunPlayer = SavedProgress::LoadGunRecords();
}

// Reads the same saved records as the green team but fills a separate list.
void VantorUIManager::LoadStatePickEnemy() {
    FindManagers();
    if (gameController) gameController->listStateGunEnemy = SavedProgress::LoadGunRecords();
}

// The tag of the acting character decides the team, and the turn flag only stands in while no
// character is chosen. The result points into the controller's own list, so do not keep it across
// a reload of the records.
std::vector<Gun>* VantorUIManager::ActingRecords() const {
    VantorGameController* gc = gameController.get();
    if (!gc) return nullptr;
    const engine::SceneObject* acting = gc->playerSelected.get();
    const bool green = acting ? acting->compareTag("Player") : gc->gameState.IsPlayer;
    return green ? &gc->listStateGunPlayer : &gc->listStateGunEnemy;
}

// In type 0 only green is played by a person, so a started blue turn does not count; in the other
// types either team's does. With autoplay on, no turn is a human one.
bool VantorUIManager::HumanTurnRunning() const {
    const VantorGameController* gc = gameController.get();
    if (!gc || AutoplayBothTeams) return false;
    if (gc->typeGame == 0) return gc->gameState.IsPlayerStart;
    return gc->gameState.IsPlayerStart || gc->gameState.IsEnemyStart;
}

// ---- turn dialogs ----

void VantorUIManager::ShowDialogTurnGreen() {
    FindManagers();
    SetDialog(GreenDialog, true);
    // Showing green's dialog ends blue's turn. Green's own flag is raised only when the dialog is
    // dismissed.
    if (gameController) gameController->gameState.IsEnemyStart = false;
    if (AutoplayBothTeams) {
        // Both teams share this handle, so a new dialog replaces a start that is still waiting and
        // at most one is pending.
        if (autoStart_) stopSequence(autoStart_);
        autoStart_ = startSequence(HideDialogTurnGreenAuto());
    }
}

// Only hides the dialog and raises the flag. Choosing the character is the job of TakeTurn, which
// StartTurnFromKeys calls straight afterwards.
void VantorUIManager::HidenDialogTurnGreen() {
    FindManagers();
    SetDialog(GreenDialog, false);
    if (gameController) gameController->gameState.IsPlayerStart = true;
}

void VantorUIManager::ShowDialogTurnBlue() {
    FindManagers();
    SetDialog(BlueDialog, true);
    if (!gameController) return;
    gameController->gameState.IsPlayerStart = false;
    if (!listText.empty() && listText[0]) listText[0]->setActive(gameController->typeGame == 1);
    // In type 0 the blue turn starts by itself after a wait; in the other types the dialog stays
    // until it is dismissed, unless autoplay is on.
    if (gameController->typeGame == 0 || AutoplayBothTeams) {
        if (autoStart_) stopSequence(autoStart_);
        autoStart_ = startSequence(HideDialogTurnBlueAuto());
    }
}

void VantorUIManager::HidePopopTurnBlue() {
    FindManagers();
    SetDialog(BlueDialog, false);
    if (gameController) gameController->gameState.IsEnemyStart = true;
}

// Despite its name, isplayer is handed on as the winning team: 0 for green, any other value for
// blue.
void VantorUIManager::ShowPanelGameOver(int isplayer) {
    SetDialog(GameOverPanel, true);
    engine::SceneObject* panel = listDialog.size() > GameOverPanel ? listDialog[GameOverPanel].get() : nullptr;
    auto* popup = panel ? panel->getComponentInChildren<GameOverController>() : nullptr;
    if (!popup) {
        engine::Log::warning("VantorUIManager on '" + object().name() +
                             "': no GameOverController on the game-over panel (listDialog[3])");
        return;
    }
    popup->SetPopup(isplayer);
}

// ---- indicator and weapon bar ----

void VantorUIManager::SetImgButtonChooseGun() {
    FindManagers();
    // While checkHit is set, ShowGun does not open the bar and the slot keys are ignored, so
    // clearing it allows weapons to be picked again.
    if (gameController) gameController->checkHit = false;
    ResetImgGun();
}

void VantorUIManager::ResetImgGun() { SetIndicator(listGunSprite.empty() ? nullptr : listGunSprite[0].get()); }

void VantorUIManager::HideListGun() { SetDialog(WeaponBar, false); }

// Asks for the bar's own flag, not that of its parents as DialogShowing does, because this is the
// flag SetDialog switches.
bool VantorUIManager::WeaponBarShowing() const {
    const engine::SceneObject* bar = listDialog.empty() ? nullptr : listDialog[WeaponBar].get();
    return bar && bar->activeSelf();
}

void VantorUIManager::LoadDataGun() {
    FindManagers();
    const std::vector<Gun>* records = ActingRecords();
    if (!records) return;
    for (size_t i = 0; i < static_cast<size_t>(SlotCount) && i < listImgButtonChooseGun.size(); ++i) {
        engine::UiImage* button = listImgButtonChooseGun[i].get();
        if (!button) continue;
        // Pictures come in pairs, open then locked: slot 3 uses entry 6 when open and 7 when
        // locked. A slot without a record counts as locked.
        const bool open = i < records->size() && (*records)[i].State;
        const size_t picture = 2 * i + (open ? 0 : 1);
        button->setSprite(picture < listSpriteButtonGun.size() ? listSpriteButtonGun[picture].get() : nullptr);
    }
}

// Works as a switch. Closing is tested first, so an open bar can be put away at any time, while
// opening needs a running human turn and checkHit clear.
void VantorUIManager::ShowGun() {
    FindManagers();
    PlaySound("Button_Click");
    if (WeaponBarShowing()) {
        HideListGun();
        return;
    }
    if (!gameController || gameController->checkHit) return;
    if (!HumanTurnRunning()) return;
    SetDialog(WeaponBar, true);
    LoadDataGun();
}

// Takes a slot from 0 to 11 for the acting team. A slot out of range is logged and a locked one is
// ignored quietly; in both cases the bar stays as it is.
void VantorUIManager::ChooseGun(int index) {
    FindManagers();
    PlaySound("Button_Click");
    std::vector<Gun>* records = ActingRecords();
    if (!records) return;
    if (index < 0 || index >= SlotCount || static_cast<size_t>(index) >= records->size()) {
        engine::Log::warning("VantorUIManager::ChooseGun: slot " + std::to_string(index) + " is outside the " +
                             std::to_string(records->size()) + " weapon records of the acting team");
        return;
    }
    if (!(*records)[index].State) return;
    // Only open slots get here, so the first picture of the pair is used: slot 4 shows entry 8.
    const size_t picture = 2 * static_cast<size_t>(index);
    SetIndicator(picture < listSpriteButtonGun.size() ? listSpriteButtonGun[picture].get() : nullptr);
    if (gameManager) gameManager->UseGun(index);
    else engine::Log::warning("VantorUIManager::ChooseGun: no GameManager in the scene; slot " +
                              std::to_string(index) + " not handed over");
    HideListGun();
    if (engine::SceneObject* marker = scene().findObjectWithTag("MyTurn")) scene().destroy(marker);
    // ActingRecords gives a list only when the controller was found, so it is used here without
    // another test.
    const engine::SceneObject* acting = gameController->playerSelected.get();
    engine::Log::info("Slot " + std::to_string(index) + " in hand: " +
                      (records == &gameController->listStateGunPlayer ? "green " : "blue ") +
                      (acting ? acting->name() : std::string("(none)")));
}

void VantorUIManager::UnlockPick() { SavedProgress::ResetUnlocks(); }

// ---- turn starts ----

engine::SceneObject* VantorUIManager::TakeTurn(bool allowDrag) {
    // The steps shared by keyed and automatic starts. The result is nullptr when there is no
    // controller or no character to act, and the automatic starts then stop. Only keyed starts
    // pass allowDrag as true; otherwise isMove keeps its value on camera and map.
    VantorGameController* gc = gameController.get();
    if (!gc) return nullptr;
    gc->playerSelected = gc->GetPlayerMyTurn();
    engine::SceneObject* acting = gc->playerSelected.get();
    // Without a character the choice has started a change of turn, which keeps its flag.
    if (!acting) return nullptr;
    gc->gameState.IsChangding = false;
    gc->stopTime = false;
    // Makes the first pad press of the new turn search from slot 0 again.
    padSlot_ = -1;
    // Looked up at every turn, unlike the managers that FindManagers keeps, so a map replaced
    // between turns is picked up.
    _mapControler = scene().findComponent<MapController>();
    const engine::Vec3 at = acting->transform().position();
    if (CameraController* cam = _cameraControler.get()) {
        cam->MoveCameraToBullet(at);
        if (allowDrag) cam->isMove = true;
    }
    if (MapController* map = _mapControler.get()) {
        map->MoveMapToBullet(at);
        if (allowDrag) map->isMove = true;
    }
    return acting;
}

bool VantorUIManager::DialogShowing(size_t index) const {
    const engine::SceneObject* panel = index < listDialog.size() ? listDialog[index].get() : nullptr;
    return panel && panel->activeInHierarchy();
}

// The team's dialog must be on screen and its turn not yet started, so a second key cannot start
// the same turn again. Blue is accepted only in type 1, because in type 0 its turn starts by
// itself. True means that the key was used up, even if TakeTurn found no character.
bool VantorUIManager::StartTurnFromKeys() {
    FindManagers();
    VantorGameController* gc = gameController.get();
    if (!gc || AutoplayBothTeams || !gc->gameState.IsGamePlay || engine::Time::timeScale() == 0.0f) return false;
    VantorGameController::GameState& state = gc->gameState;
    if (state.IsPlayer && !state.IsPlayerStart && DialogShowing(GreenDialog)) {
        HidenDialogTurnGreen();
    } else if (gc->typeGame == 1 && !state.IsPlayer && !state.IsEnemyStart && DialogShowing(BlueDialog)) {
        HidePopopTurnBlue();
    } else {
        return false;
    }
    TakeTurn(true);
    return true;
}

engine::Sequence VantorUIManager::HideDialogTurnBlueAuto() {
    co_await engine::WaitSeconds{AutoStartSeconds};
    // The wait is over, so the handle is cleared; otherwise the next dialog would try to stop this
    // sequence.
    autoStart_ = 0;
    FindManagers();
    VantorGameController* gc = gameController.get();
    // Nothing is done if the match ended or the turn went to green during the wait.
    if (!gc || !gc->gameState.IsGamePlay || gc->gameState.IsPlayer) co_return;
    SetDialog(BlueDialog, false);
    gc->gameState.IsEnemyStart = true;
    if (!TakeTurn(false)) co_return;
    // Replaces a move that is still waiting, so the computer does not act twice in one turn.
    if (autoAct_) stopSequence(autoAct_);
    autoAct_ = startSequence(AutoPlayEnemy());
}

engine::Sequence VantorUIManager::HideDialogTurnGreenAuto() {
    co_await engine::WaitSeconds{AutoStartSeconds};
    autoStart_ = 0;
    FindManagers();
    VantorGameController* gc = gameController.get();
    // Also tests IsPlayerStart: a turn that was started in the meantime must not be started a
    // second time.
    if (!gc || !gc->gameState.IsGamePlay || !gc->gameState.IsPlayer || gc->gameState.IsPlayerStart) co_return;
    SetDialog(GreenDialog, false);
    gc->gameState.IsPlayerStart = true;
    if (!TakeTurn(false)) co_return;
    if (autoAct_) stopSequence(autoAct_);
    // Despite its name, this sequence plays whichever character is acting, so it serves green as
    // well.
    autoAct_ = startSequence(AutoPlayEnemy());
}

engine::Sequence VantorUIManager::AutoPlayEnemy() {
    co_await engine::WaitSeconds{AutoActSeconds};
    autoAct_ = 0;
    VantorGameController* gc = gameController.get();
    engine::SceneObject* acting = gc ? gc->playerSelected.get() : nullptr;
    // TakeTurn cleared IsChangding, so finding it set means that a change of turn began during the
    // wait and the character must not act any more.
    if (!acting || !gc->gameState.IsGamePlay || gc->gameState.IsChangding) co_return;
    auto* ai = acting->getComponent<AIEnemy>();
    if (!ai) {
        engine::Log::warning("VantorUIManager: the acting character '" + acting->name() +
                             "' has no AIEnemy; the computer's turn does nothing");
        co_return;
    }
    ai->HitPlayer();
}

// ---- keyboard ----

int VantorUIManager::SlotForKey(int keyCode) {
    // Slots follow the number row: 1 to 9 give 0 to 8, then 0, minus and equals give 9, 10 and 11.
    // The subtraction works because SDL's codes for the digits are consecutive.
    if (keyCode >= SDLK_1 && keyCode <= SDLK_9) return keyCode - SDLK_1;
    if (keyCode == SDLK_0) return 9;
    if (keyCode == SDLK_MINUS) return 10;
    if (keyCode == SDLK_EQUALS) return 11;
    return -1;
}

// Searches in a circle from the slot after from, ending with from itself: with 12 records and from
// 10 it tries 11, 0, 1 and so on up to 10. A from of -1 begins at slot 0. Without records the loop
// does not run, so the remainder is never taken by zero, and -1 means that no slot is open.
int VantorUIManager::NextOpenSlot(const std::vector<Gun>& records, int from) {
    const int n = std::min(static_cast<int>(records.size()), SlotCount);
    for (int step = 1; step <= n; ++step) {
        const int i = ((from < 0 ? -1 : from) + step) % n;
        if (records[static_cast<size_t>(i)].State) return i;
    }
    return -1;
}

engine::SceneObject* VantorUIManager::ShowingPausePanel() const {
    const VantorGameController* gc = gameController.get();
    engine::SceneObject* panel = gc ? gc->pauseDialog.get() : nullptr;
    return panel && panel->activeInHierarchy() ? panel : nullptr;
}

bool VantorUIManager::GameOverShowing() const {
    const engine::SceneObject* panel = listDialog.size() > GameOverPanel ? listDialog[GameOverPanel].get() : nullptr;
    return panel && panel->activeInHierarchy();
}

// The order of the tests matters: game over first, then pause, turn start and finally weapon
// choice, with early returns so that later steps do not see input meant for an earlier one.
void VantorUIManager::OnTick() {
    if (!gameController) gameController = scene().findComponent<VantorGameController>();
    VantorGameController* gc = gameController.get();
    // While the game-over panel shows, input is left to GameOverController, which reacts to Esc
    // and Start itself.
    if (!gc || GameOverShowing()) return;

    using engine::Input;
    // A turn starts when its key is let go, so the press is not also heard as a jump.
    const bool padStart = Input::padButton("a");
    // The release is worked out from the previous tick: held then and up now. The state is stored
    // ahead of the pause returns, so a button let go during a pause does not start a turn
    // afterwards.
    const bool padLetGo = padStartHeld_ && !padStart;
    padStartHeld_ = padStart;
    if (Input::keyDown(SDLK_ESCAPE) || Input::padButtonDown("start")) {
        if (engine::SceneObject* panel = ShowingPausePanel()) {
            // Resuming through the panel's own controller gives the key the same sound and time
            // reset as the button.
            if (auto* pause = panel->getComponentInChildren<PauseController>()) pause->Resume();
        } else {
            gc->GamePause();
        }
        return;
    }
    // While paused only Esc is heard.
    if (ShowingPausePanel() || engine::Time::timeScale() == 0.0f) return;

    if (Input::keyUp(SDLK_SPACE) || Input::keyUp(SDLK_RETURN) || Input::keyUp(SDLK_KP_ENTER) || padLetGo)
        if (StartTurnFromKeys()) return;
    if (Input::keyDown(SDLK_TAB) || Input::padButtonDown("back")) ShowGun();
    // Enter has two uses: letting it go starts a waiting turn, pressing it calls ClickTime.
    if (Input::keyDown(SDLK_RETURN) || Input::keyDown(SDLK_KP_ENTER) || Input::padButtonDown("b")) gc->ClickTime();
    if (!HumanTurnRunning() || gc->checkHit) return;
    if (Input::padButtonDown("y")) {
        if (const std::vector<Gun>* records = ActingRecords()) {
            const int next = NextOpenSlot(*records, padSlot_);
            if (next >= 0) {
                // Remembered so that the next press goes on to the following open slot. Picks by
                // number key do not move it.
                padSlot_ = next;
                ChooseGun(next);
            }
        }
        return;
    }
    // At most one slot is chosen per tick: if 1 and 2 go down in the same frame, the break leaves
    // only 1.
    for (int key : {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_0, SDLK_MINUS,
                    SDLK_EQUALS}) {
        if (engine::Input::keyDown(key)) {
            ChooseGun(SlotForKey(key));
            break;
        }
    }
}
