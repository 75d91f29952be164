// The map-and-players scene with the player's own maps: after the six built-in maps come the user
// maps by name, each showing its own picture and name, open whatever the gold, and starting the
// match on map index 6 and on.
#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/match/UserMaps.h"
#include "game/menus/VantorChooseMapAndPlayerController.h"

namespace {

// Common start of the object paths for the map picture, the name and the paging buttons.
const std::string kPanel = "Canvas/MapPanel";

/// Writes a width x height RGBA PNG whose lower `groundRows` rows are solid.
bool writeGroundPng(const std::filesystem::path& file, int width, int height, int groundRows) {
    // The surface belongs to this function and must be freed on the way out; when it cannot be
    // created there is nothing to free and the result is false.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int row = 0; row < height; ++row) {
        // Rows are addressed through pitch, since SDL may pad a row beyond width * 4 bytes.
        auto* p = static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch;
        // Row 0 is the top of the picture, so the test counts from the bottom. With height 256 and
        // groundRows 85, rows 171 to 255 are solid.
        const bool solid = height - 1 - row < groundRows;
        for (int x = 0; x < width; ++x) {
            p[x * 4 + 0] = 90;
            p[x * 4 + 1] = 160;
            p[x * 4 + 2] = 70;
            p[x * 4 + 3] = solid ? 255 : 0;
        }
    }
    SDL_UnlockSurface(s);
    // The result is kept until the surface is freed, so a failed save releases it too.
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

class UserMapMenuTest : public MenuFixture {
protected:
    // The base SetUp runs first because the maps folder is created below dir_. UserMaps is reset
    // here and again in TearDown, so that no list carries over between tests.
    void SetUp() override {
        MenuFixture::SetUp();
        UserMaps::Reset();
        std::filesystem::create_directories(dir_ / "maps");
    }
    void TearDown() override {
        UserMaps::Reset();
        MenuFixture::TearDown();
    }
    // Call this before openWithGold(), so that the picture is in the folder when the scene opens.
    // A failed write is reported here, but the assertion leaves just this helper and the test body
    // goes on.
    void addMap(const std::string& file, int w = 512, int h = 256) {
        ASSERT_TRUE(writeGroundPng(dir_ / "maps" / file, w, h, h / 3)) << "expected " << file << " written";
    }
    // The gold is set before the scene opens, so the locks are worked out from it from the start.
    void openWithGold(std::int32_t gold) {
        Setting::Gold = gold;
        open("ChooseMapAndPlayerScene");
    }
    // Searches the active scene on each call, so no pointer is kept across a scene change. The
    // result is null when the scene has no such controller.
    VantorChooseMapAndPlayerController* controller() {
        return scene().findComponent<VantorChooseMapAndPlayerController>();
    }
    // The panel itself must exist, since its result is used unchecked; a missing UnlockInfo box
    // counts as not shown.
    bool unlockShown() {
        engine::SceneObject* box = at(kPanel)->findChild("UnlockInfo");
        return box && box->activeInHierarchy();
    }
    // Returns the bare sprite pointer so that tests can compare identity with a list entry's
    // preview. Null means a missing object, a missing image or no sprite.
    const engine::Sprite* shownPicture() {
        engine::SceneObject* o = at(kPanel + "/MapImage");
        auto* i = o ? o->getComponent<engine::UiImage>() : nullptr;
        return i ? i->sprite.get() : nullptr;
    }
};

}  // namespace

TEST_F(UserMapMenuTest, PagesThroughBuiltInThenUserMapsAndWraps) {
    // Written in reverse name order, so a list kept in the order of creation would fail the name
    // checks below.
    addMap("zigzag.png");
    addMap("Crater.png", 1024, 256);
    openWithGold(0);
    ASSERT_NE(controller(), nullptr) << "expected the menu controller";
    EXPECT_EQ(controller()->TotalMaps(), 8) << "expected six built-in and two user maps";
    // Position n in this list is map index 6 + n: Crater is map 6 and zigzag is map 7.
    const std::vector<UserMaps::Entry>& list = UserMaps::List();
    ASSERT_EQ(list.size(), 2u) << "expected both pictures listed";

    for (int i = 0; i < 6; ++i) click(kPanel + "/NextMap");
    EXPECT_EQ(controller()->indexMap, 6) << "expected the first user map after map 5";
    EXPECT_EQ(textAt(kPanel + "/MapName"), "Crater") << "expected the user maps in name order";
    EXPECT_EQ(shownPicture(), list[0].preview.get()) << "expected the user map's own picture";
    EXPECT_FALSE(unlockShown()) << "expected a user map never locked, even with no gold";

    click(kPanel + "/NextMap");
    EXPECT_EQ(textAt(kPanel + "/MapName"), "zigzag") << "expected the second user map";
    EXPECT_EQ(shownPicture(), list[1].preview.get()) << "expected the second map's own picture";

    click(kPanel + "/NextMap");
    EXPECT_EQ(controller()->indexMap, 0) << "expected paging right from the last user map to show map 0";
    EXPECT_EQ(pictureAt(kPanel + "/MapImage"), "maps/Cream_preview.png") << "expected map 0's picture back";

    click(kPanel + "/PreviousMap");
    EXPECT_EQ(controller()->indexMap, 7) << "expected paging left from map 0 to show the last user map";
    EXPECT_EQ(textAt(kPanel + "/MapName"), "zigzag") << "expected the last user map's name";
    // Two steps left, 7 to 6 to 5, cross back from the user maps to the built-in ones.
    click(kPanel + "/PreviousMap");
    click(kPanel + "/PreviousMap");
    EXPECT_EQ(controller()->indexMap, 5) << "expected map 5 before the user maps";
    EXPECT_TRUE(unlockShown()) << "expected map 5 locked with no gold";
}

TEST_F(UserMapMenuTest, StartOnAUserMapChoosesItsIndex) {
    addMap("Valley.png");
    Setting::TypeGame = 1;
    openWithGold(0);
    // One step left from map 0 wraps to the last map, which is index 6 with a single user map.
    click(kPanel + "/PreviousMap");
    ASSERT_EQ(textAt(kPanel + "/MapName"), "Valley") << "expected the user map shown left of map 0";
    click("Canvas/PlayersPanel/MorePlayers");
    click("Canvas/Start");
    EXPECT_EQ(Setting::IndexMap, 6) << "expected the first user map chosen as map 6";
    EXPECT_EQ(Setting::NumberPlayer, 4) << "expected 4 characters per team chosen";
    EXPECT_EQ(scene().name(), "GamePlayScene") << "expected the match scene loaded";
}

TEST_F(UserMapMenuTest, RefusedPicturesAreNotPaged) {
    addMap("Small.png", 128, 64);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the scene opens.
    std::ofstream(dir_ / "maps" / "readme.txt") << "maps go here";
    // The capture has to exist before the scene opens, or refusals logged during opening would be
    // missed.
    engine::Log::Capture log;
    openWithGold(0);
    EXPECT_EQ(controller()->TotalMaps(), 6) << "expected only the built-in maps";
    click(kPanel + "/PreviousMap");
    EXPECT_EQ(controller()->indexMap, 5) << "expected paging left from map 0 to show map 5";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Small.png' refused: too small"))
        << "expected the small picture's refusal logged";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "readme.txt' refused: not a PNG"))
        << "expected the text file's refusal logged";
}
