// Home, mode and level scenes: gold loading, the choices stored in Setting, the scene each button
// leads to, and the click sound of every button in every menu scene.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/menus/VantorLevelController.h"

namespace {

// Walks the menu scenes from button to button and checks which scene follows, what lands in
// Setting and what is logged or played. A test opens a scene, clicks a path or sends Escape, lets
// the frames run that carry out the scene change, then reads the scene name. Tests that visit
// several scenes in a loop call reset() and install the media frame hook again between rounds, in
// the order SetUp uses, so that nothing from one round reaches the next.
class MenuFlowTest : public MenuFixture {};

// One state of the stored gold. With stored false nothing is written at all, which is a different
// case from an empty text.
struct GoldCase {
    bool stored;
    const char* text;
    std::int32_t gold;
};

class HomeGoldTest : public MenuFixture, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(HomeGoldTest, HomeLoadsAndShowsTheStoredGold) {
    const GoldCase c = GetParam();
    Setting::Gold = 123;  // left over from an earlier match
    // Written before the scene opens, because home reads the stored gold as it starts and
    // overwrites the 123 above.
    if (c.stored) storeGold(c.text);
    open("HomeScene");
    EXPECT_EQ(Setting::Gold, c.gold) << "expected the gold read from \"" << c.text << "\"";
    EXPECT_EQ(textAt("Canvas/Gold/Value"), std::to_string(c.gold)) << "expected the gold shown on the home scene";
}

// No entry, an empty one and one that is not a number such as "lots" all come out as 0, both in
// Setting and on the screen.
INSTANTIATE_TEST_SUITE_P(Stored, HomeGoldTest,
                         ::testing::Values(GoldCase{false, "", 0}, GoldCase{true, "", 0}, GoldCase{true, "17", 17},
                                           GoldCase{true, "90", 90}, GoldCase{true, "lots", 0}));

TEST_F(MenuFlowTest, PlayLogsAndLeadsToTheModeScene) {
    open("HomeScene");
    engine::Log::Capture log;
    click("Canvas/Play");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Chuyeen man hinh chon nguoi choi")) << "expected the play line";
    EXPECT_EQ(scene().name(), "ChoosePlay") << "expected the mode scene";
    EXPECT_TRUE(log.contains("Scene loaded: ChoosePlay")) << "expected the mode scene announced";
}

struct Step {
    const char* scene;
    const char* button;
    const char* next;
    int typeGame;  // Setting::TypeGame after the click (-1: unchanged from 7)
};

// Runs once per row of the button table below.
class MenuStepTest : public MenuFixture, public ::testing::WithParamInterface<Step> {};

TEST_P(MenuStepTest, ButtonLeadsToItsSceneAndStoresTheMode) {
    const Step s = GetParam();
    // 7 is a value that no row expects a button to store, so finding it afterwards proves that the
    // button left the mode alone.
    Setting::TypeGame = 7;
    open(s.scene);
    click(std::string("Canvas/") + s.button);
    EXPECT_EQ(scene().name(), s.next) << "expected " << s.button << " of " << s.scene << " to lead to " << s.next;
    // For Single the row holds 0, so 0 is expected; for Weapons it holds -1, so the 7 set above
    // must still be there.
    EXPECT_EQ(Setting::TypeGame, s.typeGame < 0 ? 7 : s.typeGame) << "expected the mode after " << s.button;
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuStepTest,
                         ::testing::Values(Step{"ChoosePlay", "Single", "LevelScene", 0},
                                           Step{"ChoosePlay", "TwoPlayers", "ChooseMapAndPlayerScene", 1},
                                           Step{"ChoosePlay", "Weapons", "WeaponScene", -1},
                                           Step{"ChoosePlay", "Back", "HomeScene", -1},
                                           Step{"LevelScene", "Back", "ChoosePlay", -1}));

TEST_F(MenuFlowTest, WeaponsButtonLogsTheArmoryLine) {
    open("ChoosePlay");
    engine::Log::Capture log;
    click("Canvas/Weapons");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Load scene Armory")) << "expected the weapon-scene line";
}

TEST_F(MenuFlowTest, EachLevelButtonStoresItsLevel) {
    for (int level = 1; level <= 3; ++level) {
        // The click in the previous round left the map scene running, so each level starts again
        // from a clean state.
        reset();
        engine::installMediaFrameHook();
        open("LevelScene");
        click("Canvas/Level" + std::to_string(level));
        EXPECT_EQ(Setting::Level, level) << "expected level " << level << " stored";
        EXPECT_EQ(scene().name(), "ChooseMapAndPlayerScene") << "expected the map scene after level " << level;
    }
}

TEST_F(MenuFlowTest, LevelOutsideTheRangeIsLoggedAndClamped) {
    open("LevelScene");
    auto* c = scene().findComponent<VantorLevelController>();
    ASSERT_NE(c, nullptr) << "expected the level controller";
    // Pairs of level asked for and level kept. The range is 1 to 3: 0 and -4 rise to 1, 4 and 99
    // drop to 3.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {-4, 1}, {4, 3}, {99, 3}};
    for (const auto& [asked, kept] : cases) {
        engine::Log::Capture log;
        // No frame runs between these calls, so the scene change they ask for is not carried out
        // and the controller pointer stays usable.
        c->LoadSceneChooseMapAndNumberPlayer(asked);
        EXPECT_EQ(Setting::Level, kept) << "expected level " << asked << " kept as " << kept;
        // The capture is new in each round, so exactly one warning is expected per call rather
        // than a growing total.
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << "expected level " << asked << " reported";
    }
}

// Every button of every menu scene is bound: a click plays the click sound once and logs no
// problem (a binding naming a missing object, component or operation is logged as an error).
TEST_F(MenuFlowTest, EveryButtonIsBoundAndClicks) {
    // Buttons each scene offers: play and the two toggles; single, two players, weapons and back;
    // three levels and back; map left and right, fewer and more players, start and back; back.
    const std::vector<std::pair<const char*, size_t>> scenes = {
        {"HomeScene", 3}, {"ChoosePlay", 4}, {"LevelScene", 4}, {"ChooseMapAndPlayerScene", 6}, {"WeaponScene", 1}};
    for (const auto& [name, count] : scenes) {
        open(name);
        // Paths are kept as text because the reset before each click destroys the button objects
        // they were read from.
        std::vector<std::string> paths;
        for (engine::UiButton* b : scene().findComponents<engine::UiButton>()) {
            std::string path = b->object().name();
            // Goes up the parents and puts each name in front, which gives a path such as
            // Canvas/Play that click() can find again.
            for (engine::SceneObject* p = b->object().parent(); p; p = p->parent()) path = p->name() + "/" + path;
            paths.push_back(path);
        }
        // Catches a button lost from or added to a scene, which the click loop alone would not
        // notice.
        EXPECT_EQ(paths.size(), count) << "expected " << count << " buttons in " << name;
        for (const std::string& path : paths) {
            reset();
            engine::StoredSettings::deleteAll();  // a sound toggle clicked before switched the effects off
            engine::installMediaFrameHook();
            open(name);
            // Capture and click count start after the scene has opened, so only what this one
            // click causes is measured.
            engine::Log::Capture log;
            const int before = clicks();
            click(path);
            EXPECT_EQ(clicks(), before + 1) << "expected one click sound from " << path << " in " << name;
            EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << "expected no error from " << path << " in " << name;
        }
        // The sound player made by open() survives scene loads, so it has to go before the next
        // scene's open() makes another.
        reset();
        engine::installMediaFrameHook();
    }
}

TEST_F(MenuFlowTest, EverySceneCarriesTheLongLivedPlayersAndAnnouncesItself) {
    for (const char* name : {"HomeScene", "ChoosePlay", "LevelScene", "ChooseMapAndPlayerScene", "WeaponScene"}) {
        // Starts before the scene opens, so problems during loading and the first two frames are
        // caught too.
        engine::Log::Capture log;
        open(name);
        for (const char* standIn : {"SoundControllerStand-in", "MusicBackgroundStand-in", "AdsStand-in"})
            EXPECT_NE(scene().find(standIn), nullptr) << "expected " << name << " to include the template of " << standIn;
        EXPECT_TRUE(log.contains("Scene loaded: " + std::string(name))) << "expected " << name << " announced";
        // Joins the text of every line above Info level into one string, so that a failure shows
        // the problems themselves and not just their number.
        std::string problems;
        for (const auto& line : log.lines())
            if (line.level != engine::LogLevel::Info) problems += line.text + "\n";
        EXPECT_EQ(problems, "") << "expected " << name << " to load without a problem";
        reset();
        engine::installMediaFrameHook();
    }
}

}  // namespace

