// The skills: Bomb, Teleport, Health and Swap, by press and by the computer opponent.
#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/weapons/CallSkillController.h"
#include "game/weapons/GlowPoisonController.h"
#include "game/weapons/WeaponCatalog.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

// Fixture for the skills. Each side has a single use of every slot, and one acting character holds
// the skill under test. `hold` returns a raw pointer for reading the skill's state, while
// `skillObj` tells whether the object still exists; the pointer must not be used once the skill
// has removed itself.
class CallSkillControllerTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        // Entries are added in slot order, so the lists can be indexed by slot number. With one
        // use each, a count of 0 afterwards means exactly one use was taken.
        for (int i = 0; i < WeaponCatalog::SlotCount; ++i) {
            gc->listStateGunPlayer.emplace_back(i, 1, true);
            gc->listStateGunEnemy.emplace_back(i, 1, true);
        }
        hero = character("Hero", "Player", {0, 0, 0}, true);
    }

    /// The slot's template in the acting character's hand, then one frame (its first tick).
    CallSkillController* hold(int slot) {
        engine::SceneObject* o = scene().instantiate(*load("templates/weapons/Slot" + std::to_string(slot) + ".json"),
                                                     hero->transform().position(), glm::identity<engine::Quat>(), hero);
        // EXPECT is used because ASSERT works only in functions returning void. A failure is
        // recorded here and a null pointer may go back to the caller.
        EXPECT_NE(o, nullptr) << "expected slot " << slot << " to instantiate";
        skillObj = o;
        CallSkillController* s = o ? o->getComponent<CallSkillController>() : nullptr;
        EXPECT_NE(s, nullptr) << "expected a CallSkillController on slot " << slot;
        // The first tick matters to callers: Health acts in it without any press, and Swap places
        // its markers in it.
        frames(1);
        return s;
    }

    engine::SceneObject* hero = nullptr;
    engine::Ref<engine::SceneObject> skillObj;
};

TEST_F(CallSkillControllerTest, BombDropsFiveBombsApartAndInTime) {
    CallSkillController* s = hold(WeaponCatalog::BombSlot);
    ASSERT_EQ(s->type, "Bomb");
    tap({2, 1, 0});
    EXPECT_TRUE(s->checkHit) << "the press uses the skill";
    EXPECT_TRUE(gc->checkHit) << "the press uses the turn's action";
    EXPECT_EQ(gc->listStateGunPlayer[WeaponCatalog::BombSlot].Ammo, 0) << "one bomb use counted";
    // The orthographic size is half the height of the view, so adding it to the camera's y gives
    // the upper edge.
    const float top = camera->transform().position().y + camera->orthographicSize;
    // Five places 0.75 apart, centred on the tapped x = 2 and dropped from right to left: 2 + 1.5
    // = 3.5 down to 2 - 1.5 = 0.5.
    const float xs[5] = {3.5f, 2.75f, 2.0f, 1.25f, 0.5f};
    // Bomb k appears 0.1 s after bomb k-1; the first at once. The tap's release frame has run.
    std::vector<float> seen;
    for (int frame = 1; frame < 40 && seen.size() < 5; ++frame) {
        for (engine::SceneObject* b : tagged("Bomb")) {
            const float x = b->transform().position().x;
            // A bomb is recognised by its x, which differs for each of the five. One seen in an
            // earlier frame is not counted twice, and one that has since gone stays counted.
            if (std::none_of(seen.begin(), seen.end(), [&](float v) { return std::abs(v - x) < 1e-3f; })) {
                seen.push_back(x);
                EXPECT_NEAR(b->transform().position().y, top, 0.2f) << "bombs start at the top of the view";
            }
        }
        // One bomb at once and one more per full 0.1 s, capped at five: at 0.25 s that is 1 + 2 =
        // 3. The small addition keeps rounding from losing a bomb when the time falls exactly on a
        // multiple of 0.1.
        const size_t expectCount = std::min<size_t>(5, 1 + static_cast<size_t>((frame * kFrame + 1e-4f) / 0.1f));
        EXPECT_EQ(seen.size(), expectCount) << "bombs dropped by " << frame * kFrame << " s";
        frames(1);
    }
    ASSERT_EQ(seen.size(), 5u) << "five bombs";
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(seen[static_cast<size_t>(k)], xs[k], 1e-3f) << "bomb " << k << " x";
}

