// The match controller's turn cycle: opening second, taps, countdown, choice of the acting
// character, change of turn (poison, clean-up, game-over test), end-turn and pause controls.
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/ui/UiText.h"
#include "game/camera/CameraController.h"
#include "game/camera/MapController.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Collects the flags in team order, so a whole pattern can be compared in one check.
std::vector<bool> fired(const std::vector<Player*>& team) {
    std::vector<bool> out;
    for (const Player* p : team) out.push_back(p->isFire);
    return out;
}

}  // namespace

// Tests start in one of two ways: openMatch goes through the real set-up with map, teams and
// opening second, while bareController skips all that for tests that build their own teams and
// call the controller directly.
class TurnCycle : public MatchFixture {
protected:
    /// A running match on the flat map, past its opening second, green waiting for its tap.
    VantorGameController* openMatch(int numberPlayer = 2, int typeGame = 1) {
        writeFlatMap();
        VantorGameController* c = makeMatch(numberPlayer, typeGame);
        run(1.25f);
        // EXPECT and not ASSERT, because a fatal check needs a function returning void and this
        // one returns the controller.
        EXPECT_TRUE(c->gameState.IsGamePlay) << "expected the match to run after its opening second";
        return c;
    }

    /// A controller alone in the scene (no interface: set-up builds nothing), flags set by hand to
    /// a running acting turn of the green team.
    VantorGameController* bareController() {
        auto* c = scene().createObject("GameController")->addComponent<VantorGameController>();
        // Set-up runs in this frame, so the flags below are written afterwards; written before it,
        // they could be overwritten.
        frame();
        c->gameState.IsGamePlay = true;
        c->gameState.IsPlayer = true;
        c->gameState.IsPlayerStart = true;
        c->gameState.IsChangding = false;
        return c;
    }
};

TEST_F(TurnCycle, OpeningSecondIgnoresTapsThenTheFirstTapStartsGreen) {
    writeFlatMap();
    Log::Capture log;
    VantorGameController* c = makeMatch(2);
    frame();
    // Falls within the opening second and must leave no trace: no start flag, no chosen character,
    // no counted turn.
    tap();
    EXPECT_FALSE(c->gameState.IsGamePlay) << "expected the opening second to hold the match";
    EXPECT_FALSE(c->gameState.IsPlayerStart) << "expected a tap in the opening second to be ignored";
    EXPECT_EQ(c->turnCount(), 0) << "expected no character chosen in the opening second";
    run(1.0f);
    ASSERT_TRUE(c->gameState.IsGamePlay) << "expected the match to run after one second";
    // IsChangding stays set while a team waits for its tap and is cleared when the turn gets under
    // way, so true here does not mean that a turn is just ending.
    EXPECT_TRUE(c->gameState.IsChangding) << "expected green waiting for its tap";
    EXPECT_TRUE(c->gameState.IsPlayer) << "expected green to move first";

    tap();
    EXPECT_TRUE(c->gameState.IsPlayerStart) << "expected the first tap after the opening to start green";
    EXPECT_FALSE(c->gameState.IsChangding) << "expected the turn to be under way";
    // Stops the test here if no actor was chosen, since the checks below look inside
    // playerSelected.
    ASSERT_NE(c->playerSelected.get(), nullptr) << "expected an acting character";
    EXPECT_EQ(c->playerSelected->tag(), "Player") << "expected a green character to act";
    EXPECT_TRUE(c->playerSelected->getComponent<Player>()->isChoose) << "expected the actor to be marked chosen";
    EXPECT_EQ(c->turnCount(), 1) << "expected one turn begun";
    auto markers = tagged("MyTurn");
    ASSERT_EQ(markers.size(), 1u) << "expected one turn marker";
    EXPECT_EQ(markers[0]->parent(), c->playerSelected.get()) << "expected the marker to be the actor's child";
    EXPECT_TRUE(log.contains(LogLevel::Info, "Turn 1: green " + c->playerSelected->name()))
        << "expected the turn line naming the actor";
}

TEST_F(TurnCycle, AutoplayIgnoresTurnStartTaps) {
    // Set before the match opens, so that set-up and the opening second already run with both
    // teams played by the computer.
    VantorUIManager::AutoplayBothTeams = true;
    VantorGameController* c = openMatch();
    // The tap is judged against the count just before it, so the test does not depend on what that
    // count is.
    const int before = c->turnCount();
    tap();
    EXPECT_FALSE(c->gameState.IsPlayerStart) << "expected taps to start no turn in computer-vs-computer play";
    EXPECT_EQ(c->turnCount(), before) << "expected no character chosen by a tap";
}

