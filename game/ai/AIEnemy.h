#pragma once
// The computer opponent on a character: in one step it chooses a target among the other team, a
// weapon slot and a launch angle by its level, solves for a launch velocity and, one second later,
// fires the weapon in its hand with that velocity. Written for the blue team; on a green character
// (computer-vs-computer play) the teams swap roles.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;
class VantorUIManager;

class AIEnemy : public engine::Component {
public:
    /// Attempts of ChoosePick before HitPlayer falls back to the first open slot of its list.
    static constexpr int ChooseAttempts = 8;

    engine::LayerMask collisionMask;      ///< terrain layers that block the line of sight (saved)
    std::int32_t horizontalRayCount = 4;  ///< line-of-sight casts; 0 or less disables it (saved)
    float maxDestince = 2.0f;             ///< near range for the target choice (saved)
    float minDestince = 2.0f;             ///< teammate radius for the level-3 safety test (saved)

    static void describe(engine::TypeBuilder<AIEnemy>& t);

    /// The whole computer turn: target, slot, angle, velocity; fires one second later.
    void HitPlayer();
    /// Target case 1-5; sets the target.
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

    engine::SceneObject* Target() const { return target.get(); }

protected:
    void OnStart() override;

private:
    engine::Sequence WaitForHitPlayer(engine::Vec3 vel);

    engine::Ref<VantorGameController> gameController;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<VantorUIManager> uiManager;
};