// The state in which a press is made, and whether the skill must react. `barShowing`, `typeGame`
// and `enemyTurn` are written to the game before the tap; `used` is the expectation.
struct BlockedCase {
    const char* name;
    engine::Vec3 at;
    bool barShowing;
    int typeGame;
    bool enemyTurn;
    bool used;
};

TEST_F(CallSkillControllerTest, BombAndTeleportIgnorePressesWhereTheyMayNot) {
    // The third and fourth rows differ only in `typeGame`: on the other side's turn a press is
    // ignored with 0 and accepted with 1.
    const BlockedCase cases[] = {
        {"below the bottom band", {0, -4, 0}, false, 1, false, false},
        {"weapon bar showing", {0, 1, 0}, true, 1, false, false},
        {"computer's turn", {0, 1, 0}, false, 0, true, false},
        {"blue human in two-player play", {0, 1, 0}, false, 1, true, true},
        {"open press", {0, 1, 0}, false, 0, false, true},
    };
    // Both skills go through all five cases in the same scene, so the end of each pass has to undo
    // whatever an accepted press started.
    for (int slot : {WeaponCatalog::BombSlot, WeaponCatalog::TeleportSlot})
        for (const BlockedCase& c : cases) {
            bar->setActive(c.barShowing);
            gc->typeGame = c.typeGame;
            gc->gameState.IsEnemyStart = c.enemyTurn;
            CallSkillController* s = hold(slot);
            tap(c.at);
            EXPECT_EQ(s->checkHit, c.used) << "slot " << slot << ", " << c.name << ": used " << c.used;
            // Each skill shows at once that it was accepted: the first bomb falls without delay,
            // and the teleport starts with its departure effect.
            if (slot == WeaponCatalog::BombSlot)
                EXPECT_EQ(!tagged("Bomb").empty(), c.used) << c.name << ": bombs dropped " << c.used;
            else
                EXPECT_EQ(!named("TeleportOff").empty(), c.used) << c.name << ": teleport started " << c.used;
            // Bombs and teleports continue after the press. Without this, a late bomb or a delayed
            // move could land in the next case.
            gc->stopAllSequences();
            // Bombs are found by tag and the teleport effects by name; `rfind` with position 0
            // matches only names that begin with the word.
            for (engine::SceneObject* o : scene().allObjects())
                if (o && (o->compareTag("Bomb") || o->name().rfind("Teleport", 0) == 0)) scene().destroy(o);
            hero->transform().setPosition({0, 0, 0});
            // An accepted press uses up the turn's action, so the flag is cleared for the next
            // case.
            gc->checkHit = false;
            frames(1);
        }
}

TEST_F(CallSkillControllerTest, TeleportRefusedInsideGroundDoneLaterWithTurnChange) {
    ground({0, -2, 0}, {30, 4});  // solid from y = -4 to 0
    CallSkillController* s = hold(WeaponCatalog::TeleportSlot);
    // The middle of the ground block, 2 units below its surface. The refusal must leave the skill
    // usable, since the same object takes the second tap.
    tap({3, -2, 0});
    EXPECT_FALSE(s->checkHit) << "a point enclosed by ground is refused; the skill stays ready";
    EXPECT_TRUE(named("TeleportOff").empty()) << "no departure effect for a refused point";
    tap({3, 2, 0});
    ASSERT_TRUE(s->checkHit) << "an open point is accepted";
    EXPECT_EQ(gc->listStateGunPlayer[WeaponCatalog::TeleportSlot].Ammo, 0) << "one teleport use counted";
    EXPECT_EQ(named("TeleportOff").size(), 1u) << "the departure effect plays";
    // This wait ends between the two delays: later than 0.7 s, when the arrival effect appears,
    // and earlier than 1.3 s, when the character moves.
    seconds(1.1f);
    EXPECT_NEAR(hero->transform().position().x, 0.0f, 1e-4f) << "not moved before 1.3 s";
    EXPECT_EQ(named("TeleportOn").size(), 1u) << "the arrival effect plays after 0.7 s";
    EXPECT_FALSE(gc->gameState.IsChangding) << "no turn change before the arrival";
    // Brings the total to about 1.4 s, just past the move.
    seconds(0.3f);
    EXPECT_NEAR(hero->transform().position().x, 3.0f, 1e-4f) << "moved to the tapped point 1.3 s after the press";
    EXPECT_NEAR(hero->transform().position().y, 2.0f, 1e-4f) << "moved to the tapped point 1.3 s after the press";
    EXPECT_TRUE(gc->gameState.IsChangding) << "the teleport ends the turn";
    // The move and the turn change are checked first; the removal of the skill and its effect is
    // expected a frame later.
    frames(1);
    EXPECT_FALSE(skillObj) << "the teleport skill removes itself";
    EXPECT_TRUE(named("TeleportOn").empty()) << "the arrival effect is gone";
}

