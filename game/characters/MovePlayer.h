#pragma once
// Connects the on-screen movement buttons (press and release bindings) to the acting character.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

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

private:
    /// No shot this turn, and not a computer character in single-player mode.
    bool Allowed() const;
    engine::Ref<VantorGameController> gameController;
};
