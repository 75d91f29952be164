// The in-match interface: weapon records, the weapon bar and its rules, slot choice, turn dialogs.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/ai/AIEnemy.h"
#include "game/match/SavedProgress.h"
#include "game/match/ReadWriteFileText.h"
#include "tests/game/ui/HudFixture.h"

namespace {

// Sets the turn flags, weapon records and acting character of a match by hand and checks what the
// interface does with them. The helper here turns a list of records into a string such as
// 111000000000, one digit per slot, so that whole lists can be compared. The records decide which
// slots can be chosen, a chosen slot is handed to the match, and the turn dialogs set the flags
// that decide whether the weapon bar may open. The timed tests stop just before and just after a
// limit: 2 seconds for an automatic start, half a second more for the computer's move.
std::string openSlots(const std::vector<Gun>& records) {
    std::string s;
    for (const Gun& g : records) s += g.State ? '1' : '0';
    return s;
}

}  // namespace

TEST_F(HudFixture, RecordsComeFromTheStoredUnlockStringForBothTeams) {
    struct Case {
        const char* stored;
        const char* open;
    };
    const std::vector<Case> cases{
        {"", "111000000000"},
        {"1*1*1*1*1*0*0*0*0*0*0*0", "111110000000"},
        {"1*1*1*1*1*1*1*1*1*1*1*1", "111111111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        reset();
        engine::StoredSettings::setInt("pref_sound", 1);
        makeHud();
        // The empty case writes nothing after the reset, so it covers the default: slots 0 to 2
        // open.
        if (*c.stored) ReadWriteFileText::SaveStringToSettings(Data::_LinkPic, c.stored);
        ui_->LoadStatePickEnemy();
        ui_->LoadStatePickPlayer();
        for (const std::vector<Gun>* team : {&match_->listStateGunPlayer, &match_->listStateGunEnemy}) {
            ASSERT_EQ(team->size(), 12u) << "expected one record per unlock entry";
            EXPECT_EQ(openSlots(*team), c.open) << "expected the open slots of the stored string";
            for (int i = 0; i < 12; ++i) {
                EXPECT_EQ((*team)[i].Index, i) << "expected record " << i << " to describe slot " << i;
                EXPECT_EQ((*team)[i].Ammo, 1) << "expected ammunition 1 from the ammunition string";
            }
        }
    }
}

TEST_F(HudFixture, UnlockPickChangesTheStoredStringButNotThisMatchsRecords) {
    makeHud();
    // The order matters: the records are loaded from the all-open string first, and UnlockPick
    // then overwrites only what is stored. A list that followed the setting would read
    // 111000000000 in the checks below.
    ReadWriteFileText::SaveStringToSettings(Data::_LinkPic, "1*1*1*1*1*1*1*1*1*1*1*1");
    ui_->LoadStatePickEnemy();
    ui_->LoadStatePickPlayer();
    ui_->UnlockPick();
    EXPECT_EQ(ReadWriteFileText::GetStringFromSettings(Data::_LinkPic), "1*1*1*0*0*0*0*0*0*0*0*0")
        << "expected the default unlock string stored";
    EXPECT_EQ(openSlots(match_->listStateGunPlayer), "111111111111") << "expected this match's green records kept";
    EXPECT_EQ(openSlots(match_->listStateGunEnemy), "111111111111") << "expected this match's blue records kept";
    // Loading again picks up the new string. The result has twelve digits, not twenty-four, so the
    // load replaces the old list instead of adding to it.
    ui_->LoadStatePickPlayer();
    EXPECT_EQ(openSlots(match_->listStateGunPlayer), "111000000000") << "expected the next match to open slots 0-2";
}

TEST_F(HudFixture, WeaponBarToggleFollowsTheModeAndTheShotRules) {
    struct Case {
        const char* name;
        int typeGame;
        bool playerStart, enemyStart, checkHit, autoplay, showingBefore;
        bool showingAfter;
    };
    // Opening needs a running turn of a person, no shot yet and no automatic play. With typeGame 0
    // that means green's turn, with 1 either team's. Closing has no such conditions, which is why
    // a bar already showing goes away even after a shot.
    const std::vector<Case> cases{
        {"single player, green turn", 0, true, false, false, false, false, true},
        {"single player, computer's turn", 0, false, true, false, false, false, false},
        {"single player, no turn running", 0, false, false, false, false, false, false},
        {"two players, blue turn", 1, false, true, false, false, false, true},
        {"two players, green turn", 1, true, false, false, false, false, true},
        {"two players, no turn running", 1, false, false, false, false, false, false},
        {"after a shot this turn", 0, true, false, true, false, false, false},
        {"showing: a second press hides it", 0, true, false, false, false, true, false},
        {"showing after a shot: still hides", 1, false, true, true, false, true, false},
        {"computer plays both teams", 0, true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        engine::StoredSettings::setInt("pref_sound", 1);
        makeHud(c.typeGame);
        setRecords("1*1*1*0*0*0*0*0*0*0*0*0", "1*1*1*0*0*0*0*0*0*0*0*0");
        match_->gameState.IsPlayerStart = c.playerStart;
        match_->gameState.IsEnemyStart = c.enemyStart;
        // With no turn running this gives true, so in those cases only the two start flags can
        // keep the bar closed.
        match_->gameState.IsPlayer = !c.enemyStart;
        match_->checkHit = c.checkHit;
        VantorUIManager::AutoplayBothTeams = c.autoplay;
        // Set directly, so a case can begin with a bar that the rules would not have opened, as in
        // the one after a shot.
        ui_->listDialog[0]->setActive(c.showingBefore);
        ui_->ShowGun();
        EXPECT_EQ(shown(0), c.showingAfter) << "expected the weapon bar " << (c.showingAfter ? "shown" : "hidden");
        EXPECT_EQ(ui_->WeaponBarShowing(), c.showingAfter) << "expected WeaponBarShowing to report the bar";
        // The click comes from the press, not from its outcome: a refused toggle counts 1 as well.
        EXPECT_EQ(plays("Button_Click"), 1) << "expected the toggle to click once whatever it does";
    }
}

TEST_F(HudFixture, EachButtonShowsItsOwnSlotsPictureForTheActingTeam) {
    makeHud(1);
    // The teams differ at slots 0, 1, 2, 5 and 11, so showing the wrong team's records cannot
    // pass.
    setRecords("1*0*1*0*0*1*0*0*0*0*0*0", "0*1*0*0*0*0*0*0*0*0*0*1");
    engine::SceneObject* green = addCharacter("Player", "G");
    engine::SceneObject* blue = addCharacter("Enemy", "B");
    for (engine::SceneObject* acting : {green, blue}) {
        SCOPED_TRACE(acting->tag());
        // Nothing but the acting character changes between the rounds; IsPlayer stays as it was,
        // so the team has to come from playerSelected.
        match_->playerSelected = acting;
        ui_->LoadDataGun();
        const std::vector<Gun>& records =
            acting == green ? match_->listStateGunPlayer : match_->listStateGunEnemy;
        for (int i = 0; i < 12; ++i) {
            // Pictures come in pairs, open then locked. Slot 5 gives 2 * 5 + 0 = 10 for green,
            // where it is open, and 2 * 5 + 1 = 11 for blue, where it is locked.
            const size_t expected = 2 * i + (records[i].State ? 0 : 1);
            EXPECT_EQ(ui_->listImgButtonChooseGun[i]->sprite.get(), ui_->listSpriteButtonGun[expected].get())
                << "expected button " << i << " to show picture " << expected;
        }
    }
}

TEST_F(HudFixture, ChoosingAnOpenSlotHandsItOverAndClosesTheBar) {
    makeHud(1);
    // Slot 11 is open for blue alone and blue is acting, so the choice succeeds only if the blue
    // records are consulted.
    setRecords("1*1*1*0*0*0*0*0*0*0*0*0", "0*0*0*0*0*0*0*0*0*0*0*1");
    engine::SceneObject* blue = addCharacter("Enemy", "B", {2, 1, 0});
    engine::SceneObject* marker = scene().createObject("Marker", blue);
    marker->setTag("MyTurn");
    match_->playerSelected = blue;
    match_->gameState.IsPlayer = false;
    match_->gameState.IsEnemyStart = true;
    ui_->ShowGun();
    ASSERT_TRUE(shown(0)) << "expected the weapon bar open for the blue player";
    ui_->ChooseGun(11);
    EXPECT_EQ(indicatorPicture(), ui_->listSpriteButtonGun[22].get()) << "expected the indicator to show picture 22";
    EXPECT_FALSE(shown(0)) << "expected the bar hidden after a choice";
    // No frame has run since the choice, so the marker still exists and is only flagged for
    // removal.
    EXPECT_TRUE(marker->destroyPending()) << "expected the turn marker destroyed";
    EXPECT_EQ(match_->gunSelected.get(), manager_->listGun[11].get()) << "expected slot 11 handed to the battlefield manager";
    EXPECT_EQ(plays("Button_Click"), 2) << "expected a click for the toggle and one for the choice";
}

TEST_F(HudFixture, ALockedSlotOnlyClicks) {
    makeHud(0);
    // Blue has everything open, so slots 3, 7 and 11 are refused only if green's records are used.
    setRecords("1*1*1*0*0*0*0*0*0*0*0*0", "1*1*1*1*1*1*1*1*1*1*1*1");
    engine::SceneObject* green = addCharacter("Player", "G");
    engine::SceneObject* marker = scene().createObject("Marker", green);
    marker->setTag("MyTurn");
    match_->playerSelected = green;
    match_->gameState.IsPlayerStart = true;
    ui_->ShowGun();
    // Puts the indicator on the no-weapon picture, which gives the loop a known state to compare
    // with.
    ui_->SetImgButtonChooseGun();
    // Drops the click made by opening the bar, so the count of 3 belongs to the three locked
    // presses.
    engine::Audio::clearLog();
    for (int locked : {3, 7, 11}) {
        ui_->ChooseGun(locked);
        EXPECT_EQ(indicatorPicture(), noWeapon_.get()) << "expected the indicator unchanged by locked slot " << locked;
        EXPECT_TRUE(shown(0)) << "expected the bar to stay open after locked slot " << locked;
        EXPECT_FALSE(marker->destroyPending()) << "expected the turn marker kept after locked slot " << locked;
        EXPECT_FALSE(match_->gunSelected) << "expected nothing handed over for locked slot " << locked;
    }
    EXPECT_EQ(plays("Button_Click"), 3) << "expected one click per locked press";

    engine::Log::Capture log;
    // One past the last slot and one before the first. Both have to be caught before the records
    // are indexed, and each leaves a warning.
    ui_->ChooseGun(12);
    ui_->ChooseGun(-1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "slot 12")) << "expected slot 12 logged as outside the records";
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "slot -1")) << "expected slot -1 logged as outside the records";
    EXPECT_TRUE(shown(0)) << "expected bad slots to change nothing";
}

