// MovePlayer: the on-screen movement buttons and keyboard/controller play on the acting character.
#include <functional>
#include <ostream>
#include <string>

#include "CharacterFixture.h"
#include "game/characters/MovePlayer.h"
#include "game/weapons/WeaponController.h"

namespace {

/// Test cases print as their names in failure messages.
template <class T>
    requires requires(const T& c) { c.name; }
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the case structs. The constraint keeps it away from types without a `name` member.
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}

// SetUp builds the field, floor, sounds, match and buttons but no character: tests add one through
// acting(), because the tag decides whose character it is.
class MovePlayerTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        field({0.0f, 0.0f}, {40.0f, 20.0f});
        block(-20, 20, -2, 0, "Floor");
        sounds();
        controller = match();
        engine::SceneObject* hud = scene().createObject("MoveButtons");
        buttons = hud->addComponent<MovePlayer>();
    }

    /// The acting character (chosen, selected by the match), tagged `tag`; started by two frames.
    Player* acting(const char* tag = "Player") {
        Player* p = character(0.0f, 0.0f, {0.6f, 1.0f}, tag);
        // The character's own flag and the match's pointer are two separate records of who is
        // acting; both have to agree before a test sends input.
        p->isChoose = true;
        controller->playerSelected = &p->object();
        frames(2);
        return p;
    }

    /// Starts the blue team's turn (green's is the fixture's default).
    void blueTurn(int typeGame) {
        // Green's two flags are cleared along with setting blue's, so the state names one team. In
        // the case tables, game type 0 leaves blue to the computer and 1 gives it to a second
        // person.
        controller->typeGame = typeGame;
        controller->gameState.IsPlayer = false;
        controller->gameState.IsPlayerStart = false;
        controller->gameState.IsEnemyStart = true;
    }

    VantorGameController* controller = nullptr;
    MovePlayer* buttons = nullptr;
};

struct PressCase {
    const char* name;
    void (MovePlayer::*press)();
    const char* sound;
    Player::Move command;
};

// Used twice: as PressTest's parameters and as the list AllowedTest loops over, so a row added
// here widens both tests. Walk presses click; jump presses have a sound of their own.
const PressCase kPresses[] = {
    {"MoveRight", &MovePlayer::MoveRight_On, "Button_Click", Player::Move::MoveRight},
    {"MoveLeft", &MovePlayer::MoveLeft_On, "Button_Click", Player::Move::MoveLeft},
    {"JumpLeft", &MovePlayer::JumpLeft_On, "Jump", Player::Move::JumpLeft},
    {"JumpRight", &MovePlayer::JumpRight_On, "Jump", Player::Move::JumpRight},
};

class PressTest : public MovePlayerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, PressSetsTheCommandAndSounds) {
    const PressCase& k = GetParam();
    Player* p = acting();
    (buttons->*k.press)();
    // No frame has run since the press, so the handler itself must have written the command.
    EXPECT_EQ(p->move, k.command) << "expected the press to set its command";
    EXPECT_EQ(plays(k.sound), 1) << "expected one " << k.sound << " sound";
}

TEST_P(PressTest, AfterAShotAPressOnlySounds) {
    const PressCase& k = GetParam();
    Player* p = acting();
    controller->stopTime = true;
    const engine::Vec3 before = p->transform().position();
    (buttons->*k.press)();
    EXPECT_EQ(p->move, Player::Move::None) << "expected no command after a shot";
    EXPECT_EQ(plays(k.sound), 1) << "expected the " << k.sound << " sound all the same";
    // Twenty frames give a command that was merely delayed time to show up as movement.
    frames(20);
    EXPECT_NEAR(p->transform().position().x, before.x, 1e-4f) << "expected the character to stay put";
    EXPECT_NEAR(p->transform().position().y, before.y, 1e-3f) << "expected no jump";
}

// The generator turns a row's `name` into the test's suffix, so the names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Handlers, PressTest, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

struct AllowedCase {
    const char* name;
    const char* tag;
    int typeGame;
    bool autoplay;
    bool allowed;
};

class AllowedTest : public MovePlayerTest, public ::testing::WithParamInterface<AllowedCase> {};

