/*
 * Plays one turn for a computer-controlled character, from choosing an opponent to firing at it.
 * HitPlayer() drives the chain: ChoosePick() calls IdentifyTarget() and turns its case number into
 * a weapon slot, LaunchAngle() and Launch() turn the direction into a velocity, and
 * WaitForHitPlayer() fires after a delay. The steps share target, shortRangeSlot_ and
 * targetPoint_, so their order matters. When HitPlayer() cannot start a shot it leaves through
 * GiveUpTurn(), so the match is not left waiting on this character.
 */
#include "game/ai/AIEnemy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "game/characters/Player.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"
#include "game/weapons/CallSkillController.h"
#include "game/weapons/WeaponCatalog.h"
#include "game/weapons/WeaponController.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

// Aiming works in the x-y plane; dropping z keeps depth out of distances and angles.
engine::Vec2 flat(const engine::Vec3& v) { return {v.x, v.y}; }

std::string formatVector(const engine::Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// An object without a Player reads as health 0, so it passes the weak-target test whenever
// WeakHealth is positive.
int healthOf(const engine::SceneObject& c) {
    const Player* p = c.getComponent<Player>();
    return p ? p->Health : 0;
}

}  // namespace

void AIEnemy::describe(engine::TypeBuilder<AIEnemy>& t) {
    t.field("collisionMask", &AIEnemy::collisionMask);
    t.field("horizontalRayCount", &AIEnemy::horizontalRayCount);
    t.field("verticalRayCount", &AIEnemy::verticalRayCount);
    t.field("_Distance", &AIEnemy::_Distance);
    t.field("maxDestince", &AIEnemy::maxDestince);
    t.field("minDestince", &AIEnemy::minDestince);
    t.operation("HitPlayer", &AIEnemy::HitPlayer);
}

void AIEnemy::OnStart() { FindManagers(); }

// Looks up only what is still empty, so it is cheap to call before each use. Either reference can
// stay empty when the scene has no such component, which is why callers test it.
void AIEnemy::FindManagers() const {
    if (!gameController) gameController = scene().findComponent<VantorGameController>();
    if (!uiManager) uiManager = scene().findComponent<VantorUIManager>();
}

// The object's own tag decides the side; the opponent tag, the teammate tag and the weapon list
// all follow from it.
bool AIEnemy::PlaysGreen() const { return object().compareTag("Player"); }

std::string_view AIEnemy::OpponentTag() const { return PlaysGreen() ? "Enemy" : "Player"; }

std::string_view AIEnemy::TeammateTag() const { return PlaysGreen() ? "Player" : "Enemy"; }

// Points into the controller's own list, so the result is for immediate use and must not be kept.
// It is null without a controller.
std::vector<Gun>* AIEnemy::Records() const {
    FindManagers();
    if (!gameController) return nullptr;
    return PlaysGreen() ? &gameController->listStateGunPlayer : &gameController->listStateGunEnemy;
}

int AIEnemy::Level() const {
    FindManagers();
    return gameController ? gameController->level : 1;
}

// A missing controller, a negative slot or one past the end reads as closed, so callers may pass
// -1.
bool AIEnemy::SlotOpen(int slot) const {
    const std::vector<Gun>* records = Records();
    return records && slot >= 0 && slot < static_cast<int>(records->size()) && (*records)[slot].State;
}

