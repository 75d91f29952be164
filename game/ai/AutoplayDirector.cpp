/*
 * Runs computer-played matches from the late tick of one object. The options and totals of the run
 * are static, while the bookkeeping of the current match and turn sits in the component. A tick
 * recognises a new turn by a change in the controller's turn count, then looks for a winner and
 * last for a broken bound. Both outcomes go through FinishMatch, which counts the match and then
 * requests the next one, sets the exit code or, from the menus, waits for the player to leave.
 * Begin comes first, because it clears the totals and stores the options the rest reads.
 */
#include "game/ai/AutoplayDirector.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/match/Setting.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"

namespace {

constexpr int kTerrainLayer = 8;

/// One line to the log and to stdout (scripts read stdout).
void report(const std::string& line) {
    engine::Log::info(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string describeVector(const engine::Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

void AutoplayDirector::describe(engine::TypeBuilder<AutoplayDirector>& t) {}

// k counts from 1, so with seed 5 match 1 uses 5 and match 3 uses 7.
std::uint64_t AutoplayDirector::SeedOfMatch(int k) { return options_.seed + static_cast<std::uint64_t>(k - 1); }

// Consecutive seeds walk through the maps in turn: with seed 10 and 6 maps, matches 1, 2 and 3 get
// maps 4, 5 and 0. The result can change once a controller has reported a different map count.
int AutoplayDirector::MapOfMatch(int k) {
    const int count = mapCount_ > 0 ? mapCount_ : DefaultMapCount;
    return static_cast<int>(SeedOfMatch(k) % static_cast<std::uint64_t>(count));
}

void AutoplayDirector::PrepareMatch(int k) {
    Setting::TypeGame = 0;
    Setting::NumberPlayer = options_.players;
    Setting::Level = options_.level;
    Setting::IndexMap = MapOfMatch(k);
    VantorUIManager::AutoplayBothTeams = true;
    // A match left paused (pause panel, advertisement) must not freeze the next one.
    engine::Time::setTimeScale(1.0f);
    // Seeding again for each match makes its draws independent of how many the matches before it
    // used.
    engine::Random::seed(SeedOfMatch(k));
}

AutoplayDirector* AutoplayDirector::Begin(const AutoplayOptions& options) {
    // Has to come before the options are stored, since Reset clears them too.
    Reset();
    options_ = options;
    engine::SceneObject* o = engine::Scene::active().createObject("AutoplayDirector");
    o->setSurvivesSceneLoad(true);
    auto* d = o->addComponent<AutoplayDirector>();
    // Errors logged before the run are not held against match 1.
    d->errorsAtStart_ = engine::Log::count(engine::LogLevel::Error);
    if (options.fromMenus) {
        VantorUIManager::AutoplayBothTeams = true;
        engine::Log::info("autopilot: the computer plays both teams of the matches started from the menus");
        return d;
    }
    PrepareMatch(1);
    return d;
}

std::optional<int> AutoplayDirector::ExitCode() { return exitCode_; }

// Stopping after 2 of 3 requested matches gives 1 even if neither failed. An endless run (matches
// 0) skips that test and gives 1 only when some match failed.
int AutoplayDirector::FrameLimitReached() {
    if (options_.matches > 0 && played_ < options_.matches) {
        engine::Log::warning("autoplay stopped by the frame limit after " + std::to_string(played_) + " of " +
                             std::to_string(options_.matches) + " matches");
        return 1;
    }
    return failed_ > 0 ? 1 : 0;
}

// Restores only the director's own statics; the Setting values and the AutoplayBothTeams switch
// written by PrepareMatch stay as they are.
void AutoplayDirector::Reset() {
    options_ = {};
    played_ = 0;
    failed_ = 0;
    mapCount_ = DefaultMapCount;
    exitCode_.reset();
}

long long AutoplayDirector::TerrainSolidPixels() {
    long long solid = 0;
    for (engine::SceneObject* o : engine::Scene::active().allObjects()) {
        if (o->layer() != kTerrainLayer || !o->activeInHierarchy()) continue;
        const auto* r = o->getComponent<engine::SpriteRenderer>();
        // Only a texture set through the property block counts; a terrain object without one adds
        // nothing.
        const engine::Texture* alpha = r ? r->propertyBlock().getTexture("_AlphaTex") : nullptr;
        if (!alpha) continue;
        const auto bytes = alpha->bytes();
        // With 4 bytes per pixel the loop reads bytes 3, 7, 11 and so on; with 1 byte per pixel it
        // reads every byte.
        const size_t step = static_cast<size_t>(alpha->bytesPerPixel());
        const size_t first = step - 1;  // the alpha byte of each pixel
        for (size_t i = first; i < bytes.size(); i += step)
            if (bytes[i] >= 128) ++solid;
    }
    return solid;
}

std::string AutoplayDirector::FindNonFinite() const {
    for (engine::SceneObject* o : scene().allObjects()) {
        const engine::Vec3 p = o->transform().position();
        if (!finite(p)) return "object '" + o->name() + "' at " + describeVector(p);
    }
    // Velocities are tested as well, since a body can have a bad velocity while its position is
    // still finite.
    for (engine::RigidBody* b : scene().findComponents<engine::RigidBody>()) {
        const engine::Vec2 v = b->velocity();
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return "body of '" + b->object().name() + "' moving at " + describeVector(engine::Vec3(v, 0.0f));
    }
    return {};
}

void AutoplayDirector::RequestMatch(int k) {
    match_ = k;
    controller_ = nullptr;
    matchSeconds_ = 0.0;
    sinceTurn_ = 0.0;
    // Zero marks that no turn has been seen yet; OnLateTick relies on it to print the opening line
    // of the match once.
    lastTurn_ = 0;
    turnOpen_ = false;
    errorsAtStart_ = engine::Log::count(engine::LogLevel::Error);
    // The choices and the seed must be in place before the scene is asked for, so that the match
    // starts under them.
    PrepareMatch(k);
    scene().requestLoad(MatchScene);
}

void AutoplayDirector::FinishTurn() {
    // Makes a second call harmless, so both a new turn and the end of the match may close the
    // turn.
    if (!turnOpen_) return;
    turnOpen_ = false;
    report("autoplay turn " + std::to_string(lastTurn_) + ": " + (turnGreen_ ? "green" : "blue") + " acted " +
           (turnActed_ ? "yes" : "no") + " terrain " + std::to_string(TerrainSolidPixels()));
}

void AutoplayDirector::FinishMatch(int winner, const std::string& failure) {
    // Closes the last turn first, so its line comes before the line of the match.
    FinishTurn();
    ++played_;
    if (!failure.empty()) ++failed_;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", matchSeconds_);
    // If the controller is already gone, the last turn number seen stands in for its count.
    const int turns = controller_ ? controller_->turnCount() : lastTurn_;
    // From the menus the random generator runs on from the run's seed; no match has one of its own.
    const std::uint64_t seed = options_.fromMenus ? options_.seed : SeedOfMatch(match_);
    std::string line = "autoplay match " + std::to_string(match_) + ": seed " + std::to_string(seed) +
                       " winner " + (winner == 0 ? "green" : winner == 1 ? "blue" : "none") + " turns " +
                       std::to_string(turns) + " seconds " + seconds;
    if (!failure.empty()) {
        line += " failed: " + failure;
        // A broken match is logged as a warning instead of going through report, but stdout gets
        // its line all the same.
        engine::Log::warning(line);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    } else {
        report(line);
    }
    if (options_.fromMenus) {
        // The player leaves the game-over panel; the run ends (or goes on) back in the menus.
        watching_ = false;
        // Keeps FollowMenus returning false while the finished match's controller still exists;
        // otherwise the next tick would see the same winner and count the match again.
        matchOver_ = true;
        return;
    }
    if (options_.matches > 0 && played_ >= options_.matches) {
        done_ = true;
        exitCode_ = failed_ > 0 ? 1 : 0;
        return;
    }
    RequestMatch(match_ + 1);
}

// Moves between three states: no controller (menus), a controller being watched, and a finished
// match whose controller is still there. Only the second returns true and lets OnLateTick go on.
bool AutoplayDirector::FollowMenus() {
    // A match left by any road (game over, pause panel to home, replay) stops being watched.
    if (!controller_) watching_ = false;
    if (!controller_) controller_ = scene().findComponent<VantorGameController>();
    if (!controller_) {
        // The controller of a finished match has disappeared, so the player has left it; only now
        // may the run end.
        if (matchOver_) {
            matchOver_ = false;
            if (options_.matches > 0 && played_ >= options_.matches) {
                done_ = true;
                exitCode_ = failed_ > 0 ? 1 : 0;
            }
        }
        return false;
    }
    if (matchOver_) return false;
    if (!watching_) {
        watching_ = true;
        // A match left before its end never raised played_, so the next one takes the same number.
        match_ = played_ + 1;
        matchSeconds_ = 0.0;
        sinceTurn_ = 0.0;
        lastTurn_ = 0;
        turnOpen_ = false;
        errorsAtStart_ = engine::Log::count(engine::LogLevel::Error);
    }
    return true;
}

void AutoplayDirector::OnLateTick() {
    if (done_) return;
    if (options_.fromMenus && !FollowMenus()) return;
    // Unscaled frame time: a time scale left at 0 must still trip the turn bound.
    const double dt = engine::Time::unscaledDeltaTime();
    matchSeconds_ += dt;
    sinceTurn_ += dt;
    if (!controller_) controller_ = scene().findComponent<VantorGameController>();
    VantorGameController* c = controller_.get();
    if (c) {
        if (!c->listMap.empty()) mapCount_ = static_cast<int>(c->listMap.size());
        // Comparing for difference rather than for a step of one also catches a count that moved
        // by several between two ticks.
        if (c->turnCount() != lastTurn_) {
            FinishTurn();
            // Must be tested before lastTurn_ is updated below, or the opening line would never
            // appear.
            if (lastTurn_ == 0)
                report("autoplay match " + std::to_string(match_) + ": map " + std::to_string(c->indexMap) +
                       " level " + std::to_string(c->level) + " players " + std::to_string(c->numberPlayer) +
                       " terrain " + std::to_string(TerrainSolidPixels()));
            lastTurn_ = c->turnCount();
            turnOpen_ = true;
            engine::SceneObject* acting = c->playerSelected.get();
            // The acting character's tag decides the team; the game state's flag is used only when
            // no character is selected.
            turnGreen_ = acting ? acting->compareTag("Player") : c->gameState.IsPlayer;
            turnActed_ = false;
            sinceTurn_ = 0.0;
        }
        // Latches: one tick with checkHit set marks the turn as acted until the next turn begins.
        // It stands after the new-turn block, which clears the mark.
        if (turnOpen_ && c->checkHit) turnActed_ = true;
        // Team 0 is a valid winner, so the test is for 0 or more. It precedes the bounds, so a
        // match won in the same tick as an error counts as won.
        if (c->winner() >= 0) {
            FinishMatch(c->winner(), {});
            return;
        }
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", MaxTurnSeconds);
    // The bound is 30 + 20 + 10 = 60 seconds. It also ends a match whose controller never appears,
    // because sinceTurn_ runs from the request.
    if (sinceTurn_ > MaxTurnSeconds) {
        FinishMatch(-1, std::string(c ? "no new turn" : "no match controller") + " for " + seconds + " s");
        return;
    }
    // Only errors since the match began count: a start value of 4 and a count of 6 report 2 lines.
    if (const long long errors = engine::Log::count(engine::LogLevel::Error); errors > errorsAtStart_) {
        FinishMatch(-1, std::to_string(errors - errorsAtStart_) + " error line(s) in the log");
        return;
    }
    if (std::string bad = FindNonFinite(); !bad.empty()) FinishMatch(-1, "non-finite " + bad);
}