TEST_F(TurnCycle, TurnEndsThirtyStepsAfterItBegan) {
    VantorGameController* c = openMatch();
    tap();
    ASSERT_FALSE(c->gameState.IsChangding) << "expected the green turn under way";
    for (int step = 1; step <= 29; ++step) {
        // Eight frames make one second, which is one countdown step. Checking after every step
        // catches a skipped or doubled step at the point where it happens.
        frames(8);
        ASSERT_EQ(c->timer(), 30 - step) << "expected one countdown step per second";
        ASSERT_FALSE(c->gameState.IsChangding) << "expected the turn to last until step 30, at step " << step;
    }
    // Seven frames are enough for the last step, so the turn ends 29 x 8 + 7 = 239 frames after
    // the tap. The check is made right there, while the change of turn has only started.
    frames(7);
    EXPECT_EQ(c->timer(), 0) << "expected the countdown at 0";
    EXPECT_TRUE(c->gameState.IsChangding) << "expected the 30th step to start a change of turn";
    // The change of turn takes time to finish; two seconds are enough for it to hand over to blue
    // and reset the countdown.
    run(2.0f);
    EXPECT_FALSE(c->gameState.IsPlayer) << "expected blue to act after the change";
    EXPECT_EQ(c->timer(), 30) << "expected the countdown reset while blue waits";
}

TEST_F(TurnCycle, ShotHoldsCountdownThenGraceEndsTheTurn) {
    VantorGameController* c = openMatch();
    Log::Capture log;
    tap();
    frames(8 * 5);
    ASSERT_EQ(c->timer(), 25) << "expected five steps before the shot";
    // Set by hand in place of a real shot. From here the countdown no longer ends the turn, only
    // an impact or the end of the grace does.
    c->stopTime = true;
    frame();
    EXPECT_EQ(c->timer(), 30) << "expected the shot to hold the countdown at 30";
    // Stops one second short of the grace, and the further 1.5 seconds below go past it. Together
    // they show that the turn ends neither too early nor never.
    run(VantorGameController::ShotGraceSeconds - 1.0f);
    EXPECT_EQ(c->timer(), 30) << "expected the countdown still held at 30";
    EXPECT_FALSE(c->gameState.IsChangding) << "expected the turn to wait for its impact within the grace";
    run(1.5f);
    EXPECT_TRUE(c->gameState.IsChangding) << "expected the grace after a shot to change the turn";
    EXPECT_TRUE(log.contains(LogLevel::Info, "Shot grace: nothing ended turn 1")) << "expected the grace logged";
}

TEST_F(TurnCycle, PauseHaltsCountdownAndChange) {
    VantorGameController* c = openMatch();
    engine::SceneObject* panel = scene().createObject("Pause");
    // Hidden first, so that the check for a visible panel can pass only if GamePause shows it.
    panel->setActive(false);
    c->pauseDialog = panel;
    tap();
    frames(8 * 3);
    ASSERT_EQ(c->timer(), 27) << "expected three steps before the pause";
    c->GamePause();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "expected the pause to stop time";
    EXPECT_TRUE(panel->activeSelf()) << "expected the pause panel shown";
    // Frames go on running while time is stopped. Any countdown that counted frames instead of
    // scaled time would move during these five seconds.
    run(5.0f);
    EXPECT_EQ(c->timer(), 27) << "expected the countdown halted while paused";
    // A change may be asked for during the pause, but its steps wait on scaled time. It is neither
    // carried out nor lost, and finishes after the time scale is back at 1.
    c->ChangeTurn();
    run(5.0f);
    EXPECT_TRUE(c->gameState.IsPlayer) << "expected the change of turn to wait while paused";
    engine::Time::setTimeScale(1.0f);
    run(2.0f);
    EXPECT_FALSE(c->gameState.IsPlayer) << "expected the change to finish once resumed";
}

