/*
 * Runs a match between two teams, from building the map to declaring the winner. OnStart takes
 * over the menu's choices and calls StartGame, which swaps in the map, spawns the teams and starts
 * a short wait that opens play. From then on OnTick counts the turn down and lets a tap start it
 * through BeginTurn, which picks the acting character. ChangeTurn starts a delayed step that
 * applies poison, looks for a winner and otherwise passes the turn on. The flags in gameState tie
 * this together: IsPlayer tells whose turn it is, IsChangding holds the clock between turns.
 */
#include "game/match/VantorGameController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/ads/AdsManage.h"
#include "game/audio/VantorSoundController.h"
#include "game/camera/CameraController.h"
#include "game/camera/MapController.h"
#include "game/characters/Player.h"
#include "game/match/GameManager.h"
#include "game/match/Setting.h"
#include "game/match/UserMaps.h"
#include "game/ui/NumberText.h"
#include "game/ui/NumberTextScale.h"
#include "game/ui/VantorUIManager.h"

namespace {

// Green is the team tagged "Player" and blue the one tagged "Enemy", also when two people play.
constexpr const char* kGreenTag = "Player";
constexpr const char* kBlueTag = "Enemy";

void playSound(const char* key) {
    if (auto* s = VantorSoundController::Instance.get()) s->PlayMusicGame(key);
}

/// The Player components of the live objects carrying a tag, in lookup order.
std::vector<Player*> teamOf(engine::Scene& scene, const char* tag) {
    // Tagged objects without a Player component are left out here, while GetCountNumPlayer and
    // CheckGameOver go by the tag alone.
    std::vector<Player*> out;
    for (engine::SceneObject* o : scene.findObjectsWithTag(tag))
        if (auto* p = o->getComponent<Player>()) out.push_back(p);
    return out;
}

std::string decimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

/// Destroys an object now for every lookup and query (inactive) and for good at the end of frame.
void retire(engine::Scene& scene, engine::SceneObject* o) {
    o->setActive(false);
    scene.destroy(o);
}

}  // namespace

// The strings are the names under which these members are known outside the class, so changing one
// changes the outward name even if the member keeps its own.
void VantorGameController::describe(engine::TypeBuilder<VantorGameController>& t) {
    t.field("listPlayer", &VantorGameController::listPlayer);
    t.field("listMap", &VantorGameController::listMap);
    t.field("listImgTimer", &VantorGameController::listImgTimer);
    t.field("listTurnImage", &VantorGameController::listTurnImage);
    t.field("isClick", &VantorGameController::isClick);
    t.field("isClickLeft", &VantorGameController::isClickLeft);
    t.field("isClickRight", &VantorGameController::isClickRight);
    t.field("typeGame", &VantorGameController::typeGame);
    t.field("numberPlayer", &VantorGameController::numberPlayer);
    t.field("indexMap", &VantorGameController::indexMap);
    t.field("level", &VantorGameController::level);
    t.field("pauseDialog", &VantorGameController::pauseDialog);
    t.operation("ClickTime", &VantorGameController::ClickTime);
    t.operation("GamePause", &VantorGameController::GamePause);
    t.operation("ChangeTurn", &VantorGameController::ChangeTurn);
    t.operation("MoveCameraToObj", &VantorGameController::MoveCameraToObj);
    t.operation("GetCountNumPlayer", &VantorGameController::GetCountNumPlayer);
    t.operation("SetMyTurnForObj", &VantorGameController::SetMyTurnForObj);
}

void VantorGameController::logOnce(const std::string& key, const std::string& line) {
    // The key decides, not the text: a second message under the same key is dropped even if its
    // wording differs. This keeps checks that run on each turn from filling the log.
    if (std::find(logged_.begin(), logged_.end(), key) != logged_.end()) return;
    logged_.push_back(key);
    engine::Log::warning("VantorGameController on '" + object().name() + "': " + line);
}

// ---- set-up ----

