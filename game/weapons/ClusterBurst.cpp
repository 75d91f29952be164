/*
 * Throws the bomblets of a burst. The first tick calls Burst, which places every bomblet at one
 * origin and gives each its own heading.
 */
#include "game/weapons/ClusterBurst.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"

void ClusterBurst::describe(engine::TypeBuilder<ClusterBurst>& t) {
    t.field("bomblet", &ClusterBurst::bomblet);
    t.field("count", &ClusterBurst::count);
    t.field("speed", &ClusterBurst::speed);
    t.field("spread", &ClusterBurst::spread);
    t.field("lift", &ClusterBurst::lift);
    // Saved with the object, so a burst that was already thrown is not thrown again after loading.
    t.field("HasBurst", &ClusterBurst::HasBurst);
    t.operation("Burst", &ClusterBurst::Burst);
}

void ClusterBurst::OnTick() {
    if (HasBurst) return;
    // Set before the call, so a missing template is reported by one tick only.
    HasBurst = true;
    Burst();
}

void ClusterBurst::Burst() {
    if (!bomblet) {
        engine::Log::warning("ClusterBurst on '" + object().name() + "': no bomblet template");
        return;
    }
    const engine::Vec3 origin = transform().position() + engine::Vec3(0.0f, lift, 0.0f);
    for (int i = 0; i < count; ++i) {
        // Evenly over the fan; a single bomblet goes straight up.
        const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f : 0.0f;
        // With count 3 and spread 90, u is -0.5, 0, 0.5 and the headings are 45, 90 and 135
        // degrees.
        const float heading = glm::radians(90.0f + u * spread);
        const engine::Vec2 v(std::cos(heading) * speed, std::sin(heading) * speed);
        engine::SceneObject* b = scene().instantiate(*bomblet, origin, glm::identity<engine::Quat>());
        if (!b) continue;
        if (auto* rb = b->getComponent<engine::RigidBody>()) rb->setVelocity(v);
    }
}