TEST_F(TurnCycle, PoisonAtChangeOfTurn) {
    struct Case {
        int health;
        bool poisoned;
        int want;
    };
    // Poison takes 10 health at a change of turn but never goes below 1: 25 becomes 15, 12 becomes
    // 2, and 10 would reach 0 but is held at 1. A character already at 1 stays there, and one
    // without poison loses nothing.
    const Case cases[] = {{25, true, 15}, {11, true, 1}, {10, true, 1}, {5, true, 1},
                          {1, true, 1},   {12, true, 2}, {25, false, 25}};
    VantorGameController* c = bareController();
    std::vector<Player*> chars;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Alternating tags put characters in both teams, so poison is checked for each side and
        // neither team is empty when the change tests for game over.
        Player* p = addCharacter(i % 2 ? "Enemy" : "Player", "C" + std::to_string(i));
        p->Health = cases[i].health;
        p->isPoison = cases[i].poisoned;
        chars.push_back(p);
    }
    c->ChangeTurn();
    run(2.0f);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(chars[i]->Health, cases[i].want)
            << "expected health " << cases[i].health << (cases[i].poisoned ? " poisoned" : " unpoisoned")
            << " to become " << cases[i].want;
}

TEST_F(TurnCycle, UnfiredChoiceAndCycleRestart) {
    VantorGameController* c = bareController();
    // The bare controller has no marker templates of its own, and the marker count below needs
    // them. The right-facing one comes first, the left-facing one second.
    c->listTurnImage = {load("templates/test/MarkerRight.json"), load("templates/test/MarkerLeft.json")};
    std::vector<Player*> team{addCharacter("Player", "A"), addCharacter("Player", "B"), addCharacter("Player", "C")};
    Player* other = addCharacter("Enemy", "X");
    // Marks a choice left over from the other team's turn, which choosing a green character has to
    // clear.
    other->isChoose = true;
    team[0]->isFire = true;
    // Each row: the character chosen next and the isFire pattern afterwards.
    struct Step {
        const char* chosen;
        std::vector<bool> after;
    };
    // The choice takes the last character in lookup order that has not fired and marks it as fired
    // at once. With A already fired, C goes first, then B; once all three have fired, the flags
    // are cleared before C is chosen again.
    const Step steps[] = {
        {"C", {true, false, true}},
        {"B", {true, true, true}},
        {"C", {false, false, true}},  // all had acted: a new cycle, the last in lookup order first
        {"B", {false, true, true}},
        {"A", {true, true, true}},
    };
    for (const Step& s : steps) {
        engine::SceneObject* got = c->GetPlayerMyTurn();
        ASSERT_NE(got, nullptr) << "expected a character chosen";
        EXPECT_EQ(got->name(), s.chosen) << "expected the last unfired character";
        EXPECT_EQ(fired(team), s.after) << "expected the isFire pattern after choosing " << s.chosen;
        for (Player* p : team)
            EXPECT_EQ(p->isChoose, &p->object() == got) << "expected only the chosen one marked, " << p->object().name();
        EXPECT_FALSE(other->isChoose) << "expected the other team's choice cleared";
        // Counted after a frame, so that the marker of the previous choice has had time to go.
        frame();
        EXPECT_EQ(tagged("MyTurn").size(), 1u) << "expected one marker after choosing " << s.chosen;
    }
}

TEST_F(TurnCycle, NoEligibleCharacterChangesTheTurn) {
    struct Case {
        const char* what;
        std::vector<int> index;
        std::vector<bool> fired;
        const char* chosen;  ///< nullptr: a change of turn instead
    };
    // Characters with index 100 or more can never act. In the third row the only eligible
    // character has fired and the unfired one has index 100, so it must not hold up the new cycle
    // and M0 acts again.
    const Case cases[] = {
        {"empty team", {}, {}, nullptr},
        {"every one index 100+", {100, 150}, {false, false}, nullptr},
        {"fired ones restart past an unfired index 100", {5, 100}, {true, false}, "M0"},
        {"index 99 is eligible", {99, 100}, {false, false}, "M0"},
    };
    for (const Case& k : cases) {
        reset();
        engine::installMediaFrameHook();
        VantorGameController* c = bareController();
        // Keeps blue alive in every row, so a win for blue can come only from green being empty.
        addCharacter("Enemy", "Other");
        for (size_t i = 0; i < k.index.size(); ++i) {
            Player* p = addCharacter("Player", "M" + std::to_string(i));
            p->index = k.index[i];
            p->isFire = k.fired[i];
        }
        engine::SceneObject* got = c->GetPlayerMyTurn();
        if (k.chosen) {
            ASSERT_NE(got, nullptr) << k.what << ": expected a character chosen";
            EXPECT_EQ(got->name(), k.chosen) << k.what;
            EXPECT_FALSE(c->gameState.IsChangding) << k.what << ": expected no change of turn";
        } else {
            EXPECT_EQ(got, nullptr) << k.what << ": expected no character";
            EXPECT_TRUE(c->gameState.IsChangding) << k.what << ": expected a change of turn started";
            run(2.0f);
            // Characters that cannot act still count as alive. Indices 100 and 150 therefore only
            // lose green its turn, while a team without any characters loses the match.
            if (k.index.empty()) {
                EXPECT_EQ(c->winner(), 1) << k.what << ": expected blue to win against an empty team";
            } else {
                EXPECT_FALSE(c->gameState.IsPlayer) << k.what << ": expected the turn handed to blue";
                EXPECT_EQ(c->winner(), -1) << k.what << ": expected the match to go on";
            }
        }
    }
}