void VantorGameController::OnStart() {
    _cameraControler = scene().findComponent<CameraController>();
    // A menu chose (team size at least 1): its choices win; otherwise the scene's values stand.
    if (Setting::NumberPlayer >= 1) {
        typeGame = Setting::TypeGame;
        numberPlayer = Setting::NumberPlayer;
        indexMap = Setting::IndexMap;
    }
    // Independent of the team size test above; a value outside 1 to 3 leaves the scene's own level
    // in place.
    if (Setting::Level >= 1 && Setting::Level <= 3) level = Setting::Level;
    uiManager = scene().findComponent<VantorUIManager>();
    gameManager = scene().findComponent<GameManager>();
    numberText = getComponent<NumberTextScale>();

    // Both managers are looked up before this point because StartGame uses them for spawning and
    // for the weapon state.
    if (uiManager && gameManager) {
        StartGame();
        uiManager->ShowDialogTurnGreen();
        // Green opens the match. Its own start flag is cleared a second later in WaitForStartGame.
        gameState.IsEnemyStart = false;
    } else {
        logOnce("setup", std::string(uiManager ? "" : "no VantorUIManager; ") + (gameManager ? "" : "no GameManager; ") +
                             "the match is not built");
    }
    if (AdsManage* ads = AdsManage::instance.get()) ads->RequestInterstitial();
}

void VantorGameController::StartGame() {
    engine::Scene& s = scene();
    engine::Template* mapTemplate = nullptr;
    const bool userMap = indexMap >= UserMaps::FirstIndex;
    // Stays null for a negative index or one that listMap does not reach, and the map already in
    // the scene is then kept.
    if (!userMap && indexMap >= 0 && indexMap < static_cast<int>(listMap.size())) mapTemplate = listMap[indexMap].get();

    engine::SceneObject* mapRoot = nullptr;
    if (userMap) {
        const int user = indexMap - UserMaps::FirstIndex;
        // Scan comes first because Build reads the list of the last scan. With FirstIndex 6, map
        // index 8 is user map 2 and needs at least three maps in the list.
        if (user < static_cast<int>(UserMaps::Scan().size())) {
            // Retired ahead of Build, which destroys the terrain image of the previous user map.
            if (engine::SceneObject* old = s.findObjectWithTag("Maps")) retire(s, old);
            mapRoot = UserMaps::Build(s, user);
        }
        if (!mapRoot) {
            logOnce("userMap", "map index " + std::to_string(indexMap) + " names user map " + std::to_string(user) +
                                   ", which cannot be built (" + std::to_string(UserMaps::Count()) + " in '" +
                                   UserMaps::Folder().string() + "'); playing map 0");
            // With this template set, control goes on into the ordinary branch below as if map 0
            // had been chosen.
            if (!listMap.empty()) mapTemplate = listMap[0].get();
        }
    }
    if (!mapRoot && mapTemplate) {
        // Old terrain and teams go at once, so that the spawn rays below see only the new map.
        if (engine::SceneObject* old = s.findObjectWithTag("Maps")) retire(s, old);
        mapRoot = s.instantiate(*mapTemplate, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    } else if (!mapRoot) {
        logOnce("map", "map index " + std::to_string(indexMap) + " has no template in listMap (" +
                           std::to_string(listMap.size()) + " entries); keeping the map already in the scene");
    }
    if (mapRoot) startSequence(CheckTerrainIslands(mapRoot));
    // Characters that came with the scene go whatever became of the map, and before the new ones
    // appear, so that the head counts and the test for a winner see only the new teams.
    for (const char* tag : {kGreenTag, kBlueTag})
        for (engine::SceneObject* o : s.findObjectsWithTag(tag)) retire(s, o);

    SpawnLine line;
    // A team size below 1 spawns nobody; spawnLine logs its own reason when it finds no field.
    if (numberPlayer >= 1 && gameManager && spawnLine(mapRoot, line)) {
        // The spawn rays need colliders to hit. If there are none yet, a sequence looks again in
        // the following frames.
        if (groundInField(line))
            spawnTeams(line);
        else
            startSequence(SpawnWhenGroundReady(line));
    }

    if (uiManager) {
        uiManager->LoadStatePickEnemy();
        uiManager->LoadStatePickPlayer();
    }
    if (engine::Camera* cam = engine::Camera::main())
        cam->transform().setPosition(engine::Vec3(0.0f, 0.0f, -10.0f));
    else
        logOnce("camera", "no main camera to place at (0, 0, -10)");

    // Started in any case, even if no map or no team could be made.
    startSequence(WaitForStartGame());
}

engine::SceneObject* VantorGameController::findField(engine::SceneObject* mapRoot) const {
    // Prefer the new map's own field: a map being replaced may still be listed this frame.
    if (mapRoot) {
        std::vector<engine::SceneObject*> stack{mapRoot};
        while (!stack.empty()) {
            engine::SceneObject* o = stack.back();
            stack.pop_back();
            if (o->compareTag("Map_Front")) return o;
            // Pushed in reverse, so that the stack gives the children back first to last and the
            // search follows the order of the hierarchy.
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
        }
    }
    // Reached when no map was created or the new one holds no object with this tag.
    return scene().findObjectWithTag("Map_Front");
}

bool VantorGameController::spawnLine(engine::SceneObject* mapRoot, SpawnLine& line) {
    engine::SceneObject* front = findField(mapRoot);
    auto* box = front ? front->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) {
        logOnce("field", front ? "\"Map_Front\" has no BoxCollider; no characters are spawned"
                               : "no object tagged \"Map_Front\"; no characters are spawned");
        return false;
    }
    const engine::Vec3 p = front->transform().position();
    const engine::Vec2 size = box->size();
    const engine::Vec3 k = front->transform().localScale();
    // Two units are kept free at each side: a box 40.96 wide at x 0 with scale 1 gives -18.48 to
    // 18.48.
    line.left = p.x - size.x * k.x * 0.5f + 2.0f;
    line.right = p.x + size.x * k.x * 0.5f - 2.0f;
    line.top = p.y + size.y * k.y * 0.5f;
    line.bottom = p.y - size.y * k.y * 0.5f;
    // A box narrower than 4 units makes the margins cross: 3 wide gives 0.5 and -0.5. Swapping
    // restores the order the random draw expects; a negative scale is put right the same way.
    if (line.right < line.left) std::swap(line.left, line.right);
    if (line.bottom > line.top) std::swap(line.bottom, line.top);
    return true;
}