TEST_F(HudFixture, IndicatorResetsAndTurnChangeClearsTheShot) {
    makeHud(0);
    setRecords("1*1*1*0*0*0*0*0*0*0*0*0", "1*1*1*0*0*0*0*0*0*0*0*0");
    match_->playerSelected = addCharacter("Player", "G");
    ui_->ChooseGun(1);
    ASSERT_EQ(indicatorPicture(), ui_->listSpriteButtonGun[2].get()) << "expected slot 1's picture first";
    ui_->ResetImgGun();
    EXPECT_EQ(indicatorPicture(), noWeapon_.get()) << "expected ResetImgGun to show the no-weapon picture";
    ui_->ChooseGun(2);
    match_->checkHit = true;
    ui_->SetImgButtonChooseGun();
    EXPECT_FALSE(match_->checkHit) << "expected SetImgButtonChooseGun to clear checkHit";
    EXPECT_EQ(indicatorPicture(), noWeapon_.get()) << "expected SetImgButtonChooseGun to reset the indicator";
}

TEST_F(HudFixture, TurnDialogsSetTheTurnFlags) {
    for (int typeGame : {0, 1}) {
        SCOPED_TRACE(typeGame);
        reset();
        makeHud(typeGame);
        match_->gameState.IsEnemyStart = true;
        // Showing one team's dialog clears the other team's start flag; hiding it sets the team's
        // own.
        ui_->ShowDialogTurnGreen();
        EXPECT_TRUE(shown(1)) << "expected the green dialog shown";
        EXPECT_FALSE(match_->gameState.IsEnemyStart) << "expected IsEnemyStart cleared with the green dialog";
        ui_->HidenDialogTurnGreen();
        EXPECT_FALSE(shown(1)) << "expected the green dialog hidden";
        EXPECT_TRUE(match_->gameState.IsPlayerStart) << "expected IsPlayerStart set when green begins";

        match_->gameState.IsPlayer = false;
        ui_->ShowDialogTurnBlue();
        EXPECT_TRUE(shown(2)) << "expected the blue dialog shown";
        // The flag was set a moment ago by HidenDialogTurnGreen, so finding it false proves that
        // ShowDialogTurnBlue cleared it.
        EXPECT_FALSE(match_->gameState.IsPlayerStart) << "expected IsPlayerStart cleared with the blue dialog";
        EXPECT_EQ(hint_->activeSelf(), typeGame == 1) << "expected the hint only in two-player mode";
        ui_->HidePopopTurnBlue();
        EXPECT_FALSE(shown(2)) << "expected the blue dialog hidden";
        EXPECT_TRUE(match_->gameState.IsEnemyStart) << "expected IsEnemyStart set when blue begins";
    }
}