TEST_F(TurnCycle, GameOverResults) {
    struct Case {
        int green, blue, want;
    };
    // The result is -1 while both teams live, 0 for green and 1 for blue. With both teams empty,
    // blue wins, so an empty green team decides before blue is looked at.
    const Case cases[] = {{1, 1, -1}, {2, 0, 0}, {0, 3, 1}, {0, 0, 1}};
    for (const Case& k : cases) {
        reset();
        VantorGameController* c = bareController();
        // Plain tagged objects are enough here, because the test for game over counts by tag and
        // needs no Player component.
        for (int i = 0; i < k.green; ++i) addTagged("Player", "G");
        for (int i = 0; i < k.blue; ++i) addTagged("Enemy", "B");
        EXPECT_EQ(c->CheckGameOver(), k.want) << "expected result " << k.want << " for " << k.green << " green and "
                                              << k.blue << " blue";
        EXPECT_EQ(c->gameState.IsGamePlay, k.want == -1) << "expected the match to stop only with a winner";
    }
}

TEST_F(TurnCycle, BothTeamsEmptiedInOneChangeGivesBlue) {
    VantorGameController* c = bareController();
    engine::SceneObject* g = addTagged("Player", "G");
    engine::SceneObject* b = addTagged("Enemy", "B");
    Log::Capture log;
    c->ChangeTurn();
    // Both teams go after the change has started and before it reaches its game-over test, so that
    // test finds both empty at once.
    scene().destroy(g);
    scene().destroy(b);
    run(2.0f);
    EXPECT_EQ(c->winner(), 1) << "expected blue to win when both teams die together";
    EXPECT_FALSE(c->gameState.IsGamePlay) << "expected the match over";
    // The line says 0 turns because a turn is counted when a character is chosen, and this test
    // never chooses one.
    EXPECT_TRUE(log.contains(LogLevel::Info, "Match over: blue won after 0 turns")) << "expected the match-over line";
}

TEST_F(TurnCycle, NoCharactersFirstTapEndsTheMatchForBlue) {
    VantorGameController* c = openMatch(0);
    EXPECT_TRUE(tagged("Player").empty() && tagged("Enemy").empty()) << "expected no characters spawned";
    // The tap asks for a green character and finds none. That starts a change of turn in place of
    // a turn, and its game-over test then ends the match.
    tap();
    EXPECT_TRUE(c->gameState.IsChangding) << "expected the first tap to start a change of turn";
    run(2.0f);
    EXPECT_EQ(c->winner(), 1) << "expected blue to win an empty match";
    EXPECT_FALSE(c->gameState.IsGamePlay) << "expected the match over";
}

TEST_F(TurnCycle, ChangeRemovesOneBombAndAllBulletsAndPoints) {
    VantorGameController* c = bareController();
    // One character on each side keeps the match going, so the change runs to its end and hands
    // the turn to blue.
    addTagged("Player", "G");
    addTagged("Enemy", "B");
    // Several bombs are needed to tell apart removing one and removing all. Bullets and points,
    // unlike bombs, are cleared completely at each change.
    std::vector<engine::SceneObject*> bombs{addTagged("Bomb", "Bomb0"), addTagged("Bomb", "Bomb1"),
                                            addTagged("Bomb", "Bomb2")};
    for (int i = 0; i < 2; ++i) addTagged("Bullet", "Bullet");
    for (int i = 0; i < 4; ++i) addTagged("Point", "Point");
    c->ChangeTurn();
    run(2.0f);
    EXPECT_TRUE(tagged("Bullet").empty()) << "expected every bullet removed";
    EXPECT_TRUE(tagged("Point").empty()) << "expected every trajectory dot removed";
    auto left = tagged("Bomb");
    // Has to hold before left[0] is read below.
    ASSERT_EQ(left.size(), 2u) << "expected exactly one bomb removed";
    EXPECT_EQ(left[0]->name(), "Bomb1") << "expected the first bomb in lookup order removed";
    EXPECT_FALSE(c->gameState.IsPlayer) << "expected the turn handed to blue";
    EXPECT_FALSE(c->gameState.IsPlayerStart) << "expected green's start flag cleared";
}