bool VantorGameController::groundInField(const SpawnLine& line) const {
    if (!gameManager) return false;
    // At least RayLength, and one unit more so that ground lying right on the field's bottom is
    // still reached.
    const float depth = std::max(line.top - line.bottom, GameManager::RayLength) + 1.0f;
    constexpr int kSamples = 65;
    for (int i = 0; i < kSamples; ++i) {
        // 65 rays make 64 equal steps with both ends included; across 36.96 units they stand about
        // 0.58 apart. A single hit is enough to call the ground ready.
        const float x = line.left + (line.right - line.left) * static_cast<float>(i) / (kSamples - 1);
        if (engine::Physics::castRay(engine::Vec2(x, line.top), engine::Vec2(0.0f, -1.0f), depth,
                                     gameManager->collisionMask))
            return true;
    }
    return false;
}

// line is taken by value because the sequence outlives the call that started it; a reference to
// StartGame's local variable would dangle after the first wait.
engine::Sequence VantorGameController::SpawnWhenGroundReady(SpawnLine line) {
    // Terrain made from an image builds its colliders at its first frame tick, after this set-up.
    for (int frame = 0; frame < GroundWaitFrames && !groundInField(line); ++frame) co_await engine::WaitFrame{};
    // Also runs when the wait is used up; drawSpawnX then copes without ground by choosing the
    // middle of the field.
    spawnTeams(line);
}

void VantorGameController::spawnTeams(const SpawnLine& line) {
    // Tested again because a sequence may get here many frames after StartGame.
    if (!gameManager) {
        logOnce("managerGone", "the GameManager is gone; no characters are spawned");
        return;
    }
    // Shared by both teams, so the spacing holds between opponents as well as within a team.
    std::vector<float> listX;
    for (int team = 0; team < 2; ++team) {
        engine::Template* tmpl = team < static_cast<int>(listPlayer.size()) ? listPlayer[team].get() : nullptr;
        if (!tmpl) {
            logOnce("player" + std::to_string(team), "listPlayer entry " + std::to_string(team) +
                                                        " has no template; that team is not spawned");
            // Skips only this team; the other one is still spawned.
            continue;
        }
        for (int i = 0; i < numberPlayer; ++i) {
            const float x = drawSpawnX(line, listX, team, i);
            listX.push_back(x);
            scene().instantiate(*tmpl, engine::Vec3(x, line.top, 0.0f), engine::Quat(1, 0, 0, 0));
        }
    }
}

