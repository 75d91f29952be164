// needs: clipper
// One whole explosion on a 2048 x 1024 terrain at 100 pixels per unit (64-pixel blocks), ten boxes
// resting on the ground nearby, beside the Clipper-and-Box2D path, interleaved in each iteration:
//   Ours   the sprite's Stamp of a 128-pixel round crater on the surface, the sprite collider's
//          rebuild of the touched blocks (polygon or edge form), the fixture update, one step and
//          the end of the frame (the replaced colliders are destroyed there; without it they
//          would pile up on the terrain and every later contact and message would walk them)
//   Peer   Clipper subtracts a 24-gon of the same size from the polygons of each touched block,
//          cleans the result to Box2D's slop and rebuilds that block's chain loops (a static body
//          per block), then one Box2D step with ten boxes resting nearby
// Each crater is undone (untimed) before the next, so every iteration stamps into the same ground.
// Counters: ours_ms, peer_ms, ratio ours / peer (target at most 1.5), fixtures of each form, and
// ours split into sync, step and end of frame (reap).
// The peer needs Clipper linked (VANTOR_HAVE_CLIPPER); without it only ours is measured.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#ifdef VANTOR_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

#include "bench/BenchMaps.h"
#include "bench/BenchScenes.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 2048, kHeight = 1024, kCell = 64, kCrater = 128;
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kStep = 0.02f;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

const benchmaps::Alpha& terrainAlpha() {
    static const benchmaps::Alpha a = benchmaps::MakeTerrain(kWidth, kHeight);
    return a;
}

/// Crater centres in pixels: on the surface, walking along the terrain.
engine::Vec2 craterAt(long i) {
    const float x = 100.0f + float((i * 389) % (kWidth - 200));
    return {x, benchmaps::Ground(x, kHeight * 0.55f, kHeight * 0.25f)};
}

/// Ten boxes resting on the ground around the middle of the terrain.
template <class AddBox>
void tenBoxes(AddBox add) {
    for (int i = 0; i < 10; ++i) {
        const float x = 500.0f + 100.0f * float(i);
        add(engine::Vec2(x / kPixelsPerUnit, benchmaps::Ground(x, kHeight * 0.55f, kHeight * 0.25f) / kPixelsPerUnit + 0.3f));
    }
}

engine::Texture* roundStamp() {
    engine::Texture* t = engine::Texture::create(kCrater, kCrater, engine::TextureFormat::Alpha8);
    for (int y = 0; y < kCrater; ++y)
        for (int x = 0; x < kCrater; ++x)
            t->setPixel(x, y, engine::Color{1, 1, 1, std::hypot(x - 63.5f, y - 63.5f) < 64 ? 1.0f : 0.0f});
    return t;
}

// ---- ours ----------------------------------------------------------------------------------

template <class SpriteCollider>
struct Ours {
    Quarn_DestructibleSprite* sprite = nullptr;
    SpriteCollider* colliders = nullptr;
    engine::Texture* stamp = nullptr;

    Ours() {
        benchscenes::RegisterColliderTypes();
        benchscenes::ResetColliderWorld();
        engine::SceneObject* o = engine::Scene::active().createObject("Terrain");
        engine::Texture* texture = engine::Texture::create(kWidth, kHeight);
        auto* renderer = o->addComponent<engine::SpriteRenderer>();
        renderer->sprite = engine::Sprite::create(texture, engine::RectF{0, 0, float(kWidth), float(kHeight)},
                                                  {0.0f, 0.0f}, kPixelsPerUnit);
        sprite = o->addComponent<Quarn_DestructibleSprite>();
        sprite->ReplaceAlphaWith(terrainAlpha().data, kWidth, kHeight);
        colliders = o->addComponent<SpriteCollider>();
        colliders->CellSize = kCell;
        colliders->RebuildAllColliders();
        tenBoxes([](engine::Vec2 at) {
            engine::SceneObject* box = engine::Scene::active().createObject("Box");
            box->transform().setLocalPosition({at, 0});
            box->addComponent<engine::RigidBody>();
            box->addComponent<engine::BoxCollider>()->setSize({0.3f, 0.3f});
        });
        for (int i = 0; i < 150; ++i) engine::Physics::step(kStep);
        stamp = roundStamp();
    }
    ~Ours() { benchscenes::ResetColliderWorld(); }

