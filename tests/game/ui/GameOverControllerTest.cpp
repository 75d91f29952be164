// The game-over panel: banners, medals, gold and unlocks after a won single-player match, and
// leaving for the home scene.
#include <string>
#include <vector>

#include "game/match/ReadWriteFileText.h"
#include "tests/game/ui/HudFixture.h"

// The expected count is the survivors minus the team size beyond three, but at least 1. For 4 of 5
// that is 4 - 2 = 2; for 1 of 5 it would be -1 and is raised to 1. Teams of three or fewer lose
// nothing, so 2 of 2 gives 2.
TEST(GameOverMedals, MedalCountCountsSurvivorsLessCharactersBeyondTheThird) {
    struct Case {
        int survivors, numberPlayer, medals;
    };
    const std::vector<Case> cases{{3, 3, 3}, {2, 3, 2}, {1, 3, 1}, {4, 5, 2}, {5, 5, 3}, {3, 5, 1},
                                  {1, 5, 1}, {2, 2, 2}, {1, 1, 1}, {4, 4, 3}, {2, 4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(GameOverController::MedalCount(c.survivors, c.numberPlayer), c.medals)
            << "expected " << c.medals << " medals for " << c.survivors << " survivors of " << c.numberPlayer;
}

// Adds to the HUD fixture a way to end a match and to read back the medals and stored values.
// winGreen() needs makeHud() to have run, because it works on the match and UI objects directly.
class GameOverFixture : public HudFixture {
protected:
    /// Ends a match with `survivors` green characters left of `numberPlayer` per team.
    void winGreen(int survivors, int numberPlayer, int typeGame = 0) {
        match_->typeGame = typeGame;
        match_->numberPlayer = numberPlayer;
        // The survivors must be in the scene before the panel is shown, since the medals depend on
        // how many are left. The index keeps their names distinct.
        for (int i = 0; i < survivors; ++i) addCharacter("Player", "Green" + std::to_string(i));
        ui_->ShowPanelGameOver(0);
    }
    // Returns the sprites in medal order as bare pointers, to be compared by identity with the won
    // and missed pictures.
    std::vector<engine::Sprite*> medalPictures() const {
        std::vector<engine::Sprite*> out;
        for (const auto& m : gameOver_->imgMedal) out.push_back(m->getComponent<engine::UiImage>()->sprite.get());
        return out;
    }
    // Reads a setting in its text form; the gold total is kept as decimal text, so 12 is compared
    // as "12".
    static std::string stored(std::string_view key) { return ReadWriteFileText::GetStringFromSettings(key); }
};

TEST_F(GameOverFixture, SinglePlayerWinShowsMedalsAndCreditsAsMuchGold) {
    struct Case {
        int survivors, numberPlayer, medals;
    };
    for (const Case& c : std::vector<Case>{{3, 3, 3}, {2, 3, 2}, {1, 3, 1}, {4, 5, 2}}) {
        SCOPED_TRACE(std::to_string(c.survivors) + " of " + std::to_string(c.numberPlayer));
        // The cases share one test body, so each starts from a reset and builds its own HUD;
        // otherwise characters of the previous case could count as survivors.
        reset();
        engine::StoredSettings::setInt("pref_sound", 1);
        makeHud(0);
        // The stored total and the running one start equal here.
        // CreditAddsToTheStoredTotalWhenNoMenuLoadedIt covers the case where they differ.
        ReadWriteFileText::SaveStringToSettings(Data::_Gold, "10");
        Setting::Gold = 10;
        winGreen(c.survivors, c.numberPlayer);
        EXPECT_TRUE(shown(3)) << "expected the game-over panel shown";
        EXPECT_TRUE(gameOver_->imgTeam[0]->activeSelf()) << "expected the green banner";
        EXPECT_FALSE(gameOver_->imgTeam[1]->activeSelf()) << "expected no blue banner";
        EXPECT_EQ(plays("Green_Win"), 1) << "expected the green win sound";
        const std::vector<engine::Sprite*> pictures = medalPictures();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(gameOver_->imgMedal[i]->activeSelf()) << "expected medal " << i << " shown";
            // Missed medals stay visible with another picture: for 2 of 3, positions 0 and 1 show
            // the won picture and position 2 the missed one.
            EXPECT_EQ(pictures[i], i < c.medals ? medalWon_.get() : medalMissed_.get())
                << "expected medal " << i << (i < c.medals ? " won" : " missed");
        }
        EXPECT_EQ(stored(Data::_Gold), std::to_string(10 + c.medals)) << "expected the gold total stored as text";
        EXPECT_EQ(Setting::Gold, 10 + c.medals) << "expected the running gold total raised";
    }
}

// The string has twelve fields. The first three are 1 in every case, and one more follows for each
// threshold reached out of 3, 7, 12, 18, 24, 32, 45, 60 and 90. A total of 44 reaches six of them
// and gives nine ones; 45 gives ten.
TEST_F(GameOverFixture, NewGoldTotalRewritesTheUnlockString) {
    struct Case {
        int before;
        int survivors;
        const char* unlock;
    };
    const std::vector<Case> cases{
        {0, 1, "1*1*1*0*0*0*0*0*0*0*0*0"}, {1, 2, "1*1*1*1*0*0*0*0*0*0*0*0"},
        {5, 2, "1*1*1*1*1*0*0*0*0*0*0*0"}, {10, 2, "1*1*1*1*1*1*0*0*0*0*0*0"},
        {21, 3, "1*1*1*1*1*1*1*1*0*0*0*0"}, {43, 1, "1*1*1*1*1*1*1*1*1*0*0*0"},
        {44, 1, "1*1*1*1*1*1*1*1*1*1*0*0"}, {59, 1, "1*1*1*1*1*1*1*1*1*1*1*0"},
        {88, 2, "1*1*1*1*1*1*1*1*1*1*1*1"}, {500, 3, "1*1*1*1*1*1*1*1*1*1*1*1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.before) + " plus " + std::to_string(c.survivors));
        reset();
        makeHud(0);
        ReadWriteFileText::SaveStringToSettings(Data::_Gold, std::to_string(c.before));
        // Starts with all fields open, so the result can match only if the string is rebuilt from
        // the total and fields can return to 0.
        ReadWriteFileText::SaveStringToSettings(Data::_LinkPic, "1*1*1*1*1*1*1*1*1*1*1*1");
        Setting::Gold = c.before;
        // With three characters per team the medals equal the survivors, so the new total is
        // before plus survivors, for example 1 + 2 = 3.
        winGreen(c.survivors, 3);
        EXPECT_EQ(stored(Data::_LinkPic), c.unlock) << "expected the unlock string for the new total alone";
    }
}

TEST_F(GameOverFixture, CreditAddsToTheStoredTotalWhenNoMenuLoadedIt) {
    makeHud(0);
    ReadWriteFileText::SaveStringToSettings(Data::_Gold, "40");
    Setting::Gold = 0;  // the match scene was started directly
    winGreen(2, 3);
    // Credit is based on the stored text, not on the running value, which is 0 here. The new total
    // of 42 passes the threshold of 32 but not 45, which gives the nine ones checked next.
    EXPECT_EQ(stored(Data::_Gold), "42") << "expected the stored 40 raised by 2, not replaced by 0 + 2";
    EXPECT_EQ(stored(Data::_LinkPic), "1*1*1*1*1*1*1*1*1*0*0*0") << "expected the unlocks of a 42 total";
}

TEST_F(GameOverFixture, BlueWinsAndTwoPlayerWinsStoreNothing) {
    struct Case {
        const char* name;
        int typeGame;
        int winner;
        bool greenBanner;
    };
    for (const Case& c : std::vector<Case>{{"blue, single player", 0, 1, false},
                                           {"blue, two players", 1, 1, false},
                                           {"green, two players", 1, 0, true}}) {
        SCOPED_TRACE(c.name);
        reset();
        engine::StoredSettings::setInt("pref_sound", 1);
        makeHud(c.typeGame);
        Setting::Gold = 7;
        // The medals are switched on beforehand, so finding them hidden later shows that the panel
        // itself turned them off.
        for (auto& m : gameOver_->imgMedal) m->setActive(true);
        addCharacter(c.winner == 0 ? "Player" : "Enemy", "Survivor");
        match_->numberPlayer = 1;
        ui_->ShowPanelGameOver(c.winner);
        EXPECT_EQ(gameOver_->imgTeam[0]->activeSelf(), c.greenBanner) << "expected the winner's banner only";
        EXPECT_EQ(gameOver_->imgTeam[1]->activeSelf(), !c.greenBanner) << "expected the winner's banner only";
        EXPECT_EQ(plays(c.greenBanner ? "Green_Win" : "Blue_Win"), 1) << "expected the winner's sound";
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(gameOver_->imgMedal[i]->activeSelf()) << "expected medal " << i << " hidden";
        // Checks that the key is absent, not just unchanged: this test saves no gold itself, so
        // any entry would come from the panel.
        EXPECT_FALSE(engine::StoredSettings::hasKey(Data::_Gold)) << "expected no gold stored";
        EXPECT_FALSE(engine::StoredSettings::hasKey(Data::_LinkPic)) << "expected no unlock string stored";
        EXPECT_EQ(Setting::Gold, 7) << "expected the running gold total unchanged";
    }
}

namespace {

// Shows the game-over panel from inside a frame tick, at the press that ends the match.
class EndOnPress : public engine::Component {
public:
    // Stays null until the HUD exists; OnTick does nothing before that.
    VantorUIManager* ui = nullptr;

protected:
    void OnTick() override {
        // The ended flag lets this fire once. Without it, the second press, which is meant for the
        // panel, would show the panel again.
        if (ui && engine::Input::pointerDown() && !ended) {
            ended = true;
            ui->ShowPanelGameOver(1);
        }
    }

private:
    bool ended = false;
};

}  // namespace

TEST_F(GameOverFixture, APressLeavesForHomeButNotThePressThatShowedThePanel) {
    // Created before the panel, so that it ticks first and the panel's own tick follows in the
    // same frame as the press that ended the match.
    engine::TypeRegistry::instance().add<EndOnPress>("EndOnPress");
    auto* trigger = scene().createObject("Trigger")->addComponent<EndOnPress>();
    makeHud(0);
    trigger->ui = ui_;
    // One frame active and one inactive puts the panel's first start behind it. When it is shown
    // again it ticks in the same frame as the press, which is the situation under test.
    ui_->listDialog[3]->setActive(true);  // the panel has started once before
    frame();
    ui_->listDialog[3]->setActive(false);
    frame();
    // This press reaches both objects in one frame: the trigger shows the panel, and the panel
    // then ticks while the pointer still counts as just pressed. It has to ignore that press.
    pointer(engine::InputEventType::PointerDown);
    frame();
    ASSERT_NE(scene().name(), "HomeScene") << "expected the press that showed the panel not to leave it";
    ASSERT_TRUE(shown(3)) << "expected the press to end the match and show the panel";
    // The release comes first so that the next PointerDown is a separate press; it must not leave
    // the panel by itself.
    pointer(engine::InputEventType::PointerUp);
    frames(2);
    ASSERT_NE(scene().name(), "HomeScene") << "expected the release not to leave the panel";
    EXPECT_TRUE(shown(3)) << "expected the panel still showing";

    pointer(engine::InputEventType::PointerDown);
    frame();
    EXPECT_EQ(scene().name(), "HomeScene") << "expected the next press to load the home scene";
    EXPECT_NE(scene().find("HomeSceneMarker"), nullptr) << "expected the home scene's objects loaded";
}