TEST_F(HudFixture, ComputerStartsTheBlueTurnAfterTwoSecondsAndActsHalfASecondLater) {
    makeHud(0);
    // The character carries no AIEnemy, and the logged complaint about that marks the moment the
    // computer is asked to act.
    engine::SceneObject* blue = addCharacter("Enemy", "Blue1", {9, 3, 0});
    match_->gameState.IsPlayer = false;
    match_->gameState.IsChangding = true;
    match_->stopTime = true;
    frame();
    engine::Log::Capture log;
    ui_->ShowDialogTurnBlue();
    // The runs add up to 1.9, 2.1 and 2.5 seconds: on either side of the start at 2, then as far
    // as the move due half a second later.
    run(1.9f);
    EXPECT_TRUE(shown(2)) << "expected the blue dialog still up before 2 s";
    EXPECT_FALSE(match_->gameState.IsEnemyStart) << "expected the blue turn not yet begun before 2 s";
    run(0.2f);
    EXPECT_FALSE(shown(2)) << "expected the blue dialog hidden after 2 s";
    EXPECT_TRUE(match_->gameState.IsEnemyStart) << "expected the blue turn begun after 2 s";
    EXPECT_EQ(match_->playerSelected.get(), blue) << "expected the blue character chosen";
    EXPECT_FALSE(match_->gameState.IsChangding) << "expected IsChangding cleared";
    EXPECT_FALSE(match_->stopTime) << "expected stopTime cleared";
    EXPECT_NEAR(camera_->transform().position().x, 9.0f, 1e-4f) << "expected the view centred on the character";
    EXPECT_NEAR(camera_->transform().position().y, 3.0f, 1e-4f) << "expected the view centred on the character";
    EXPECT_FALSE(log.contains("has no AIEnemy")) << "expected the computer not to act before 0.5 s more";
    run(0.4f);
    EXPECT_TRUE(log.contains("has no AIEnemy")) << "expected the computer asked to act 0.5 s after the start";
}