// Yields a position in each case, and only its quality falls: a random place on ground with the
// gap, a random place without it, the highest ground found by a scan, and last the middle of the
// field.
float VantorGameController::drawSpawnX(const SpawnLine& line, const std::vector<float>& listX, int team, int i) {
    const std::string who = std::string(team == 0 ? "green" : "blue") + " character " + std::to_string(i + 1);
    // First with the gap, then without it; each round is bounded.
    for (float gap : {SpawnGap, 0.0f}) {
        // The bound keeps a map with hardly any ground from stalling the set-up: at most twice
        // SpawnDrawLimit draws are made for one character.
        for (int draw = 0; draw < SpawnDrawLimit; ++draw) {
            const float x = engine::Random::range(line.left, line.right);
            if (gameManager->CheckInitPlayer(engine::Vec3(x, line.top, 0.0f)) &&
                GameManager::CheckPosXPlayer(x, listX, gap))
                return x;
        }
        if (gap > 0.0f)
            engine::Log::warning("Spawn: no place " + decimal(SpawnGap) + " apart on ground for the " + who +
                                 " after " + std::to_string(SpawnDrawLimit) + " draws; relaxing the spacing");
    }
    // Still nothing within reach of the short rays: scan the whole height of the field.
    const float depth = std::max(line.top - line.bottom, GameManager::RayLength) + 1.0f;
    // The highest ground that keeps the gap, else the highest ground at all.
    float bestX = 0.5f * (line.left + line.right);
    // Starting this low lets the first hit win at once. Later hits must be strictly higher, so
    // among equal heights the leftmost place stays.
    float bestY = -1e30f, bestSpacedY = -1e30f;
    float bestSpacedX = bestX;
    bool found = false, foundSpaced = false;
    // About one sample per quarter unit: 36.96 / 0.25 is cut to 147, plus 1 makes 148. The minimum
    // of 2 keeps samples - 1 from being zero in the division below.
    const int samples = std::max(2, static_cast<int>((line.right - line.left) / 0.25f) + 1);
    for (int sIdx = 0; sIdx < samples; ++sIdx) {
        const float x = line.left + (line.right - line.left) * static_cast<float>(sIdx) / static_cast<float>(samples - 1);
        engine::RayHit hit = engine::Physics::castRay(engine::Vec2(x, line.top), engine::Vec2(0.0f, -1.0f), depth,
                                                      gameManager->collisionMask);
        if (!hit) continue;
        if (hit.point.y > bestY) {
            bestY = hit.point.y;
            bestX = x;
            found = true;
        }
        // Tracked apart from the overall best, since the highest ground may lie too close to
        // someone already placed.
        if (hit.point.y > bestSpacedY && GameManager::CheckPosXPlayer(x, listX, SpawnGap)) {
            bestSpacedY = hit.point.y;
            bestSpacedX = x;
            foundSpaced = true;
        }
    }
    if (foundSpaced) bestX = bestSpacedX;
    engine::Log::warning("Spawn: no candidate on ground for the " + who + "; placed " +
                         (found ? "above the highest ground at x " + decimal(bestX)
                                : "at the middle of the field (no ground found)"));
    return bestX;
}

engine::Sequence VantorGameController::CheckTerrainIslands(engine::Ref<engine::SceneObject> mapRoot) {
    // The terrain's islands are counted once its pictures are in place (its first frame), while
    // the turn card shows, so that the first crater is checked around itself instead of over the
    // whole map (3-4 ms in the middle of play). The terrain's splitter answers "CheckIslands".
    co_await engine::WaitFrame{};
    // The map may be gone after the wait, so the reference is tested before use.
    if (mapRoot) engine::sendToHierarchy(mapRoot.get(), "CheckIslands");
}

engine::Sequence VantorGameController::WaitForStartGame() {
    co_await engine::WaitSeconds{1.0f};
    gameState.IsPlayer = true;
    gameState.IsPlayerStart = false;
    // Opens OnTick, which returns at once until this is set; taps during the first second
    // therefore start nothing.
    gameState.IsGamePlay = true;
    // No turn has ended yet, but the raised flag keeps the clock full until BeginTurn lowers it.
    gameState.IsChangding = true;
    checkHit = false;
    stopTime = false;
}

// ---- frame tick ----

