#pragma once
// A launched weapon in the acting character's hand: a drag aims it (the weapon turns, a dotted
// ballistic preview follows), the release fires it with an impulse; the computer opponent fires it
// through EnemyShooter. After the shot the projectile components take over: the fired object
// leaves the character's hierarchy (unmirrored, turned along the launch) and flies on its own.
// A press over the interface, in a control zone or while the weapon bar shows starts no drag; in
// single-player play the computer's turn, and in computer-vs-computer play every turn, ignores
// the pointer and keys.
//
// Keyboard and controller aiming, for play without a pointer: while the acting human may aim and
// no drag is in progress, Q / E (or the "Vertical" axis: W / S, up / down, the d-pad and the left
// stick's y, or the "AimTurn" axis: a controller's shoulders and right stick x) turn the aim,
// R / F (or "AimPower": the right stick's y) raise and lower the force, and Enter (Return or
// keypad Enter, or a controller's X button) fires. The first of these keys starts from KeyStartAngle toward the character's facing and
// KeyStartForce; the same dots show the flight. Space stays the jump.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

class VantorGameController;
class VantorUIManager;

class WeaponController : public engine::Component {
public:
    /// Longest force, squared (the force's length is at most about 21.21).
    static constexpr float MaxForceSquared = 450.0f;
    /// Most dots a weapon makes; larger numPoint values are clamped (logged).
    static constexpr std::int32_t MaxPoints = 200;
    /// Keyboard aiming: first heading above the facing direction, degrees.
    static constexpr float KeyStartAngle = 45.0f;
    /// Keyboard aiming: first force length.
    static constexpr float KeyStartForce = 12.0f;
    /// Keyboard aiming: degrees per second that Q / E turn the aim.
    static constexpr float KeyTurnSpeed = 60.0f;
    /// Keyboard aiming: force units per second that R / F add or remove.
    static constexpr float KeyForceSpeed = 8.0f;

    engine::Ref<engine::Template> pointTemplate;  ///< one trajectory dot, tagged "Point" (saved)
    std::int32_t numPoint = 30;                   ///< number of dots (saved)
    float angle = 0.0f;                           ///< degrees added to the shot direction (saved)
    bool isContemplate = false;                   ///< a drag is in progress
    bool isShooter = false;                       ///< fired; never fires again
    float power = 5.0f;                           ///< power factor of the last force computation
    std::vector<engine::Ref<engine::SceneObject>> listPoint;  ///< the dots, 0 nearest the weapon
    float scale = 0.1f;                           ///< base size factor of the dots
    engine::Vec3 posDown{0.0f};                   ///< world point where the drag began
    engine::Vec3 posUp{0.0f};                     ///< world point where the drag ended

    static void describe(engine::TypeBuilder<WeaponController>& t);

    /// True when the screen point lies in a control zone (drags starting there do not aim).
    bool IsClickMouse(engine::Vec3 pointer) const;
    /// Launch force for a drag from fromPos to toPos; leaves the power factor in `power`.
    engine::Vec2 GetForceFrom(engine::Vec3 fromPos, engine::Vec3 toPos);
    /// Places and shows the dots along the arc from pStartPosition with velocity pVelocity.
    void setTrajectoryPoints(engine::Vec3 pStartPosition, engine::Vec2 pVelocity);
    /// Fires with the force of the finished drag (human player).
    void Shooter();
    /// Fires with vel as the impulse (computer opponent); also in the frame the weapon was handed
    /// over, before the physics world has taken its body in.
    void EnemyShooter(engine::Vec3 vel);

    /// True while keyboard or controller aiming is in use for this weapon.
    bool keyAiming() const { return keyAiming_; }
    /// Keyboard aim: heading of the shot in degrees (0 = right, counter-clockwise).
    float keyAngle() const { return keyAngle_; }
    /// Keyboard aim: force length, 0 to the square root of MaxForceSquared.
    float keyForce() const { return keyForce_; }

protected:
    /// Creates the dots (hidden) and finds the match controller and the interface.
    void OnCreated() override;
    void OnTick() override;
    /// Removes this weapon's own dots (an unfired weapon replaced by another slot leaves none).
    void OnDestroyed() override;

private:
    /// Gravity scale 1, the first box collider enabled, the impulse added, the turn marked used.
    void Fire(engine::Vec2 impulse, bool clearDots);
    /// False while the acting human may not aim (shot used, computer's turn, computer play).
    bool MayAim() const;
    /// True when the weapon bar (the interface's listDialog[0]) is showing.
    bool WeaponBarShowing() const;
    /// Turns the weapon toward force f and shows the dots for it.
    void ShowAim(engine::Vec2 f);
    /// Keyboard / controller aiming; true when it handled this frame.
    bool TickKeys();
    /// The world point under the pointer; false without a main camera.
    static bool PointerWorld(engine::Vec3& out);

    engine::Ref<VantorGameController> gameController;
    engine::Ref<VantorUIManager> uiManager;
    bool keyAiming_ = false;
    float keyAngle_ = KeyStartAngle;
    float keyForce_ = KeyStartForce;
};
