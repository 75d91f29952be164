// Mass and motion of pieces: the mass follows the solid pixels, and the motion of the whole is
// carried into every piece of a split.
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/splitting/Quarn_DynamicMass.h"
#include "toolkit/splitting/Quarn_ImpartVelocity.h"

using namespace splittest;

namespace {

// Steps small sprites through frames and splits, then reads their rigid bodies back. One test
// checks the mass against the solid pixel count, the other checks linear and angular velocity on
// the pieces of a split. Both tests walk a table inside a single test body, so every case installs
// physics, builds its own object and ends with Reset() before the next one starts. Expected masses
// are read after a frame has run, not straight after a cut.
class PieceMotionTest : public PieceFixture {};

}  // namespace

TEST_F(PieceMotionTest, MassFollowsTheSolidPixels) {
    struct Case {
        const char* what;
        int width, height;
        float massPerPixel;
        float mass;
    };
    const Case cases[] = {
        {"2500 pixels at the default 0.01", 50, 50, 0.01f, 25.0f},
        {"100 pixels at 0.5", 10, 10, 0.5f, 50.0f},
    };
    for (const Case& c : cases) {
        engine::Physics::install();
        // The box fills the whole image, so the solid count is width times height: 50 x 50 x 0.01
        // gives 25, and 10 x 10 x 0.5 gives 50.
        Quarn_DestructibleSprite* d = MakeSprite(Boxes(c.width, c.height, {{0, 0, c.width, c.height}}));
        auto* body = d->object().addComponent<engine::RigidBody>();
        d->object().addComponent<Quarn_DynamicMass>()->MassPerPixel = c.massPerPixel;
        frame(0.02f);
        EXPECT_FLOAT_EQ(body->mass(), c.mass) << c.what;

        // The widths are even, so the left half is exactly half the pixels: 25 x 50 are cleared,
        // 1250 remain, and 1250 x 0.01 is 12.5.
        Cut(d, 0, 0, c.width / 2, c.height);
        frame(0.0f);
        EXPECT_FLOAT_EQ(body->mass(), c.mass / 2.0f) << c.what << ": half cut away, half the mass";

        // The capture starts here so that errors are counted for the emptying cut alone, not for
        // the steps before it.
        engine::Log::Capture log;
        Cut(d, 0, 0, c.width, c.height);
        frame(0.02f);
        EXPECT_FLOAT_EQ(body->mass(), c.mass / 2.0f) << c.what << ": no pixel left keeps the last mass";
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << c.what << ": without asking the body for a mass of 0";
        Reset();
    }
}

TEST_F(PieceMotionTest, EveryPieceMovesOnWithTheMotionOfTheWhole) {
    struct Case {
        const char* what;
        bool impart;
    };
    const Case cases[] = {{"with the motion carried", true}, {"without it", false}};
    for (const Case& c : cases) {
        engine::Physics::install();
        // With gravity on, the frame would change the vertical velocity and the expected -1 would
        // no longer hold.
        engine::Physics::setGravity({0.0f, 0.0f});
        Quarn_DestructibleSprite* d = MakeSplittable(Boxes(30, 10, {{0, 0, 10, 10}, {20, 0, 30, 10}}));
        auto* body = d->object().addComponent<engine::RigidBody>();
        d->object().addComponent<engine::BoxCollider>();
        if (c.impart) d->object().addComponent<Quarn_ImpartVelocity>();
        // Drag would slow the spin during the frame, so it is switched off to keep 45 comparable.
        body->setAngularDrag(0.0f);
        body->setVelocity({3.0f, -1.0f});
        body->setAngularVelocity(45.0f);
        frame(0.02f);

        Stamped(d);
        const auto pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u) << c.what << ": the object split in two";
        for (Quarn_Destructible* p : pieces) {
            auto* b = p->getComponent<engine::RigidBody>();
            ASSERT_NE(b, nullptr) << c.what << ": every piece has a body";
            // The existing object keeps its own body and so its motion in both cases. A clone has
            // that motion only when the component carried it over; otherwise its body is expected
            // at rest.
            const bool moving = p == d || c.impart;
            EXPECT_NEAR(b->velocity().x, moving ? 3.0f : 0.0f, 1e-3f) << c.what << ", " << p->object().name();
            EXPECT_NEAR(b->velocity().y, moving ? -1.0f : 0.0f, 1e-3f) << c.what << ", " << p->object().name();
            EXPECT_NEAR(b->angularVelocity(), moving ? 45.0f : 0.0f, 1e-2f) << c.what << ", " << p->object().name();
            if (c.impart) {
                auto* impart = p->getComponent<Quarn_ImpartVelocity>();
                EXPECT_EQ(impart->Velocity, engine::Vec3(3.0f, -1.0f, 0.0f)) << c.what << ": the motion is kept with z 0";
            }
        }
        Reset();
    }
}
