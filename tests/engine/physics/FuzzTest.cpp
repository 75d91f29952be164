// Thousands of random, degenerate and huge outlines through polygon and edge colliders on static
// and moving bodies (fixed seed). Box2D aborts the process on a broken rule, so getting to the
// end is half the test; the other half checks every shape that was built.
#include <cmath>
#include <random>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace physicstest;

namespace {

class OutlineFuzz {
public:
    explicit OutlineFuzz(unsigned seed) : rng_(seed) {}

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int integer(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    /// An outline of one random family; `small` keeps every family to a few hundred points.
    std::vector<std::vector<Vec2>> next(bool small) {
        switch (integer(0, 10)) {
            case 0: return {scribble(integer(3, 40), std::pow(10.0f, uniform(-4, 1)))};
            case 1: return {line(integer(3, 30))};
            case 2: return {repeats()};
            case 3: return {star(small ? integer(50, 200) : integer(1000, 3000), uniform(0.2f, 5.0f))};
            case 4: return {huge()};
            case 5: return {tinyTriangle()};
            case 6: return diamonds(small ? integer(2, 6) : integer(8, 16));
            case 7: return rings();
            case 8: return {spiral(small ? integer(20, 60) : integer(300, 800))};
            case 9: return {backAndForth()};
            default: return {sliver()};
        }
    }

private:
    std::vector<Vec2> scribble(int n, float size) {
        std::vector<Vec2> p;
        for (int i = 0; i < n; ++i) p.push_back({uniform(-size, size), uniform(-size, size)});
        return p;
    }
    std::vector<Vec2> line(int n) {
        const Vec2 d{uniform(-1, 1), uniform(-1, 1)};
        const float jitter = integer(0, 1) ? 0.0f : 1e-6f;
        std::vector<Vec2> p;
        for (int i = 0; i < n; ++i) p.push_back(d * uniform(-3, 3) + Vec2(uniform(0, jitter), uniform(0, jitter)));
        return p;
    }
    std::vector<Vec2> repeats() {
        const std::vector<Vec2> spots = scribble(integer(1, 4), 0.5f);
        std::vector<Vec2> p;
        for (int i = 0; i < 50; ++i) p.push_back(spots[static_cast<size_t>(i) % spots.size()] + Vec2(uniform(0, 1e-3f), 0));
        return p;
    }
    std::vector<Vec2> star(int n, float r) {
        std::vector<Vec2> p;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * i / n;
            const float k = r * (i % 2 ? uniform(0.3f, 0.9f) : 1.0f);
            p.push_back({k * std::cos(a), k * std::sin(a)});
        }
        return p;
    }
    // Far beyond the world's range even after the largest shrinking the test applies.
    std::vector<Vec2> huge() {
        const float s = std::pow(10.0f, uniform(6, 38));
        return {{-s, -s}, {s, -s}, {s, s}, {uniform(-s, s), uniform(-s, s)}};
    }
    std::vector<Vec2> tinyTriangle() {
        const float s = uniform(0.0005f, 0.02f);
        const Vec2 o{uniform(-1, 1), uniform(-1, 1)};
        return {o, o + Vec2(s, 0), o + Vec2(uniform(0, s), uniform(0, s))};
    }
    // Pixel outlines of a checkerboard at 1/100 unit per pixel, like a traced noisy sprite: many
    // small loops touching at their corners.
    std::vector<std::vector<Vec2>> diamonds(int size) {
        std::vector<std::vector<Vec2>> out;
        const float px = 0.01f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if ((x + y) % 2) continue;
                out.push_back({{(x + 0.5f) * px, y * px}, {(x + 1) * px, (y + 0.5f) * px}, {(x + 0.5f) * px, (y + 1) * px},
                               {x * px, (y + 0.5f) * px}});
            }
        return out;
    }
    std::vector<std::vector<Vec2>> rings() {
        std::vector<std::vector<Vec2>> out;
        float r = uniform(1, 4);
        const int count = integer(2, 5);
        for (int i = 0; i < count; ++i) {
            out.push_back({{-r, -r}, {r, -r}, {r, r}, {-r, r}});
            if (integer(0, 3) == 0) out.back()[2] = out.back()[1];  // a degenerate corner
            r *= uniform(0.5f, 1.0f);                               // sometimes a hole touches its ring
        }
        return out;
    }
    std::vector<Vec2> spiral(int n) {
        std::vector<Vec2> out, back;
        for (int i = 0; i < n; ++i) {
            const float a = 0.2f * i, r = 0.05f + 0.01f * i;
            out.push_back({r * std::cos(a), r * std::sin(a)});
            back.push_back({(r + 0.02f) * std::cos(a), (r + 0.02f) * std::sin(a)});
        }
        out.insert(out.end(), back.rbegin(), back.rend());
        return out;
    }
    std::vector<Vec2> backAndForth() {
        std::vector<Vec2> p = scribble(integer(2, 6), 2.0f);
        std::vector<Vec2> full = p;
        full.insert(full.end(), p.rbegin() + 1, p.rend());
        return full;
    }
    std::vector<Vec2> sliver() {
        const float len = uniform(0.1f, 50.0f), h = std::pow(10.0f, uniform(-6, -1));
        return {{0, 0}, {len, 0}, {len * 0.5f, h}};
    }

