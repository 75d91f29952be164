// The two teams' character templates and the turn markers: what the match, the characters, the
// computer opponent and the weapons expect of them, that their animations have real frames, and
// that the health label and the marker read correctly above the character.
#include <algorithm>
#include <set>

#include "ContentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ai/AIEnemy.h"
#include "game/characters/AnimEvent.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/Controller2D.h"
#include "game/characters/Player.h"
#include "game/ui/NumberText.h"

namespace {

// A mask with bit 8 alone set, so its value is 256. It leaves out the characters, whose layer 9
// would be bit 512.
constexpr int TerrainMask = 1 << 8;
// A plain layer index, not a mask: it is compared with layer() directly and must not be shifted
// first.
constexpr int CharacterLayer = 9;

struct Team {
    const char* path;
    const char* tag;
};
// Green comes first, and the tests visit the teams in this order, so results collected per team
// are at index 0 for green and 1 for blue.
const Team Teams[] = {{"templates/characters/Green.json", "Player"}, {"templates/characters/Blue.json", "Enemy"}};

// Looks at direct children only and returns the first one with the name, or null when there is
// none. The object passed in must not be null, so callers assert on it beforehand.
engine::SceneObject* child(engine::SceneObject* o, const std::string& name) {
    for (engine::SceneObject* c : o->children())
        if (c->name() == name) return c;
    return nullptr;
}

/// Every frame path of every state of an animator.
std::set<std::string> framesOf(const engine::Animator& a) {
    // A set, so a frame used by several states counts once and the comparison between teams is a
    // plain lookup. States without a clip contribute nothing.
    std::set<std::string> out;
    for (const auto& s : a.states)
        if (s.clip)
            for (const std::string& f : s.clip->frames) out.insert(f);
    return out;
}

class CharacterTemplatesTest : public ContentFixture {};

}  // namespace

// Checks the template's root object as loaded, without instantiating it. Components that are
// dereferenced further on are asserted, while those that merely have to exist are expected, so one
// run reports as many gaps as possible.
TEST_F(CharacterTemplatesTest, RootCarriesWhatTheMatchAndTheComputerNeed) {
    for (const Team& team : Teams) {
        SCOPED_TRACE(team.path);
        engine::Template* t = loadClean(team.path);
        ASSERT_TRUE(t && t->root()) << "expected a root object";
        engine::SceneObject* root = t->root();
        EXPECT_EQ(root->tag(), team.tag) << "expected the team's tag on the root";
        EXPECT_EQ(root->layer(), CharacterLayer) << "expected the characters' layer";
        auto* box = root->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << "expected a box collider for explosions to reach";
        EXPECT_TRUE(box->isTrigger()) << "expected a trigger, so that projectiles pass the acting character";
        EXPECT_GT(box->size().x, 0.4f) << "expected a box about a character wide";
        EXPECT_GT(box->size().y, 0.6f) << "expected a box about a character tall";
        auto* mover = root->getComponent<Controller2D>();
        ASSERT_NE(mover, nullptr) << "expected a Controller2D";
        EXPECT_EQ(mover->collisionMask.value, TerrainMask) << "expected the movement rays to see the terrain only";
        auto* ai = root->getComponent<AIEnemy>();
        ASSERT_NE(ai, nullptr) << "expected an AIEnemy on both colours (computer play)";
        EXPECT_EQ(ai->collisionMask.value, TerrainMask) << "expected the line of sight to test the terrain only";
        EXPECT_NE(root->getComponent<Player>(), nullptr) << "expected a Player";
        EXPECT_NE(root->getComponent<AnimEvent>(), nullptr) << "expected an AnimEvent";
        EXPECT_NE(root->getComponent<CharacterPose>(), nullptr) << "expected a CharacterPose driving the body";
        auto* anim = root->getComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr) << "expected the root animator AnimEvent plays";
        // Both colours need all four states, so the green root must have Enemy_Idle and the blue
        // one Player_Idle as well.
        for (const char* state : {"Hotgun_Idle", "Bazooka_Idle", "Player_Idle", "Enemy_Idle"}) {
            EXPECT_TRUE(anim->hasState(state)) << "expected the root state " << state;
            // hasState() only answers for the name, so the state is searched again to see that it
            // holds a clip. If the name is missing, this loop finds nothing and only the
            // expectation above fails.
            for (const auto& s : anim->states) {
                if (s.name == state) {
                    EXPECT_TRUE(s.clip) << "expected a clip for " << state;
                }
            }
        }
        EXPECT_EQ(root->getComponent<engine::SpriteRenderer>(), nullptr)
            << "expected no sprite on the root: the body child draws the character";
    }
}