void VantorGameController::OnTick() {
    // Also ends all work here once CheckGameOver has found a winner.
    if (!gameState.IsGamePlay) return;

    // Countdown.
    if ((!gameState.IsPlayerStart && !gameState.IsEnemyStart) || gameState.IsChangding || stopTime) {
        // Waiting for the opening tap, changing turns and a fired shot all refill the clock, so
        // the next countdown begins at TurnSeconds.
        timer_ = TurnSeconds;
    } else {
        timeCount += engine::Time::deltaTime();
        if (timeCount >= 1.0f) {
            timeCount = 0.0f;
            if (timer_ >= 1) --timer_;
            if (numberText) numberText->SetNumText2(timer_, listImgTimer);
            // ChangeTurn raises IsChangding, so the next tick takes the refill branch and the
            // change is not asked for twice.
            if (timer_ <= 0 && !gameState.IsChangding) ChangeTurn();
        }
    }

    // A shot's turn ends by its impact; if nothing ends it, the grace runs out.
    if (stopTime && !gameState.IsChangding) {
        shotSeconds_ += engine::Time::deltaTime();
        if (shotSeconds_ > ShotGraceSeconds) {
            engine::Log::info("Shot grace: nothing ended turn " + std::to_string(turnCount_) + " within " +
                              std::to_string(static_cast<int>(ShotGraceSeconds)) + " s of its shot; changing turn");
            shotSeconds_ = 0.0f;
            ChangeTurn();
        }
    } else {
        // Cleared whenever no shot is pending, so each shot gets the whole grace period.
        shotSeconds_ = 0.0f;
    }

    // Turn-start taps (the computer starts its own turns in computer-vs-computer play; a paused
    // match starts none, so the taps on the pause panel stay there).
    if (!VantorUIManager::AutoplayBothTeams && engine::Time::timeScale() > 0.0f && engine::Input::pointerDown()) {
        if (gameState.IsPlayer && !gameState.IsPlayerStart) {
            if (uiManager) uiManager->HidenDialogTurnGreen();
            // Set before BeginTurn; further taps during this turn no longer enter the branch.
            gameState.IsPlayerStart = true;
            BeginTurn();
        }
        // Only with two people does a tap start blue's turn. One tap cannot start both turns,
        // because IsPlayer changes only in the delayed step of ChangeTurn.
        if (typeGame == 1 && !gameState.IsPlayer && !gameState.IsEnemyStart) {
            if (uiManager) uiManager->HidePopopTurnBlue();
            gameState.IsEnemyStart = true;
            BeginTurn();
        }
    }

    // Counting anew on each tick means that nothing has to report a character's end to this class.
    GetCountNumPlayer();
}

void VantorGameController::BeginTurn() {
    playerSelected = GetPlayerMyTurn();
    engine::SceneObject* chosen = playerSelected.get();
    // Without a character a change of turn is already under way: it keeps the flag.
    if (!chosen) return;
    // Together with the cleared stopTime this lets the countdown in OnTick run.
    gameState.IsChangding = false;
    stopTime = false;
    centreOn(chosen, true);
}

// Sends the view and the background to the same point. allowDrag is passed on as isMove to both:
// true at the start of a turn, false when MoveCameraToObj asks.
void VantorGameController::centreOn(engine::SceneObject* target, bool allowDrag) {
    if (!_cameraControler) _cameraControler = scene().findComponent<CameraController>();
    _mapControler = scene().findComponent<MapController>();
    const engine::Vec3 at = target->transform().position();
    if (CameraController* cam = _cameraControler.get()) {
        cam->MoveCameraToBullet(at);
        cam->isMove = allowDrag;
    } else {
        logOnce("cameraController", "no CameraController in the scene; the view does not follow the turn");
    }
    if (MapController* map = _mapControler.get()) {
        map->MoveMapToBullet(at);
        map->isMove = allowDrag;
    } else {
        logOnce("mapController", "no MapController in the scene; the background does not follow the turn");
    }
}

void VantorGameController::GetCountNumPlayer() {
    engine::Scene& s = scene();
    auto labelOf = [&](const char* tag) -> engine::UiText* {
        engine::SceneObject* o = s.findObjectWithTag(tag);
        return o ? o->getComponent<engine::UiText>() : nullptr;
    };
    numEnemy = labelOf("ValueNumberEnemy");
    numPlayer = labelOf("ValueNumPlayer");
    // A label missing from the scene is passed over without a message.
    if (engine::UiText* t = numEnemy.get()) t->setText(std::to_string(s.findObjectsWithTag(kBlueTag).size()));
    if (engine::UiText* t = numPlayer.get()) t->setText(std::to_string(s.findObjectsWithTag(kGreenTag).size()));
}

