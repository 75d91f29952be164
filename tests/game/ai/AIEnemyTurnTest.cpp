// The computer's whole turn: it always fires, uses a skill or hands the turn on.
#include "AiFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/weapons/CallSkillController.h"
#include "game/weapons/WeaponController.h"

// Runs HitPlayer from the choice of target to its effect and checks how the turn comes out: a
// shot, a used skill, or the turn handed on with IsChangding set. The shot is computed and logged
// at once, but the weapon flies a second later, so tests of the effect must run frames afterwards.
// The log capture has to be open before HitPlayer, because counts of log lines show how often a
// step ran.
class AIEnemyTurn : public AiFixture {
protected:
    static int countLines(const engine::Log::Capture& log, std::string_view text) {
        int n = 0;
        for (const engine::Log::Line& l : log.lines())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // Advances the game by fixed frames of 1/60 second without waiting in real time. The float sum
    // can make the loop run a frame more than the exact quotient, so callers keep a margin around
    // the moment they test.
    static void runSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine::FrameLoop::runFrame(1.0f / 60.0f);
    }
};

TEST_F(AIEnemyTurn, ShortRangeCaseEndsTheAskingAtOnce) {
    setOpen(controller->listStateGunEnemy, {0, 1, 2, 8});
    AIEnemy* ai = shooter();
    character("Weak", "Player", {3.0f, 1.0f}, 30);
    engine::Log::Capture log;
    ai->HitPlayer();
    // The count is the point: HitPlayer can ask for a target up to ChooseAttempts times, and a
    // slot found by case 5 must stop that after the first.
    EXPECT_EQ(countLines(log, "Mục tiêu trường hợp"), 1) << "expected one target choice";
    EXPECT_TRUE(log.contains("Short-range weapon chosen: 8")) << "expected case 5 to take slot 8";
    EXPECT_EQ(countLines(log, "Lực tính được là"), 1) << "expected one computed shot";
    EXPECT_TRUE(log.contains("ViTri: (3.00, 1.00, 0.00)")) << "expected the target's position in the shot line";
}

TEST_F(AIEnemyTurn, WithoutAnOpenSlotTheAskingIsBoundedAndTheTurnEnds) {
    setOpen(controller->listStateGunEnemy, {});
    AIEnemy* ai = shooter();
    character("Target", "Player", {5.0f, 1.0f});
    engine::Log::Capture log;
    ai->HitPlayer();
    // An opponent exists, so each attempt logs a target case, yet no slot can be chosen; the
    // number of lines therefore equals the number of attempts and shows that the loop ends.
    EXPECT_EQ(countLines(log, "Mục tiêu trường hợp"), AIEnemy::ChooseAttempts)
        << "expected exactly ChooseAttempts target choices";
    EXPECT_EQ(countLines(log, "Lực tính được là"), 0) << "expected no shot without a weapon";
    EXPECT_TRUE(log.contains("ends its turn: no open weapon slot")) << "expected the reason in the log";
    EXPECT_TRUE(controller->gameState.IsChangding) << "expected the turn handed on through ChangeTurn";
}

TEST_F(AIEnemyTurn, WithoutOpponentsTheTurnEndsAtOnce) {
    AIEnemy* ai = shooter();
    character("Mate", "Enemy", {2.0f, 0.0f});
    engine::Log::Capture log;
    ai->HitPlayer();
    EXPECT_EQ(countLines(log, "Mục tiêu trường hợp"), 0) << "expected no target choice without opponents";
    EXPECT_TRUE(log.contains("ends its turn: no opponent left")) << "expected the reason in the log";
    EXPECT_TRUE(controller->gameState.IsChangding) << "expected the turn handed on through ChangeTurn";
}