// Works in two stages: each team's body is checked state by state, down to loading every frame,
// and its frame paths are collected. Only after both teams are done are the two collections
// compared.
TEST_F(CharacterTemplatesTest, BodyAnimationsHaveLoadableFramesOfTheirOwn) {
    // A state the body must have and the smallest number of frames that counts as animated: Walk
    // passes with 4 frames and fails with 3.
    struct Need {
        const char* state;
        size_t minFrames;
    };
    const Need needs[] = {{"Idle", 2}, {"Walk", 4}, {"Jump", 2}, {"Aim", 2}, {"Hurt", 2}};
    // Lives outside the loop because the comparison at the end needs both teams at once.
    std::vector<std::set<std::string>> perTeam;
    for (const Team& team : Teams) {
        SCOPED_TRACE(team.path);
        engine::Template* t = loadClean(team.path);
        ASSERT_TRUE(t && t->root());
        engine::SceneObject* body = child(t->root(), "Body");
        ASSERT_NE(body, nullptr) << "expected a child named Body";
        EXPECT_NE(body->getComponent<engine::SpriteRenderer>(), nullptr) << "expected the body's sprite renderer";
        auto* anim = body->getComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr) << "expected the body's animator";
        for (const Need& n : needs) {
            const auto it = std::find_if(anim->states.begin(), anim->states.end(),
                                         [&](const engine::AnimatorState& s) { return s.name == n.state; });
            // The iterator is dereferenced from here on, so a missing state has to stop the test.
            ASSERT_NE(it, anim->states.end()) << "expected the body state " << n.state;
            ASSERT_TRUE(it->clip) << "expected a clip for " << n.state;
            EXPECT_GE(it->clip->frames.size(), n.minFrames) << "expected an animated " << n.state;
            for (const std::string& f : it->clip->frames) {
                engine::Log::Capture log;
                const engine::Sprite* s = engine::AssetStore::load<engine::Sprite>(f).get();
                ASSERT_NE(s, nullptr) << "expected frame " << f << " of " << n.state << " to load";
                // Both limits are strict: a frame 1.2 units tall passes, while one of exactly 0.9
                // or 1.6 fails. This catches pictures imported at the wrong scale.
                EXPECT_GT(s->bounds().size.y, 0.9f) << "expected " << f << " about a character tall";
                EXPECT_LT(s->bounds().size.y, 1.6f) << "expected " << f << " about a character tall";
            }
        }
        // Takes the frames of all the animator's states, not just the five required ones, so a
        // picture shared through an additional state is found too.
        perTeam.push_back(framesOf(*anim));
    }
    ASSERT_EQ(perTeam.size(), 2u);
    // Checking in one direction is enough, since a path used by both teams is in the first set as
    // well as the second.
    for (const std::string& f : perTeam[0])
        EXPECT_EQ(perTeam[1].count(f), 0u) << "expected the two teams to look different, but both use " << f;
}