    std::mt19937 rng_;
};

class FuzzTest : public PhysicsTest {
protected:
    /// Every shape built follows Box2D's rules and is finite.
    static void checkShapes() {
        for (const b2Body* b = Physics::world().box2d().GetBodyList(); b; b = b->GetNext()) {
            ASSERT_TRUE(b->GetPosition().IsValid()) << "body positions stay finite";
            ASSERT_TRUE(b->GetLinearVelocity().IsValid()) << "body velocities stay finite";
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                const b2Shape* s = f->GetShape();
                if (s->GetType() == b2Shape::e_polygon) {
                    const auto* p = static_cast<const b2PolygonShape*>(s);
                    ASSERT_TRUE(p->m_count >= 3 && p->m_count <= b2_maxPolygonVertices) << "polygon size";
                    for (int i = 0; i < p->m_count; ++i) {
                        const b2Vec2 a = p->m_vertices[i], c = p->m_vertices[(i + 1) % p->m_count],
                                     d = p->m_vertices[(i + 2) % p->m_count];
                        ASSERT_TRUE(a.IsValid()) << "polygon vertices are finite";
                        ASSERT_GT(b2Cross(c - a, d - c), 0.0f) << "polygons are strictly convex";
                    }
                } else if (s->GetType() == b2Shape::e_chain) {
                    const auto* c = static_cast<const b2ChainShape*>(s);
                    for (int i = 0; i + 1 < c->m_count; ++i)
                        ASSERT_GT(b2DistanceSquared(c->m_vertices[i], c->m_vertices[i + 1]), b2_linearSlop * b2_linearSlop)
                            << "chain points are more than the slop apart";
                } else if (s->GetType() == b2Shape::e_edge) {
                    const auto* e = static_cast<const b2EdgeShape*>(s);
                    ASSERT_GT(b2DistanceSquared(e->m_vertex1, e->m_vertex2), b2_linearSlop * b2_linearSlop)
                        << "segments are longer than the slop";
                }
            }
        }
    }
};

