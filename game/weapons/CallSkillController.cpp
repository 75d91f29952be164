/*
 * Runs four special skills: bombs from above, teleport, healing and swapping to a teammate. OnTick
 * serves a person through pointer presses, while UseAt takes a world point directly; both end in
 * the same DropBombs, TeleportTo, UseHealth and SwapTo. This component's checkHit marks the skill
 * as used up and closes all these entries. Bomb and Health leave the object in the hand, while
 * Teleport and Swap destroy it, and only Teleport changes the turn itself.
 */
#include "game/weapons/CallSkillController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEvents.h"
#include "game/audio/VantorSoundController.h"
#include "game/characters/Player.h"
#include "game/match/GameManager.h"
#include "game/match/Helper.h"
#include "game/match/VantorGameController.h"
#include "game/ui/VantorUIManager.h"
#include "game/weapons/GlowPoisonController.h"
#include "game/weapons/WeaponCatalog.h"

namespace {
engine::Quat noRotation() { return glm::identity<engine::Quat>(); }

// Returns false and leaves out untouched when there is no main camera; callers then drop the
// press.
bool pointerWorld(engine::Vec3& out) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    out = cam->screenToWorld(engine::Input::pointerPosition3());
    return true;
}

void play(const char* key) {
    if (auto* s = VantorSoundController::Instance.get()) s->PlayMusicGame(key);
}
}  // namespace

void CallSkillController::describe(engine::TypeBuilder<CallSkillController>& t) {
    // Entries are used by position, so their order in the data matters: 0 bomb, 1 departure
    // effect, 2 arrival effect, 3 swap marker, 4 healing effect.
    t.field("weapons", &CallSkillController::weapons);
    // "type" names the component kind in data files, so the skill's type is saved as "skillType".
    t.field("skillType", &CallSkillController::type);
    t.operation("UseBomb", &CallSkillController::UseBomb);
    t.operation("UseTeleport", &CallSkillController::UseTeleport);
    t.operation("UseHealth", &CallSkillController::UseHealth);
    t.operation("UseSwap", &CallSkillController::UseSwap);
}

// Looks up only what is still empty, so it can be called before each use and picks up managers
// that appear after OnStart.
void CallSkillController::FindControllers() {
    if (!gameController) gameController = scene().findComponent<VantorGameController>();
    if (!gameManager) gameManager = scene().findComponent<GameManager>();
    if (!uiManager) uiManager = scene().findComponent<VantorUIManager>();
}

void CallSkillController::OnStart() { FindControllers(); }

std::vector<Gun>* CallSkillController::ActingRecords() const {
    VantorGameController* gc = gameController.get();
    if (!gc) return nullptr;
    const engine::SceneObject* who = gc->playerSelected.get();
    // Anything but a chosen character tagged "Player" selects the enemy records, including no
    // chosen character at all.
    return who && who->compareTag("Player") ? &gc->listStateGunPlayer : &gc->listStateGunEnemy;
}

// A missing record is only logged and the caller carries on, so the skill still takes effect
// without being counted.
void CallSkillController::SpendAmmo(int slot) {
    std::vector<Gun>* records = ActingRecords();
    if (!records || slot < 0 || slot >= static_cast<int>(records->size())) {
        engine::Log::warning("CallSkillController on '" + object().name() + "': no weapon record " +
                             std::to_string(slot) + " to count the " + type + " skill against");
        return;
    }
    (*records)[static_cast<size_t>(slot)].Ammo -= 1;
}

// A press counts only when it is meant for the world: not on the interface, not while the weapon
// bar is open, and not below the isClick object. With that object at y -3, a press at -3.5 is
// refused and one at -2 is accepted.
bool CallSkillController::PressAllowed() const {
    if (engine::UiEvents::pointerOverInterface()) return false;
    if (const VantorUIManager* ui = uiManager.get(); ui && ui->WeaponBarShowing()) return false;
    engine::Vec3 w;
    if (!pointerWorld(w)) return false;
    if (const VantorGameController* gc = gameController.get())
        if (const engine::SceneObject* band = gc->isClick.get())
            if (w.y < band->transform().position().y) return false;
    return true;
}