TEST_F(TurnCycle, EndTurnControlNeedsAnActionAndNothingInFlight) {
    struct Case {
        const char* what;
        bool checkHit;
        const char* inFlight;
        bool changes;
    };
    // The control works only if both conditions hold: checkHit is set, and no object tagged Bullet
    // or Bomb exists. Each of the first three rows breaks exactly one of them.
    const Case cases[] = {{"no action", false, nullptr, false},
                          {"action, bullet in flight", true, "Bullet", false},
                          {"action, bomb in flight", true, "Bomb", false},
                          {"action, nothing in flight", true, nullptr, true}};
    for (const Case& k : cases) {
        reset();
        VantorGameController* c = bareController();
        c->checkHit = k.checkHit;
        if (k.inFlight) addTagged(k.inFlight, "Shot");
        c->ClickTime();
        // Checked without running a frame, since the click itself sets the flag.
        EXPECT_EQ(c->gameState.IsChangding, k.changes) << k.what;
    }
}

TEST_F(TurnCycle, SwapMarksTheGivenCharacter) {
    VantorGameController* c = bareController();
    c->listTurnImage = {load("templates/test/MarkerRight.json"), load("templates/test/MarkerLeft.json")};
    Player* a = addCharacter("Player", "A");
    Player* b = addCharacter("Player", "B", {3, 1, 0});
    Player* x = addCharacter("Enemy", "X");
    x->isChoose = true;
    // Left set to show the difference from GetPlayerMyTurn, which leaves only one character of the
    // team marked. A swap clears the other team only, so afterwards A and B are both marked.
    a->isChoose = true;
    // The facing direction picks the marker: left takes the second template in the list. A marker
    // that ignored it would show as MarkerRight(Clone).
    b->dir = Player::Direction::left;
    c->SetMyTurnForObj(&b->object());
    frame();
    EXPECT_TRUE(b->isChoose) << "expected the swap target chosen";
    EXPECT_TRUE(a->isChoose) << "expected the previous choice of the team kept";
    EXPECT_FALSE(x->isChoose) << "expected the other team's choice cleared";
    EXPECT_FALSE(b->isFire) << "expected isFire untouched";
    auto markers = tagged("MyTurn");
    ASSERT_EQ(markers.size(), 1u) << "expected one marker";
    EXPECT_EQ(markers[0]->name(), "MarkerLeft(Clone)") << "expected the left-facing marker";
    EXPECT_EQ(markers[0]->parent(), &b->object()) << "expected the marker on the swap target";
}

TEST_F(TurnCycle, CountersShowTeamSizes) {
    VantorGameController* c = openMatch(3);
    // The labels are created after set-up and found through their tags, so the controller has to
    // pick them up while the match is running.
    auto label = [&](const char* tag) {
        engine::SceneObject* o = scene().createObject(tag);
        o->setTag(tag);
        return o->addComponent<engine::UiText>();
    };
    engine::UiText* green = label("ValueNumPlayer");
    engine::UiText* blue = label("ValueNumberEnemy");
    frame();
    EXPECT_EQ(green->text, "3") << "expected three green characters counted";
    EXPECT_EQ(blue->text, "3") << "expected three blue characters counted";
    scene().destroy(tagged("Enemy")[0]);
    // Leaves time for the destroyed character to leave the scene and for the count to be written
    // again.
    frames(2);
    EXPECT_EQ(blue->text, "2") << "expected the blue count to follow a death";
    EXPECT_EQ(c->numEnemy.get(), blue) << "expected the label kept in numEnemy";
}

