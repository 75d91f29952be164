#pragma once
// The battlefield manager: ray tests against the terrain (ground under a spawn point, spacing of
// spawn points, buried teleport targets) and handing a chosen weapon slot to the acting character.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;

class GameManager : public engine::Component {
public:
    /// Length of the spawn and teleport test rays, world units.
    static constexpr float RayLength = 10.0f;

    std::vector<engine::Ref<engine::Template>> listGun;  ///< one template per weapon slot (saved)
    engine::LayerMask collisionMask;                     ///< terrain layers the rays see (saved)

    static void describe(engine::TypeBuilder<GameManager>& t);

    /// Clears "Bullet"/"Bomb" objects and puts slot `index`'s template in the acting character's
    /// hand (mirrored when it faces left); forbids dragging view and background.
    void UseGun(int index);
    /// True when terrain lies within RayLength below target.
    bool CheckInitPlayer(engine::Vec3 target) const;
    /// True when posX keeps at least dis from every value of listX (exactly dis is accepted).
    static bool CheckPosXPlayer(float posX, const std::vector<float>& listX, float dis);
    /// True when terrain lies within RayLength on all four sides of target (refused teleport).
    bool CheckTeleportPlayer(engine::Vec3 target) const;

protected:
    void OnStart() override;

private:
    engine::Ref<VantorGameController> gameController;
};