void CallSkillController::OnTick() {
    if (checkHit) return;
    FindControllers();
    // Health needs no target, so it acts on its first tick without a press, ahead of the tests for
    // computer play below.
    if (type == WeaponCatalog::SkillHealth) {
        UseHealth();
        return;
    }
    // Markers are set out before any press, so there is something to press on; swapReady_ keeps
    // this from repeating each frame. On refusal the object is already being destroyed, so the
    // tick must stop here.
    if (type == WeaponCatalog::SkillSwap && !swapReady_ && !PrepareSwap()) return;
    if (VantorUIManager::AutoplayBothTeams) return;
    // With typeGame 0, presses are ignored while IsEnemyStart is set, so a person cannot aim the
    // other side's skill; UseAt does not pass through this test.
    if (const VantorGameController* gc = gameController.get())
        if (gc->typeGame == 0 && gc->gameState.IsEnemyStart) return;
    if (!engine::Input::pointerDown() || !PressAllowed()) return;
    if (type == WeaponCatalog::SkillBomb) {
        UseBomb();
    } else if (type == WeaponCatalog::SkillTeleport) {
        UseTeleport();
    } else if (type == WeaponCatalog::SkillSwap) {
        UseSwap();
    } else {
        engine::Log::warning("CallSkillController on '" + object().name() + "': unknown skill type '" + type +
                             "' (expected Bomb, Health, Swap or Teleport); ignored");
        // Marked as used so that the warning appears once and not at every press.
        checkHit = true;
    }
}

// The markers are children of other characters and would otherwise outlive this object.
void CallSkillController::OnDestroyed() { RemoveMarkers(); }

void CallSkillController::SetAside() {
    // A used skill stays in the hand, inert: no longer a shot in flight, so the end-turn control
    // works after it; tagged as a held item, which the Health skill clears.
    if (object().compareTag(WeaponCatalog::TagBullet)) object().setTag(std::string(WeaponCatalog::TagGun));
}

// ---- Bomb ----

void CallSkillController::UseBomb() {
    // Tested again although OnTick has done so, because describe also registers this method as an
    // operation that can be called on its own.
    if (checkHit || !engine::Input::pointerDown()) return;
    engine::Vec3 w;
    if (!pointerWorld(w)) return;
    DropBombs(w.x);
}

void CallSkillController::DropBombs(float x) {
    if (checkHit) return;
    FindControllers();
    SpendAmmo(WeaponCatalog::BombSlot);
    float y = 0.0f;
    // Only x comes from the target; the bombs start at the top edge of the camera's view, or at
    // height 0 without a camera.
    if (engine::Camera* cam = engine::Camera::main()) y = Helper::OrthographicBounds(*cam).max().y;
    static constexpr float offsets[5] = {1.5f, 0.75f, 0.0f, -0.75f, -1.5f};
    // The bombs come from right to left, one BombInterval apart. For x = 10 they appear at 11.5,
    // 10.75, 10, 9.25 and 8.5, the first without delay and the last after four intervals.
    for (int i = 0; i < 5; ++i)
        startSequence(waitForInit(BombInterval * static_cast<float>(i), {x + offsets[i], y, 0.0f}));
    SetAside();
    checkHit = true;
    if (VantorGameController* gc = gameController.get()) gc->checkHit = true;
    if (VantorUIManager* ui = uiManager.get()) ui->ResetImgGun();
}

engine::Sequence CallSkillController::waitForInit(float time, engine::Vec3 pos) {
    if (time > 0.0f) co_await engine::WaitSeconds{time};
    if (weapons.empty() || !weapons[0]) {
        engine::Log::warning("CallSkillController on '" + object().name() + "': no bomb template (weapons[0])");
        co_return;
    }
    scene().instantiate(*weapons[0], pos, noRotation());
}

// ---- Teleport ----

void CallSkillController::UseTeleport() {
    if (checkHit || !engine::Input::pointerDown()) return;
    engine::Vec3 w;
    if (!pointerWorld(w)) return;
    TeleportTo(w);
}