// The turn state stays green's here, even for the "Enemy" rows. The buttons' rule therefore rests
// on tag, game type and autoplay, not on whose turn gameState names.
TEST_P(AllowedTest, ComputerCharactersIgnoreTheButtons) {
    const AllowedCase& k = GetParam();
    Player* p = acting(k.tag);
    controller->typeGame = k.typeGame;
    // AutoplayBothTeams is static, so it outlives the fixture object; writing it for every row,
    // false included, keeps a row from inheriting the value of another.
    VantorUIManager::AutoplayBothTeams = k.autoplay;
    for (const PressCase& press : kPresses) {
        // Reset so that a press is judged by its own effect, not by the command the previous one
        // left. No frame runs inside the loop, so no jump gets under way between presses.
        p->move = Player::Move::None;
        (buttons->*press.press)();
        EXPECT_EQ(p->move, k.allowed ? press.command : Player::Move::None)
            << "expected " << press.name << (k.allowed ? " obeyed" : " ignored");
    }
}

INSTANTIATE_TEST_SUITE_P(Rule, AllowedTest,
                         ::testing::Values(AllowedCase{"GreenSingle", "Player", 0, false, true},
                                           AllowedCase{"BlueSingle", "Enemy", 0, false, false},
                                           AllowedCase{"BlueTwoPlayers", "Enemy", 1, false, true},
                                           AllowedCase{"GreenAutoplay", "Player", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovePlayerTest, ReleasingAWalkButtonAfterAJumpPressStopsEverything) {
    Player* p = acting();
    buttons->MoveRight_On();
    buttons->JumpRight_On();
    // The command is JumpRight at this point, so the release must write None without first
    // checking for its own MoveRight.
    buttons->MoveRight_Off();
    EXPECT_EQ(p->move, Player::Move::None) << "expected the right release to set None over the jump";
    buttons->MoveLeft_On();
    buttons->JumpLeft_On();
    buttons->MoveLeft_Off();
    EXPECT_EQ(p->move, Player::Move::None) << "expected the left release to set None over the jump";
    // stopTime blocks presses but must not block releases, or a walk begun before the shot could
    // not be stopped.
    controller->stopTime = true;
    p->move = Player::Move::MoveLeft;
    buttons->MoveLeft_Off();
    EXPECT_EQ(p->move, Player::Move::None) << "expected a release to stop the walk even after a shot";
    // The two clicks come from MoveRight_On and MoveLeft_On; the jumps play "Jump" and the three
    // releases add nothing.
    EXPECT_EQ(plays("Button_Click"), 2) << "expected releases to play no sound";
}

struct TurnCase {
    const char* name;
    const char* tag;
    std::function<void(MovePlayerTest&, VantorGameController&)> setUp;
    bool walks;
};

class KeyTurnTest : public MovePlayerTest, public ::testing::WithParamInterface<TurnCase> {
public:
    // blueTurn is protected and the lambdas in the table are not members, so this public wrapper
    // is their way in.
    void blue(int typeGame) { blueTurn(typeGame); }
};

TEST_P(KeyTurnTest, ArrowKeysWalkOnlyOnAPersonsTurn) {
    const TurnCase& k = GetParam();
    Player* p = acting(k.tag);
    // Runs after acting() has started the character and before the key goes down, so the first
    // frame with the key held already has the turn state under test.
    k.setUp(*this, *controller);
    key("Right", true);
    frames(20);
    const float x = p->transform().position().x;
    if (k.walks) {
        EXPECT_EQ(p->move, Player::Move::MoveRight) << "expected the held key to walk right";
        EXPECT_GT(x, 0.5f) << "expected the character to have walked right";
    } else {
        EXPECT_EQ(p->move, Player::Move::None) << "expected the key ignored on this turn";
        EXPECT_NEAR(x, 0.0f, 1e-4f) << "expected the character to stay put";
    }
    key("Right", false);
    frame();
    EXPECT_EQ(p->move, Player::Move::None) << "expected the release to stop the walk";
}

// GreenPerson changes nothing and is the baseline. The other rows depart from it by one
// circumstance apiece: blue's turn, a cleared IsPlayerStart, a change under way, stopTime or
// autoplay. BlueComputer and BlueSecondPerson differ in the game type, 0 against 1.
INSTANTIATE_TEST_SUITE_P(
    Turns, KeyTurnTest,
    ::testing::Values(
        TurnCase{"GreenPerson", "Player", [](MovePlayerTest&, VantorGameController&) {}, true},
        TurnCase{"BlueComputer", "Enemy", [](MovePlayerTest& t, VantorGameController&) {
                     // The downcast holds because the test body passes its own `*this`, which is a
                     // KeyTurnTest.
                     static_cast<KeyTurnTest&>(t).blue(0);
                 }, false},
        TurnCase{"BlueSecondPerson", "Enemy", [](MovePlayerTest& t, VantorGameController&) {
                     static_cast<KeyTurnTest&>(t).blue(1);
                 }, true},
        TurnCase{"GreenBeforeItsTap", "Player",
                 [](MovePlayerTest&, VantorGameController& c) { c.gameState.IsPlayerStart = false; }, false},
        TurnCase{"DuringAChange", "Player",
                 [](MovePlayerTest&, VantorGameController& c) { c.gameState.IsChangding = true; }, false},
        TurnCase{"AfterAShot", "Player", [](MovePlayerTest&, VantorGameController& c) { c.stopTime = true; }, false},
        TurnCase{"BothComputers", "Player",
                 [](MovePlayerTest&, VantorGameController&) { VantorUIManager::AutoplayBothTeams = true; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Buttons and keys write the same `move`, so idle keys must not write None on each frame: that
// would end a button walk as soon as it began.
TEST_F(MovePlayerTest, IdleKeysLeaveTheButtonsInCharge) {
    Player* p = acting();
    buttons->MoveRight_On();
    frames(10);
    EXPECT_EQ(p->move, Player::Move::MoveRight) << "expected the button's walk to go on without keys";
    buttons->MoveRight_Off();
    key("A", true);
    frame();
    EXPECT_EQ(p->move, Player::Move::MoveLeft) << "expected the A key to walk left";
    key("A", false);
    frame();
    EXPECT_EQ(p->move, Player::Move::None) << "expected the release to stop the walk";
    // The A key's release has already written its None. If that repeated on later frames, this
    // walk would be gone within the five frames below.
    buttons->MoveLeft_On();
    frames(5);
    EXPECT_EQ(p->move, Player::Move::MoveLeft) << "expected the keys, once released, not to stop a button walk";
}

struct JumpKeyCase {
    const char* name;
    const char* jumpKey;
    const char* heldWalk;  // nullptr: none
    bool faceLeft;
    Player::Move expected;
};

class JumpKeyTest : public MovePlayerTest, public ::testing::WithParamInterface<JumpKeyCase> {};

TEST_P(JumpKeyTest, JumpKeysJumpTheWayTheCharacterGoes) {
    const JumpKeyCase& k = GetParam();
    Player* p = acting();
    if (k.faceLeft) {
        // Facing is changed by walking: five frames turn the character, and thirty more without a
        // command let it come to rest.
        p->move = Player::Move::MoveLeft;
        frames(5);
        p->move = Player::Move::None;
        frames(30);
        ASSERT_EQ(p->dir, Player::Direction::left) << "expected the character to face left first";
    }
    if (k.heldWalk) {
        key(k.heldWalk, true);
        frame();
    }
    const float ground = bottomOf(*p);
    key(k.jumpKey, true);
    frame();
    EXPECT_EQ(p->move, k.expected) << "expected " << k.jumpKey << " to start jump " << static_cast<int>(k.expected);
    EXPECT_EQ(plays("Jump"), 1) << "expected one jump sound";
    frames(10);
    EXPECT_GT(bottomOf(*p), ground + 0.5f) << "expected the character in the air";
    // The key was down for eleven frames. Sixty more after its release let the jump end, so a
    // second jump from the same press would show in the count.
    key(k.jumpKey, false);
    frames(60);
    EXPECT_EQ(plays("Jump"), 1) << "expected a held key to jump once";
}

// The first two rows jump the way the character faces. In the last two it starts out facing
// against the held walk key, so the walk must win: SpaceWhileWalkingRight faces left, holds D and
// expects JumpRight.
INSTANTIATE_TEST_SUITE_P(Keys, JumpKeyTest,
                         ::testing::Values(JumpKeyCase{"SpaceFacingRight", "Space", nullptr, false, Player::Move::JumpRight},
                                           JumpKeyCase{"WFacingLeft", "W", nullptr, true, Player::Move::JumpLeft},
                                           JumpKeyCase{"UpWhileWalkingLeft", "Up", "Left", false, Player::Move::JumpLeft},
                                           JumpKeyCase{"SpaceWhileWalkingRight", "Space", "D", true,
                                                       Player::Move::JumpRight}),
                         [](const auto& info) { return std::string(info.param.name); });

// `press` and `release` are separate types because a stick returns through another PadAxis event
// with value 0, while a button sends PadUp.
struct PadCase {
    const char* name;
    engine::InputEventType press;
    const char* control;
    float value;
    engine::InputEventType release;
    Player::Move expected;
};

class PadTest : public MovePlayerTest, public ::testing::WithParamInterface<PadCase> {
protected:
    static void pad(engine::InputEventType type, const char* control, float value) {
        engine::InputEvent e;
        e.type = type;
        e.pad = 0;
        e.name = control;
        e.value = value;
        engine::Input::apply(e);
    }
};

TEST_P(PadTest, ControllerStickAndButtonsPlayLikeTheKeys) {
    const PadCase& k = GetParam();
    Player* p = acting();
    pad(k.press, k.control, k.value);
    frame();
    EXPECT_EQ(p->move, k.expected) << "expected " << k.control << " to command " << static_cast<int>(k.expected);
    pad(k.release, k.control, 0.0f);
    frame();
    // A jump ends by landing, not by letting go of the button, so the stop check applies to walks
    // alone.
    if (k.expected != Player::Move::JumpRight) {
        EXPECT_EQ(p->move, Player::Move::None) << "expected letting go of " << k.control << " to stop the walk";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PadTest,
    ::testing::Values(PadCase{"StickLeft", engine::InputEventType::PadAxis, "leftx", -0.8f,
                              engine::InputEventType::PadAxis, Player::Move::MoveLeft},
                      PadCase{"DpadRight", engine::InputEventType::PadDown, "dpright", 1.0f,
                              engine::InputEventType::PadUp, Player::Move::MoveRight},
                      PadCase{"ButtonA", engine::InputEventType::PadDown, "a", 1.0f, engine::InputEventType::PadUp,
                              Player::Move::JumpRight}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovePlayerTest, StickInsideTheDeadZoneDoesNotWalk) {
    Player* p = acting();
    engine::InputEvent e;
    e.type = engine::InputEventType::PadAxis;
    e.name = "leftx";
    // Together with the -0.8 of PadTest's StickLeft row, this puts the walk threshold somewhere
    // between 0.1 and 0.8.
    e.value = 0.1f;
    engine::Input::apply(e);
    frames(5);
    EXPECT_EQ(p->move, Player::Move::None) << "expected a resting stick (0.1) not to walk";
}

TEST_F(MovePlayerTest, WalkKeyHeldThroughAJumpWalksOnAfterLanding) {
    Player* p = acting();
    key("Right", true);
    frame();
    key("Space", true);
    frame();
    ASSERT_EQ(p->move, Player::Move::JumpRight) << "expected the jump to take over from the walk";
    frames(3);
    EXPECT_EQ(p->move, Player::Move::JumpRight) << "expected the held walk key not to cut the jump short";
    // Long enough for the jump to land with the walk key still held; the key's held state, not a
    // fresh press, has to restart the walk.
    frames(60);
    EXPECT_EQ(p->move, Player::Move::MoveRight) << "expected the walk to resume after landing";
    key("Right", false);
    frame();
    EXPECT_EQ(p->move, Player::Move::None) << "expected the release to stop it";
}

TEST_F(MovePlayerTest, WAndUpAimRatherThanJumpWhileALauncherIsReady) {
    Player* p = acting();
    engine::SceneObject* gun = scene().createObject("Gun", &p->object());
    auto* launcher = gun->addComponent<WeaponController>();
    frame();
    key("W", true);
    frame();
    EXPECT_EQ(p->move, Player::Move::None) << "expected W to leave the jump alone while the launcher aims";
    key("W", false);
    key("Space", true);
    frame();
    EXPECT_EQ(p->move, Player::Move::JumpRight) << "expected Space to jump all the same";
    key("Space", false);
    // The Space jump has to land first: otherwise `move` would still read JumpRight and the last
    // check would pass without Up doing anything.
    frames(60);
    launcher->isShooter = true;
    key("Up", true);
    frame();
    EXPECT_EQ(p->move, Player::Move::JumpRight) << "expected Up to jump once the launcher has fired";
}

}  // namespace