TEST_F(AIEnemyTurn, LevelAndStraightBelowTargetsGetAShotAtEveryLevel) {
    // Two characters on the same pixel row of flat ground (direction exactly 0) were skipped turns.
    const engine::Vec2 targets[] = {{5.0f, 0.0f}, {0.0f, -3.0f}, {5.0f, 0.5f}, {-5.0f, 0.0f}};
    // The target directions are 0, 270, about 5.7 and 180 degrees. At 270 level 3 uses the fixed
    // angle -1 while levels 1 and 2 draw from 10 to 85, so one target covers different angle
    // rules.
    for (int level : {1, 2, 3}) {
        for (const engine::Vec2 at : targets) {
            reset();
            SetUp();
            controller->level = level;
            AIEnemy* ai = shooter();
            character("Target", "Player", at);
            engine::Log::Capture log;
            ai->HitPlayer();
            EXPECT_EQ(countLines(log, "Lực tính được là"), 1)
                << "expected a shot at level " << level << " towards (" << at.x << ", " << at.y << ")";
            EXPECT_FALSE(log.contains("ends its turn")) << "expected no skipped turn at level " << level;
            EXPECT_FALSE(controller->gameState.IsChangding) << "expected the turn to go on at level " << level;
        }
    }
}

TEST_F(AIEnemyTurn, FiresTheWeaponInHandOneSecondLaterUnlessTheTurnEnded) {
    struct Case {
        const char* what;
        bool endTurn;
        bool fires;
    };
    const Case cases[] = {{"a running turn", false, true}, {"a turn that ended before the shot", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        SetUp();
        controller->level = 2;
        AIEnemy* ai = shooter("Enemy", {0.0f, 0.0f});
        character("Target", "Player", {6.0f, 1.0f});
        engine::SceneObject* weapon = scene().createObject("Weapon", &ai->object());
        weapon->setTag("Bullet");
        auto* body = weapon->addComponent<engine::RigidBody>();
        body->setMass(1.0f);
        // Without gravity and with the collider off, the weapon neither falls nor bumps into
        // anything, so a velocity other than zero points to the shot.
        body->setGravityScale(0.0f);
        auto* box = weapon->addComponent<engine::BoxCollider>();
        box->setSize({0.2f, 0.2f});
        box->setEnabled(false);
        weapon->addComponent<WeaponController>();
        controller->playerSelected = &ai->object();

        engine::Log::Capture log;
        ai->HitPlayer();
        ASSERT_EQ(countLines(log, "Lực tính được là"), 1) << "expected a computed shot";
        runSeconds(0.9f);
        EXPECT_FALSE(controller->checkHit) << "expected no shot before one second";
        EXPECT_EQ(body->velocity(), engine::Vec2(0.0f)) << "expected the weapon at rest before one second";
        // Set after the shot was computed and before it is due, at about 0.9 of 1 second. The
        // delayed step has to look at the flag again when its time comes; a check at the start of
        // HitPlayer alone would still let the weapon fly.
        if (c.endTurn) controller->gameState.IsChangding = true;
        runSeconds(0.2f);
        EXPECT_EQ(controller->checkHit, c.fires) << "expected the shot " << (c.fires ? "" : "not ") << "to be fired";
        const engine::Vec2 v = body->velocity();
        if (c.fires) {
            EXPECT_GT(v.x, 0.5f) << "expected the shot to leave towards the target on the right";
            EXPECT_GT(v.y, 0.5f) << "expected the shot to leave upwards";
        } else {
            EXPECT_EQ(v, engine::Vec2(0.0f)) << "expected the weapon left at rest";
            EXPECT_TRUE(log.contains("the turn ended before the shot")) << "expected the skipped shot logged";
        }
    }
}

TEST_F(AIEnemyTurn, AHeldSkillIsUsedAtTheTarget) {
    AIEnemy* ai = shooter("Enemy", {0.0f, 0.0f});
    // Poison is the evidence and must be set beforehand, or the final check would pass without the
    // skill being used.
    ai->object().getComponent<Player>()->isPoison = true;
    character("Target", "Player", {6.0f, 1.0f});
    engine::SceneObject* skill = scene().createObject("Skill", &ai->object());
    skill->addComponent<CallSkillController>()->type = "Health";
    controller->playerSelected = &ai->object();

    ai->HitPlayer();
    runSeconds(1.2f);
    EXPECT_FALSE(ai->object().getComponent<Player>()->isPoison) << "expected the Health skill used by the computer";
}