// ---- choosing the acting character ----

engine::SceneObject* VantorGameController::GetPlayerMyTurn() {
    engine::Scene& s = scene();
    const bool green = gameState.IsPlayer;
    for (Player* p : teamOf(s, green ? kBlueTag : kGreenTag)) p->isChoose = false;

    std::vector<Player*> team = teamOf(s, green ? kGreenTag : kBlueTag);
    // An index of 100 or more takes a character out of the rotation while it stays in the match
    // and still counts for its team.
    auto eligible = [](const Player* p) { return p->index <= 99; };
    // A new cycle begins once no eligible character is left unfired (characters that can never
    // act do not hold the cycle open).
    const bool anyEligible = std::any_of(team.begin(), team.end(), eligible);
    const bool unfiredLeft =
        std::any_of(team.begin(), team.end(), [&](const Player* p) { return !p->isFire && eligible(p); });
    if (anyEligible && !unfiredLeft)
        for (Player* p : team) p->isFire = false;

    Player* candidate = nullptr;
    // Runs to the end without a break, both to clear isChoose on the whole team and because the
    // last unfired character wins. With A, B and C unfired, C acts in the team's first turn, B in
    // the second and A in the third; then the cycle starts over.
    for (Player* p : team) {
        p->isChoose = false;
        if (!p->isFire && eligible(p)) candidate = p;
    }
    // An empty team ends up here as well, only without the log line.
    if (!candidate) {
        if (!team.empty())
            engine::Log::info(std::string("No ") + (green ? "green" : "blue") +
                              " character can act (every one has index 100 or more); changing turn");
        // Raises IsChangding again; the null result tells BeginTurn to leave it so.
        ChangeTurn();
        return nullptr;
    }
    candidate->isChoose = true;
    // Marked when chosen, not when shooting, so a character whose time runs out has used its place
    // in the cycle too.
    candidate->isFire = true;
    markTurn(&candidate->object());
    ++turnCount_;
    engine::Log::info("Turn " + std::to_string(turnCount_) + ": " + (green ? "green " : "blue ") +
                      candidate->object().name());
    return &candidate->object();
}

void VantorGameController::markTurn(engine::SceneObject* obj) {
    engine::Scene& s = scene();
    // The old marker goes before the new one is created, so at most one is shown, even if no
    // template is found below.
    if (engine::SceneObject* old = s.findObjectWithTag("MyTurn")) retire(s, old);
    const Player* p = obj->getComponent<Player>();
    // Entry 0 serves characters facing right; entry 1 serves all others, including an object
    // without a Player component.
    const size_t entry = (p && p->dir == Player::Direction::right) ? 0 : 1;
    engine::Template* marker = entry < listTurnImage.size() ? listTurnImage[entry].get() : nullptr;
    if (!marker) {
        logOnce("marker" + std::to_string(entry),
                "listTurnImage entry " + std::to_string(entry) + " has no template; no turn marker shown");
        return;
    }
    engine::SceneObject* m = s.instantiate(*marker, obj->transform().position(), engine::Quat(1, 0, 0, 0));
    // As a child of the character, the marker moves along with it.
    m->setParent(obj, true);
}

void VantorGameController::SetMyTurnForObj(engine::SceneObject* obj) {
    if (!obj) {
        logOnce("swapTarget", "SetMyTurnForObj without an object");
        return;
    }
    // Shifts the choice to a given object. Unlike GetPlayerMyTurn it leaves isFire and the turn
    // counter as they are, so the rotation goes on undisturbed.
    for (Player* p : teamOf(scene(), gameState.IsPlayer ? kBlueTag : kGreenTag)) p->isChoose = false;
    if (Player* p = obj->getComponent<Player>()) p->isChoose = true;
    markTurn(obj);
}

// ---- change of turn ----

void VantorGameController::ChangeTurn() {
    // Raised at once although the change itself follows two seconds later. Until then the flag
    // keeps OnTick and ClickTime from asking for another one.
    gameState.IsChangding = true;
    checkHit = false;
    startSequence(WaitToChangeTurn());
}