    /// The timed work: stamp (the collider rebuilds the touched blocks on the change message), step.
    double stepMs = 0;
    void explode(engine::Vec2 pixel) {
        sprite->Stamp(pixel / kPixelsPerUnit, engine::Vec2(kCrater / kPixelsPerUnit), 0.0f, stamp, 1.0f);
        const auto t0 = Clock::now();
        engine::Physics::sync();
        const auto t1 = Clock::now();
        engine::Physics::step(kStep);
        const auto t2 = Clock::now();
        // The colliders the rebuild replaced go at the end of the frame, as in a running game.
        engine::Scene::active().endOfFrame();
        syncMs += ms(t0, t1);
        stepMs += ms(t1, t2);
        reapMs += ms(t2, Clock::now());
    }
    double reapMs = 0;
    double syncMs = 0;
    /// Untimed: the ground put back as it was around the crater.
    void undo(engine::Vec2 pixel) {
        const int x0 = std::max(int(pixel.x) - kCrater, 0), x1 = std::min(int(pixel.x) + kCrater, kWidth - 1);
        const int y0 = std::max(int(pixel.y) - kCrater, 0), y1 = std::min(int(pixel.y) + kCrater, kHeight - 1);
        std::vector<std::uint8_t>& alpha = sprite->AlphaData();
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                alpha[std::size_t(x) + std::size_t(y) * kWidth] = terrainAlpha().data[std::size_t(x) + std::size_t(y) * kWidth];
        colliders->RebuildColliders(x0, x1, y0, y1);
        engine::Physics::step(kStep);
        engine::Scene::active().endOfFrame();
    }
};

// ---- peer ----------------------------------------------------------------------------------

#ifdef VANTOR_HAVE_CLIPPER
constexpr double kScale = 1000.0;  // Clipper integer units per pixel

struct Peer {
    struct Block {
        ClipperLib::Paths original, now;
        b2Body* body = nullptr;
    };
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<Block> blocks;
    int cellsX = kWidth / kCell;

    Peer() {
        const benchmaps::Alpha& a = terrainAlpha();
        for (int y = 0; y < kHeight; y += kCell)
            for (int x = 0; x < kWidth; x += kCell) {
                Quarn_ColliderBuilder::Calculate(a.data, a.width, a.height, x, x + kCell, y, y + kCell, false, false);
                const int n = Quarn_ColliderBuilder::TraceOutlines(Quarn_ColliderBuilder::OutlineForm::Polygon, 0.9f);
                Block& b = blocks.emplace_back();
                for (int i = 0; i < n; ++i) {
                    ClipperLib::Path& p = b.original.emplace_back();
                    for (engine::Vec2 v : Quarn_ColliderBuilder::GetOutline(i).Points)
                        p.push_back({ClipperLib::cInt(std::llround(v.x * kScale)), ClipperLib::cInt(std::llround(v.y * kScale))});
                }
                b2BodyDef def;
                b.body = world.CreateBody(&def);
                b.now = b.original;
                writeLoops(b);
            }
        tenBoxes([this](engine::Vec2 at) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(at.x, at.y);
            b2PolygonShape s;
            s.SetAsBox(0.15f, 0.15f);
            world.CreateBody(&def)->CreateFixture(&s, 1.0f);
        });
        for (int i = 0; i < 150; ++i) world.Step(kStep, 8, 3);
    }

    void writeLoops(Block& b) {
        while (b2Fixture* f = b.body->GetFixtureList()) b.body->DestroyFixture(f);
        // Points closer than Box2D's slop (0.5 pixel here) would make chain loops it refuses.
        ClipperLib::CleanPolygons(b.now, 0.6 * kScale);
        std::vector<b2Vec2> v;
        for (const ClipperLib::Path& p : b.now) {
            if (p.size() < 3) continue;
            v.clear();
            for (const ClipperLib::IntPoint& q : p) {
                const b2Vec2 w(float(q.X / kScale / kPixelsPerUnit), float(q.Y / kScale / kPixelsPerUnit));
                if (v.empty() || b2DistanceSquared(w, v.back()) > 1.1f * b2_linearSlop * b2_linearSlop) v.push_back(w);
            }
            while (v.size() >= 3 && b2DistanceSquared(v.front(), v.back()) <= 1.1f * b2_linearSlop * b2_linearSlop) v.pop_back();
            if (v.size() < 3) continue;
            b2ChainShape s;
            s.CreateLoop(v.data(), int32(v.size()));
            b.body->CreateFixture(&s, 0.0f);
        }
    }

    template <class Visit>
    void touched(engine::Vec2 pixel, Visit visit) {
        const int r = kCrater / 2 + 1;
        const int c0 = std::max(int(pixel.x) - r, 0) / kCell, c1 = std::min(int(pixel.x) + r, kWidth - 1) / kCell;
        const int r0 = std::max(int(pixel.y) - r, 0) / kCell, r1 = std::min(int(pixel.y) + r, kHeight - 1) / kCell;
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col) visit(blocks[std::size_t(col + row * cellsX)]);
    }

    void explode(engine::Vec2 pixel) {
        ClipperLib::Path gon;
        for (int k = 0; k < 24; ++k) {
            const double a = 2.0 * M_PI * k / 24.0;
            gon.push_back({ClipperLib::cInt(std::llround((pixel.x + 64.0 * std::cos(a)) * kScale)),
                           ClipperLib::cInt(std::llround((pixel.y + 64.0 * std::sin(a)) * kScale))});
        }
        const auto t0 = Clock::now();
        touched(pixel, [&](Block& b) {
            ClipperLib::Clipper c;
            c.AddPaths(b.now, ClipperLib::ptSubject, true);
            c.AddPath(gon, ClipperLib::ptClip, true);
            ClipperLib::Paths out;
            c.Execute(ClipperLib::ctDifference, out, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
            b.now.swap(out);
            writeLoops(b);
        });
        const auto t1 = Clock::now();
        world.Step(kStep, 8, 3);
        stepMs += ms(t1, Clock::now());
        (void)t0;
    }
    double stepMs = 0;

    void undo(engine::Vec2 pixel) {
        touched(pixel, [&](Block& b) {
            b.now = b.original;
            writeLoops(b);
        });
        world.Step(kStep, 8, 3);
    }
};
#endif