// Gives the direction from a to b in degrees, from 0 up to but not including 360, counterclockwise
// from the right. For b one unit right and one down, atan2 gives -45 and the result is 315.
float AIEnemy::Direction(engine::Vec2 a, engine::Vec2 b) {
    const float d = std::atan2(b.y - a.y, b.x - a.x) * kDegreesPerRadian;
    float r = std::fmod(d + 360.0f, 360.0f);
    // fmod of a value just below 360 can round up to 360 itself.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// True means that something on collisionMask lies on the straight line to the target, so
// IdentifyTarget() treats that opponent as hidden. With a count of zero or less, every opponent
// counts as visible.
bool AIEnemy::CheckCollectMap(engine::Vec3 target) const {
    if (horizontalRayCount <= 0) return false;
    const engine::Vec2 from = flat(transform().position());
    const engine::Vec2 delta = flat(target) - from;
    const float distance = glm::length(delta);
    // The casts are identical; the count only says whether the test is made.
    for (int i = 0; i < horizontalRayCount; ++i)
        if (engine::Physics::castRay(from, delta, distance, collisionMask)) return true;
    return false;
}

// False when a teammate closer than minDestince + 2 stands within 20 degrees of the line to the
// target. IdentifyTarget() asks this only at level 3, before settling on the short-range case.
bool AIEnemy::CheckPick_Flame(engine::Vec3 target) const {
    const engine::Vec2 self = flat(transform().position());
    const float a = Direction(self, flat(target));
    for (engine::SceneObject* mate : scene().findObjectsWithTag(TeammateTag())) {
        if (mate == &object()) continue;
        const Player* p = mate->getComponent<Player>();
        if (p && p->isChoose) continue;
        const engine::Vec2 pos = flat(mate->transform().position());
        if (glm::distance(self, pos) >= minDestince + 2.0f) continue;
        const float diff = a - Direction(self, pos);
        // The outer two tests handle the wrap at 0 degrees: a target at 5 and a teammate at 350
        // differ by -345, which is really 15 degrees apart.
        if (diff < -340.0f || diff > 340.0f || (diff > -20.0f && diff < 20.0f)) return false;
    }
    return true;
}

// Sets target and returns a case: 0 no opponent, 1 visible and near, 2 hidden and near, 3 visible
// but matching no closer case, 4 hidden and drawn at random, 5 weak and within short range. The
// first match in list order wins, not the nearest, and hidden opponents are considered only when
// none is visible.
int AIEnemy::IdentifyTarget() {
    const engine::Vec2 self = flat(transform().position());
    const std::vector<engine::SceneObject*> all = scene().findObjectsWithTag(OpponentTag());
    std::vector<engine::SceneObject*> visible;
    for (engine::SceneObject* c : all)
        if (!CheckCollectMap(c->transform().position())) visible.push_back(c);
    const int level = Level();
    auto distanceTo = [&](engine::SceneObject* c) { return glm::distance(self, flat(c->transform().position())); };
    auto choose = [&](engine::SceneObject* c, int which) {
        target = c;
        engine::Log::info("Mục tiêu trường hợp " + std::to_string(which));
        return which;
    };
    if (all.empty()) {
        target = nullptr;
        return 0;
    }

    if (!visible.empty()) {
        for (engine::SceneObject* c : visible) {
            const float d = distanceTo(c);
            if (d < maxDestince) return choose(c, 1);
            // Reached only at maxDestince or beyond, so for visible opponents the weak-target case
            // covers just the extra 2 units. With maxDestince at 6, that is a distance from 6 up
            // to 8.
            if (d < maxDestince + 2.0f && healthOf(*c) < WeakHealth && SlotOpen(WeaponCatalog::AiShortRangeVisibleSlot)) {
                if (level != 3 || CheckPick_Flame(c->transform().position())) {
                    shortRangeSlot_ = WeaponCatalog::AiShortRangeVisibleSlot;
                    return choose(c, 5);
                }
            }
        }
        return choose(visible.front(), 3);
    }

    for (engine::SceneObject* c : all) {
        const float d = distanceTo(c);
        // Unlike the visible loop, this tests the weak case first, so a weak hidden opponent gets
        // case 5 even when it is also near enough for case 2.
        if (d < maxDestince + 2.0f && healthOf(*c) < WeakHealth && SlotOpen(WeaponCatalog::AiShortRangeHiddenSlot)) {
            if (level != 3 || CheckPick_Flame(c->transform().position())) {
                shortRangeSlot_ = WeaponCatalog::AiShortRangeHiddenSlot;
                return choose(c, 5);
            }
        }
        if (d < maxDestince && SlotOpen(WeaponCatalog::AiHiddenNearSlot)) return choose(c, 2);
    }
    // Using the draw as an index relies on the integer range excluding its upper bound; the list
    // is known to be non-empty here.
    return choose(all[static_cast<size_t>(engine::Random::range(0, static_cast<int>(all.size())))], 4);
}

// Keeps the order of AiChoiceOrder, so front() is the first open slot in that order. Callers use
// it as a fallback and must check for an empty list first.
std::vector<int> AIEnemy::ArcSlots() const {
    const int level = Level();
    std::vector<int> slots;
    for (int slot : WeaponCatalog::AiChoiceOrder) {
        if (slot == WeaponCatalog::AiLevel3AvoidedSlot && level == 3) continue;
        if (SlotOpen(slot)) slots.push_back(slot);
    }
    return slots;
}

// Returns the slot to use, or -1 when there is no opponent or no suitable open slot. It also
// leaves target set through IdentifyTarget(), which HitPlayer() relies on.
int AIEnemy::ChoosePick() {
    FindManagers();
    if (uiManager) uiManager->LoadDataGun();
    const int c = IdentifyTarget();
    if (c == 1 || c == 3 || c == 4 || (c == 2 && SlotOpen(WeaponCatalog::AiHiddenNearSlot))) {
        const std::vector<int> slots = ArcSlots();
        if (slots.empty()) return -1;
        const int slot = slots[static_cast<size_t>(engine::Random::range(0, static_cast<int>(slots.size())))];
        engine::Log::info("Chọn súng bắn vòng cung: " + std::to_string(slot));
        return slot;
    }
    if (c == 5) {
        // The short-range case names its weapon: slot 8 with a target in sight, slot 7 without.
        int slot = SlotOpen(shortRangeSlot_) ? shortRangeSlot_ : -1;
        if (slot < 0) {
            const std::vector<int> slots = ArcSlots();
            if (!slots.empty()) slot = slots.front();
        }
        if (slot >= 0) engine::Log::info("Short-range weapon chosen: " + std::to_string(slot));
        return slot;
    }
    return -1;
}

// Maps the direction x to the target onto a launch angle, both in degrees, drawing from a band on
// the target's side so the shot is lobbed. Below level 3, a target level to the left (x = 180)
// gives 95 to 130, and one level to the right (x = 0) gives 50 to 85. Outside level 3, an empty
// result means that x was negative or not a number.
std::optional<float> AIEnemy::LaunchAngle(float x, int level) {
    // Sorts the bounds because a band can come out reversed: x = 40 gives 90 and 85.
    auto between = [](float a, float b) { return engine::Random::range(std::min(a, b), std::max(a, b)); };
    if (level == 3) {
        if (x >= 85.0f && x <= 95.0f) return x;
        if (x > 95.0f && x < 270.0f) return static_cast<float>(engine::Random::range(95, 115));
        if (x < 85.0f || x > 270.0f) return static_cast<float>(engine::Random::range(65, 85));
        return -1.0f;
    }
    if (x > 135.0f && x < 225.0f) return between(95.0f, x - 50.0f);
    if (x >= 225.0f && x < 270.0f) return between(95.0f, x - 100.0f);
    if (x > 95.0f && x <= 135.0f) return between(95.0f, std::max(x - 10.0f, 95.0f));
    // Exactly level to the right (0) and exactly below (270) join the neighbouring bands: two
    // characters on the same pixel row of flat ground are common, and a skipped turn is not a move.
    if (x > 315.0f || (x >= 0.0f && x < 45.0f)) return between(std::fmod(x + 50.0f, 360.0f), 85.0f);
    if (x >= 270.0f && x <= 315.0f) return between(std::fmod(x + 100.0f, 360.0f), 85.0f);
    if (x >= 45.0f && x < 85.0f) return between(std::min(x + 10.0f, 85.0f), 85.0f);
    if (x >= 85.0f && x <= 95.0f) return x;
    return std::nullopt;
}

// Solves the level-ground range formula for speed, v² = range × g / sin(2 × angle), with the range
// adjusted for height. For a target 10 units away at the same height, an angle of 45 and gravity
// of -9.81, s is 98.1, v is about 9.9 and the velocity is about (7, 7).
engine::Vec3 AIEnemy::Launch(float angle, engine::Vec3 target) const {
    const engine::Vec2 a = flat(transform().position());
    const engine::Vec2 t = flat(target);
    const float theta = angle * kRadiansPerDegree;
    const float dy = t.y - a.y;
    // The height difference is damped as it grows upward and enlarged downward: dy = 2 counts as
    // 1.6, dy = -2 as -2.4.
    const float h = dy * (1.0f - 0.1f * dy);
    const float tanTheta = std::tan(theta);
    float lift = tanTheta == 0.0f ? 0.0f : h / tanTheta;
    // The tangent is negative between 90 and 180 degrees; the flip makes a shot to the left get
    // the same lift as its mirror image to the right.
    if (angle > 90.0f && angle < 270.0f) lift = -lift;
    const float distance = glm::distance(a, t);
    const float g = engine::Physics::generalGravity().y;
    const float sin2 = std::sin(2.0f * theta);
    float s = sin2 == 0.0f ? 0.0f : -((lift + distance) * g) / sin2;
    // For leftward angles between 90 and 180, sin2 is negative and so s usually is too; the sign
    // is dropped before the root. A NaN also enters here, stays NaN and is caught by the finite
    // test below.
    if (!(s > 0.0f)) s = -s;
    const float v = std::sqrt(s);
    if (!std::isfinite(v)) {
        engine::Log::warning("AIEnemy on '" + object().name() + "': no finite launch speed for angle " +
                             std::to_string(angle) + "; the shot leaves at rest");
        return engine::Vec3(0.0f);
    }
    return {v * std::cos(theta), v * std::sin(theta), 0.0f};
}

// Steps along the flight path and casts a ray between neighbouring samples, returning the first
// accepted hit. An empty result means that nothing was met before the time limit or the fall
// limit.
std::optional<engine::Vec2> AIEnemy::ArcImpact(engine::Vec3 vel) const {
    const engine::Vec2 start = flat(transform().position());
    const engine::Vec3 gravity = engine::Physics::generalGravity();
    const engine::Vec2 g{gravity.x, gravity.y};
    const engine::Vec2 v{vel.x, vel.y};
    // The weapon sits in the hand: terrain within this distance of the centre is the ground it
    // stands on, not an obstacle.
    constexpr float kHandReach = 0.3f;
    constexpr float kFallBelow = 30.0f;
    engine::Vec2 from = start;
    // The small tolerance keeps rounding in the repeated additions from dropping the last sample.
    for (float t = ArcStepSeconds; t <= ArcSeconds + 1e-4f; t += ArcStepSeconds) {
        // Each sample is computed from the start point, so position errors do not build up from
        // step to step.
        const engine::Vec2 to = start + v * t + 0.5f * g * t * t;
        const engine::Vec2 step = to - from;
        const float length = glm::length(step);
        if (length > 0.0f) {
            if (const engine::RayHit hit = engine::Physics::castRay(from, step / length, length, collisionMask))
                if (glm::distance(hit.point, start) > kHandReach) return hit.point;
        }
        if (to.y < start.y - kFallBelow && v.y + g.y * t < 0.0f) return std::nullopt;
        from = to;
    }
    return std::nullopt;
}

// Blocked means that the impact is closer to the shooter than to the target. With the two 10 units
// apart, an impact 3 units along the line blocks and one 7 units along does not. No impact counts
// as clear.
bool AIEnemy::ArcBlocked(engine::Vec3 vel, engine::Vec3 target) const {
    const std::optional<engine::Vec2> impact = ArcImpact(vel);
    if (!impact) return false;
    const engine::Vec2 self = flat(transform().position());
    return glm::distance(*impact, self) < glm::distance(*impact, flat(target));
}

// Spoils some level 1 shots by raising the speed; if the integer range excludes its upper bound,
// that is one in three.
engine::Vec3 AIEnemy::Overshoot(engine::Vec3 vel, int level) {
    if (level == 1 && engine::Random::range(1, 4) == 1) return vel * OvershootFactor;
    return vel;
}

void AIEnemy::GiveUpTurn(std::string_view reason) {
    engine::Log::info("AIEnemy on '" + object().name() + "' ends its turn: " + std::string(reason));
    FindManagers();
    // Does nothing more while a turn change is under way, so the turn is not passed on twice.
    if (gameController && !gameController->gameState.IsChangding) gameController->ChangeTurn();
}

void AIEnemy::HitPlayer() {
    FindManagers();
    if (scene().findObjectsWithTag(OpponentTag()).empty()) {
        GiveUpTurn("no opponent left");
        return;
    }
    // Each attempt reruns the target choice; a situation that gives no slot must not hold the turn.
    int slot = -1;
    for (int attempt = 0; attempt < ChooseAttempts && slot < 0; ++attempt) slot = ChoosePick();
    if (slot < 0) {
        const std::vector<int> slots = ArcSlots();
        if (!slots.empty()) slot = slots.front();
    }
    if (slot < 0) {
        GiveUpTurn("no open weapon slot");
        return;
    }
    if (uiManager) uiManager->ChooseGun(slot);
    if (!target) IdentifyTarget();
    if (!target) {
        GiveUpTurn("no target");
        return;
    }
    // The aim point is fixed here; a target that moves during the firing delay is not followed.
    targetPoint_ = target->transform().position();
    const float x = Direction(flat(transform().position()), flat(targetPoint_));
    const std::optional<float> theta = LaunchAngle(x, Level());
    if (!theta) {
        GiveUpTurn("no shot along direction " + std::to_string(x));
        return;
    }
    engine::Vec3 vel = Launch(*theta, targetPoint_);
    // Levels 2 and 3 look at the arc before they fire: a draw that ends on the obstacle in front
    // is drawn again, up to a few times (level 1 fires its first draw).
    const int level = Level();
    // The count includes the first draw, so an attempt limit of 3 allows two redraws. If the last
    // draw is still blocked, it is fired anyway.
    const int attempts = level >= 3 ? Level3AimAttempts : level == 2 ? Level2AimAttempts : 1;
    bool blocked = attempts > 1 && ArcBlocked(vel, targetPoint_);
    int redraws = 0;
    while (blocked && redraws + 1 < attempts) {
        // For x from 85 to 95 the angle is x itself, so redrawing yields the same shot.
        const std::optional<float> again = LaunchAngle(x, level);
        if (!again) break;
        ++redraws;
        vel = Launch(*again, targetPoint_);
        blocked = ArcBlocked(vel, targetPoint_);
    }
    if (redraws > 0)
        engine::Log::info("AIEnemy on '" + object().name() + "': angle drawn again " + std::to_string(redraws) +
                          (redraws == 1 ? " time" : " times") + " over the terrain in front" +
                          (blocked ? ", none clear" : ""));
    engine::Log::info("Lực tính được là" + formatVector(vel) + " ViTri: " + formatVector(targetPoint_));
    startSequence(WaitForHitPlayer(vel));
}

// The velocity is taken by value because the sequence resumes after HitPlayer() has returned.
engine::Sequence AIEnemy::WaitForHitPlayer(engine::Vec3 vel) {
    co_await engine::WaitSeconds{ShotDelaySeconds};
    // The turn may have ended in the meantime (the character fell, the match ended): no late shot.
    if (gameController && (gameController->gameState.IsChangding || gameController->playerSelected.get() != &object())) {
        engine::Log::info("AIEnemy on '" + object().name() + "': the turn ended before the shot");
        co_return;
    }
    // Applied after the arc checks and the delay, so the logged velocity is the one before any
    // overshoot.
    vel = Overshoot(vel, Level());
    // The weapon is looked up only now, so whatever sits under this object after the delay is what
    // fires. A weapon takes precedence over a skill, and a skill uses the stored aim point and
    // ignores the velocity.
    if (auto* weapon = object().getComponentInChildren<WeaponController>()) {
        weapon->EnemyShooter(vel);
        co_return;
    }
    if (auto* skill = object().getComponentInChildren<CallSkillController>()) {
        skill->UseAt(targetPoint_);
        co_return;
    }
    GiveUpTurn("nothing to fire in hand");
}
