#pragma once
// A character of either team: walks and jumps by its movement command through Controller2D,
// faces its direction of motion, takes damage and knock-back from explosions by their tag, and is
// removed when it dies or leaves the field (handing the turn on when it was acting).
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class Controller2D;
class VantorGameController;

class Player : public engine::Component {
public:
    enum class Direction : std::int32_t { left = 0, right = 1 };
    enum class Move : std::int32_t { None = 0, MoveLeft = 1, JumpLeft = 2, JumpRight = 3, MoveRight = 4 };

    std::int32_t index = 0;       ///< 100 or more: never chosen to act (saved)
    bool isFire = false;          ///< has acted in its side's current cycle
    bool isChoose = false;        ///< is the acting character
    std::int32_t Health = 100;    ///< hit points; 0 or less is death (saved)
    bool isShield = false;        ///< explosions do 3 damage (saved)
    bool isPoison = false;        ///< loses 10 at each change of turn, never below 1
    Move move = Move::None;       ///< current movement command
    float jumpHeight = 4.0f;      ///< apex height, world units (saved)
    float timeToJumpApex = 0.4f;  ///< seconds to the apex (saved)
    float moveSpeed = 6.0f;       ///< walking speed, world units per second (saved)
    bool isCollectBullet = false; ///< a knock-back is in progress
    Direction dir = Direction::right;

    static void describe(engine::TypeBuilder<Player>& t);

    /// Health, x below xMin, x above xMax or y below yMin.
    bool CheckDie() const;
    /// Faces right: scale (1,1,1) on itself and "Health", dir right, horizontal velocity 0.
    void RotateRight();
    /// First of objParent and its active descendants named nameChild, or nullptr.
    static engine::SceneObject* FinObjectChildByName(engine::SceneObject* objParent, std::string_view nameChild);
    /// Shows Health on the NumberText among the descendants.
    void ShowHealth();
    /// Critically damped approach of current to target over about smoothTime seconds, without a
    /// speed limit; currentVelocity carries the approach between calls. Never passes the target.
    static float DampedApproach(float current, float target, float& currentVelocity, float smoothTime,
                                float deltaTime);

    float Gravity() const { return gravity; }
    float JumpVelocity() const { return jumpVelocity; }
    engine::Vec3 Velocity() const { return velocity; }
    engine::Vec2 CollectVelocity() const { return collectVelocity; }

protected:
    void OnStart() override;
    void OnTick() override;
    void OnTriggerContact(const engine::TriggerContact& contact) override;

private:
    /// Local scale (±1, 1, 1) on itself and its "Health" descendant, and dir.
    void SetFacing(Direction facing);

    float accelerationTimeAirborne = 0.2f;
    float accelerationTimeGrounded = 0.1f;
    float gravity = 0.0f;
    float jumpVelocity = 0.0f;
    engine::Vec3 velocity{0.0f};
    float velocityXSmoothing = 0.0f;
    float damge = 0.0f;
    engine::Vec2 collectVelocity{0.0f};
    float timeBlink = 0.0f;
    engine::Ref<Controller2D> controller;
    engine::Ref<VantorGameController> gameController;
    bool tookOff_ = false;  // the current jump command has left the ground
    float xMax = 1e9f, xMin = -1e9f, yMin = -1e9f;
};