TEST_F(CallSkillControllerTest, HealthOnUnpoisonedCharacterStillUsesTheAction) {
    // An unrelated object carrying the Gun tag, there to show that using Health clears such
    // leftovers from the scene.
    engine::SceneObject* gun = scene().createObject("LeftoverGun");
    gun->setTag("Gun");
    engine::Ref<engine::SceneObject> leftover(gun);
    // No tap follows: the first tick inside `hold` is the whole use, so the results can be checked
    // straight away.
    CallSkillController* s = hold(10);
    ASSERT_EQ(s->type, "Health");
    EXPECT_TRUE(s->checkHit) << "Health acts at its first tick";
    EXPECT_TRUE(gc->checkHit) << "the turn's action is used";
    EXPECT_EQ(named("HealthEffect").size(), 1u) << "the effect plays";
    EXPECT_EQ(named("HealthEffect").front()->parent(), hero) << "the effect rides on the character";
    EXPECT_FALSE(hero->getComponent<Player>()->isPoison) << "still unpoisoned";
    frames(1);
    EXPECT_FALSE(leftover) << "objects tagged Gun are removed";
    EXPECT_TRUE(tagged("Bullet").empty()) << "the used skill no longer counts as a shot in flight";
    // The skill ends up with the very tag whose holders were just removed, yet it must survive. A
    // change to the clean-up or the retagging has to keep the skill itself out of the removal.
    EXPECT_TRUE(s->object().compareTag("Gun")) << "the used skill stays in the hand as a held item";
    EXPECT_EQ(hero->getComponent<Player>()->Health, 100) << "Health restores no hit points";
}

TEST_F(CallSkillControllerTest, DoublePoisonOneCure) {
    auto poison = load("templates/weapons/PoisonEffect.json");
    // Two effects are attached and the flag is set by hand, so the test does not depend on how
    // poison is caught.
    for (int i = 0; i < 2; ++i) scene().instantiate(*poison, hero->transform().position(), glm::identity<engine::Quat>(), hero);
    hero->getComponent<Player>()->isPoison = true;
    frames(1);
    ASSERT_EQ(hero->getComponentsInChildren<GlowPoisonController>().size(), 2u) << "two poison effects";
    hold(10);
    // The cure happens in the tick inside `hold`; this extra frame lets the removed effect
    // disappear before the count. The flag clears although one effect remains.
    frames(1);
    EXPECT_EQ(hero->getComponentsInChildren<GlowPoisonController>().size(), 1u) << "one use removes one effect";
    EXPECT_FALSE(hero->getComponent<Player>()->isPoison) << "and clears the poison";
}

// Four characters separate the cases: the acting one and the enemy must get no marker, the two
// mates one each.
TEST_F(CallSkillControllerTest, SwapMarksMatesAndHandsOverTheTurn) {
    engine::SceneObject* mate = character("Mate", "Player", {3, 0, 0});
    engine::SceneObject* mate2 = character("Mate2", "Player", {-3, 0, 0});
    character("Foe", "Enemy", {5, 0, 0});
    gc->checkHit = false;
    CallSkillController* s = hold(11);
    ASSERT_EQ(s->type, "Swap");
    std::vector<engine::SceneObject*> markers = tagged("Swap");
    ASSERT_EQ(markers.size(), 2u) << "one marker on each other character of the acting side";
    for (engine::SceneObject* m : markers)
        EXPECT_TRUE(m->parent() == mate || m->parent() == mate2) << "markers sit on the acting side's mates";
    EXPECT_FALSE(gc->checkHit) << "readying the swap does not use the turn";
    // A point slightly above the centre of the mate at x = 3 and far from the other mate at x =
    // -3, so the choice is unambiguous.
    tap({3, 0.2f, 0});
    EXPECT_EQ(gc->playerSelected.get(), mate) << "the tapped mate becomes the acting character";
    EXPECT_TRUE(mate->getComponent<Player>()->isChoose) << "the mate is chosen";
    EXPECT_FALSE(hero->getComponent<Player>()->isChoose) << "the former character is not";
    EXPECT_FALSE(gc->checkHit) << "the new character may still act";
    // Markers and skill are gone a frame after the handover. From here on only `skillObj` may be
    // asked, not `s`.
    frames(1);
    EXPECT_TRUE(tagged("Swap").empty()) << "every marker goes";
    EXPECT_FALSE(skillObj) << "the swap skill goes";
}

