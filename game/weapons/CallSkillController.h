#pragma once
// A skill in the acting character's hand: "Bomb" drops five bombs over a tapped point, "Teleport"
// moves the character to a tapped point and ends the turn, "Health" cures poison at once, "Swap"
// hands the turn to another character of the acting side (marked with "Swap" markers).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;
class GameManager;
class VantorUIManager;

class CallSkillController : public engine::Component {
public:
    /// [0] bomb, [1] teleport departure, [2] teleport arrival, [3] swap marker, [4] health effect (saved)
    std::vector<engine::Ref<engine::Template>> weapons;
    std::string type = "Bomb";  ///< "Bomb", "Health", "Swap" or "Teleport" (saved)
    bool checkHit = false;      ///< used; acts at most once
    engine::Vec3 posDes{0.0f};  ///< Teleport destination
    engine::Ref<engine::SceneObject> objTeleportOn;
    engine::Ref<engine::SceneObject> objTeleportOff;

    static void describe(engine::TypeBuilder<CallSkillController>& t);

    void UseBomb();
    void UseTeleport();
    void UseHealth();
    void UseSwap();
    /// The computer opponent's use: Bomb and Teleport act as a press at worldPoint would; Health
    /// acts as when chosen; Swap swaps with the first other character of the acting side.
    void UseAt(engine::Vec3 worldPoint);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    engine::Sequence waitForInit(float time, engine::Vec3 pos);
    engine::Sequence waitPick_Teleport_Off();
    engine::Sequence waitPick_Teleport_On();
    /// Marks the acting side's other characters with swap markers and readies the skill.
    void PrepareSwap();

    engine::Ref<VantorGameController> gameController;
    engine::Ref<GameManager> gameManager;
    engine::Ref<VantorUIManager> uiManager;
    bool swapReady_ = false;
};
