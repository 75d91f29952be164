// Starting turns, choosing slots and leaving the game-over panel without a pointer: keyboard and
// controller.
#include <string>
#include <vector>

#include <SDL_keycode.h>

#include "tests/game/ui/HudFixture.h"


// Plays the interface without a pointer, by keyboard and controller, and checks the turn, the
// weapon slot and the scene that result. makeTurn leaves the match between turns with the acting
// team's dialog up, which is the state a start key acts on. The turn-start cases send press and
// release with a frame after each, because a turn begins on release and not on press. The slot
// search needs no HUD and is called directly on parsed records.
class TurnKeysTest : public HudFixture {
protected:
    // Runs no frame itself, so a caller can look at the match between press and release.
    static void pad(engine::InputEventType type, const char* button) {
        engine::InputEvent e;
        e.type = type;
        e.pad = 0;
        e.name = button;
        engine::Input::apply(e);
    }
    /// Presses and releases a controller button, a frame each.
    static void padPress(const char* button) {
        pad(engine::InputEventType::PadDown, button);
        frame();
        pad(engine::InputEventType::PadUp, button);
        frame();
    }

    /// A match between one green and one blue character, with the dialog of the acting team up.
    void makeTurn(int typeGame, bool greenActs) {
        makeHud(typeGame);
        setRecords("1*1*1*1*1*1*1*1*1*1*1*1", "1*1*1*1*1*1*1*1*1*1*1*1");
        green_ = addCharacter("Player", "GreenOne", {-3, 0, 0});
        blue_ = addCharacter("Enemy", "BlueOne", {3, 0, 0});
        match_->gameState.IsPlayer = greenActs;
        // Neither team's turn is running while IsChangding is set: this is the gap between turns
        // that a start key has to close.
        match_->gameState.IsPlayerStart = false;
        match_->gameState.IsEnemyStart = false;
        match_->gameState.IsChangding = true;
        // Dialog 1 is green's and 2 is blue's. Activating it directly leaves the flags above
        // alone, whereas ShowDialogTurnGreen clears IsEnemyStart and ShowDialogTurnBlue clears
        // IsPlayerStart.
        ui_->listDialog[greenActs ? 1 : 2]->setActive(true);
        frame();
    }

    engine::SceneObject* green_ = nullptr;
    engine::SceneObject* blue_ = nullptr;
};

TEST_F(TurnKeysTest, LettingGoOfAStartKeyStartsThePersonsTurnOnItsDialog) {
    struct Case {
        const char* name;
        int typeGame;
        bool greenActs;
        bool autoplay;
        bool paused;
        bool controller;      // controller A instead of a key
        engine::KeyCode key;  // used when not controller
        bool starts;
    };
    // Blue counts as a person only with typeGame 1; with 0 the computer plays it, and Space must
    // do nothing.
    const std::vector<Case> cases{
        {"Space starts green's turn", 0, true, false, false, false, SDLK_SPACE, true},
        {"Enter starts green's turn", 1, true, false, false, false, SDLK_RETURN, true},
        {"controller A starts blue's turn in two-player play", 1, false, false, false, true, 0, true},
        {"no key starts the computer's turn", 0, false, false, false, false, SDLK_SPACE, false},
        {"no key starts a turn when the computer plays both", 0, true, true, false, false, SDLK_RETURN, false},
        {"no key starts a turn while paused", 0, true, false, true, false, SDLK_SPACE, false},
        {"another key does not start it", 0, true, false, false, false, SDLK_LEFT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        makeTurn(c.typeGame, c.greenActs);
        VantorUIManager::AutoplayBothTeams = c.autoplay;
        // A pause is nothing more here than a time scale of 0; the pause panel is not opened.
        if (c.paused) engine::Time::setTimeScale(0.0f);
        const size_t dialog = c.greenActs ? 1 : 2;
        if (c.controller) {
            pad(engine::InputEventType::PadDown, "a");
            frame();
            EXPECT_EQ(match_->turnCount(), 0) << "expected the turn to wait for the button to be let go";
            pad(engine::InputEventType::PadUp, "a");
            frame();
        } else {
            key(engine::InputEventType::KeyDown, c.key);
            frame();
            EXPECT_EQ(match_->turnCount(), 0) << "expected the turn to wait for the key to be let go";
            key(engine::InputEventType::KeyUp, c.key);
            frame();
        }
        engine::SceneObject* acting = c.greenActs ? green_ : blue_;
        if (c.starts) {
            EXPECT_EQ(match_->turnCount(), 1) << "expected one turn begun";
            EXPECT_EQ(match_->playerSelected.get(), acting) << "expected the acting team's character chosen";
            EXPECT_FALSE(shown(dialog)) << "expected the turn dialog hidden";
            EXPECT_FALSE(match_->gameState.IsChangding) << "expected the change of turn over";
            // Only the flag of the team that acts is looked at: IsPlayerStart for green,
            // IsEnemyStart for blue.
            EXPECT_TRUE(c.greenActs ? match_->gameState.IsPlayerStart : match_->gameState.IsEnemyStart)
                << "expected the team's turn marked as begun";
            EXPECT_TRUE(ui_->HumanTurnRunning()) << "expected the person's turn running";
        } else {
            EXPECT_EQ(match_->turnCount(), 0) << "expected no turn begun";
            EXPECT_TRUE(shown(dialog)) << "expected the turn dialog still up";
        }
    }
}

TEST_F(TurnKeysTest, StartKeyWithoutADialogDoesNotChooseAgain) {
    makeTurn(0, true);
    press(SDLK_SPACE);
    // An ASSERT, since the later presses prove nothing unless a turn is already running.
    ASSERT_EQ(match_->turnCount(), 1) << "expected the first Space to begin the turn";
    press(SDLK_SPACE);
    press(SDLK_RETURN);
    // Green has a single character, so the character alone could not show a second choice; the
    // count would rise to 2.
    EXPECT_EQ(match_->turnCount(), 1) << "expected later presses in the running turn to begin none";
    EXPECT_EQ(match_->playerSelected.get(), green_) << "expected the same character acting";
}

TEST_F(TurnKeysTest, NextOpenSlotSkipsLockedSlotsAndWraps) {
    struct Case {
        const char* unlock;
        int from;
        int next;
    };
    // The search starts after the given slot, wraps past 11 and may come back to where it began.
    // With slots 5 and 11 open, 5 leads to 11 and 11 leads to 5; with only 5 open, 5 leads to
    // itself. From -1 it starts at slot 0, and -1 comes back when nothing is open.
    const std::vector<Case> cases{
        {"1*1*1*0*0*0*0*0*0*0*0*0", -1, 0}, {"1*1*1*0*0*0*0*0*0*0*0*0", 0, 1},
        {"1*1*1*0*0*0*0*0*0*0*0*0", 2, 0},  {"0*0*0*0*0*1*0*0*0*0*0*1", 5, 11},
        {"0*0*0*0*0*1*0*0*0*0*0*1", 11, 5}, {"0*0*0*0*0*1*0*0*0*0*0*0", 5, 5},
        {"0*0*0*0*0*0*0*0*0*0*0*0", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unlock) + " from " + std::to_string(c.from));
        EXPECT_EQ(VantorUIManager::NextOpenSlot(SavedProgress::BuildGunRecords(c.unlock), c.from), c.next)
            << "expected the next open slot";
    }
    // An empty list has no slot to read, and gives the same -1 as a list with all slots locked.
    EXPECT_EQ(VantorUIManager::NextOpenSlot({}, -1), -1) << "expected no slot without records";
}