// Puts a live character into the scene, shows 47 and reads the number back from the drawn digits:
// each sprite is turned into its digit and the digits are ordered by their world position. Doing
// this for both facings shows whether the label ever reads mirrored.
TEST_F(CharacterTemplatesTest, HealthReadsLeftToRightAboveTheHeadWhicheverWayTheCharacterFaces) {
    for (const Team& team : Teams) {
        SCOPED_TRACE(team.path);
        // Loaded directly rather than through loadClean(), as the tests above already check that
        // these two templates load without warnings.
        engine::Template* t = engine::AssetStore::load<engine::Template>(team.path).get();
        ASSERT_TRUE(t && t->root());
        // Placed away from the origin, so that a mix-up of local and world positions would show in
        // the height comparison.
        engine::SceneObject* c = scene().instantiate(*t, {2.0f, 1.0f, 0.0f}, engine::Quat(1, 0, 0, 0));
        ASSERT_NE(c, nullptr);
        engine::SceneObject* health = child(c, "Health");
        ASSERT_NE(health, nullptr) << "expected a child named Health";
        auto* label = health->getComponent<NumberText>();
        ASSERT_NE(label, nullptr) << "expected a NumberText on Health";
        // Has to be read before the loop below, which replaces the number.
        EXPECT_EQ(label->_NUMBER, "100") << "expected the starting health shown";
        const auto* box = c->getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The top edge of the box in world space: the root's height plus the box offset plus half
        // the box height. With the root at 1, no offset and a box 1 tall this would give 1.5. The
        // facing only changes the x scale, so one value serves both directions.
        const float headTop = c->transform().position().y + box->offset().y + box->size().y * 0.5f;
        engine::SceneObject* plateObject = child(c, "HealthPlate");
        ASSERT_NE(plateObject, nullptr) << "expected a plate behind the health digits";
        auto* plate = plateObject->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(plate, nullptr) << "expected the plate drawn by a sprite renderer";

        // Facing left mirrors the root and the label alike (Player does so when it walks left).
        for (float facing : {1.0f, -1.0f}) {
            // The two flips cancel out: a root at -1 with a label at -1 gives a world x scale of
            // 1. Without the second flip the digits would run from right to left.
            c->transform().setLocalScale({facing, 1, 1});
            health->transform().setLocalScale({facing, 1, 1});
            label->SetNumberText(47);
            // A frame is run between changing the number and looking at the digits, so the checks
            // see the scene as it stands after an update.
            engine::FrameLoop::runFrame(1.0f / 60.0f);
            std::vector<std::pair<float, int>> shown;  // world x, digit
            for (engine::SceneObject* d : health->children()) {
                // Digits of the previous number can still be children while they wait to be
                // destroyed. Counting them would give more than two digits for 47.
                if (d->destroyPending()) continue;
                auto* r = d->getComponent<engine::SpriteRenderer>();
                ASSERT_NE(r, nullptr) << "expected each digit drawn by a sprite renderer";
                // A digit object does not say which digit it is, so its sprite is compared by
                // identity with the label's list, where index k stands for digit k. A sprite that
                // is not in the list stays at -1 and fails the comparison with 4 or 7.
                int value = -1;
                for (size_t k = 0; k < label->_ListSpriteNumber.size(); ++k)
                    if (r->sprite.get() == label->_ListSpriteNumber[k].get()) value = static_cast<int>(k);
                engine::Vec3 corners[4];
                ASSERT_TRUE(r->worldCorners(corners)) << "expected a drawn digit";
                // The minimum over all four corners does not depend on which corner comes first,
                // which matters because mirroring swaps left and right.
                const float left = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
                const float bottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
                EXPECT_GT(bottom, headTop) << "expected the health digits above the head (facing " << facing << ")";
                EXPECT_GT(r->sortingOrder, plate->sortingOrder) << "expected the digits drawn over their plate";
                shown.push_back({left, value});
            }
            // Pairs are ordered by their first part, the left edge, so the list ends up in reading
            // order whatever the order of the children.
            std::sort(shown.begin(), shown.end());
            // Guards the two index accesses below.
            ASSERT_EQ(shown.size(), 2u) << "expected two digits for 47 (facing " << facing << ")";
            EXPECT_EQ(shown[0].second, 4) << "expected 4 on the left when facing " << facing;
            EXPECT_EQ(shown[1].second, 7) << "expected 7 on the right when facing " << facing;
        }
    }
}

// Compares the marker's drawn height with the height of the health label, and checks that its
// animator has a clip with enough frames to bounce.
TEST_F(CharacterTemplatesTest, TurnMarkersBounceOverTheHealthLabel) {
    engine::Template* green = engine::AssetStore::load<engine::Template>("templates/characters/Green.json").get();
    ASSERT_TRUE(green && green->root());
    engine::SceneObject* healthLabel = child(green->root(), "Health");
    ASSERT_NE(healthLabel, nullptr);
    // The label's height relative to the character's root. It is taken from the green template
    // alone and used for both markers.
    const float labelY = healthLabel->transform().localPosition().y;
    for (const char* path : {"templates/characters/TurnMarkerRight.json", "templates/characters/TurnMarkerLeft.json"}) {
        SCOPED_TRACE(path);
        engine::Template* t = loadClean(path);
        ASSERT_TRUE(t && t->root());
        EXPECT_EQ(t->root()->tag(), "MyTurn") << "expected the marker tag the match looks for";
        auto renderers = t->root()->getComponentsInChildren<engine::SpriteRenderer>(true);
        ASSERT_FALSE(renderers.empty()) << "expected a drawn marker";
        auto animators = t->root()->getComponentsInChildren<engine::Animator>(true);
        ASSERT_FALSE(animators.empty()) << "expected a bouncing marker";
        // The order of the two conditions matters: an empty state list ends the test before its
        // first element is read.
        ASSERT_FALSE(animators[0]->states.empty() || !animators[0]->states[0].clip) << "expected a bounce clip";
        EXPECT_GE(animators[0]->states[0].clip->frames.size(), 3u) << "expected several bounce frames";
        // At the origin the marker's world height equals its height above its own root, so it can
        // be compared with the label's local height.
        engine::SceneObject* m = scene().instantiate(*t, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
        engine::FrameLoop::runFrame(1.0f / 60.0f);
        engine::Vec3 corners[4];
        auto live = m->getComponentsInChildren<engine::SpriteRenderer>(true);
        ASSERT_TRUE(live[0]->worldCorners(corners));
        // The margin keeps a visible gap: with a label at 1.0, both corners used here have to lie
        // above 1.15.
        EXPECT_GT(std::min(corners[0].y, corners[3].y), labelY + 0.15f)
            << "expected the marker's arrow to clear the health label";
        EXPECT_GT(live[0]->sortingOrder, 10) << "expected the marker drawn over the characters";
    }
}
