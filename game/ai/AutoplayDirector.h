#pragma once
// Computer-vs-computer play: loads "GamePlayScene" match after match with both teams driven by the
// computer opponent, watches the match controller and checks bounds every frame (turn length,
// finite positions and velocities, no error line in the log). Writes one line per turn and per
// match ("autoplay match <k>: seed <s> winner <green|blue> turns <n> seconds <t>") to the log and
// to stdout. Lives on one object that survives scene loads.
// From the menus (fromMenus): the player's taps choose and start every match and leave its
// game-over panel; the computer plays both teams under the menus' choices (single-player rules
// credit a green win); the director only watches and counts the matches.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;

/// What a run of computer-vs-computer matches plays.
struct AutoplayOptions {
    int level = 0;            ///< opponent level 1-3 for both teams; 0 keeps the scene's level
    int players = 3;          ///< characters per team, 1-5
    std::uint64_t seed = 1;   ///< seed of the first match; match k uses seed + k - 1
    int matches = 0;          ///< matches to play before the program stops; 0 plays on without end
    /// The menus start the matches with their own choices; nothing is loaded or chosen here, and
    /// the run stops once the game-over panel of the last requested match has been left.
    bool fromMenus = false;
};

class AutoplayDirector : public engine::Component {
public:
    /// Scene every match is played in.
    static constexpr const char* MatchScene = "GamePlayScene";
    /// Longest stretch without a new turn or the end of the match: countdown, grace, margin (s).
    static constexpr double MaxTurnSeconds = 30.0 + 20.0 + 10.0;
    /// Maps assumed until a match controller shows how many it has.
    static constexpr int DefaultMapCount = 6;

    /// No saved fields: a run is configured by Begin().
    static void describe(engine::TypeBuilder<AutoplayDirector>& t);

    /// Creates the director in the running scene (surviving scene loads) and readies match 1:
    /// match choices, random seed, both teams on autoplay. The caller then loads MatchScene.
    static AutoplayDirector* Begin(const AutoplayOptions& options);
    /// Exit code once the requested matches are played: 0, or 1 when a match broke a bound.
    static std::optional<int> ExitCode();
    /// The frame limit stopped the run: 1 when requested matches are unfinished, else 0 (logged).
    static int FrameLimitReached();
    /// Forgets the run (tests).
    static void Reset();

    /// Matches finished so far (won or broken) and of those the broken ones.
    static int MatchesPlayed() { return played_; }
    static int MatchesFailed() { return failed_; }

    /// Solid pixels (alpha 128 or more) of the terrain's alpha textures (layer 8 sprite renderers).
    static long long TerrainSolidPixels();
    /// Match choices and seed of match k (1-based) of this run.
    static std::uint64_t SeedOfMatch(int k);
    static int MapOfMatch(int k);

protected:
    void OnLateTick() override;

private:
    /// Sets the match choices and the seed for match k and asks for the scene.
    void RequestMatch(int k);
    /// Match k is over: logs it and moves on (or stops when all are played).
    void FinishMatch(int winner, const std::string& failure);
    /// Ends the bookkeeping of the running turn (one log line).
    void FinishTurn();
    /// Empty when every object position and body velocity is finite; otherwise what is not.
    std::string FindNonFinite() const;
    /// Configures match k before it loads.
    static void PrepareMatch(int k);
    /// From the menus: follows the player between menus and matches; false while no match runs.
    bool FollowMenus();

    static inline AutoplayOptions options_{};
    static inline int played_ = 0;
    static inline int failed_ = 0;
    static inline int mapCount_ = DefaultMapCount;
    static inline std::optional<int> exitCode_;

    engine::Ref<VantorGameController> controller_;
    int match_ = 1;                // running match, 1-based
    double matchSeconds_ = 0.0;    // game seconds since the match loaded (unscaled frame time)
    double sinceTurn_ = 0.0;       // seconds since the last turn began (or the match loaded)
    int lastTurn_ = 0;
    bool turnOpen_ = false;
    bool turnGreen_ = false;
    bool turnActed_ = false;
    long long errorsAtStart_ = 0;
    bool done_ = false;
    bool watching_ = false;   // from the menus: a match is being watched
    bool matchOver_ = false;  // from the menus: its game-over panel is showing
};