TEST_F(CallSkillControllerTest, SwapWithoutMatesIsRefused) {
    character("Foe", "Enemy", {5, 0, 0});
    // The returned pointer is dropped on purpose: the skill removes itself when there is no mate,
    // so nothing may be read through it later.
    hold(11);
    frames(1);
    EXPECT_TRUE(tagged("Swap").empty()) << "no marker without a mate";
    EXPECT_FALSE(skillObj) << "the refused skill goes";
    EXPECT_FALSE(gc->checkHit) << "the turn stays usable";
    EXPECT_EQ(gc->playerSelected.get(), hero) << "the acting character stays";
}

TEST_F(CallSkillControllerTest, SwapMarkersGoWhenAnotherSlotIsChosen) {
    character("Mate", "Player", {3, 0, 0});
    hold(11);
    ASSERT_EQ(tagged("Swap").size(), 1u);
    // Removing the held skill stands in for the player choosing another slot. The markers sit on
    // the mates, not under the skill, so they do not vanish simply as its children.
    scene().destroy(skillObj.get());
    frames(1);
    EXPECT_TRUE(tagged("Swap").empty()) << "markers leave with the skill object";
}

TEST_F(CallSkillControllerTest, PressOverInterfaceTriggersNoSkill) {
    CallSkillController* s = hold(WeaponCatalog::BombSlot);
    // A press that the interface takes: a canvas image over the whole screen.
    engine::SceneObject* canvasObj = scene().createObject("Canvas");
    canvasObj->addComponent<engine::Canvas>();
    engine::SceneObject* panel = scene().createObject("Panel", canvasObj);
    auto* rect = panel->addComponent<engine::UiRect>();
    // Anchors from 0 to 1 with a size of 0 stretch the panel over its whole parent, so any tap
    // lands on it.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->size = {0, 0};
    panel->addComponent<engine::UiImage>();
    // The new canvas gets a frame before the tap, so that the interface is in place when the press
    // arrives.
    frames(1);
    tap({1, 1, 0});
    // An accepted press would drop its first bomb at once, so two frames are enough to show one
    // that got through.
    frames(2);
    EXPECT_FALSE(s->checkHit) << "a press on the interface does not drop bombs";
    EXPECT_TRUE(tagged("Bomb").empty()) << "no bombs";
}

struct UseAtCase {
    int slot;
    const char* expect;
};

TEST_F(CallSkillControllerTest, ComputerUsesSkillsAtAPoint) {
    character("Mate", "Player", {3, 0, 0});
    gc->typeGame = 0;
    gc->gameState.IsEnemyStart = true;  // presses are ignored; UseAt is not
    CallSkillController* bomb = hold(WeaponCatalog::BombSlot);
    bomb->UseAt({-2, 0, 0});
    // The fifth bomb falls 0.4 s after the first, so all five are out by 0.5 s, and they must
    // still exist then to be counted.
    seconds(0.5f);
    EXPECT_EQ(tagged("Bomb").size(), 5u) << "the computer's Bomb drops five bombs";
    scene().destroy(skillObj.get());
    frames(1);

    CallSkillController* tele = hold(WeaponCatalog::TeleportSlot);
    tele->UseAt({-6, 3, 0});
    seconds(1.4f);
    EXPECT_NEAR(hero->transform().position().x, -6.0f, 1e-4f) << "the computer's Teleport moves the character";
    // The teleport ended the turn. Its sequences are stopped and both flags cleared, so the swap
    // begins as if in a fresh turn.
    gc->stopAllSequences();
    gc->gameState.IsChangding = false;
    gc->checkHit = false;

    CallSkillController* swap = hold(11);
    // The point given is not where the mate stands, at x = 3, and the handover still happens. With
    // a single mate the outcome is certain.
    swap->UseAt({0, 0, 0});
    EXPECT_EQ(gc->playerSelected->name(), "Mate") << "the computer's Swap hands over to a mate";
}

}  // namespace