// Returns false before any ammunition is spent when the skill is used up, nobody is acting or
// CheckTeleportPlayer rejects the point. checkHit stays clear in the last two cases, so another
// point can be tried.
bool CallSkillController::TeleportTo(engine::Vec3 point) {
    if (checkHit) return false;
    FindControllers();
    if (!gameController || !gameController->playerSelected) {
        engine::Log::warning("CallSkillController on '" + object().name() + "': no acting character to teleport");
        return false;
    }
    if (GameManager* gm = gameManager.get()) {
        if (gm->CheckTeleportPlayer(point)) return false;
    } else {
        engine::Log::warning("CallSkillController on '" + object().name() +
                             "': no GameManager to test the teleport target; allowed");
    }
    posDes = point;
    // The depth is fixed whatever the pointer gave, because posDes later becomes the character's
    // position.
    posDes.z = -1.0f;
    SpendAmmo(WeaponCatalog::TeleportSlot);
    if (weapons.size() > 1 && weapons[1]) objTeleportOff = scene().instantiate(*weapons[1], transform().position(), noRotation());
    // Set before the timed steps begin, so a second press during the waits cannot start another
    // teleport or spend again.
    checkHit = true;
    play("Teleport");
    startSequence(waitPick_Teleport_Off());
    return true;
}

// First timed step: the departure effect goes and the arrival effect appears at posDes, while the
// character itself has not moved yet.
engine::Sequence CallSkillController::waitPick_Teleport_Off() {
    co_await engine::WaitSeconds{TeleportOffSeconds};
    if (engine::SceneObject* off = objTeleportOff.get()) scene().destroy(off);
    if (weapons.size() > 2 && weapons[2]) objTeleportOn = scene().instantiate(*weapons[2], posDes, noRotation());
    startSequence(waitPick_Teleport_On());
}

engine::Sequence CallSkillController::waitPick_Teleport_On() {
    co_await engine::WaitSeconds{TeleportOnSeconds};
    // The controller and the acting character are fetched again after the wait, since either may
    // have gone in the meantime.
    VantorGameController* gc = gameController.get();
    if (gc)
        if (engine::SceneObject* who = gc->playerSelected.get()) who->transform().setPosition(posDes);
    if (VantorUIManager* ui = uiManager.get()) ui->SetImgButtonChooseGun();
    if (engine::SceneObject* on = objTeleportOn.get()) scene().destroy(on);
    // Must follow SetImgButtonChooseGun, which clears checkHit; in the other order the turn would
    // go on as if nothing had been used.
    if (gc) gc->checkHit = true;
    if (VantorUIManager* ui = uiManager.get()) ui->ResetImgGun();
    if (gc) gc->ChangeTurn();
    // Comes last because the steps above still read this component's members.
    scene().destroy(&object());
}

// ---- Health ----

void CallSkillController::UseHealth() {
    if (checkHit) return;
    FindControllers();
    engine::SceneObject* who = gameController ? gameController->playerSelected.get() : nullptr;
    if (!who) {
        engine::Log::warning("CallSkillController on '" + object().name() + "': no acting character to heal");
        // Without this, OnTick would try again and log the warning every frame.
        checkHit = true;
        return;
    }
    if (weapons.size() > 4 && weapons[4]) scene().instantiate(*weapons[4], who->transform().position(), noRotation(), who);
    // One effect goes per use; an object already on its way out does not count.
    for (GlowPoisonController* glow : who->getComponentsInChildren<GlowPoisonController>(true)) {
        if (glow->object().destroyPending()) continue;
        scene().destroy(&glow->object());
        break;
    }
    if (Player* p = who->getComponent<Player>()) p->isPoison = false;
    // Held items are cleared before SetAside gives this object the same tag. The other way round,
    // an object still tagged as a bullet would be caught by this search and destroyed.
    for (engine::SceneObject* gun : scene().findObjectsWithTag(WeaponCatalog::TagGun)) scene().destroy(gun);
    SetAside();
    checkHit = true;
    gameController->checkHit = true;
    if (VantorUIManager* ui = uiManager.get()) ui->ResetImgGun();
}

// ---- Swap ----

