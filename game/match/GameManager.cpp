/*
 * Answers terrain questions with short ray casts and equips the acting character with a weapon
 * slot. UseGun removes earlier shots, records the chosen template on the match controller, stops
 * view and background dragging, then creates the weapon at the actor and attaches it. The ray
 * tests share collisionMask and RayLength and change nothing, so they can be called in any order.
 */
#include "game/match/GameManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/camera/CameraController.h"
#include "game/camera/MapController.h"
#include "game/characters/Player.h"
#include "game/match/VantorGameController.h"

namespace {

// Only x and y of the start point count; z is dropped for the 2D cast.
bool hits(engine::Vec3 from, engine::Vec2 direction, engine::LayerMask mask) {
    return static_cast<bool>(
        engine::Physics::castRay(engine::Vec2(from.x, from.y), direction, GameManager::RayLength, mask));
}

}  // namespace

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("listGun", &GameManager::listGun);
    t.field("collisionMask", &GameManager::collisionMask);
    t.operation("UseGun", &GameManager::UseGun);
}

void GameManager::OnStart() { gameController = scene().findComponent<VantorGameController>(); }

// The checks run in stages, so an early return leaves the earlier steps done: a bad index still
// clears the old shots, and a missing actor still leaves gunSelected changed.
void GameManager::UseGun(int index) {
    engine::Scene& s = scene();
    for (const char* tag : {"Bullet", "Bomb"})
        for (engine::SceneObject* o : s.findObjectsWithTag(tag)) {
            // Inactive at once, so that nothing meets the removed shot before the end of the frame.
            o->setActive(false);
            s.destroy(o);
        }

    // Searches again when the reference is empty, so UseGun does not depend on OnStart having
    // found the controller.
    if (!gameController) gameController = s.findComponent<VantorGameController>();
    VantorGameController* game = gameController.get();
    if (!game) {
        engine::Log::warning("GameManager.UseGun(" + std::to_string(index) + "): no VantorGameController in the scene");
        return;
    }
    // The range test must come before the element test, which would otherwise read outside
    // listGun.
    if (index < 0 || index >= static_cast<int>(listGun.size()) || !listGun[index]) {
        engine::Log::warning("GameManager.UseGun(" + std::to_string(index) + "): listGun has no template there (" +
                             std::to_string(listGun.size()) + " entries)");
        return;
    }
    game->gunSelected = listGun[index];
    engine::SceneObject* actor = game->playerSelected.get();
    Player* player = actor ? actor->getComponent<Player>() : nullptr;
    if (!player) {
        engine::Log::warning("GameManager.UseGun(" + std::to_string(index) + "): no acting character with a Player");
        return;
    }

    // From here the pointer aims the weapon instead of dragging the view.
    if (auto* cam = s.findComponent<CameraController>()) cam->isMove = false;
    if (auto* map = s.findComponent<MapController>()) map->isMove = false;

    engine::SceneObject* weapon = s.instantiate(*listGun[index], actor->transform().position(), engine::Quat(1, 0, 0, 0));
    // The weapon is mirrored by scale, matching how Player shows its facing: dir left gives x
    // scale -1.
    const float facing = player->dir == Player::Direction::right ? 1.0f : -1.0f;
    weapon->transform().setLocalScale(engine::Vec3(facing, 1.0f, 1.0f));
    // World placement kept: the weapon faces the character's way whatever the character's own scale.
    weapon->setParent(actor, true);
}

bool GameManager::CheckInitPlayer(engine::Vec3 target) const {
    return hits(target, engine::Vec2(0.0f, -1.0f), collisionMask);
}

// Each value blocks an open interval around itself: with 3 in listX and dis 2, 4.9 is refused
// while 5 is accepted. An empty list accepts every position.
bool GameManager::CheckPosXPlayer(float posX, const std::vector<float>& listX, float dis) {
    for (float v : listX)
        if (v - dis < posX && posX < v + dis) return false;
    return true;
}

// True means enclosed, so callers must treat it as a refusal. One direction without terrain within
// 10 units is enough to return false.
bool GameManager::CheckTeleportPlayer(engine::Vec3 target) const {
    // A target inside terrain hits on every side: rays starting inside a collider report it.
    for (engine::Vec2 d : {engine::Vec2(0, -1), engine::Vec2(-1, 0), engine::Vec2(1, 0), engine::Vec2(0, 1)})
        if (!hits(target, d, collisionMask)) return false;
    return true;
}