TEST_F(FuzzTest, RandomOutlinesNeverBreakBox2D) {
    Log::Capture log;
    Log::setStderrLevel(LogLevel::Error);  // refused outlines log warnings by the hundred
    OutlineFuzz fuzz(20240611u);
    // Three kinds of cell, far enough apart never to touch: contact cells, where a small outline
    // on a body falls onto a small static one; cells with one large static outline; and cells
    // with one large outline on a body floating alone (gravity 0). Large moving and large static
    // outlines are kept apart because a body of hundreds of pieces lying in a loop of thousands
    // of edges only makes Box2D's pair search slow, which a test has no need to measure.
    constexpr int kCells = 24;
    constexpr float kSpacing = 100.0f;
    struct Slot {
        PolygonCollider* polygon;
        EdgeCollider* edge;
        RigidBody* body;
        bool small;
        Vec2 home;
    };
    std::vector<Slot> slots;
    auto addSlot = [&](SceneObject* cell, Vec2 at, bool moving, bool small, float gravityScale) {
        SceneObject* slot = object(moving ? "Moving" : "Ground", at, cell);
        RigidBody* rb = moving ? slot->addComponent<RigidBody>() : nullptr;
        if (rb) rb->setGravityScale(gravityScale);
        SceneObject* child = object("Colliders", {0, 0}, slot);
        slots.push_back({child->addComponent<PolygonCollider>(), child->addComponent<EdgeCollider>(), rb, small, at});
    };
    for (int cell = 0; cell < kCells; ++cell) {
        SceneObject* c = object("Cell" + std::to_string(cell), {(cell % 6) * kSpacing, (cell / 6) * kSpacing});
        switch (cell % 3) {
            case 0:
                addSlot(c, {0, 0}, false, true, 1.0f);
                addSlot(c, {0, 12}, true, true, 1.0f);
                break;
            case 1:
                addSlot(c, {0, 0}, false, false, 1.0f);
                break;
            default:
                addSlot(c, {0, 0}, true, false, 0.0f);
                break;
        }
    }
    int outlines = 0;
    for (int round = 0; round < 60; ++round) {
        for (Slot& s : slots) {
            const auto paths = fuzz.next(s.small);
            s.polygon->setPathCount(static_cast<int>(paths.size()));
            for (size_t k = 0; k < paths.size(); ++k) s.polygon->setPath(static_cast<int>(k), paths[k]);
            std::vector<Vec2> chain = paths[0];
            if (fuzz.integer(0, 7) == 0) chain.resize(std::min<size_t>(chain.size(), fuzz.integer(0, 2)));
            s.edge->setPoints(chain);
            s.edge->setClosed(fuzz.integer(0, 1) == 1);
            outlines += static_cast<int>(paths.size());
            Transform& t = s.polygon->object().transform();
            if (fuzz.integer(0, 4) == 0) {
                auto scale = [&] { return (fuzz.integer(0, 1) ? 1.0f : -1.0f) * fuzz.uniform(0.25f, 3.0f); };
                t.setLocalScale({fuzz.integer(0, 9) == 0 ? 0.0f : scale(), scale(), 1});
                t.setLocalEulerAngles({0, 0, fuzz.uniform(0, 360)});
            }
            if (!s.body) continue;
            if (fuzz.integer(0, 5) == 0) s.body->setBodyType(static_cast<BodyType>(fuzz.integer(0, 2)));
            Transform& bt = s.body->transform();
            if (glm::length(Vec2(bt.localPosition()) - s.home) > 30.0f) {
                bt.setLocalPosition({s.home, 0});
                s.body->setVelocity({0, 0});
            }
        }
        steps(2);
        ASSERT_NO_FATAL_FAILURE(checkShapes()) << "after round " << round;
        for (const ColliderOutline& o : Physics::colliderOutlines())
            for (Vec2 p : o.points) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "outlines are finite";
    }
    EXPECT_GT(outlines, 5000) << "thousands of outlines went through colliders";
    size_t built = 0;
    for (const Slot& s : slots) built += (s.polygon->fixtureCount() > 0) + (s.edge->fixtureCount() > 0);
    EXPECT_GT(built, slots.size()) << "most of the last outlines made real shapes (" << built << " of "
                                   << 2 * slots.size() << " colliders)";
    EXPECT_GT(log.count(LogLevel::Warning), 0) << "the huge outlines were refused with a log line";
    Log::setStderrLevel(LogLevel::Warning);
}

}  // namespace
