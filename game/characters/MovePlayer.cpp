/*
 * Turns key and axis input, and the registered operations, into a move value on the selected
 * character's Player. OnTick compares the input with the previous tick through jumpHeld_ and
 * keyWalk_ and calls the same On methods that are registered as operations, so both ways share the
 * sounds and the Allowed check in Command. Key input must pass HumanTurn as well. The character is
 * looked up afresh through the match controller found in OnStart, so a change of selection takes
 * effect at once.
 */
#include "game/characters/MovePlayer.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/audio/VantorSoundController.h"
#include "game/characters/Player.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"
#include "game/weapons/WeaponController.h"

namespace {

void playSound(const char* key) {
    if (auto* s = VantorSoundController::Instance.get()) s->PlayMusicGame(key);
}

/// "Jump" (space, controller A) always; W and Up only while no unfired launcher is in the hand,
/// since the launcher's aim turns with the "Vertical" axis (W, Up, S, Down).
bool jumpKeyHeld(const Player* acting) {
    if (engine::Input::axisRaw("Jump") > 0.0f) return true;
    // The names are resolved once, on the first call that gets this far.
    static const engine::KeyCode w = engine::Input::keyFromName("W");
    static const engine::KeyCode up = engine::Input::keyFromName("Up");
    if (!engine::Input::key(w) && !engine::Input::key(up)) return false;
    // Without an acting character no weapon can claim the keys, so W and Up count as held.
    if (acting)
        for (const WeaponController* gun : acting->object().getComponentsInChildren<WeaponController>())
            if (!gun->isShooter) return false;
    return true;
}

}  // namespace

void MovePlayer::describe(engine::TypeBuilder<MovePlayer>& t) {
    t.operation("MoveRight_On", &MovePlayer::MoveRight_On);
    t.operation("MoveRight_Off", &MovePlayer::MoveRight_Off);
    t.operation("MoveLeft_On", &MovePlayer::MoveLeft_On);
    t.operation("MoveLeft_Off", &MovePlayer::MoveLeft_Off);
    t.operation("JumpLeft_On", &MovePlayer::JumpLeft_On);
    t.operation("JumpRight_On", &MovePlayer::JumpRight_On);
}

void MovePlayer::OnStart() { gameController = scene().findComponent<VantorGameController>(); }

Player* MovePlayer::Acting() const {
    const VantorGameController* match = gameController.get();
    // A missing match, selection or Player component each ends in nullptr, which callers must test
    // for.
    engine::SceneObject* selected = match ? match->playerSelected.get() : nullptr;
    return selected ? selected->getComponent<Player>() : nullptr;
}

bool MovePlayer::Allowed() const {
    const VantorGameController* match = gameController.get();
    const Player* acting = Acting();
    if (!match || !acting || match->stopTime) return false;
    // Computer-vs-computer play: neither team belongs to a person.
    if (VantorUIManager::AutoplayBothTeams) return false;
    return !acting->object().compareTag("Enemy") || match->typeGame != 0;
}

bool MovePlayer::HumanTurn() const {
    const VantorGameController* match = gameController.get();
    const Player* acting = Acting();
    if (!match || !acting || VantorUIManager::AutoplayBothTeams) return false;
    const auto& state = match->gameState;
    if (!state.IsGamePlay || state.IsChangding) return false;
    // IsPlayer picks the side, and each side needs its own start flag and the matching tag. The
    // enemy side also needs typeGame to be exactly 1, where Allowed accepts any value but 0.
    if (state.IsPlayer) return state.IsPlayerStart && acting->object().compareTag("Player");
    return state.IsEnemyStart && match->typeGame == 1 && acting->object().compareTag("Enemy");
}

// The number is cast without a range check, so callers pass values of Player::Move. A refused
// command leaves the current move as it is.
void MovePlayer::Command(int move) {
    if (!Allowed()) return;
    if (Player* acting = Acting()) acting->move = static_cast<Player::Move>(move);
}

void MovePlayer::MoveRight_On() {
    playSound("Button_Click");
    Command(static_cast<int>(Player::Move::MoveRight));
}

void MovePlayer::MoveRight_Off() {
    // Stopping skips Allowed, so a walk can still be ended once new commands are refused, for
    // example while stopTime is set.
    if (Player* acting = Acting()) acting->move = Player::Move::None;
}

void MovePlayer::MoveLeft_On() {
    playSound("Button_Click");
    Command(static_cast<int>(Player::Move::MoveLeft));
}

void MovePlayer::MoveLeft_Off() {
    if (Player* acting = Acting()) acting->move = Player::Move::None;
}

void MovePlayer::JumpLeft_On() {
    playSound("Jump");
    Command(static_cast<int>(Player::Move::JumpLeft));
}

void MovePlayer::JumpRight_On() {
    playSound("Jump");
    Command(static_cast<int>(Player::Move::JumpRight));
}

void MovePlayer::OnTick() {
    Player* acting = HumanTurn() ? Acting() : nullptr;
    // Read before the turn check so that jumpHeld_ stays current: a space bar held since before
    // the turn is not taken for a new press when it begins.
    const bool jumpNow = jumpKeyHeld(acting);
    const bool jumpPressed = jumpNow && !jumpHeld_;
    jumpHeld_ = jumpNow;
    const float h = engine::Input::axisRaw("Horizontal");
    // Only the sign counts: 0.2 and 1.0 both give 1.
    const int walk = h > 0.0f ? 1 : (h < 0.0f ? -1 : 0);

    if (!acting) {
        // Forgetting the walk makes a direction still held when the next turn begins count as new,
        // so the character then starts walking.
        keyWalk_ = 0;
        return;
    }
    const bool jumping = acting->move == Player::Move::JumpLeft || acting->move == Player::Move::JumpRight;

    if (jumpPressed) {
        // A held direction decides the side of the jump; without one, the way the character faces
        // does.
        const bool left = walk != 0 ? walk < 0 : acting->dir == Player::Direction::left;
        if (left) JumpLeft_On();
        else JumpRight_On();
    } else if (walk != 0 && walk != keyWalk_) {
        // Only a new or reversed direction gets here, so holding the key does not repeat the click
        // sound on each tick.
        if (walk > 0) MoveRight_On();
        else MoveLeft_On();
    } else if (walk != 0 && !jumping && acting->move == Player::Move::None) {
        // Still held when a jump has landed: the walk carries on.
        Command(static_cast<int>(walk > 0 ? Player::Move::MoveRight : Player::Move::MoveLeft));
    } else if (walk == 0 && keyWalk_ != 0 &&
               (acting->move == Player::Move::MoveLeft || acting->move == Player::Move::MoveRight)) {
        // Released: the walk stops; a jump in flight keeps its course.
        acting->move = Player::Move::None;
    }
    // Recorded last, since the branches above compare against the previous tick's value.
    keyWalk_ = walk;
}
