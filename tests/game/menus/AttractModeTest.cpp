// Attract mode: the home scene left alone starts computer matches; any input brings the player
// back home with the choices as they were.
#include "MenuFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "game/menus/AttractMode.h"
#include "game/ui/VantorUIManager.h"

namespace {

// Steps the real home scene through simulated frames of 1/60 s to check when attract mode starts,
// what it changes and what it puts back. Both tests set the player's choices in Setting, open the
// home scene, cut the idle limit to 0.5 s and let time pass with frames(), while press() plays the
// part of the player. Setting and the autoplay switch are static, so they outlast the change from
// home to match scene and back.
class AttractModeTest : public MenuFixture {
protected:
    void TearDown() override {
        // The first test finishes with matches running. They are ended before the base TearDown,
        // whose scene reset would leave no component to find.
        if (AttractMode::Running())
            if (auto* a = scene().findComponent<AttractMode>()) a->End();
        // The base fixture's reset() does not touch this switch, so it would leak into the next
        // test.
        VantorUIManager::AutoplayBothTeams = false;
        MenuFixture::TearDown();
    }
    AttractMode* home() {
        auto* a = scene().findComponent<AttractMode>();
        EXPECT_NE(a, nullptr) << "expected the home scene to carry attract mode";
        return a;
    }
    static void press(const char* key) {
        engine::InputEvent e;
        e.type = engine::InputEventType::KeyDown;
        e.key = engine::Input::keyFromName(key);
        engine::Input::apply(e);
        frames(1);
        e.type = engine::InputEventType::KeyUp;
        engine::Input::apply(e);
        frames(1);
    }
};

TEST_F(AttractModeTest, IdleHomeStartsComputerMatchesThatCreditNothing) {
    Setting::TypeGame = 0;
    Setting::NumberPlayer = 4;
    Setting::IndexMap = 3;
    open("HomeScene");
    AttractMode* a = home();
    ASSERT_NE(a, nullptr);
    a->IdleSeconds = 0.5f;
    // With the 2 frames from open() this makes 22 frames, about 0.37 s; the next 20 make 42
    // frames, 0.7 s, past the limit.
    frames(20);
    EXPECT_FALSE(AttractMode::Running()) << "expected nothing before the idle time";
    frames(20);
    ASSERT_TRUE(AttractMode::Running()) << "expected the matches to start after the idle time";
    frames(2);
    EXPECT_EQ(scene().name(), "GamePlayScene") << "expected the match scene";
    EXPECT_TRUE(VantorUIManager::AutoplayBothTeams) << "expected both teams played by the computer";
    EXPECT_EQ(Setting::TypeGame, 1) << "expected two-player rules, so that no gold is credited";
    EXPECT_EQ(Setting::NumberPlayer, 2) << "expected the attract team size";
}

TEST_F(AttractModeTest, InputKeepsTheHomeSceneAndEndsTheMatches) {
    Setting::TypeGame = 0;
    Setting::NumberPlayer = 4;
    Setting::IndexMap = 3;
    Setting::Level = 1;
    open("HomeScene");
    AttractMode* a = home();
    ASSERT_NE(a, nullptr);
    a->IdleSeconds = 0.5f;
    // Four rounds of 22 frames last about 1.5 s, well past 0.5 s, so the matches stay away only if
    // the keys restart the count.
    for (int i = 0; i < 4; ++i) {
        frames(20);
        press("Left");
    }
    EXPECT_FALSE(AttractMode::Running()) << "expected input every third of a second to keep the home scene";
    EXPECT_LT(home()->IdleTime(), 0.5f) << "expected the idle count started again by the input";

    frames(40);
    ASSERT_TRUE(AttractMode::Running()) << "expected the matches once left alone";
    frames(10);
    press("Return");
    frames(2);
    EXPECT_FALSE(AttractMode::Running()) << "expected a key to end the matches";
    EXPECT_FALSE(VantorUIManager::AutoplayBothTeams) << "expected the computer play switched off";
    EXPECT_EQ(scene().name(), "HomeScene") << "expected the player back home";
    EXPECT_EQ(Setting::TypeGame, 0) << "expected the player's mode put back";
    EXPECT_EQ(Setting::NumberPlayer, 4) << "expected the player's team size put back";
    EXPECT_EQ(Setting::IndexMap, 3) << "expected the player's map put back";
    EXPECT_EQ(Setting::Level, 1) << "expected the player's level put back";
    int watchers = 0;
    // The reloaded home scene has an AttractMode of its own, so only those on objects that survive
    // scene loads are counted.
    for (AttractMode* m : scene().findComponents<AttractMode>())
        if (m->object().survivesSceneLoad()) ++watchers;
    EXPECT_EQ(watchers, 0) << "expected the watcher of the matches gone";
}

}  // namespace