template <class SpriteCollider>
void ExplosionBesideClipper(benchmark::State& state) {
    Ours<SpriteCollider> ours;
#ifdef VANTOR_HAVE_CLIPPER
    Peer peer;
#endif
    double oursMs = 0, peerMs = 0;
    long i = 0;
    for (auto _ : state) {
        const engine::Vec2 at = craterAt(i++);
        const auto t0 = Clock::now();
        ours.explode(at);
        const auto t1 = Clock::now();
        oursMs += ms(t0, t1);
#ifdef VANTOR_HAVE_CLIPPER
        const auto t2 = Clock::now();
        peer.explode(at);
        const auto t3 = Clock::now();
        peerMs += ms(t2, t3);
        state.SetIterationTime(1e-3 * (ms(t0, t1) + ms(t2, t3)));
#else
        state.SetIterationTime(1e-3 * ms(t0, t1));
#endif
        ours.undo(at);
#ifdef VANTOR_HAVE_CLIPPER
        peer.undo(at);
#endif
    }
    const double n = double(std::max<long>(state.iterations(), 1));
    state.counters["ours_ms"] = oursMs / n;
    state.counters["ours_step_ms"] = ours.stepMs / n;
    state.counters["ours_sync_ms"] = ours.syncMs / n;
    state.counters["ours_reap_ms"] = ours.reapMs / n;
    int awake = 0;
    for (b2Body* b = engine::Physics::world().box2d().GetBodyList(); b; b = b->GetNext()) awake += b->GetType() == b2_dynamicBody && b->IsAwake();
    state.counters["ours_awake"] = awake;
    state.counters["fixtures"] = double(engine::Physics::world().fixtureCount());
#ifdef VANTOR_HAVE_CLIPPER
    state.counters["peer_ms"] = peerMs / n;
    state.counters["peer_step_ms"] = peer.stepMs / n;
    state.counters["ratio"] = oursMs / peerMs;
    int peerFixtures = 0;
    for (b2Body* b = peer.world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++peerFixtures;
    state.counters["peer_fixtures"] = peerFixtures;
    int peerAwake = 0;
    for (b2Body* b = peer.world.GetBodyList(); b; b = b->GetNext()) peerAwake += b->GetType() == b2_dynamicBody && b->IsAwake();
    state.counters["peer_awake"] = peerAwake;
#else
    (void)peerMs;
    state.SetLabel("Clipper not linked: ours only");
#endif
}

}  // namespace

BENCHMARK_TEMPLATE(ExplosionBesideClipper, Quarn_PolygonSpriteCollider)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ExplosionBesideClipper, Quarn_EdgeSpriteCollider)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
