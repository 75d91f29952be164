// Health labels move below their character while the top interface band would cover them.
#include <vector>

#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/characters/LabelKeeper.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

class LabelKeeperTest : public CharacterFixture {
protected:
    /// A main camera at the origin with a 16 x 9 view (y from -4.5 to 4.5).
    void makeView() {
        engine::SceneObject* o = scene().createObject("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition({0, 0, -10});
        auto* cam = o->addComponent<engine::Camera>();
        cam->orthographicSize = 4.5f;
        cam->setScreenSize(1280, 720);
    }

    /// A character root with a label and its plate above it, and the keeper.
    LabelKeeper* makeCharacter(engine::Vec3 at) {
        root_ = scene().createObject("Green");
        root_->transform().setPosition(at);
        for (const char* name : {"Health", "HealthPlate"}) {
            engine::SceneObject* label = scene().createObject(name);
            label->setParent(root_, false);
            label->transform().setLocalPosition({0, 0.95f, 0});
        }
        return root_->addComponent<LabelKeeper>();
    }

    float labelY(const char* name) const {
        for (engine::SceneObject* c : root_->children())
            if (c->name() == name) return c->transform().localPosition().y;
        return 1e9f;
    }

    engine::SceneObject* root_ = nullptr;
};

}  // namespace

// Band 0.18: its lower line is at viewport 0.82, world y 2.88; the label's top is 1.1 above the
// character (0.95 + half height 0.15); it goes back once that top is under viewport 0.79 (y 2.61).
TEST_F(LabelKeeperTest, LabelGoesBelowUnderTheBandAndBackWhenClearWithoutFlickering) {
    makeView();
    LabelKeeper* keeper = makeCharacter({0, 0, 0});
    struct Step {
        const char* name;
        float characterY;
        bool below;
    };
    const std::vector<Step> steps{
        {"low in the view: above", 0.0f, false},
        {"label top at 3.1, in the band: below", 2.0f, true},
        {"label top at 2.7, inside the margin: stays below", 1.6f, true},
        {"label top at 2.5, clear: back above", 1.4f, false},
        {"label top at 2.8, under the line but outside the band: above", 1.7f, false},
        {"character wholly above the view: left above", 6.0f, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        root_->transform().setPosition({0, s.characterY, 0});
        keeper->Place();
        EXPECT_EQ(keeper->isBelow(), s.below) << "expected the label " << (s.below ? "below" : "above");
        const float expected = s.below ? keeper->belowY : keeper->aboveY;
        EXPECT_FLOAT_EQ(labelY("Health"), expected) << "expected the digits at local y " << expected;
        EXPECT_FLOAT_EQ(labelY("HealthPlate"), expected) << "expected the plate with the digits";
    }
}

TEST_F(LabelKeeperTest, TheCameraControllersBandIsUsedWhenItHasOne) {
    makeView();
    LabelKeeper* keeper = makeCharacter({0, 1.0f, 0});  // label top at 2.1: under a 0.18 band
    keeper->Place();
    ASSERT_FALSE(keeper->isBelow()) << "expected the label above under the keeper's own band";
    // A band of 0.3 reaches down to viewport 0.7, world y 1.8.
    auto* controller = engine::Camera::main()->object().addComponent<CameraController>();
    controller->topBand = 0.3f;
    keeper->Place();
    EXPECT_TRUE(keeper->isBelow()) << "expected the camera controller's band of 0.3 to cover the label";
    EXPECT_FLOAT_EQ(keeper->Band(), 0.3f);
}

TEST_F(LabelKeeperTest, LateTickPlacesTheLabelAndNothingMovesWithoutACamera) {
    makeCharacter({0, 2.0f, 0});
    frame();
    EXPECT_FLOAT_EQ(labelY("Health"), 0.95f) << "expected the label left in place without a main camera";
    makeView();
    frame();
    frame();
    EXPECT_FLOAT_EQ(labelY("Health"), -0.9f) << "expected the frame's late tick to move the covered label below";
}