namespace {

// A scene and the one running after Escape; the same name twice means that Escape changes nothing.
struct EscapeCase {
    const char* scene;
    const char* after;
};

class MenuEscapeTest : public MenuFixture, public ::testing::WithParamInterface<EscapeCase> {};

// Escape goes back the way each scene's back button does; on the home scene it does nothing.
TEST_P(MenuEscapeTest, EscapeGoesBackLikeTheBackButton) {
    // Mode 1 makes the map scene go back to ChoosePlay; in mode 0 it would return to LevelScene
    // and its row would not hold.
    Setting::TypeGame = 1;
    open(GetParam().scene);
    const int before = clicks();
    engine::InputEvent e;
    e.type = engine::InputEventType::KeyDown;
    e.key = engine::Input::keyFromName("Escape");
    engine::Input::apply(e);
    frames(3);
    EXPECT_EQ(scene().name(), GetParam().after) << "expected Escape in " << GetParam().scene << " to lead to "
                                                << GetParam().after;
    // The std::string makes this compare the texts; two plain char pointers would be compared by
    // address.
    const bool moved = std::string(GetParam().scene) != GetParam().after;
    EXPECT_EQ(clicks(), before + (moved ? 1 : 0)) << "expected the click sound exactly when a back button was used";
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuEscapeTest,
                         ::testing::Values(EscapeCase{"HomeScene", "HomeScene"}, EscapeCase{"ChoosePlay", "HomeScene"},
                                           EscapeCase{"LevelScene", "ChoosePlay"},
                                           EscapeCase{"ChooseMapAndPlayerScene", "ChoosePlay"},
                                           EscapeCase{"WeaponScene", "ChoosePlay"}));

}  // namespace
