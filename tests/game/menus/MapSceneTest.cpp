// The map-and-players scene as the player uses it: paging through the maps, locked pictures and
// unlock texts by gold, the characters-per-team cycle, starting and going back.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/menus/VantorChooseMapAndPlayerController.h"

namespace {

// Drives the map scene through its buttons and reads the result back from the shown texts and
// pictures, the controller and Setting. Gold goes into Setting before the scene opens, the player
// pages or cycles with click(), and Start either refuses or copies the choices to Setting and
// loads the match. The tables of cases probe the gold thresholds 3, 10, 30, 50 and 70, which open
// maps 1 to 5, while map 0 is open from the start.
const std::string kPanel = "Canvas/MapPanel";

class MapSceneTest : public MenuFixture {
protected:
    // The gold has to be set before the scene opens, because the scene shows and logs the total as
    // it starts.
    void openWithGold(std::int32_t gold) {
        Setting::Gold = gold;
        open("ChooseMapAndPlayerScene");
    }
    // Looked up afresh on each call, since a pointer kept from before a scene change would be
    // stale.
    VantorChooseMapAndPlayerController* controller() {
        return scene().findComponent<VantorChooseMapAndPlayerController>();
    }
    engine::SceneObject* unlockBox() { return at(kPanel)->findChild("UnlockInfo"); }
    // A missing box counts as hidden. Hidden means inactive itself or through a parent.
    bool unlockShown() { return unlockBox() && unlockBox()->activeInHierarchy(); }
    std::string unlockText() {
        engine::SceneObject* v = unlockBox() ? unlockBox()->findChild("Value") : nullptr;
        auto* t = v ? v->getComponent<engine::UiText>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// Pages right from map 0 until `map` is shown.
    void pageTo(int map) {
        // One click per map, so map 5 takes five. Locked maps can be paged onto and past, and the
        // count is right only when map 0 is showing.
        for (int i = 0; i < map; ++i) click(kPanel + "/NextMap");
    }
};

TEST_F(MapSceneTest, StartsOnMapZeroWithThreePerTeamAndShowsTheGold) {
    openWithGold(9);
    EXPECT_EQ(textAt(kPanel + "/MapName"), "Cream") << "expected map 0 named first";
    EXPECT_EQ(pictureAt(kPanel + "/MapImage"), "maps/Cream_preview.png") << "expected the open picture of map 0";
    EXPECT_EQ(textAt("Canvas/PlayersPanel/Number"), "3") << "expected 3 characters per team at the start";
    EXPECT_EQ(textAt("Canvas/Gold/Value"), "9") << "expected the gold total in the text tagged ValueCoin";
    EXPECT_FALSE(unlockShown()) << "expected the unlock box hidden on map 0";
}

TEST_F(MapSceneTest, LogsTheGoldTotalWhenItStarts) {
    // The capture has to exist before the scene opens, as the lines are logged during loading and
    // the first frames.
    engine::Log::Capture log;
    openWithGold(17);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Gold hien tai la 17")) << "expected the gold total logged";
    EXPECT_TRUE(log.contains("Scene loaded: ChooseMapAndPlayerScene")) << "expected the scene announced";
}

// One row of the picture test: with this much gold, is this map open? The unlock text is compared
// only for locked maps, so open rows leave it empty.
struct MapCase {
    std::int32_t gold;
    int map;
    bool open;
    const char* unlockText;  // shown in the unlock box when locked
};

class MapPictureTest : public MapSceneTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapPictureTest, ShowsOpenOrLockedPictureNameAndUnlockText) {
    const MapCase c = GetParam();
    openWithGold(c.gold);
    pageTo(c.map);
    const std::string name(VantorChooseMapAndPlayerController::MapNames[static_cast<size_t>(c.map)]);
    EXPECT_EQ(textAt(kPanel + "/MapName"), name) << "expected map " << c.map << " named";
    // At gold 0, map 1 is Cookie and locked, which gives maps/Cookie_preview_locked.png; from 3
    // gold on it is maps/Cookie_preview.png.
    EXPECT_EQ(pictureAt(kPanel + "/MapImage"), "maps/" + name + (c.open ? "_preview.png" : "_preview_locked.png"))
        << "expected the " << (c.open ? "open" : "locked") << " picture of map " << c.map << " at gold " << c.gold;
    EXPECT_EQ(unlockShown(), !c.open) << "expected the unlock box " << (c.open ? "hidden" : "shown");
    // A plain white tint means the start button looks usable; any other colour counts as greyed.
    const engine::Color start = at("Canvas/Start")->getComponent<engine::UiImage>()->color;
    EXPECT_EQ(start == engine::Color::white(), c.open) << "expected the start button " << (c.open ? "plain" : "greyed");
    if (!c.open) {
        EXPECT_EQ(unlockText(), c.unlockText) << "expected the unlock text of map " << c.map;
    }
}

// Rows sit on both sides of a threshold where it matters: map 2 is locked at 9 and open at 10, map
// 5 locked at 69 and open at 70. Texts are compared exactly, so the leading space in " x 10"
// counts.
INSTANTIATE_TEST_SUITE_P(GoldAndMap, MapPictureTest,
                         ::testing::Values(MapCase{0, 0, true, ""}, MapCase{0, 1, false, "x 3"},
                                           MapCase{0, 2, false, " x 10"}, MapCase{0, 5, false, "x 70"},
                                           MapCase{9, 1, true, ""}, MapCase{9, 2, false, " x 10"},
                                           MapCase{10, 2, true, ""}, MapCase{29, 3, false, "x 30"},
                                           MapCase{50, 4, true, ""}, MapCase{69, 5, false, "x 70"},
                                           MapCase{70, 5, true, ""}));

TEST_F(MapSceneTest, PagingWrapsBothWays) {
    openWithGold(0);
    click(kPanel + "/PreviousMap");
    EXPECT_EQ(controller()->indexMap, 5) << "expected paging left from map 0 to show map 5";
    EXPECT_EQ(textAt(kPanel + "/MapName"), "Icecream") << "expected map 5's name";
    click(kPanel + "/NextMap");
    EXPECT_EQ(controller()->indexMap, 0) << "expected paging right from map 5 to show map 0";
    EXPECT_EQ(textAt(kPanel + "/MapName"), "Cream") << "expected map 0's name";
    EXPECT_FALSE(unlockShown()) << "expected the unlock box hidden again on map 0";
}

// Five clicks up from the starting 3 come round to 3 again, which is where the downward half
// begins: 2, 1, then round to 5.
TEST_F(MapSceneTest, NextPlayerCyclesThroughOneToFive) {
    openWithGold(0);
    const std::vector<std::string> expected = {"4", "5", "1", "2", "3"};
    for (const std::string& e : expected) {
        click("Canvas/PlayersPanel/MorePlayers");
        EXPECT_EQ(textAt("Canvas/PlayersPanel/Number"), e) << "expected the cycle 3, 4, 5, 1, 2, 3";
    }
    const std::vector<std::string> down = {"2", "1", "5"};
    for (const std::string& e : down) {
        click("Canvas/PlayersPanel/FewerPlayers");
        EXPECT_EQ(textAt("Canvas/PlayersPanel/Number"), e) << "expected the cycle down 3, 2, 1, 5";
    }
}

TEST_F(MapSceneTest, StartOnALockedMapIsRefused) {
    openWithGold(0);
    click(kPanel + "/NextMap");
    // Counted after paging, so that the click on NextMap is not taken for the one on Start.
    const int before = clicks();
    click("Canvas/Start");
    frames(2);
    EXPECT_EQ(scene().name(), "ChooseMapAndPlayerScene") << "expected no match on the locked map 1";
    EXPECT_EQ(Setting::IndexMap, 0) << "expected the map choice untouched";
    EXPECT_EQ(Setting::NumberPlayer, 0) << "expected the team size untouched (0 means no menu chose)";
    EXPECT_EQ(clicks(), before + 1) << "expected the click sound even when refused";
}

TEST_F(MapSceneTest, StartOnAnOpenMapStoresTheChoicesAndLoadsTheMatch) {
    Setting::TypeGame = 1;
    // 9 gold opens maps 0 and 1 but not map 2, so the map one page to the right may be started.
    openWithGold(9);
    click(kPanel + "/NextMap");
    click("Canvas/PlayersPanel/FewerPlayers");
    click("Canvas/Start");
    EXPECT_EQ(Setting::IndexMap, 1) << "expected map 1 chosen";
    EXPECT_EQ(Setting::NumberPlayer, 2) << "expected 2 characters per team chosen";
    EXPECT_EQ(Setting::TypeGame, 1) << "expected the mode kept";
    EXPECT_EQ(scene().name(), "GamePlayScene") << "expected the match scene loaded";
}

struct BackCase {
    int typeGame;
    const char* target;
};

class MapBackTest : public MapSceneTest, public ::testing::WithParamInterface<BackCase> {};

// Back retraces the way in: mode 0 reaches this scene through the level scene, mode 1 straight
// from the mode scene.
TEST_P(MapBackTest, BackReturnsByMode) {
    Setting::TypeGame = GetParam().typeGame;
    openWithGold(0);
    click("Canvas/Back");
    EXPECT_EQ(scene().name(), GetParam().target) << "expected back in mode " << GetParam().typeGame;
}

INSTANTIATE_TEST_SUITE_P(Modes, MapBackTest,
                         ::testing::Values(BackCase{0, "LevelScene"}, BackCase{1, "ChoosePlay"}));

TEST_F(MapSceneTest, OpenMapsFollowTheGoldThresholds) {
    // Pairs of gold and open maps, just below and at each threshold: 29 gold opens 3 maps, 30
    // opens 4. Beyond 70 the count stays at 6, however much gold there is.
    const std::vector<std::pair<std::int32_t, int>> cases = {{0, 1},  {2, 1},  {3, 2},  {9, 2},  {10, 3}, {29, 3},
                                                             {30, 4}, {49, 4}, {50, 5}, {69, 5}, {70, 6}, {5000, 6}};
    for (const auto& [gold, open] : cases)
        EXPECT_EQ(VantorChooseMapAndPlayerController::OpenMapsForGold(gold), open)
            << "expected " << open << " open maps at gold " << gold;
}

TEST_F(MapSceneTest, MissingPicturesAreLoggedAndPagingGoesOn) {
    Setting::Gold = 0;
    makeSoundController();
    // Loaded without open(), which would run two frames at once; the picture list has to be cut
    // before the controller's first frame.
    ASSERT_TRUE(scene().loadNow("ChooseMapAndPlayerScene"));
    controller()->listSpriteMap.resize(3);  // the locked pictures are gone
    engine::Log::Capture log;
    frames(2);
    click(kPanel + "/NextMap");
    // Map 1 is locked at 0 gold, and its locked picture is looked for at entry 6, beyond the 3
    // entries kept.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "listSpriteMap entry 6")) << "expected the missing entry named";
    EXPECT_EQ(textAt(kPanel + "/MapName"), "Cookie") << "expected the name shown anyway";
    EXPECT_TRUE(unlockShown()) << "expected the unlock box shown anyway";
}

}  // namespace
