#pragma once
// The match: builds the battlefield (map and both teams), owns the turn flags, runs the 30-step
// turn countdown, picks the acting character and performs the change of turn (poison, clean-up,
// game-over test). Every other in-match component finds it once by type and reads or writes its
// public fields.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/match/Gun.h"

class CameraController;
class MapController;
class GameManager;
class VantorUIManager;
class NumberTextScale;

class VantorGameController : public engine::Component {
public:
    /// The match's shared turn flags.
    class GameState {
    public:
        bool IsGamePlay = false;    ///< the match is running (false in the opening second and once won)
        bool IsPlayer = true;       ///< the green team acts (false: blue)
        bool IsPlayerStart = false; ///< the green team's current turn has begun
        bool IsEnemyStart = false;  ///< the blue team's current turn has begun
        bool IsChangding = false;   ///< a change of turn is under way, or no character is chosen yet
        bool Sound = true;          ///< unused
        bool Music = true;          ///< unused
    };

    /// Turn countdown length in steps (seconds).
    static constexpr int TurnSeconds = 30;
    /// Least gap in x between two spawned characters, world units.
    static constexpr float SpawnGap = 0.75f;
    /// Spawn draws per character before the gap is relaxed (then the highest ground is used).
    static constexpr int SpawnDrawLimit = 10000;
    /// Game seconds a turn may stay held after a shot (stopTime) before the turn is changed.
    static constexpr float ShotGraceSeconds = 20.0f;
    /// Frames set-up waits for terrain colliders (built at the map's first tick) before spawning.
    static constexpr int GroundWaitFrames = 3;

    engine::Ref<engine::SceneObject> playerSelected;        ///< the acting character
    engine::Ref<engine::Template> gunSelected;              ///< template of the last chosen slot
    GameState gameState;
    std::vector<engine::Ref<engine::Template>> listPlayer;  ///< [0] green, [1] blue character (saved)
    std::vector<engine::Ref<engine::Template>> listMap;     ///< map templates by map index (saved)
    std::vector<engine::Ref<engine::UiImage>> listImgTimer; ///< countdown digit images (saved)
    std::vector<engine::Ref<engine::Template>> listTurnImage; ///< [0] marker facing right, [1] left (saved)
    std::vector<Gun> listStateGunEnemy;                     ///< blue team's weapon records
    std::vector<Gun> listStateGunPlayer;                    ///< green team's weapon records
    engine::Ref<engine::SceneObject> isClick;               ///< top of the bottom control band (saved)
    engine::Ref<engine::SceneObject> isClickLeft;           ///< right edge of the left control zone (saved)
    engine::Ref<engine::SceneObject> isClickRight;          ///< left edge of the right control zone (saved)
    bool checkHit = false;      ///< the acting team fired or used a skill this turn
    std::int32_t typeGame = 0;  ///< 0 single player, 1 two players (saved: kept when no menu chose)
    bool stopTime = false;      ///< a shot was fired: countdown held at 30, movement ignored
    std::int32_t numberPlayer = 3;  ///< characters per team (saved: kept when no menu chose)
    std::int32_t indexMap = 1;  ///< map index (saved: kept when no menu chose); 6 and on: user maps (UserMaps)
    std::int32_t level = 1;     ///< computer opponent's level 1-3 (saved; Setting::Level 1-3 wins)
    engine::Ref<engine::SceneObject> pauseDialog;           ///< the pause panel (saved)
    engine::Ref<engine::UiText> numPlayer;                  ///< label tagged "ValueNumPlayer"
    engine::Ref<engine::UiText> numEnemy;                   ///< label tagged "ValueNumberEnemy"

    static void describe(engine::TypeBuilder<VantorGameController>& t);

    /// Builds the map and both teams, the weapon records, and starts the opening second.
    void StartGame();
    /// Chooses, marks and returns the acting character of the acting team (nullptr: none, and a
    /// change of turn has been started).
    engine::SceneObject* GetPlayerMyTurn();
    /// Makes obj the marked, chosen character (Swap skill).
    void SetMyTurnForObj(engine::SceneObject* obj);
    /// Starts a change of turn (2 s later: poison, clean-up, game-over test, next dialog).
    void ChangeTurn();
    /// -1 while both teams have characters; 0 green won; 1 blue won (also when both are empty).
    int CheckGameOver();
    /// End-turn control: ends the turn early after an action with nothing in flight.
    void ClickTime();
    /// Pause control: sound, time scale 0, pause panel shown.
    void GamePause();
    /// Updates the two team-size labels.
    void GetCountNumPlayer();
    /// Centres view and background on the acting character and forbids dragging them.
    void MoveCameraToObj();

    /// Whole seconds left in the turn (countdown state).
    int timer() const { return timer_; }
    /// Turns begun so far (each choice of an acting character counts one).
    int turnCount() const { return turnCount_; }
    /// -1 while the match runs; 0 green won; 1 blue won.
    int winner() const { return winner_; }

protected:
    void OnStart() override;
    void OnTick() override;

private:
    engine::Sequence WaitForStartGame();
    /// A frame after the map is built, asks its terrain to count its islands ("CheckIslands").
    engine::Sequence CheckTerrainIslands(engine::Ref<engine::SceneObject> mapRoot);
    engine::Sequence WaitToChangeTurn();
    /// Steps shared by both turn-start taps: choose the character, release the flags, centre.
    void BeginTurn();

    /// The spawn line: top edge of the field, 2 units in from its sides.
    struct SpawnLine {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };
    /// The "Map_Front" object, searched in the new map first (nullptr when none).
    engine::SceneObject* findField(engine::SceneObject* mapRoot) const;
    /// Reads the spawn line from the field; false (logged) when there is no field box.
    bool spawnLine(engine::SceneObject* mapRoot, SpawnLine& line);
    /// True when a ray down the field's height meets terrain somewhere along the spawn line.
    bool groundInField(const SpawnLine& line) const;
    /// Spawns once the terrain has colliders (or after GroundWaitFrames frames without).
    engine::Sequence SpawnWhenGroundReady(SpawnLine line);
    /// Places numberPlayer characters of each colour on the spawn line.
    void spawnTeams(const SpawnLine& line);
    /// A spawn x for one character: bounded draws with the gap, then without, then a ray scan.
    float drawSpawnX(const SpawnLine& line, const std::vector<float>& listX, int team, int i);
    /// Centres view and background on target and sets their drag permission.
    void centreOn(engine::SceneObject* target, bool allowDrag);
    /// Replaces the "MyTurn" marker by one for obj's facing, made obj's child.
    void markTurn(engine::SceneObject* obj);
    /// Writes a warning the first time a key is seen on this component.
    void logOnce(const std::string& key, const std::string& line);

    int timer_ = TurnSeconds;
    int turnCount_ = 0;
    int winner_ = -1;
    float timeCount = 0.0f;
    float shotSeconds_ = 0.0f;  // game seconds stopTime has held the turn
    std::vector<std::string> logged_;
    engine::Ref<CameraController> _cameraControler;
    engine::Ref<MapController> _mapControler;
    engine::Ref<GameManager> gameManager;
    engine::Ref<VantorUIManager> uiManager;
    engine::Ref<NumberTextScale> numberText;
};
