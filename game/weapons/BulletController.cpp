/*
 * Points a fired projectile along its path by comparing its position with posOld each frame.
 */
#include "game/weapons/BulletController.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "game/weapons/WeaponController.h"

void BulletController::describe(engine::TypeBuilder<BulletController>& t) {}

bool BulletController::Flying() const {
    const WeaponController* w = getComponentUpwards<WeaponController>();
    return !w || w->isShooter;
}

void BulletController::OnStart() {
    posOld = transform().position();
    wasFlying_ = Flying();
}

void BulletController::OnTick() {
    // A weapon in the hand neither turns with the walking character nor gets its collider early.
    if (!Flying()) return;
    if (!wasFlying_) {
        // Restarting from the current place on the first flying frame keeps the earlier walk from
        // counting as flight direction.
        wasFlying_ = true;
        posOld = transform().position();
    }
    const engine::Vec3 pos = transform().position();
    const engine::Vec3 d = pos - posOld;
    // The factor turns radians into degrees, so a step of (1, 1) gives 45. Without movement the
    // result is 0 and the last angle stays.
    const float a = std::atan2(d.y, d.x) * 57.29578f;
    if (a != 0.0f) {
        transform().setEulerAngles({0.0f, 0.0f, a});
        posOld = pos;
    }
    if (auto* box = object().getComponentInChildren<engine::BoxCollider>(true))
        if (!box->enabled()) box->setEnabled(true);
}
