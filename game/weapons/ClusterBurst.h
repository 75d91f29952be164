#pragma once
// Part of a cluster shell's explosion: on its first frame tick it throws `count` bomblets from its
// world position, fanned evenly over `spread` degrees around straight up (world up, whatever the
// explosion's rotation), each at `speed`. The bomblets are ordinary projectiles and end the shot.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class ClusterBurst : public engine::Component {
public:
    engine::Ref<engine::Template> bomblet;  ///< one bomblet, with a RigidBody (saved)
    std::int32_t count = 3;                 ///< bomblets thrown; 0 or fewer throws none (saved)
    float speed = 4.0f;                     ///< launch speed, world units per second (saved)
    float spread = 90.0f;                   ///< fan width in degrees around world up (saved)
    float lift = 0.3f;                      ///< world units above the explosion they start (saved)
    bool HasBurst = false;                  ///< set once thrown; never throws again (saved)

    static void describe(engine::TypeBuilder<ClusterBurst>& t);

    /// Throws the bomblets now (whatever HasBurst says).
    void Burst();

protected:
    void OnTick() override;
};
