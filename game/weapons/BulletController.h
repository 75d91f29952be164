#pragma once
// Turns a flying projectile along its flight and enables its box collider. A weapon still in the
// hand (its WeaponController not yet fired) is left alone.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/TypeRegistry.h"

class BulletController : public engine::Component {
public:
    engine::Vec3 posOld{0.0f};  ///< position at the last turn of the object

    static void describe(engine::TypeBuilder<BulletController>& t);

    /// True once fired or dropped: no unfired WeaponController holds the object.
    bool Flying() const;

protected:
    void OnStart() override;
    void OnTick() override;

private:
    bool wasFlying_ = false;
};
