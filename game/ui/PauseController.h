#pragma once
// The pause panel's buttons: resume, close, replay and home; each restores game time.
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class PauseController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PauseController>& t);

    void Resume();
    void Close();
    void Replay();
    void GoMenu();

private:
    /// Game time scale back to 1; the pause panel (the match controller's pauseDialog, else this
    /// object) hidden.
    void HidePanel();
};