TEST_F(TurnKeysTest, ControllerButtonsChooseSlotsToggleTheBarPauseAndEndTheTurn) {
    makeHud(0);
    // Blue has every slot open, so reading the wrong team's records would make the second Y hand
    // over slot 1 instead of 2.
    setRecords("1*0*1*0*0*0*0*0*0*0*0*0", "1*1*1*1*1*1*1*1*1*1*1*1");
    match_->playerSelected = addCharacter("Player", "Acting");
    match_->gameState.IsPlayerStart = true;
    frame();
    padPress("y");
    EXPECT_EQ(match_->gunSelected.get(), manager_->listGun[0].get()) << "expected Y to hand over open slot 0";
    padPress("y");
    EXPECT_EQ(match_->gunSelected.get(), manager_->listGun[2].get())
        << "expected a second Y to skip locked slot 1 and hand over slot 2";

    padPress("back");
    EXPECT_TRUE(shown(0)) << "expected Back to open the weapon bar";
    padPress("back");
    EXPECT_FALSE(shown(0)) << "expected a second Back to close it";

    padPress("start");
    EXPECT_TRUE(pause_->activeSelf()) << "expected Start to show the pause panel";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "expected Start to stop game time";
    padPress("start");
    EXPECT_FALSE(pause_->activeSelf()) << "expected a second Start to hide the pause panel";

    padPress("b");
    EXPECT_FALSE(match_->gameState.IsChangding) << "expected B before any action to keep the turn";
    // Setting checkHit by hand takes the place of a shot; until then B leaves the turn alone.
    match_->checkHit = true;
    padPress("b");
    EXPECT_TRUE(match_->gameState.IsChangding) << "expected B after a shot to end the turn";
}

TEST_F(TurnKeysTest, GameOverPanelLeavesForHomeByKeyOrButton) {
    struct Case {
        const char* name;
        bool controller;
        engine::KeyCode key;
        // Empty in the keyboard cases, which do not read it.
        const char* button;
        bool leaves;
    };
    const std::vector<Case> cases{
        {"Enter", false, SDLK_RETURN, "", true},   {"Space", false, SDLK_SPACE, "", true},
        {"Esc", false, SDLK_ESCAPE, "", true},     {"controller A", true, 0, "a", true},
        {"controller Start", true, 0, "start", true}, {"an arrow key", false, SDLK_LEFT, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        makeHud(1);
        frame();
        ui_->ShowPanelGameOver(0);
        // A frame passes between showing the panel and the input, so the key arrives with the
        // panel already up.
        frame();
        if (c.controller) padPress(c.button);
        else press(c.key);
        frame();
        if (c.leaves) {
            EXPECT_EQ(scene().name(), "HomeScene") << "expected the home scene loaded";
        } else {
            EXPECT_TRUE(shown(3)) << "expected the game-over panel still up";
            EXPECT_NE(scene().name(), "HomeScene") << "expected no scene change";
        }
    }
}
