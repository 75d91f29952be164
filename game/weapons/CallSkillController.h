#pragma once
// A skill in the acting character's hand: "Bomb" drops five bombs over a tapped point, "Teleport"
// moves the character to a tapped point and ends the turn, "Health" cures poison at once, "Swap"
// hands the turn to another character of the acting side (marked with "Swap" markers).
//
// Swap: the first frame tick puts a marker (weapons[3], tagged "Swap", with a collider) on each
// other living character of the acting side and readies the skill; a press on a marker hands the
// turn to that character. With no other character the skill is refused: the skill object goes and
// the turn stays usable. Presses over the interface never trigger a skill.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "game/match/Gun.h"

class VantorGameController;
class GameManager;
class VantorUIManager;

class CallSkillController : public engine::Component {
public:
    /// [0] bomb, [1] teleport departure, [2] teleport arrival, [3] swap marker, [4] health effect (saved)
    std::vector<engine::Ref<engine::Template>> weapons;
    std::string type = "Bomb";  ///< "Bomb", "Health", "Swap" or "Teleport" (saved as "skillType")
    bool checkHit = false;      ///< used; acts at most once
    engine::Vec3 posDes{0.0f};  ///< Teleport destination
    engine::Ref<engine::SceneObject> objTeleportOn;
    engine::Ref<engine::SceneObject> objTeleportOff;

    static void describe(engine::TypeBuilder<CallSkillController>& t);

    /// Seconds between the Bomb skill's five bombs.
    static constexpr float BombInterval = 0.1f;
    /// Teleport: seconds the departure effect plays, then the arrival effect.
    static constexpr float TeleportOffSeconds = 0.7f;
    static constexpr float TeleportOnSeconds = 0.6f;

    /// In a frame with a press: five bombs over the pointer's x from the top of the view.
    void UseBomb();
    /// In a frame with a press: teleports the acting character to the pointer (refused inside ground).
    void UseTeleport();
    /// Cures the acting character's poison (one effect), plays the effect, uses the turn's action.
    void UseHealth();
    /// In a frame with a press on a "Swap" marker: the marked character becomes the acting one.
    void UseSwap();
    /// The computer opponent's use: Bomb and Teleport act as a press at worldPoint would; Health
    /// acts as when chosen; Swap swaps with the first other character of the acting side.
    void UseAt(engine::Vec3 worldPoint);

protected:
    void OnStart() override;
    void OnTick() override;
    /// Removes swap markers left behind (another slot chosen before the swap).
    void OnDestroyed() override;

private:
    engine::Sequence waitForInit(float time, engine::Vec3 pos);
    engine::Sequence waitPick_Teleport_Off();
    engine::Sequence waitPick_Teleport_On();
    /// Marks the acting side's other characters with swap markers and readies the skill; false
    /// (and the skill object removed, the turn left usable) when there is none.
    bool PrepareSwap();
    /// Retags a used Bomb or Health object from "Bullet" to "Gun": inert in the hand, so the
    /// end-turn control works after it.
    void SetAside();
    /// Finds the match controller, battlefield manager and interface when not found yet.
    void FindControllers();
    /// The acting team's weapon records (green when playerSelected is tagged "Player").
    std::vector<Gun>* ActingRecords() const;
    /// Lowers the acting team's record of slot by one.
    void SpendAmmo(int slot);
    /// True when a press at this frame may trigger the skill (zones, weapon bar, interface).
    bool PressAllowed() const;
    void DropBombs(float x);
    /// False when the point is refused (enclosed by ground).
    bool TeleportTo(engine::Vec3 point);
    void SwapTo(engine::SceneObject* character);
    void RemoveMarkers();

    engine::Ref<VantorGameController> gameController;
    engine::Ref<GameManager> gameManager;
    engine::Ref<VantorUIManager> uiManager;
    bool swapReady_ = false;
    std::vector<engine::Ref<engine::SceneObject>> markers_;
};