engine::Sequence VantorGameController::WaitToChangeTurn() {
    co_await engine::WaitSeconds{2.0f};
    engine::Scene& s = scene();

    // Poison works on both teams at each change of turn, not just on the side that has played.
    for (const char* tag : {kGreenTag, kBlueTag})
        for (Player* p : teamOf(s, tag)) {
            if (!p->isPoison) continue;
            // Poison never kills.
            p->Health = p->Health >= 11 ? p->Health - 10 : 1;
            // The label shows the reduced value: 25 becomes 15, 11 becomes 1, and anything from 10
            // down is set to 1.
            if (auto* label = p->object().getComponentInChildren<NumberText>()) label->SetNumberText(p->Health);
        }

    if (uiManager) uiManager->SetImgButtonChooseGun();
    checkHit = false;
    // Shows a full clock in advance; OnTick holds timer_ at the same value until the next turn is
    // started.
    if (numberText) numberText->SetNumText2(TurnSeconds, listImgTimer);

    // Asked only after the two seconds, so characters lost during that time are taken into
    // account.
    const int r = CheckGameOver();
    if (r == -1) {
        // Leftovers of the finished turn go before the other side plays. A remaining Bullet or
        // Bomb would also keep ClickTime from ending the next turn.
        for (engine::SceneObject* o : s.findObjectsWithTag("Bullet")) retire(s, o);
        if (engine::SceneObject* bomb = s.findObjectWithTag("Bomb")) retire(s, bomb);
        for (engine::SceneObject* o : s.findObjectsWithTag("Point")) retire(s, o);
        if (gameState.IsPlayer) {
            gameState.IsPlayer = false;
            if (uiManager) uiManager->ShowDialogTurnBlue();
            // Clears the flag of the side that has just played, so its next turn waits to be
            // started again. IsChangding stays raised until BeginTurn.
            gameState.IsPlayerStart = false;
        } else {
            gameState.IsPlayer = true;
            if (uiManager) uiManager->ShowDialogTurnGreen();
            gameState.IsEnemyStart = false;
        }
    } else {
        // IsGamePlay is already false at this point, so OnTick starts no further turn behind the
        // result panel.
        winner_ = r;
        engine::Log::info(std::string("Match over: ") + (r == 0 ? "green" : "blue") + " won after " +
                          std::to_string(turnCount_) + " turns");
        if (AdsManage* ads = AdsManage::instance.get()) ads->ShowInterstitial();
        if (uiManager) uiManager->ShowPanelGameOver(r);
    }
}

// Gives -1 while both teams have someone left, 0 when only green has and 1 otherwise, which
// includes the case that both are gone. Any result but -1 also ends play through IsGamePlay, so
// this is more than a query.
int VantorGameController::CheckGameOver() {
    engine::Scene& s = scene();
    const bool green = s.findObjectWithTag(kGreenTag) != nullptr;
    const bool blue = s.findObjectWithTag(kBlueTag) != nullptr;
    if (green && blue) return -1;
    gameState.IsGamePlay = false;
    return green ? 0 : 1;
}

// ---- bound controls ----

void VantorGameController::ClickTime() {
    playSound("Button_Click");
    engine::Scene& s = scene();
    // The button sound plays in any case, but the turn ends early only if checkHit is raised, no
    // change is under way and no Bullet or Bomb is left, as the change would remove those.
    if (checkHit && !gameState.IsChangding && !s.findObjectWithTag("Bullet") && !s.findObjectWithTag("Bomb"))
        ChangeTurn();
}

void VantorGameController::GamePause() {
    playSound("Pause_Click");
    // A time scale of 0 also makes OnTick ignore taps that would start a turn. Nothing in this
    // class raises it again.
    engine::Time::setTimeScale(0.0f);
    if (engine::SceneObject* panel = pauseDialog.get())
        panel->setActive(true);
    else
        logOnce("pause", "no pauseDialog set; the match is paused without a panel");
}

void VantorGameController::MoveCameraToObj() {
    engine::SceneObject* target = playerSelected.get();
    // There is no target before the first turn has begun, nor after one that found no character
    // able to act.
    if (!target) return;
    // Unlike the start of a turn, this passes false and so switches isMove off on both
    // controllers.
    centreOn(target, false);
}