TEST_F(HudFixture, NoAutomaticBlueStartInTwoPlayerModeOrWhilePaused) {
    makeHud(1);
    addCharacter("Enemy", "Blue1");
    match_->gameState.IsPlayer = false;
    ui_->ShowDialogTurnBlue();
    run(3.0f);
    EXPECT_TRUE(shown(2)) << "expected the two-player blue dialog to wait for a tap";
    EXPECT_FALSE(match_->gameState.IsEnemyStart) << "expected no automatic blue start with two players";

    reset();
    engine::StoredSettings::setInt("pref_sound", 1);
    makeHud(0);
    addCharacter("Enemy", "Blue1");
    match_->gameState.IsPlayer = false;
    ui_->ShowDialogTurnBlue();
    engine::Time::setTimeScale(0.0f);
    // Three seconds of frames pass with the time scale at 0, so the wait must count game time; 2.1
    // seconds after the pause are then enough.
    run(3.0f);
    EXPECT_FALSE(match_->gameState.IsEnemyStart) << "expected the automatic start held while paused";
    engine::Time::setTimeScale(1.0f);
    run(2.1f);
    EXPECT_TRUE(match_->gameState.IsEnemyStart) << "expected the automatic start to go on after the pause";
}

TEST_F(HudFixture, AutoplayStartsTheGreenTurnToo) {
    makeHud(0);
    VantorUIManager::AutoplayBothTeams = true;
    engine::SceneObject* green = addCharacter("Player", "Green1", {-3, 0, 0});
    match_->gameState.IsPlayer = true;
    ui_->ShowDialogTurnGreen();
    run(1.9f);
    EXPECT_FALSE(match_->gameState.IsPlayerStart) << "expected the green turn not begun before 2 s";
    run(0.2f);
    EXPECT_FALSE(shown(1)) << "expected the green dialog hidden by the automatic start";
    EXPECT_TRUE(match_->gameState.IsPlayerStart) << "expected the green turn begun by itself";
    EXPECT_EQ(match_->playerSelected.get(), green) << "expected the green character chosen";

    match_->gameState.IsPlayer = false;
    match_->typeGame = 1;  // the blue turn starts by itself in every mode
    ui_->ShowDialogTurnBlue();
    run(2.1f);
    EXPECT_TRUE(match_->gameState.IsEnemyStart) << "expected the blue turn begun by itself with two players";
}

