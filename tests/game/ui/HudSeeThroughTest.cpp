// The match interface turns see-through over a character behind it, on screen: every picture of
// the element fades from its own alpha, in real time, and comes back exactly when the character
// leaves.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/GameTypes.h"
#include "game/ui/HudSeeThrough.h"

namespace {

// Twenty of these frames are a third of a second, which the tests expect to be enough for a full
// fade, while two frames must leave it partway.
constexpr float kFrame = 1.0f / 60.0f;

// Builds one see-through element at the top of the screen and one character that the tests move in
// and out from behind it. The tests read the result both from HudSeeThrough (Covers, Fade) and
// from the alpha of the pictures.
class HudSeeThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerRenderTypes();
        registerGameTypes();
        reset();
        engine::DisplayOptions o;
        o.headless = true;
        ASSERT_TRUE(engine::Display::create(o)) << "expected a headless 1280x720 display";

        engine::SceneObject* cam = scene().createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.0f, 0.0f, -10.0f});
        // The view reaches from y = -5 to y = 5, which decides the character heights used in the
        // tests.
        cam->addComponent<engine::Camera>()->orthographicSize = 5.0f;

        engine::SceneObject* hud = scene().createObject("HUD");
        hud->addComponent<engine::Canvas>()->match = 1.0f;
        hud->addComponent<engine::UiRect>();
        see = hud->addComponent<HudSeeThrough>();
        // Elements are listed by object name; the same name is the key for Covers() and Fade().
        see->Elements = {"Timer"};
        // A 120 x 120 element at the top centre of the screen, with a picture under it.
        engine::SceneObject* timer = scene().createObject("Timer");
        timer->setParent(hud);
        auto* rect = timer->addComponent<engine::UiRect>();
        // Anchors and pivot are all at the top centre, so the rectangle hangs down from the middle
        // of the screen's upper edge.
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->size = {120.0f, 120.0f};
        face = timer->addComponent<engine::UiImage>();
        // An alpha other than 1 shows whether the fade multiplies the picture's own value and
        // later restores it, instead of writing a fixed one.
        face->color.a = 0.8f;
        engine::SceneObject* digit = scene().createObject("Digit");
        digit->setParent(timer);
        digit->addComponent<engine::UiRect>();
        digitImage = digit->addComponent<engine::UiImage>();

        // A one-unit character, first low in the view, away from the element.
        character = scene().createObject("Green");
        // The tag is what makes this object count as a character; the second test removes it to
        // prove that.
        character->setTag("Player");
        engine::SceneObject* body = scene().createObject("Body");
        body->setParent(character);
        // 100 pixels at 100 pixels per unit with a centred pivot: the body reaches half a unit to
        // each side of the character's position. The sprite sits on a child, so the tag and the
        // picture are on different objects.
        body->addComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprite::create(nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 100.0f);
        character->transform().setPosition({0.0f, -4.0f, 0.0f});
    }

    // The scene goes before the display, so that nothing drawable is left when the display is
    // destroyed.
    void TearDown() override {
        reset();
        engine::Display::destroy();
    }

    static void reset() {
        engine::Scene::resetAll();
        engine::FrameLoop::reset();
        // Needed because a test sets the scale to 0, and a failing assertion must not leave time
        // stopped for the next one.
        engine::Time::setTimeScale(1.0f);
        engine::AssetStore::collect();
    }

    static engine::Scene& scene() { return engine::Scene::active(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::runFrame(kFrame);
    }

    // Set in SetUp and owned by the scene, so these pointers end with reset().
    HudSeeThrough* see = nullptr;
    engine::UiImage* face = nullptr;
    engine::UiImage* digitImage = nullptr;
    engine::SceneObject* character = nullptr;
};

TEST_F(HudSeeThroughTest, AnElementFadesOverACharacterAndComesBackWhenItLeaves) {
    // Enough frames for a wrong fade to become visible before the alpha is checked.
    frames(20);
    EXPECT_FALSE(see->Covers("Timer")) << "expected a character low in the view not to be behind the element";
    EXPECT_FLOAT_EQ(face->color.a, 0.8f) << "expected an uncovered element to keep its own alpha";

    // Under the top edge of the view: behind the element.
    character->transform().setPosition({0.0f, 4.4f, 0.0f});
    // At y = 4.4 the body spans 3.9 to 4.9, just inside the view. Two frames let the change be
    // noticed and the fade start without finishing.
    frames(2);
    EXPECT_TRUE(see->Covers("Timer")) << "expected the character to be seen behind the element";
    const float midway = see->Fade("Timer");
    EXPECT_GT(midway, see->SeeThroughAlpha) << "expected a gradual fade, not a jump";
    EXPECT_LT(midway, 1.0f) << "expected the fade to have begun";
    frames(20);
    EXPECT_FLOAT_EQ(face->color.a, 0.8f * see->SeeThroughAlpha) << "expected the picture at its alpha times the fade";
    EXPECT_FLOAT_EQ(digitImage->color.a, see->SeeThroughAlpha) << "expected pictures under the element to fade too";

    // A picture made under the element while it is faded joins with its own alpha.
    engine::SceneObject* late = scene().createObject("Late");
    // The parent of the digit is the timer, so the new picture becomes a sibling of the digit
    // inside the faded element.
    late->setParent(digitImage->object().parent());
    late->addComponent<engine::UiRect>();
    auto* lateImage = late->addComponent<engine::UiImage>();
    lateImage->color.a = 0.5f;
    // One frame is enough, since the element is already fully faded and the newcomer takes over
    // the current fade instead of starting its own.
    frames(1);
    EXPECT_FLOAT_EQ(lateImage->color.a, 0.5f * see->SeeThroughAlpha) << "expected a new picture faded from its own alpha";

    // Back at the starting height. The three pictures began at 0.8, 1 and 0.5, so a restore to one
    // common alpha would fail here.
    character->transform().setPosition({0.0f, -4.0f, 0.0f});
    frames(20);
    EXPECT_FLOAT_EQ(face->color.a, 0.8f) << "expected the element's own alpha back once the character left";
    EXPECT_FLOAT_EQ(digitImage->color.a, 1.0f) << "expected the picture under it back too";
    EXPECT_FLOAT_EQ(lateImage->color.a, 0.5f) << "expected the later picture back at its own alpha";
}

TEST_F(HudSeeThroughTest, TheFadeRunsWhileTheMatchIsPausedAndIgnoresOtherTags) {
    // With scale 0 scaled time stands still, so a fade that used it would stay at 1.
    engine::Time::setTimeScale(0.0f);
    character->transform().setPosition({0.0f, 4.4f, 0.0f});
    frames(20);
    EXPECT_FLOAT_EQ(see->Fade("Timer"), see->SeeThroughAlpha) << "expected the fade to follow real time under a pause";

    engine::Time::setTimeScale(1.0f);
    // The character stays at y = 4.4 behind the element; only its tag changes, so the tag alone
    // must end the cover.
    character->setTag("Untagged");
    frames(20);
    EXPECT_FALSE(see->Covers("Timer")) << "expected objects of other tags not to count as characters";
    EXPECT_FLOAT_EQ(face->color.a, 0.8f) << "expected the element back at its own alpha";
}

}  // namespace