TEST_F(TurnCycle, MenuChoicesAndLevel) {
    struct Case {
        const char* what;
        int numberPlayer, typeGame, indexMap, level;
        int wantNumber, wantType, wantLevel;
    };
    // The scene holds numberPlayer 1, typeGame 1, level 2.
    const Case cases[] = {
        {"no menu chose", 0, 0, 0, 0, 1, 1, 2},
        {"menu chose", 2, 0, 0, 3, 2, 0, 3},
        {"level out of range", 0, 0, 0, 4, 1, 1, 2},
        {"level 1", 0, 0, 0, 1, 1, 1, 1},
    };
    for (const Case& k : cases) {
        reset();
        engine::installMediaFrameHook();
        writeFlatMap();
        Setting::NumberPlayer = k.numberPlayer;
        Setting::TypeGame = k.typeGame;
        Setting::IndexMap = k.indexMap;
        Setting::Level = k.level;
        VantorGameController* c = makeMatch(1, 1);
        // Set before the first frame, where set-up compares it with the stored choice. It differs
        // from the levels 1 and 3 in the table, so a replaced value shows.
        c->level = 2;
        frame();
        EXPECT_EQ(c->numberPlayer, k.wantNumber) << k.what;
        EXPECT_EQ(c->typeGame, k.wantType) << k.what;
        EXPECT_EQ(c->level, k.wantLevel) << k.what;
        EXPECT_EQ(static_cast<int>(tagged("Player").size()), k.wantNumber) << k.what << ": green spawned";
    }
}

TEST_F(TurnCycle, BlueTurnStartsByTapOnlyInTwoPlayerMode) {
    struct Case {
        int typeGame;
        bool tapStartsBlue;
    };
    // In mode 1 a second person plays blue and starts it by tap; in mode 0 the computer plays
    // blue, so a tap must not start its turn.
    for (const Case k : {Case{1, true}, Case{0, false}}) {
        reset();
        engine::installMediaFrameHook();
        Log::Capture log;
        VantorGameController* c = openMatch(1, k.typeGame);
        tap();
        ASSERT_TRUE(c->gameState.IsPlayerStart) << "expected green started by its tap";
        // Ends green's turn directly, without waiting for the thirty countdown steps. The turn
        // counter goes on, so blue's line is number 2.
        c->ChangeTurn();
        run(2.0f);
        ASSERT_FALSE(c->gameState.IsPlayer) << "expected blue's turn next";
        tap();
        EXPECT_EQ(c->gameState.IsEnemyStart, k.tapStartsBlue) << "typeGame " << k.typeGame;
        if (k.tapStartsBlue) {
            ASSERT_NE(c->playerSelected.get(), nullptr) << "expected a blue actor";
            EXPECT_EQ(c->playerSelected->tag(), "Enemy") << "expected a blue character to act";
            EXPECT_TRUE(log.contains(LogLevel::Info, "Turn 2: blue " + c->playerSelected->name()))
                << "expected the second turn line for blue";
        }
    }
}

TEST_F(TurnCycle, TapsWhilePausedStartNoTurn) {
    VantorGameController* c = openMatch();
    c->GamePause();
    // The tap must be dropped and not kept for later: green starts only with a new tap after time
    // runs again.
    tap();
    EXPECT_FALSE(c->gameState.IsPlayerStart) << "expected a tap on the paused match to start no turn";
    engine::Time::setTimeScale(1.0f);
    tap();
    EXPECT_TRUE(c->gameState.IsPlayerStart) << "expected the first tap after resuming to start green";
}

TEST_F(TurnCycle, TurnStartLetsTheViewBeDraggedAndImpactCentringForbidsIt) {
    writeFlatMap();
    VantorGameController* c = makeMatch(1);
    // Both components join the scene before the match runs, so the controller can find them when
    // the turn begins.
    auto* view = engine::Camera::main()->object().addComponent<CameraController>();
    auto* background = scene().createObject("Background")->addComponent<MapController>();
    run(1.25f);
    // Cleared by hand first, so that true after the tap can come only from the start of the turn.
    view->isMove = false;
    background->isMove = false;
    tap();
    ASSERT_NE(c->playerSelected.get(), nullptr) << "expected an acting character";
    EXPECT_TRUE(view->isMove) << "expected the view draggable once the turn begins";
    EXPECT_TRUE(background->isMove) << "expected the background draggable once the turn begins";
    c->MoveCameraToObj();
    EXPECT_FALSE(view->isMove) << "expected centring after an impact to forbid dragging the view";
    EXPECT_FALSE(background->isMove) << "expected centring after an impact to forbid dragging the background";
    // Centring has just cleared the flag, so it is set again to make sure that the last check sees
    // the effect of choosing a weapon.
    view->isMove = true;
    manager_->UseGun(0);
    EXPECT_FALSE(view->isMove) << "expected a chosen weapon to take the pointer from the view";
}
