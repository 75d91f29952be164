#pragma once
// The computer opponent on a character: in one step it chooses a target among the other team, a
// weapon slot and a launch angle by its level, solves for a launch velocity and, one second later,
// fires the weapon in its hand with that velocity. Written for the blue team; on a green character
// (computer-vs-computer play) the teams swap roles.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/TypeRegistry.h"
#include "game/match/Gun.h"

class VantorGameController;
class VantorUIManager;

class AIEnemy : public engine::Component {
public:
    /// Attempts of ChoosePick before HitPlayer falls back to the first open slot of its list.
    static constexpr int ChooseAttempts = 8;
    /// Declared for the data files; no operation reads it.
    static constexpr float skinWidth = 0.015f;
    /// Health below which a target counts as weak for the short-range choice.
    static constexpr std::int32_t WeakHealth = 60;
    /// Seconds between the choice and the shot.
    static constexpr float ShotDelaySeconds = 1.0f;
    /// Factor of the level-1 overshoot, which happens with probability 1/3.
    static constexpr float OvershootFactor = 1.2f;
    /// Angle draws tried at levels 2 and 3 for an arc that terrain does not stop near the shooter.
    static constexpr int Level2AimAttempts = 4;
    static constexpr int Level3AimAttempts = 8;
    /// Seconds of flight an arc is followed for, and the step of that walk.
    static constexpr float ArcSeconds = 6.0f;
    static constexpr float ArcStepSeconds = 0.04f;

    engine::LayerMask collisionMask;      ///< terrain layers that block the line of sight (saved)
    std::int32_t horizontalRayCount = 4;  ///< line-of-sight casts; 0 or less disables it (saved)
    std::int32_t verticalRayCount = 4;    ///< declared for the data files; unused (saved)
    float _Distance = 100.0f;             ///< declared for the data files; unused (saved)
    float maxDestince = 2.0f;             ///< near range for the target choice (saved)
    float minDestince = 2.0f;             ///< teammate radius for the level-3 safety test (saved)

    /// Saved fields and the bindable HitPlayer.
    static void describe(engine::TypeBuilder<AIEnemy>& t);

    /// The whole computer turn: target, slot, angle, velocity; fires one second later. Ends the
    /// turn through ChangeTurn when it can neither fire nor use a skill.
    void HitPlayer();
    /// Target case 1-5; sets the target (cleared, returning 0, when the other team is empty).
    int IdentifyTarget();
    /// True when terrain lies between the opponent and target.
    bool CheckCollectMap(engine::Vec3 target) const;
    /// False when a near teammate stands within 20 degrees of the direction of target.
    bool CheckPick_Flame(engine::Vec3 target) const;
    /// A weapon slot for the current target case, or -1.
    int ChoosePick();
    /// Launch velocity for a shot at angle (degrees) that reaches target.
    engine::Vec3 Launch(float angle, engine::Vec3 target) const;
    /// Direction from a to b in degrees, [0, 360).
    static float Direction(engine::Vec2 a, engine::Vec2 b);

    /// Launch angle in degrees for a target in direction x (degrees) at a level. Below level 3 a
    /// target level with the shooter on its right (x exactly 0) is lobbed like one just above, and
    /// one exactly below (270) like one just right of below, so every direction gets a shot.
    /// Draws through engine::Random; never empty.
    static std::optional<float> LaunchAngle(float x, int level);
    /// vel, or at level 1 with probability 1/3 vel x OvershootFactor (draws through engine::Random).
    static engine::Vec3 Overshoot(engine::Vec3 vel, int level);

    /// Where an arc leaving the opponent with vel first meets terrain (collisionMask), or empty when
    /// it flies ArcSeconds or falls far below both ends without meeting any.
    std::optional<engine::Vec2> ArcImpact(engine::Vec3 vel) const;
    /// True when the arc of vel ends on terrain nearer to the opponent than to target: the shot
    /// would spend itself on the obstacle in front.
    bool ArcBlocked(engine::Vec3 vel, engine::Vec3 target) const;

    /// The open slots of this opponent's team in the order of the choice (slot 6 left out at level 3).
    std::vector<int> ArcSlots() const;
    /// Slot the last case 5 asks for: 8 when some opponent was visible, 7 when none was.
    int ShortRangeSlot() const { return shortRangeSlot_; }
    /// True on a green character: it plays for green against "Enemy".
    bool PlaysGreen() const;
    /// Tag of the team it shoots at, and of its own team.
    std::string_view OpponentTag() const;
    std::string_view TeammateTag() const;
    /// The records of its own team on the match controller (nullptr without a controller).
    std::vector<Gun>* Records() const;
    /// The match controller's level (1 without a controller).
    int Level() const;

    /// The chosen target (nullptr before a choice or once it is destroyed).
    engine::SceneObject* Target() const { return target.get(); }

protected:
    void OnStart() override;

private:
    engine::Sequence WaitForHitPlayer(engine::Vec3 vel);
    /// Finds the match controller and the interface when they are not known yet.
    void FindManagers() const;
    bool SlotOpen(int slot) const;
    /// Hands the turn on when nothing can be done this turn (logged with the reason).
    void GiveUpTurn(std::string_view reason);

    mutable engine::Ref<VantorGameController> gameController;
    engine::Ref<engine::SceneObject> target;
    mutable engine::Ref<VantorUIManager> uiManager;
    int shortRangeSlot_ = -1;
    engine::Vec3 targetPoint_{0.0f};  ///< the target's position when the shot was computed
};
