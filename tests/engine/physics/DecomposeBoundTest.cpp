// Decomposing with a piece bound: the same pieces as without one whenever they fit, a refusal
// whenever they do not, and a moving body keeps exact pieces up to 48 and is shaped from 49.
#include <vector>

#include "engine/physics/ConvexDecomposer.h"
#include "engine/physics/Outline.h"
#include "engine/physics/PieceShaper.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "PhysicsTestSupport.h"

namespace physicstest {
namespace {

using namespace engine;
using Loops = std::vector<std::vector<Vec2>>;

std::vector<Vec2> box(Vec2 c, float h) { return {c + Vec2(-h, -h), c + Vec2(h, -h), c + Vec2(h, h), c + Vec2(-h, h)}; }


struct BoundCase {
    const char* name;
    Loops loops;
};

Loops prepared(Loops loops, std::vector<int>& depth, std::vector<int>& parent) {
    Outline::nesting(loops, depth, parent);
    Outline::orient(loops, depth);
    return loops;
}

TEST(DecomposeBoundTest, BoundedDecompositionIsTheWholeOneOrARefusal) {
    const std::vector<BoundCase> cases{
        {"comb", {comb(12)}},
        {"ring", {box({0, 0}, 3), box({0, 0}, 1)}},
        {"three holes", {box({0, 0}, 5), box({-3, 0}, 1), box({0, 2}, 1), box({3, -2}, 1)}},
        {"separate combs", {comb(3), comb(5, {0, 4}), comb(2, {0, 8})}},
        {"zigzag slab", {raggedSlab(1.28f, 0.64f, 0.03f, 0.01f)}},
    };
    std::vector<Loops> whole;
    for (const BoundCase& c : cases) {
        std::vector<int> depth, parent;
        const Loops loops = prepared(c.loops, depth, parent);
        whole.push_back(ConvexDecomposer::decompose(loops, depth, parent));
        ASSERT_GT(whole.back().size(), 1u) << c.name << ": the case needs several pieces";
    }
    // Backwards, so that each case runs after a different one than before (buffers are reused).
    for (size_t k = cases.size(); k-- > 0;) {
        const BoundCase& c = cases[k];
        std::vector<int> depth, parent;
        const Loops loops = prepared(c.loops, depth, parent);
        const size_t n = whole[k].size();
        for (size_t bound : {size_t{0}, size_t{1}, n / 2, n - 1, n, n + 1, size_t{100000}}) {
            Loops pieces;
            const bool fits = ConvexDecomposer::decompose(loops, depth, parent, pieces, bound);
            EXPECT_EQ(fits, n <= bound) << c.name << ": " << n << " pieces are expected to fit a bound of " << bound
                                        << " exactly when n <= bound";
            if (fits) {
                EXPECT_EQ(pieces, whole[k]) << c.name << ": within the bound the pieces are the whole ones";
            }
        }
        EXPECT_EQ(ConvexDecomposer::decompose(loops, depth, parent), whole[k])
            << c.name << ": decomposing again gives the same pieces";
    }
}

class ExactPieceBoundTest : public PhysicsTest {
protected:
    /// Fixtures of a dynamic body whose polygon colliders are `squares` boxes followed by
    /// `combs` three-tooth combs (in that order, so the last outline decomposed decides).
    int fixturesOf(int squares, int combs) {
        Scene::resetAll();
        Physics::reset();
        SceneObject* o = object("Piece", {0, 5});
        o->addComponent<RigidBody>()->setUseAutoMass(true);
        std::vector<PolygonCollider*> parts;
        for (int i = 0; i < squares + combs; ++i) {
            auto* c = o->addComponent<PolygonCollider>();
            const Vec2 at{5.0f * static_cast<float>(i), 0};
            c->setPoints(i < squares ? box(at, 0.5f) : comb(3, at));
            parts.push_back(c);
        }
        steps(1);
        int fixtures = 0;
        for (const PolygonCollider* c : parts) fixtures += c->fixtureCount();
        return fixtures;
    }
};

TEST_F(ExactPieceBoundTest, ExactPiecesUpTo48AndShapedPartsFrom49) {
    std::vector<int> depth, parent;
    const Loops one = prepared({comb(3)}, depth, parent);
    const int perComb = static_cast<int>(ConvexDecomposer::decompose(one, depth, parent).size());
    ASSERT_GE(perComb, 2) << "a comb decomposes into several pieces";
    const int combs = 48 / perComb;
    const int squares = 48 - combs * perComb;
    EXPECT_EQ(fixturesOf(squares, combs), 48) << "48 exact pieces over " << combs << " combs and " << squares
                                              << " boxes are all kept";
    const int over = fixturesOf(squares + 1, combs);
    EXPECT_GE(over, 1) << "with one box more the body is still built";
    EXPECT_LE(over, PieceShaper::kMaxParts) << "49 exact pieces are too many: the body gets at most 16 parts";
    // The last comb alone passes the bound here (48 - 1 - (combs - 1) * perComb < perComb pieces left).
    EXPECT_LE(fixturesOf(squares + perComb, combs), PieceShaper::kMaxParts)
        << "a whole comb's pieces more are shaped too";
}

}  // namespace
}  // namespace physicstest
