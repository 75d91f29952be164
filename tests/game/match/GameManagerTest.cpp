// The battlefield manager: ground under spawn points, spacing of spawn points, buried teleport
// targets, and handing a weapon slot to the acting character.
#include <string>
#include <vector>

#include "MatchFixture.h"

using engine::Log;
using engine::LogLevel;
using engine::Vec3;

// Drives GameManager's placement queries and its weapon hand-over in small scenes built by hand.
// The spacing test needs no scene objects, since it passes the x values straight to a static
// check. The ground and teleport tests place boxes and query them without running a frame. The
// weapon tests run one frame first, then set the controller's playerSelected themselves, because
// that is where UseGun finds the character to arm.
class Battlefield : public MatchFixture {
protected:
    GameManager* makeManager() {
        auto* m = scene().createObject("GameManager")->addComponent<GameManager>();
        // 256 is 1 << 8, the bit of the fixture's kTerrainLayer, so boxes that addGround makes
        // with its default layer are seen and those on other layers are not.
        m->collisionMask = engine::LayerMask(256);
        return m;
    }
};

// A position is refused only when it is closer than the gap: 1.25 is exactly 0.75 from 2.0 and
// passes, while 1.26 is 0.74 away and fails. The values at the boundary are exact in binary
// floating point, so rounding cannot tip these cases.
TEST_F(Battlefield, SpacingIsStrictAtTheGap) {
    struct Case {
        float x;
        bool accepted;
    };
    const std::vector<float> listX{2.0f};
    const Case cases[] = {{1.25f, true}, {2.75f, true}, {1.26f, false}, {2.74f, false},
                          {2.0f, false}, {0.0f, true},  {5.0f, true}};
    for (const Case& k : cases)
        EXPECT_EQ(GameManager::CheckPosXPlayer(k.x, listX, 0.75f), k.accepted)
            << "expected x " << k.x << (k.accepted ? " accepted" : " refused") << " next to 2.0 at gap 0.75";
    EXPECT_TRUE(GameManager::CheckPosXPlayer(3.0f, {}, 0.75f)) << "expected any x accepted with no characters";
    // Only -4.0 is too close, at a distance of 0.5, and it stands last, so a loop that stops one
    // entry early would wrongly accept the position.
    EXPECT_FALSE(GameManager::CheckPosXPlayer(-4.5f, {8.0f, 2.0f, -4.0f}, 0.75f))
        << "expected the last value of the list to count too";
}

TEST_F(Battlefield, GroundUnderSpawnPoint) {
    GameManager* m = makeManager();
    addGround({0, -1, 10, 2});                    // top at 0 over [-5, 5]
    addGround({20, -12, 4, 2});                   // top at -11 over [18, 22]
    addGround({-20, -1, 4, 2}, 9);                // a character's layer: not terrain
    struct Case {
        Vec3 at;
        bool ground;
        const char* what;
    };
    // The hits at 9.9 and the miss at 10.5 place the downward reach between those two distances.
    // The hole's floor at -11 lies 16 below the point at y 5, so it counts as no ground even
    // though terrain is there.
    const Case cases[] = {{{0, 5, 0}, true, "ground 5 below"},
                          {{4.9f, 9.9f, 0}, true, "ground 9.9 below"},
                          {{0, 10.5f, 0}, false, "ground 10.5 below"},
                          {{20, 5, 0}, false, "hole 16 deep"},
                          {{8, 5, 0}, false, "beyond the terrain's edge"},
                          {{-20, 5, 0}, false, "only a non-terrain layer below"},
                          {{0, -0.5f, 0}, true, "inside the terrain"}};
    for (const Case& k : cases) EXPECT_EQ(m->CheckInitPlayer(k.at), k.ground) << k.what;
}

// Here true means refused, the reverse of CheckInitPlayer, where true means the spot is usable.
TEST_F(Battlefield, TeleportTargetRules) {
    GameManager* m = makeManager();
    addGround({0, -1, 40, 2});  // floor, top at 0
    // A pocket around (30, 20): walls 2 units off on every side.
    addGround({30, 22.5f, 6, 1});
    // The slabs and the side walls overlap at the corners, both covering x 27 to 28 and y 17 to 18
    // at the lower left for instance, so the pocket has no gap there.
    addGround({30, 17.5f, 6, 1});
    addGround({27.5f, 20, 1, 6});
    addGround({32.5f, 20, 1, 6});
    // An overhang far above (12 units) x = -10: still open air.
    addGround({-10, 13, 4, 2});
    struct Case {
        Vec3 at;
        bool refused;
        const char* what;
    };
    const Case cases[] = {{{0, 2, 0}, false, "open air over ground"},
                          {{-10, 1, 0}, false, "open air under a roof 11 above"},
                          {{0, -0.5f, 0}, true, "inside the terrain"},
                          {{30, 20, 0}, true, "closed pocket"},
                          {{30, 30, 0}, false, "above the pocket, nothing above"}};
    for (const Case& k : cases) EXPECT_EQ(m->CheckTeleportPlayer(k.at), k.refused) << k.what;
}