TEST_F(HudFixture, TheComputerChoosesAWeaponHalfASecondAfterItsTurnStarts) {
    makeHud(0);
    setRecords("1*1*1*0*0*0*0*0*0*0*0*0", "1*1*1*0*0*0*0*0*0*0*0*0");
    engine::SceneObject* blue = addCharacter("Enemy", "Blue1", {4, 0, 0});
    blue->addComponent<AIEnemy>()->collisionMask = engine::LayerMask(256);
    addCharacter("Player", "Green1", {-4, 0, 0});
    match_->gameState.IsPlayer = false;
    frame();
    ui_->ShowDialogTurnBlue();
    // 2.3 seconds falls between the start at 2 and the move at 2.5; the next 0.3 takes the total
    // to 2.6, past the move.
    run(2.3f);
    ASSERT_TRUE(match_->gameState.IsEnemyStart) << "expected the computer's turn begun after 2 s";
    EXPECT_FALSE(match_->gunSelected) << "expected no weapon chosen before the computer acts";
    run(0.3f);
    ASSERT_TRUE(match_->gunSelected) << "expected the computer to have chosen a weapon 0.5 s after its start";
    // gunSelected holds a template, not a number, so the slot is found by comparing objects. It
    // stays -1 when none matches, and the ASSERT below then stops the test before the index is
    // used.
    int slot = -1;
    for (int i = 0; i < kSlots; ++i)
        if (manager_->listGun[i].get() == match_->gunSelected.get()) slot = i;
    ASSERT_GE(slot, 0) << "expected the chosen template to be one of the slots";
    EXPECT_TRUE(match_->listStateGunEnemy[slot].State) << "expected an open slot of the blue team";
    // An open slot has the even picture of its pair, so slot 2 would show picture 4.
    EXPECT_EQ(indicatorPicture(), ui_->listSpriteButtonGun[2 * slot].get()) << "expected the indicator on the chosen slot";
}

TEST_F(HudFixture, AnEmptyBlueTeamLeavesTheChangeOfTurnRunningAndTheComputerIdle) {
    makeHud(0);
    addCharacter("Player", "Green1");
    match_->gameState.IsPlayer = false;
    // Cleared first, so the true value checked later can only have been set after this point.
    match_->gameState.IsChangding = false;
    frame();
    engine::Log::Capture log;
    ui_->ShowDialogTurnBlue();
    run(2.1f);
    EXPECT_FALSE(match_->playerSelected) << "expected no blue character to choose";
    EXPECT_TRUE(match_->gameState.IsChangding) << "expected the change of turn started by the empty team kept";
    // The total of 2.7 seconds lies beyond 2.5, when the computer would have acted had a character
    // been chosen.
    run(0.6f);
    EXPECT_FALSE(log.contains("AIEnemy")) << "expected the computer not asked to act without a character";
}
