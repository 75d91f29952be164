// The weapon scene: the gold total opens entries 0-8 (slots 3-11) at 3, 7, 12, 18, 24, 32, 45, 60, 90.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/menus/WeaponSceneController.h"

namespace {

// The parameter pairs a gold total with the number of entries that must be open. Entries open from
// the front, so a count of 3 means entries 0, 1 and 2.
class WeaponSceneTest : public MenuFixture, public ::testing::WithParamInterface<std::pair<std::int32_t, int>> {
protected:
    // Pictures of our own stand in for the weapon pictures, so that each entry's open picture is
    // a distinct, loadable sprite.
    void openWithGold(std::int32_t gold) {
        Setting::Gold = gold;
        makeSoundController();
        ASSERT_TRUE(scene().loadNow("WeaponScene"));
        auto* c = scene().findComponent<WeaponSceneController>();
        ASSERT_NE(c, nullptr) << "expected the weapon scene's controller";
        ASSERT_EQ(c->imageWeapon.size(), 9u) << "expected nine weapon images";
        ASSERT_EQ(c->unlockWeapon.size(), 9u) << "expected nine lock overlays";
        // The pictures are swapped after loading, when the controller exists, and before the
        // frames in which it can show them.
        c->listSpriteWeapon.clear();
        for (int k = 0; k < 9; ++k) c->listSpriteWeapon.push_back(engine::AssetStore::load<engine::Sprite>(open(k)));
        frames(2);
    }
    static std::string open(int k) {
        static const char* names[] = {"arrow_left", "arrow_right", "back",     "plus",       "minus",
                                      "play",       "one_player",  "two_players", "weapons"};
        return std::string("ui/menus/icon_") + names[k] + ".svg";
    }
    // Entry k sits on the card numbered k + 3, from Weapon3 for entry 0 to Weapon11 for entry 8.
    static std::string card(int k) { return "Canvas/Weapon" + std::to_string(k + 3); }
    // A card without a Lock object counts as unlocked, just like one whose lock is hidden.
    bool lockShown(int k) {
        engine::SceneObject* lock = at(card(k))->findChild("Lock");
        return lock && lock->activeInHierarchy();
    }
};

TEST_P(WeaponSceneTest, OpensEntriesUpToTheFirstThresholdNotReached) {
    const auto [gold, openEntries] = GetParam();
    openWithGold(gold);
    for (int k = 0; k < 9; ++k) {
        // At gold 44 the thresholds 3, 7, 12, 18, 24 and 32 are reached, so entries 0 to 5 are
        // open and 6 to 8 locked. The local variable hides the path helper, hence this->open
        // below.
        const bool open = k < openEntries;
        EXPECT_EQ(lockShown(k), !open) << "expected entry " << k << (open ? " open" : " locked") << " at gold " << gold;
        if (open)
            EXPECT_EQ(pictureAt(card(k) + "/Picture"), this->open(k)) << "expected entry " << k << "'s open picture";
        else
            EXPECT_NE(pictureAt(card(k) + "/Picture"), this->open(k)) << "expected entry " << k << " not to show it";
    }
    EXPECT_EQ(textAt("Canvas/Gold/Value"), std::to_string(gold)) << "expected the gold total in the text tagged CoinWeapon";
}

// Pairs such as 44 and 45, 59 and 60, or 89 and 90 sit on both sides of a threshold, so reaching
// it exactly must already open the entry.
INSTANTIATE_TEST_SUITE_P(Gold, WeaponSceneTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{2, 0}, std::pair{3, 1}, std::pair{11, 2},
                                           std::pair{12, 3}, std::pair{44, 6}, std::pair{45, 7}, std::pair{59, 7},
                                           std::pair{60, 8}, std::pair{89, 8}, std::pair{90, 9}, std::pair{1000, 9}));

class WeaponBackTest : public MenuFixture {};

TEST_F(WeaponBackTest, BackReturnsToTheModeScene) {
    open("WeaponScene");
    click("Canvas/Back");
    EXPECT_EQ(scene().name(), "ChoosePlay") << "expected back to the mode scene";
}

}  // namespace
