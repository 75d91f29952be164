#pragma once
// Connects the on-screen movement buttons (press and release bindings) to the acting character,
// and lets a keyboard or game controller walk and jump it during a person's turn.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class Player;
class VantorGameController;

class MovePlayer : public engine::Component {
public:
    static void describe(engine::TypeBuilder<MovePlayer>& t);

    void MoveRight_On();
    void MoveRight_Off();
    void MoveLeft_On();
    void MoveLeft_Off();
    void JumpLeft_On();
    void JumpRight_On();

protected:
    void OnStart() override;
    /// Keyboard and controller play: the "Horizontal" axis walks, "Jump", W or Up jumps in the
    /// facing direction, while a person's turn runs; idle keys leave the buttons in charge.
    void OnTick() override;

private:
    /// No shot this turn, and not a computer character in single-player mode.
    bool Allowed() const;
    /// The Player of the acting character, or nullptr.
    Player* Acting() const;
    /// The acting character belongs to a person (not the computer) and its turn is running.
    bool HumanTurn() const;
    /// Sets the acting character's command when allowed.
    void Command(int move);

    engine::Ref<VantorGameController> gameController;
    int keyWalk_ = 0;        // direction the keys walk in (-1, 0, +1)
    bool jumpHeld_ = false;  // a jump key was held last frame
};
