// The launch velocity: the range formula with its height term, and a real flight in the physics
// world that lands near the target on flat ground.
#include <cmath>

#include "AiFixture.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/RigidBody.h"

class AIEnemyLaunch : public AiFixture {};

TEST_F(AIEnemyLaunch, VelocityFollowsTheRangeFormulaWithTheHeightTerm) {
    struct Case {
        engine::Vec2 from, to;
        float angle;
        engine::Vec3 expected;
    };
    // Worked by hand: dy = 1 gives h = 0.9; D = sqrt(17); v = 7.019734.
    const float v45 = 7.019734f * std::sqrt(0.5f);
    // Flat: v^2 = D g / sin 2a; D = 5, a = 60 gives v = 7.525826.
    const float v60 = 7.525826f;
    // Level-3 straight below: dy = -2 gives h = -2.4; at -1 degree the height term is
    // -2.4 / tan(-1) = 137.4959, D = 2; s = -((137.4959 + 2) * -9.81) / sin(-2) = -39211.3, taken
    // positive; v = 198.0184.
    const float vDown = 198.0184f;
    const Case cases[] = {
        {{0, 0}, {4, 1}, 45.0f, {v45, v45, 0}},
        {{0, 0}, {-4, 1}, 135.0f, {-v45, v45, 0}},
        {{2, 3}, {7, 3}, 60.0f, {v60 * 0.5f, v60 * 0.8660254f, 0}},
        {{2, 3}, {-3, 3}, 120.0f, {-v60 * 0.5f, v60 * 0.8660254f, 0}},
        {{0, 0}, {0, -2}, -1.0f, {vDown * 0.9998477f, -vDown * 0.0174524f, 0}},
    };
    for (const Case& c : cases) {
        AIEnemy* ai = shooter("Enemy", c.from);
        const engine::Vec3 v = ai->Launch(c.angle, {c.to.x, c.to.y, 0.0f});
        const float tolerance = 1e-4f * glm::length(c.expected) + 1e-3f;
        EXPECT_NEAR(v.x, c.expected.x, tolerance) << "expected vx " << c.expected.x << " at " << c.angle << " degrees";
        EXPECT_NEAR(v.y, c.expected.y, tolerance) << "expected vy " << c.expected.y << " at " << c.angle << " degrees";
        EXPECT_EQ(v.z, 0.0f) << "expected no depth component";
        scene().destroyImmediate(&ai->object());
    }
}

TEST_F(AIEnemyLaunch, TheShotLandsNearTheTargetOnFlatGround) {
    // Ground top at y = 0; shooter and target stand at the projectile's resting height.
    constexpr float radius = 0.05f;
    wall({0.0f, -1.0f}, {60.0f, 2.0f});
    struct Case {
        float targetX;
        float angle;
    };
    const Case cases[] = {{5.0f, 60.0f}, {-8.0f, 120.0f}, {10.0f, 45.0f}, {3.0f, 80.0f}, {-12.0f, 100.0f}};
    for (const Case& c : cases) {
        AIEnemy* ai = shooter("Enemy", {0.0f, radius});
        const engine::Vec3 target(c.targetX, radius, 0.0f);
        const engine::Vec3 vel = ai->Launch(c.angle, target);

        engine::SceneObject* shot = scene().createObject("Shot");
        shot->setLayer(10);
        shot->transform().setPosition({0.0f, radius + 0.01f, 0.0f});
        auto* body = shot->addComponent<engine::RigidBody>();
        body->setMass(1.0f);
        shot->addComponent<engine::CircleCollider>()->setRadius(radius);
        body->setVelocity({vel.x, vel.y});

        float landedX = NAN;
        float lastY = shot->transform().position().y;
        for (int step = 0; step < 2000 && std::isnan(landedX); ++step) {
            engine::Physics::step();
            const engine::Vec3 p = shot->transform().position();
            if (p.y < lastY && p.y <= radius + 0.02f) landedX = p.x;
            lastY = p.y;
        }
        ASSERT_FALSE(std::isnan(landedX)) << "expected the shot to come down at " << c.angle << " degrees";
        EXPECT_NEAR(landedX, c.targetX, 0.04f * std::fabs(c.targetX))
            << "expected the shot fired at " << c.angle << " degrees to land near x = " << c.targetX;
        scene().destroyImmediate(shot);
        scene().destroyImmediate(&ai->object());
    }
}
