#pragma once
// The in-match interface: the weapon bar, both turn dialogs and the game-over panel, the
// chosen-weapon indicator and the twelve weapon-bar buttons; builds both teams' weapon records at
// match start; hands the blue turn to the computer in single-player mode.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "game/match/Gun.h"

class VantorGameController;
class GameManager;
class CameraController;
class MapController;

class VantorUIManager : public engine::Component {
public:
    /// Computer-vs-computer play: the green turn also starts by itself and the computer plays it.
    static inline bool AutoplayBothTeams = false;
    /// Seconds the turn dialog shows before the computer's turn starts, and before it acts.
    static constexpr float AutoStartSeconds = 2.0f;
    static constexpr float AutoActSeconds = 0.5f;

    /// [0] weapon bar, [1] green turn dialog, [2] blue turn dialog, [3] game-over panel (saved)
    std::vector<engine::Ref<engine::SceneObject>> listDialog;
    std::vector<engine::Ref<engine::UiImage>> listImgChooseGun;       ///< [0] the indicator (saved)
    std::vector<engine::Ref<engine::UiImage>> listImgButtonChooseGun; ///< 12 weapon-bar buttons (saved)
    std::vector<engine::Ref<engine::Sprite>> listGunSprite;           ///< [0] indicator, no weapon (saved)
    std::vector<engine::Ref<engine::Sprite>> listSpriteButtonGun;     ///< 24: 2i open, 2i+1 locked (saved)
    std::vector<engine::Ref<engine::SceneObject>> listText;           ///< [0] two-player hint (saved)

    static void describe(engine::TypeBuilder<VantorUIManager>& t);

    void LoadStatePickPlayer();
    void LoadStatePickEnemy();
    void ShowDialogTurnGreen();
    void HidenDialogTurnGreen();
    void ShowDialogTurnBlue();
    void HidePopopTurnBlue();
    /// 0 green won, 1 blue won.
    void ShowPanelGameOver(int isplayer);
    /// Clears checkHit and resets the indicator.
    void SetImgButtonChooseGun();
    /// Weapon-bar toggle.
    void ShowGun();
    /// Chooses slot index for the acting character when it is open for its team.
    void ChooseGun(int index);
    /// Stores the default unlock string (takes effect at the next match).
    void UnlockPick();
    void ResetImgGun();
    void HideListGun();
    /// Refreshes the twelve buttons' pictures for the acting team.
    void LoadDataGun();
    /// True when the weapon bar (listDialog[0]) is showing.
    bool WeaponBarShowing() const;
    /// The acting team's records (green when playerSelected is tagged "Player"; without a
    /// chosen character, the team whose turn it is). nullptr without a match controller.
    std::vector<Gun>* ActingRecords() const;
    /// True while a person's turn is running: single-player green once begun; two players
    /// either team once begun; never in computer-vs-computer play.
    bool HumanTurnRunning() const;
    /// Keyboard slot for key code, 0-11 (keys 1-9, 0, -, =), or -1.
    static int SlotForKey(int keyCode);
    /// The open slot after `from` in records (wrapping; from -1 gives the first open one), or -1.
    static int NextOpenSlot(const std::vector<Gun>& records, int from);
    /// Starts the person's turn whose dialog is showing, as a tap on it does (Space, Enter or
    /// controller A let go). False when no such dialog shows.
    bool StartTurnFromKeys();

protected:
    void OnStart() override;
    /// Desktop keys: Space / Enter (let go) start the turn on its dialog, Tab weapon bar, 1-9 0 - =
    /// slots, Enter end of turn, Esc pause / resume. Controller: A (let go) starts the turn, Y
    /// takes the next open slot, Back weapon bar, B end of turn, Start pause / resume.
    void OnTick() override;

private:
    engine::Sequence HideDialogTurnBlueAuto();
    engine::Sequence HideDialogTurnGreenAuto();
    engine::Sequence AutoPlayEnemy();
    /// Chooses the acting character of the turn just begun and centres view and background on
    /// it (nullptr: none, and the choice has started a change of turn).
    engine::SceneObject* TakeTurn(bool allowDrag);
    bool DialogShowing(size_t index) const;
    /// Finds the match controller, the battlefield manager and the camera when not yet known.
    void FindManagers();
    /// Shows or hides listDialog[index] (logged once when the entry is missing).
    void SetDialog(size_t index, bool shown);
    /// Puts a picture on the indicator (listImgChooseGun[0]).
    void SetIndicator(engine::Sprite* picture);
    static void PlaySound(const char* key);
    /// The pause panel of the match controller, when it is showing.
    engine::SceneObject* ShowingPausePanel() const;
    bool GameOverShowing() const;

    engine::Ref<VantorGameController> gameController;
    engine::Ref<GameManager> gameManager;
    engine::Ref<CameraController> _cameraControler;
    engine::Ref<MapController> _mapControler;
    engine::SequenceId autoStart_ = 0;  // the pending automatic turn start, if any
    engine::SequenceId autoAct_ = 0;    // the pending computer action, if any
    bool padStartHeld_ = false;         // controller A held last frame (the turn starts on letting go)
    int padSlot_ = -1;                  // the slot Y chose last, this turn
};