bool CallSkillController::PrepareSwap() {
    FindControllers();
    engine::SceneObject* acting = gameController ? gameController->playerSelected.get() : nullptr;
    // Clears leftovers first, so a repeated call cannot put two markers on one character.
    RemoveMarkers();
    const bool haveMarker = weapons.size() > 3 && weapons[3];
    if (acting && haveMarker) {
        for (engine::SceneObject* mate : scene().findObjectsWithTag(acting->tag())) {
            if (mate == acting || mate->destroyPending()) continue;
            const Player* p = mate->getComponent<Player>();
            if (!p || p->Health <= 0) continue;
            engine::SceneObject* m = scene().instantiate(*weapons[3], mate->transform().position(), noRotation(), mate);
            if (!m) continue;
            // The tag is how UseSwap recognises a marker under the pointer; markers_ serves UseAt
            // and the later removal.
            m->setTag(std::string(WeaponCatalog::TagSwap));
            markers_.emplace_back(m);
        }
    }
    // An empty list covers every cause: no acting character, no marker template, or no living
    // teammate.
    if (markers_.empty()) {
        engine::Log::info(std::string("Swap refused: ") +
                          (!haveMarker ? "no swap marker template (weapons[3])" : "no other character on the acting side"));
        if (VantorUIManager* ui = uiManager.get()) ui->ResetImgGun();
        checkHit = true;
        scene().destroy(&object());
        return false;
    }
    swapReady_ = true;
    return true;
}

void CallSkillController::UseSwap() {
    if (checkHit || !swapReady_ || !engine::Input::pointerDown()) return;
    engine::Vec3 w;
    if (!pointerWorld(w)) return;
    // Every collider under the point counts: the marker overlaps its character's own box.
    for (engine::Collider* c : engine::Physics::overlapPointAll({w.x, w.y})) {
        engine::SceneObject& o = c->object();
        // PrepareSwap created each marker beneath its character, so the parent is the one to swap
        // to. A marker already being removed is passed over.
        if (o.compareTag(WeaponCatalog::TagSwap) && !o.destroyPending() && o.parent()) {
            SwapTo(o.parent());
            return;
        }
    }
}

void CallSkillController::SwapTo(engine::SceneObject* character) {
    if (!character || checkHit) return;
    FindControllers();
    VantorGameController* gc = gameController.get();
    if (!gc) return;
    // isChoose moves from the old character to the new one. BulletCollision2D relies on it to let
    // shots pass through the shooter, so it must not stay set on the old one.
    if (engine::SceneObject* old = gc->playerSelected.get())
        if (Player* p = old->getComponent<Player>()) p->isChoose = false;
    gc->playerSelected = character;
    gc->SetMyTurnForObj(character);
    if (Player* p = character->getComponent<Player>()) p->isChoose = true;
    if (VantorUIManager* ui = uiManager.get()) ui->SetImgButtonChooseGun();
    // Left clear here, whereas the other three skills set it: no turn change follows, and the new
    // character takes over the running turn.
    gc->checkHit = false;
    checkHit = true;
    // Searches by tag, so markers missing from markers_ are removed as well.
    for (engine::SceneObject* m : scene().findObjectsWithTag(WeaponCatalog::TagSwap)) scene().destroy(m);
    markers_.clear();
    scene().destroy(&object());
}

void CallSkillController::RemoveMarkers() {
    // A reference may be empty by now, for example when the marker went together with its
    // character.
    for (auto& ref : markers_)
        if (engine::SceneObject* m = ref.get()) scene().destroy(m);
    markers_.clear();
}

// ---- the computer opponent ----

void CallSkillController::UseAt(engine::Vec3 worldPoint) {
    // Goes straight to the effect without the pointer and PressAllowed tests. Bomb uses only x of
    // the point, Teleport the whole point, and Health none of it.
    if (checkHit) return;
    FindControllers();
    if (type == WeaponCatalog::SkillBomb) {
        DropBombs(worldPoint.x);
    } else if (type == WeaponCatalog::SkillTeleport) {
        if (!TeleportTo(worldPoint))
            engine::Log::info("Teleport refused at (" + std::to_string(worldPoint.x) + ", " +
                              std::to_string(worldPoint.y) + "): enclosed by ground");
    } else if (type == WeaponCatalog::SkillHealth) {
        UseHealth();
    } else if (type == WeaponCatalog::SkillSwap) {
        // The skill may be used before its first tick, in which case the markers do not exist yet.
        if (!swapReady_ && !PrepareSwap()) return;
        // The point plays no part in Swap: the first marker that still has a character decides.
        // Returning at once matters, because SwapTo empties the list this loop walks.
        for (auto& ref : markers_)
            if (engine::SceneObject* m = ref.get(); m && m->parent()) {
                SwapTo(m->parent());
                return;
            }
    }
}
