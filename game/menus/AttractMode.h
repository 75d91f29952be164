#pragma once
// Attract mode of the home scene: after IdleSeconds without any input, computer-vs-computer
// matches play in "GamePlayScene" one after another (two computer teams, a random map); any input
// during them returns to "HomeScene" with the player's choices as they were. Attract matches are
// played as two-player matches, so they never credit gold.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;

class AttractMode : public engine::Component {
public:
    /// Seconds of the home scene without input before the matches start (saved).
    float IdleSeconds = 60.0f;
    /// Seconds a finished attract match stays on screen before the next one (saved).
    float NextMatchSeconds = 4.0f;
    /// Characters per team in the attract matches (saved).
    std::int32_t Players = 2;

    static void describe(engine::TypeBuilder<AttractMode>& t);

    /// True while attract matches play.
    static bool Running() { return running_; }
    /// Starts the matches now (as if the idle time had passed).
    void Begin();
    /// Stops the matches and returns home (as input does).
    void End();
    /// Seconds without input counted so far in the home scene.
    float IdleTime() const { return idle_; }

protected:
    void OnTick() override;
    void OnDestroyed() override;

private:
    /// Match choices of the player, put back when the matches end.
    struct Saved {
        std::int32_t typeGame, numberPlayer, indexMap, level;
    };
    /// Chooses a map and asks for the match scene.
    void RequestMatch();

    static inline bool running_ = false;
    static inline Saved saved_{0, 0, 0, 0};
    bool watcher_ = false;  // this instance survives scene loads and watches the matches
    float idle_ = 0.0f;
    float finishedFor_ = -1.0f;
    engine::Ref<VantorGameController> controller_;
};
