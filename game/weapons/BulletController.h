#pragma once
// Turns a flying projectile along its flight and enables its box collider.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/TypeRegistry.h"

class BulletController : public engine::Component {
public:
    engine::Vec3 posOld{0.0f};  ///< position at the last turn of the object

    static void describe(engine::TypeBuilder<BulletController>& t);

protected:
    void OnStart() override;
    void OnTick() override;
};