TEST_F(Battlefield, WeaponInHandFacesTheCharactersWay) {
    struct Case {
        Player::Direction dir;
        float characterScaleX;
        float wantWorldX;
    };
    // The weapon is a child of the character, so its world scale is the product of both. Facing
    // left with a character scale of 1 needs a local -1, but with a character already mirrored to
    // -1 it needs a local +1; flipping on direction alone would turn the weapon back to the right.
    const Case cases[] = {{Player::Direction::right, 1.0f, 1.0f},
                          {Player::Direction::left, 1.0f, -1.0f},
                          {Player::Direction::left, -1.0f, -1.0f}};
    for (const Case& k : cases) {
        // Clears the scene and the asset cache for each case, so the manager, the controller and
        // the templates must be made again after it.
        reset();
        GameManager* m = makeManager();
        m->listGun = {load("templates/test/Weapon.json"), load("templates/test/Weapon.json")};
        auto* game = scene().createObject("GameController")->addComponent<VantorGameController>();
        frame();
        Player* p = addCharacter("Player", "Actor", {3, 2, 0});
        p->dir = k.dir;
        p->transform().setLocalScale({k.characterScaleX, 1, 1});
        game->playerSelected = &p->object();
        m->UseGun(1);
        // Asserted rather than expected, because child(0) is read next.
        ASSERT_EQ(p->object().childCount(), 1) << "expected the weapon in the character's hand";
        engine::SceneObject* w = p->object().child(0);
        EXPECT_EQ(w->name(), "Weapon(Clone)") << "expected the slot's template";
        EXPECT_FLOAT_EQ(w->transform().lossyScale().x, k.wantWorldX)
            << "expected world x scale " << k.wantWorldX << " for dir " << static_cast<int>(k.dir)
            << " and character scale " << k.characterScaleX;
        // The character stands away from the origin so that a weapon left at the default position
        // would fail here.
        EXPECT_EQ(w->transform().position(), Vec3(3, 2, 0)) << "expected the weapon at the character";
        EXPECT_EQ(game->gunSelected.get(), m->listGun[1].get()) << "expected the chosen slot's template recorded";
    }
}

TEST_F(Battlefield, ChoosingASlotRemovesShotsInFlight) {
    GameManager* m = makeManager();
    m->listGun = {load("templates/test/Weapon.json")};
    auto* game = scene().createObject("GameController")->addComponent<VantorGameController>();
    frame();
    Player* p = addCharacter("Player", "Actor");
    game->playerSelected = &p->object();
    addTagged("Bullet", "Shot");
    // Two objects share this tag, so removing just the first match is not enough.
    addTagged("Bomb", "Bomb");
    addTagged("Bomb", "Bomb");
    m->UseGun(0);
    // Checked before another frame runs: tag queries must stop finding the shots as soon as UseGun
    // returns.
    EXPECT_TRUE(tagged("Bullet").empty()) << "expected the projectile removed";
    EXPECT_TRUE(tagged("Bomb").empty()) << "expected every bomb removed";
    frame();
    EXPECT_TRUE(tagged("Bullet").empty() && tagged("Bomb").empty()) << "expected them gone after the frame";
}

TEST_F(Battlefield, BadSlotOrNoActorIsLoggedAndHarmless) {
    GameManager* m = makeManager();
    m->listGun = {load("templates/test/Weapon.json")};
    auto* game = scene().createObject("GameController")->addComponent<VantorGameController>();
    frame();
    Log::Capture log;
    // Slot 0 exists, so the warning can come only from the missing actor.
    m->UseGun(0);  // no acting character
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no acting character")) << "expected the missing actor logged";
    Player* p = addCharacter("Player", "Actor");
    game->playerSelected = &p->object();
    // With one weapon in the list, these are one below the range, the first index past the end and
    // one far beyond it.
    for (int bad : {-1, 1, 12}) {
        // Cleared for each slot so that a warning left from the previous call cannot satisfy the
        // check.
        log.clear();
        m->UseGun(bad);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "UseGun(" + std::to_string(bad) + ")"))
            << "expected slot " << bad << " logged";
    }
    EXPECT_EQ(p->object().childCount(), 0) << "expected no weapon handed for bad slots";
}
