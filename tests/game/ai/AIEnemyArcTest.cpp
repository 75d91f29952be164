// The computer's arcs against terrain: a wall in front of the shooter blocks the direct line and
// the flat lobs; the computer still fires every turn, and levels 2 and 3 draw their angle again
// until the arc clears the wall while level 1 fires its first draw.
#include <cstdio>
#include <string>

#include "AiFixture.h"
#include "engine/physics/RigidBody.h"
#include "game/weapons/WeaponController.h"

namespace {

/// Velocity of the shot line "Lực tính được là(vx, vy, vz) ViTri: ..." (nullopt without one).
std::optional<engine::Vec3> shotVelocity(const engine::Log::Capture& log) {
    for (const engine::Log::Line& l : log.lines()) {
        const std::string::size_type at = l.text.find("Lực tính được là(");
        if (at == std::string::npos) continue;
        engine::Vec3 v{0.0f};
        if (std::sscanf(l.text.c_str() + at + std::string("Lực tính được là(").size(), "%f, %f, %f", &v.x, &v.y,
                        &v.z) == 3)
            return v;
    }
    return std::nullopt;
}

}  // namespace

class AIEnemyArc : public AiFixture {
protected:
    // Shooter at the origin, target 8 units to the right at the same height, a wall 3 units tall
    // between x 1.8 and 2.2: any lob flatter than about 62 degrees ends on the wall.
    static constexpr engine::Vec2 kTarget{8.0f, 0.0f};

    AIEnemy* wallScene(int level) {
        controller->level = level;
        AIEnemy* ai = shooter("Enemy", {0.0f, 0.0f});
        character("Target", "Player", kTarget);
        blocker = wall({2.0f, 1.5f}, {0.4f, 3.0f});
        return ai;
    }

    /// Launch velocity at `angle` degrees that lands on the target on flat ground.
    static engine::Vec3 at(const AIEnemy& ai, float angle) { return ai.Launch(angle, {kTarget.x, kTarget.y, 0.0f}); }

    /// A weapon in the shooter's hand that flies when fired.
    engine::RigidBody* weaponInHand(AIEnemy& ai) {
        engine::SceneObject* weapon = scene().createObject("Weapon", &ai.object());
        weapon->setTag("Bullet");
        auto* body = weapon->addComponent<engine::RigidBody>();
        body->setMass(1.0f);
        body->setGravityScale(0.0f);
        weapon->addComponent<WeaponController>();
        controller->playerSelected = &ai.object();
        return body;
    }

    engine::SceneObject* blocker = nullptr;
};

TEST_F(AIEnemyArc, ArcsMeetTheWallOrClearIt) {
    AIEnemy* ai = wallScene(2);
    EXPECT_TRUE(ai->CheckCollectMap({kTarget.x, kTarget.y, 0.0f})) << "expected the wall to block the direct line";

    const std::optional<engine::Vec2> flatHit = ai->ArcImpact(at(*ai, 50.0f));
    ASSERT_TRUE(flatHit.has_value()) << "expected a 50-degree lob to meet the wall";
    EXPECT_NEAR(flatHit->x, 1.8f, 0.05f) << "expected the lob to meet the wall's near face";
    EXPECT_GT(flatHit->y, 0.5f) << "expected the lob to meet the wall above the shooter";
    EXPECT_TRUE(ai->ArcBlocked(at(*ai, 50.0f), {kTarget.x, kTarget.y, 0.0f}))
        << "expected a 50-degree lob to count as blocked by the wall in front";
    EXPECT_FALSE(ai->ArcBlocked(at(*ai, 80.0f), {kTarget.x, kTarget.y, 0.0f}))
        << "expected an 80-degree lob to clear the wall";

    // Ground under the target: the clear lob ends there, near the target, which is no obstacle.
    wall({8.0f, -0.6f}, {4.0f, 0.4f});
    const std::optional<engine::Vec2> landing = ai->ArcImpact(at(*ai, 80.0f));
    ASSERT_TRUE(landing.has_value()) << "expected the steep lob to land on the ground by the target";
    EXPECT_NEAR(landing->x, kTarget.x, 1.0f) << "expected the steep lob to land near the target";
    EXPECT_FALSE(ai->ArcBlocked(at(*ai, 80.0f), {kTarget.x, kTarget.y, 0.0f}))
        << "expected a landing by the target not to count as blocked";
}

TEST_F(AIEnemyArc, NothingInTheWayMeansNoImpact) {
    AIEnemy* ai = wallScene(1);
    scene().destroy(blocker);
    engine::FrameLoop::runFrame(1.0f / 60.0f);
    EXPECT_FALSE(ai->ArcImpact(at(*ai, 50.0f)).has_value()) << "expected an arc over empty space to meet nothing";
}

TEST_F(AIEnemyArc, WithTheDirectLineBlockedTheComputerStillFiresAndAimsOverTheWallByLevel) {
    constexpr int kTurns = 40;
    int blockedByLevel[4] = {0, 0, 0, 0};
    for (int level : {1, 2, 3}) {
        for (int turn = 0; turn < kTurns; ++turn) {
            reset();
            SetUp();
            engine::Random::seed(7000 + static_cast<std::uint64_t>(turn));
            AIEnemy* ai = wallScene(level);
            engine::RigidBody* weapon = weaponInHand(*ai);
            engine::Log::Capture log;
            ai->HitPlayer();
            const std::optional<engine::Vec3> vel = shotVelocity(log);
            ASSERT_TRUE(vel.has_value()) << "expected a computed shot at level " << level << ", turn " << turn;
            EXPECT_FALSE(log.contains("ends its turn")) << "expected no skipped turn at level " << level;
            for (int f = 0; f < 70; ++f) engine::FrameLoop::runFrame(1.0f / 60.0f);
            EXPECT_TRUE(controller->checkHit) << "expected the shot fired at level " << level << ", turn " << turn;
            EXPECT_GT(glm::length(weapon->velocity()), 1.0f) << "expected the weapon to leave the hand";
            if (ai->ArcBlocked(*vel, {kTarget.x, kTarget.y, 0.0f})) ++blockedByLevel[level];
        }
    }
    // About a third of the level-1 band (50-85 degrees) ends on the wall; level 2 draws up to four
    // times and level 3's band (65-84) clears it.
    EXPECT_GE(blockedByLevel[1], 5) << "expected level 1 to fire into the wall now and then";
    EXPECT_LE(blockedByLevel[2], 2) << "expected level 2 to draw again until the lob clears the wall";
    EXPECT_EQ(blockedByLevel[3], 0) << "expected level 3 never to fire into the wall";
}
