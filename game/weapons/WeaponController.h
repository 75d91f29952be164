#pragma once
// A launched weapon in the acting character's hand: a drag aims it (the weapon turns, a dotted
// ballistic preview follows), the release fires it with an impulse; the computer opponent fires it
// through EnemyShooter. After the shot the projectile components take over.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;
class VantorUIManager;

class WeaponController : public engine::Component {
public:
    /// Longest force, squared (the force's length is at most about 21.21).
    static constexpr float MaxForceSquared = 450.0f;

    engine::Ref<engine::Template> pointTemplate;  ///< one trajectory dot, tagged "Point" (saved)
    std::int32_t numPoint = 30;                   ///< number of dots (saved)
    float angle = 0.0f;                           ///< degrees added to the shot direction (saved)
    bool isContemplate = false;                   ///< a drag is in progress
    bool isShooter = false;                       ///< fired; never fires again
    float power = 5.0f;                           ///< power factor of the last force computation
    std::vector<engine::Ref<engine::SceneObject>> listPoint;  ///< the dots, 0 nearest the weapon
    float scale = 0.1f;                           ///< base size factor of the dots
    engine::Vec3 posDown{0.0f};                   ///< world point where the drag began
    engine::Vec3 posUp{0.0f};                     ///< world point where the drag ended

    static void describe(engine::TypeBuilder<WeaponController>& t);

    /// True when the screen point lies in a control zone (drags starting there do not aim).
    bool IsClickMouse(engine::Vec3 pointer) const;
    /// Launch force for a drag from fromPos to toPos; leaves the power factor in `power`.
    engine::Vec2 GetForceFrom(engine::Vec3 fromPos, engine::Vec3 toPos);
    /// Places and shows the dots along the arc from pStartPosition with velocity pVelocity.
    void setTrajectoryPoints(engine::Vec3 pStartPosition, engine::Vec2 pVelocity);
    /// Fires with the force of the finished drag (human player).
    void Shooter();
    /// Fires with vel as the impulse (computer opponent).
    void EnemyShooter(engine::Vec3 vel);

protected:
    void OnCreated() override;
    void OnTick() override;

private:
    /// Gravity scale 1, the first box collider enabled, the impulse added, the turn marked used.
    void Fire(engine::Vec2 impulse, bool clearDots);

    engine::Ref<VantorGameController> gameController;
    engine::Ref<VantorUIManager> uiManager;
};
