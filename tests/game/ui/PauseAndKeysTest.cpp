// The pause panel's buttons and the desktop keys of the match interface.
#include <string>
#include <vector>

#include <SDL_keycode.h>

#include "tests/game/ui/HudFixture.h"

// Exercises the pause panel and the keyboard by calling pause operations through member pointers
// and sending single key presses, then checking game time, panels, sounds, the scene and the match
// state. In the table-driven tests each case resets and builds its own HUD, so no case leans on
// another. The other two carry state from one press to the next, so their order matters: the pause
// has to be undone before Enter is tried.
TEST_F(HudFixture, PauseButtonsRestoreTimeHideThePanelAndLeaveWhereAsked) {
    struct Case {
        const char* name;
        void (PauseController::*op)();
        const char* sound;
        const char* scene;  // "" stays
    };
    const std::vector<Case> cases{
        {"Resume", &PauseController::Resume, "Button_Click", ""},
        {"Close", &PauseController::Close, "Close_Popup", ""},
        {"Replay", &PauseController::Replay, "Button_Click", "GamePlayScene"},
        {"GoMenu", &PauseController::GoMenu, "Button_Click", "HomeScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        engine::StoredSettings::setInt("pref_sound", 1);
        makeHud(0);
        frame();
        // Kept for Resume and Close, whose empty scene field means the name must be the same
        // afterwards.
        const std::string before = scene().name();
        pause_->setActive(true);
        engine::Time::setTimeScale(0.0f);
        (pause_->getComponent<PauseController>()->*c.op)();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "expected game time running again";
        EXPECT_FALSE(pause_->activeSelf()) << "expected the pause panel hidden";
        EXPECT_EQ(plays(c.sound), 1) << "expected the sound " << c.sound;
        frame();
        EXPECT_EQ(scene().name(), *c.scene ? std::string(c.scene) : before) << "expected the scene asked for";
        if (*c.scene) {
            // A changed name is not enough; GamePlayScene must also contain an object called
            // GamePlaySceneMarker.
            EXPECT_NE(scene().find(std::string(c.scene) + "Marker"), nullptr) << "expected the new scene's objects";
            const float t = engine::Time::time();
            // With the time scale left at 0 the clock would stand still, so a strictly later time
            // shows that the new scene did not inherit the pause.
            frames(5);
            EXPECT_GT(engine::Time::time(), t) << "expected game time to run in the new scene";
        }
    }
}

TEST_F(HudFixture, KeysChooseSlotsOnlyInAPersonsTurn) {
    struct Case {
        const char* name;
        engine::KeyCode key;
        int typeGame;
        bool greenActs, checkHit, autoplay;
        int chosen;  // -1: none
    };
    // The keys follow their order on the keyboard row: 1 to 9 give slots 0 to 8, and 0, - and =
    // give 9, 10 and 11. With typeGame 0 only green is a person; with 1 either team is.
    const std::vector<Case> cases{
        {"1 chooses slot 0", SDLK_1, 0, true, false, false, 0},
        {"9 chooses slot 8", SDLK_9, 1, false, false, false, 8},
        {"0 chooses slot 9", SDLK_0, 1, true, false, false, 9},
        {"- chooses slot 10", SDLK_MINUS, 0, true, false, false, 10},
        {"= chooses slot 11", SDLK_EQUALS, 1, false, false, false, 11},
        {"not during the computer's turn", SDLK_1, 0, false, false, false, -1},
        {"not after a shot", SDLK_2, 0, true, true, false, -1},
        {"not when the computer plays both", SDLK_1, 0, true, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        makeHud(c.typeGame);
        // Every slot is open to both teams, so a refused key cannot be put down to a locked slot.
        setRecords("1*1*1*1*1*1*1*1*1*1*1*1", "1*1*1*1*1*1*1*1*1*1*1*1");
        match_->playerSelected = addCharacter(c.greenActs ? "Player" : "Enemy", "Acting");
        match_->gameState.IsPlayer = c.greenActs;
        match_->gameState.IsPlayerStart = c.greenActs;
        match_->gameState.IsEnemyStart = !c.greenActs;
        match_->checkHit = c.checkHit;
        VantorUIManager::AutoplayBothTeams = c.autoplay;
        frame();
        press(c.key);
        if (c.chosen < 0) {
            EXPECT_FALSE(match_->gunSelected) << "expected no slot chosen";
        } else {
            EXPECT_EQ(match_->gunSelected.get(), manager_->listGun[c.chosen].get())
                << "expected slot " << c.chosen << " handed over";
        }
    }
}

TEST_F(HudFixture, LockedSlotKeyOnlyClicksAndTabTogglesTheBar) {
    makeHud(0);
    setRecords("1*1*1*0*0*0*0*0*0*0*0*0", "1*1*1*0*0*0*0*0*0*0*0*0");
    match_->playerSelected = addCharacter("Player", "Acting");
    match_->gameState.IsPlayerStart = true;
    frame();
    // Key 5 means slot 4, counted from 0, and only slots 0 to 2 are open.
    press(SDLK_5);
    EXPECT_FALSE(match_->gunSelected) << "expected locked slot 4 not handed over";
    EXPECT_EQ(plays("Button_Click"), 1) << "expected the locked key to click like the button";
    press(SDLK_TAB);
    EXPECT_TRUE(shown(0)) << "expected Tab to open the weapon bar";
    press(SDLK_TAB);
    EXPECT_FALSE(shown(0)) << "expected a second Tab to close it";
}

TEST_F(HudFixture, EscapePausesAndResumesAndEnterEndsTheTurnAfterAShot) {
    makeHud(0);
    match_->playerSelected = addCharacter("Player", "Acting");
    match_->gameState.IsPlayerStart = true;
    frame();
    press(SDLK_ESCAPE);
    EXPECT_TRUE(pause_->activeSelf()) << "expected Esc to show the pause panel";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "expected Esc to stop game time";
    // A green turn is running and no shot has been fired, so Tab would open the bar here if the
    // pause did not hold it back.
    press(SDLK_TAB);
    EXPECT_FALSE(shown(0)) << "expected keys other than Esc ignored while paused";
    press(SDLK_ESCAPE);
    EXPECT_FALSE(pause_->activeSelf()) << "expected a second Esc to hide the pause panel";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "expected a second Esc to resume game time";

    press(SDLK_RETURN);
    EXPECT_FALSE(match_->gameState.IsChangding) << "expected Enter before any action to keep the turn";
    // checkHit stands for a shot already fired; it is the one thing changed between the refused
    // Enter and the accepted one.
    match_->checkHit = true;
    press(SDLK_RETURN);
    EXPECT_TRUE(match_->gameState.IsChangding) << "expected Enter after a shot to end the turn";
}
