// needs: chipmunk
// Falling terrain pieces beside Chipmunk2D, both measured in each iteration of the same run. The
// ground is a 2048 x 1024-pixel terrain at 1/100 unit per pixel with a rough surface (column
// heights jittered by up to 6 pixels, pin holes below it), traced in 32-pixel blocks as the
// sprite collider traces them, each block one static polygon collider. Ragged slabs cut from
// alpha data (traced the same way, one polygon collider per block on a "Colliders" child of a
// rigid body) are dropped onto it and left to settle for 250 steps of 0.02 s.
//   Ours       Physics::step (sync, Box2D step, write-back, contact delivery)
//   Chipmunk   cpSpaceStep on the same scene: every terrain chain edge a static segment (with its
//              neighbours set, radius 0), each piece a body with one convex polygon per part our
//              physics layer made from the same outlines, collision slop and sleep time as Box2D's
// Both simulations are repeatable, so each is run kRuns times and every step keeps its fastest
// time: a step that lost the processor to another program in one run is timed again in the
// next (the machine is shared). Counters: worst, median and settled step (median of the last 25
// steps) in ms for each, their ratios ours / peer (below 1 is faster), the most contacts either
// held at once, how many of our steps were swept (continuous), and whether the repeated runs
// matched step for step (contacts held).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chipmunk/chipmunk.h>

#include "bench/BenchMaps.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"

namespace {

using engine::Vec2;
using Paths = std::vector<std::vector<Vec2>>;
using Clock = std::chrono::steady_clock;
constexpr float kUnitsPerPixel = 0.01f;
constexpr int kWidth = 2048, kHeight = 1024, kBlock = 32;
constexpr int kSteps = 250, kSettledSteps = 25, kRuns = 3;
constexpr float kDt = 0.02f;

struct Rng {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

Paths traceBlock(const benchmaps::Alpha& a, int x0, int y0) {
    Quarn_ColliderBuilder::Calculate(a.data, a.width, a.height, x0, std::min(x0 + kBlock, a.width), y0,
                                     std::min(y0 + kBlock, a.height), false, false);
    const int n = Quarn_ColliderBuilder::TraceOutlines(Quarn_ColliderBuilder::OutlineForm::Polygon, 0.9f);
    Paths out;
    for (int i = 0; i < n; ++i) {
        const auto pts = Quarn_ColliderBuilder::GetOutline(i).Points;
        out.emplace_back(pts.begin(), pts.end());
    }
    return out;
}

/// Every non-empty block's outlines, with the block's pixel origin.
struct Blocks {
    std::vector<Paths> paths;
};

Blocks traceAll(const benchmaps::Alpha& a) {
    Blocks b;
    for (int y = 0; y < a.height; y += kBlock)
        for (int x = 0; x < a.width; x += kBlock) {
            Paths p = traceBlock(a, x, y);
            if (!p.empty()) b.paths.push_back(std::move(p));
        }
    return b;
}

const Blocks& roughTerrain() {
    static const Blocks blocks = [] {
        benchmaps::Alpha a{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight)};
        Rng rng{777u};
        std::vector<float> top(kWidth);
        for (int x = 0; x < kWidth; ++x) top[x] = benchmaps::Ground(float(x), kHeight * 0.45f, kHeight * 0.2f) + (rng.next() * 12.0f - 6.0f);
        struct Pin {
            float x, y, r;
        };
        std::vector<Pin> pins;
        for (int i = 0; i < 400; ++i) {
            const float x = rng.next() * kWidth;
            pins.push_back({x, top[std::size_t(x)] - 8.0f - rng.next() * 200.0f, 1.5f + rng.next() * 2.0f});
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) a.data[std::size_t(x) + std::size_t(y) * kWidth] = top[x] > y ? 255 : 0;
        for (const Pin& p : pins)
            for (int y = int(p.y - p.r - 1); y <= int(p.y + p.r + 1); ++y)
                for (int x = int(p.x - p.r - 1); x <= int(p.x + p.r + 1); ++x)
                    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && std::hypot(x - p.x, y - p.y) < p.r)
                        a.data[std::size_t(x) + std::size_t(y) * kWidth] = 0;
        return traceAll(a);
    }();
    return blocks;
}

/// A ragged slab: rim jittered by up to 3 pixels on every side, a few pin holes.
Blocks slab(int w, int h) {
    benchmaps::Alpha a{w, h, std::vector<std::uint8_t>(std::size_t(w) * h)};
    Rng rng{std::uint32_t(w * 131 + h)};
    std::vector<float> bottom(w), topEdge(w), left(h), right(h);
    for (int x = 0; x < w; ++x) bottom[x] = rng.next() * 3.0f, topEdge[x] = h - rng.next() * 3.0f;
    for (int y = 0; y < h; ++y) left[y] = rng.next() * 3.0f, right[y] = w - rng.next() * 3.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = y >= bottom[x] && y < topEdge[x] && x >= left[y] && x < right[y];
            const bool pin = (x * 7 + y * 13) % 97 == 0 && x > 4 && y > 4 && x < w - 4 && y < h - 4;
            a.data[std::size_t(x) + std::size_t(y) * w] = in && !pin ? 255 : 0;
        }
    return traceAll(a);
}

void setPaths(engine::PolygonCollider& c, const Paths& paths) {
    c.setPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) c.setPath(static_cast<int>(i), paths[i]);
}

struct Figures {
    double worst = 0, median = 0, settled = 0;
    int contacts = 0;
    int continuous = 0;
    int awake = 0;
};

/// One run: each step's time and the contacts held after it.
struct Run {
    std::vector<double> ms;
    std::vector<int> contacts;
    int continuous = 0;
    int awake = 0;  // pieces still awake after the last step
};

Figures figuresOf(std::vector<double> ms, int contacts) {
    Figures f;
    f.contacts = contacts;
    f.worst = *std::max_element(ms.begin(), ms.end());
    std::vector<double> last(ms.end() - kSettledSteps, ms.end());
    std::nth_element(last.begin(), last.begin() + kSettledSteps / 2, last.end());
    f.settled = last[kSettledSteps / 2];
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    f.median = ms[ms.size() / 2];
    return f;
}

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

/// Where piece i of n starts: rows of pieces above the terrain, spread over its width.
Vec2 dropPoint(int i, int n, Vec2 size) {
    const int perRow = std::max(1, std::min(n, int(18.0f / (size.x + 0.1f))));
    const int row = i / perRow, col = i % perRow;
    return {1.0f + col * (18.0f / perRow) + 0.1f * (row % 2), 8.5f + row * (size.y + 0.15f)};
}

/// Runs `once` kRuns times; each step keeps its fastest time. `same` tells whether every run
/// held the same contacts at every step (the runs did the same work).
template <class Once>
Figures fastestOf(Once once, bool& same) {
    Run best = once();
    same = true;
    for (int r = 1; r < kRuns; ++r) {
        const Run next = once();
        same = same && next.contacts == best.contacts;
        for (size_t k = 0; k < best.ms.size() && k < next.ms.size(); ++k) best.ms[k] = std::min(best.ms[k], next.ms[k]);
    }
    Figures f = figuresOf(best.ms, *std::max_element(best.contacts.begin(), best.contacts.end()));
    f.continuous = best.continuous;
    f.awake = best.awake;
    return f;
}

/// Builds our scene and steps it.
Run runOurs(int pieces, const Blocks& piece, Vec2 size) {
    engine::Physics::reset();  // the world first: the scene's colliders then leave without Box2D calls
    engine::Scene::resetAll();
    engine::Scene& s = engine::Scene::active();
    engine::SceneObject* ground = s.createObject("Colliders", s.createObject("Terrain"));
    ground->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
    for (const Paths& p : roughTerrain().paths) setPaths(*ground->addComponent<engine::PolygonCollider>(), p);
    // The terrain is there before anything falls: its first step (Box2D pairing every new static
    // proxy with its neighbours, a one-off after loading) is not part of what is measured.
    engine::Physics::step(kDt);
    for (int i = 0; i < pieces; ++i) {
        engine::SceneObject* o = s.createObject("Piece" + std::to_string(i));
        o->transform().setLocalPosition({dropPoint(i, pieces, size), 0});
        o->addComponent<engine::RigidBody>();
        engine::SceneObject* shape = s.createObject("Colliders", o);
        shape->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
        for (const Paths& p : piece.paths) setPaths(*shape->addComponent<engine::PolygonCollider>(), p);
    }
    engine::Physics::sync();
    Run run;
    for (int k = 0; k < kSteps; ++k) {
        const auto t0 = Clock::now();
        engine::Physics::step(kDt);
        run.ms.push_back(msSince(t0));
        run.contacts.push_back(engine::Physics::world().box2d().GetContactCount());
        run.continuous += engine::Physics::world().continuousLastStep() ? 1 : 0;
    }
    for (const b2Body* b = engine::Physics::world().box2d().GetBodyList(); b; b = b->GetNext())
        run.awake += b->GetType() == b2_dynamicBody && b->IsAwake() ? 1 : 0;
    return run;
}

/// The same scene in Chipmunk2D, taken from our world before it was stepped (see copyStart).
struct PeerScene {
    struct Piece {
        b2Vec2 position;
        float angle;
        std::vector<std::vector<cpVect>> parts;
    };
    std::vector<std::vector<cpVect>> chains;  // closed loops, world units
    std::vector<Piece> pieces;
};

PeerScene copyStart() {
    PeerScene scene;
    for (b2Body* b = engine::Physics::world().box2d().GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) {
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                if (f->GetType() != b2Shape::e_chain) continue;
                const auto* c = static_cast<const b2ChainShape*>(f->GetShape());
                auto& loop = scene.chains.emplace_back();
                for (int i = 0; i + 1 < c->m_count; ++i) {
                    const b2Vec2 w = b2Mul(b->GetTransform(), c->m_vertices[i]);
                    loop.push_back(cpv(w.x, w.y));
                }
            }
            continue;
        }
        PeerScene::Piece& p = scene.pieces.emplace_back();
        p.position = b->GetPosition();
        p.angle = b->GetAngle();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (f->GetType() != b2Shape::e_polygon) continue;
            const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
            auto& part = p.parts.emplace_back();
            for (int i = 0; i < poly->m_count; ++i) part.push_back(cpv(poly->m_vertices[i].x, poly->m_vertices[i].y));
        }
    }
    return scene;
}

Run runPeer(const PeerScene& scene) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -9.81));
    cpSpaceSetIterations(space, 10);
    cpSpaceSetCollisionSlop(space, b2_linearSlop);
    cpSpaceSetSleepTimeThreshold(space, b2_timeToSleep);
    cpBody* ground = cpSpaceGetStaticBody(space);
    std::vector<cpShape*> shapes;
    std::vector<cpBody*> bodies;
    for (const auto& loop : scene.chains) {
        const size_t n = loop.size();
        for (size_t i = 0; i < n; ++i) {
            cpShape* seg = cpSegmentShapeNew(ground, loop[i], loop[(i + 1) % n], 0.0);
            cpSegmentShapeSetNeighbors(seg, loop[(i + n - 1) % n], loop[(i + 2) % n]);
            cpShapeSetFriction(seg, 0.4);
            shapes.push_back(cpSpaceAddShape(space, seg));
        }
    }
    for (const PeerScene::Piece& p : scene.pieces) {
        cpFloat mass = 0, moment = 0;
        for (const auto& part : p.parts) {
            const cpFloat m = cpAreaForPoly(int(part.size()), part.data(), 0.0);
            mass += m;
            moment += cpMomentForPoly(m, int(part.size()), part.data(), cpvzero, 0.0);
        }
        cpBody* body = cpSpaceAddBody(space, cpBodyNew(std::max(mass, 1e-3), std::max(moment, 1e-6)));
        cpBodySetPosition(body, cpv(p.position.x, p.position.y));
        cpBodySetAngle(body, p.angle);
        bodies.push_back(body);
        for (const auto& part : p.parts) {
            cpShape* s = cpPolyShapeNewRaw(body, int(part.size()), part.data(), 0.0);
            cpShapeSetFriction(s, 0.4);
            shapes.push_back(cpSpaceAddShape(space, s));
        }
    }
    Run run;
    for (int k = 0; k < kSteps; ++k) {
        const auto t0 = Clock::now();
        cpSpaceStep(space, kDt);
        run.ms.push_back(msSince(t0));
        int held = 0;
        for (cpBody* b : bodies)
            cpBodyEachArbiter(b, [](cpBody*, cpArbiter*, void* n) { ++*static_cast<int*>(n); }, &held);
        run.contacts.push_back(held);
    }
    for (cpBody* b : bodies) run.awake += cpBodyIsSleeping(b) ? 0 : 1;
    for (cpShape* s : shapes) {
        cpSpaceRemoveShape(space, s);
        cpShapeFree(s);
    }
    for (cpBody* b : bodies) {
        cpSpaceRemoveBody(space, b);
        cpBodyFree(b);
    }
    cpSpaceFree(space);
    return run;
}

void DropPiecesBesideChipmunk(benchmark::State& state) {
    engine::registerPhysicsTypes();
    const int pieces = int(state.range(0));
    const int w = int(state.range(1)), h = int(state.range(2));
    const Blocks piece = slab(w, h);
    const Vec2 size{w * kUnitsPerPixel, h * kUnitsPerPixel};
    Figures ours, peer;
    bool oursSame = true, peerSame = true;
    int parts = 0;
    for (auto _ : state) {
        // Ours first; the peer's copy is taken from our world as built, before its first step.
        ours = fastestOf(
            [&] {
                engine::Physics::reset();  // the world first: the scene's colliders then leave without Box2D calls
                engine::Scene::resetAll();
                return runOurs(pieces, piece, size);
            },
            oursSame);
        // Rebuilt unstepped for the copy (the stepped world has moved).
        state.PauseTiming();
        engine::Physics::reset();  // the world first: the scene's colliders then leave without Box2D calls
        engine::Scene::resetAll();
        {
            engine::Scene& s = engine::Scene::active();
            engine::SceneObject* ground = s.createObject("Colliders", s.createObject("Terrain"));
            ground->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
            for (const Paths& p : roughTerrain().paths) setPaths(*ground->addComponent<engine::PolygonCollider>(), p);
            for (int i = 0; i < pieces; ++i) {
                engine::SceneObject* o = s.createObject("Piece" + std::to_string(i));
                o->transform().setLocalPosition({dropPoint(i, pieces, size), 0});
                o->addComponent<engine::RigidBody>();
                engine::SceneObject* shape = s.createObject("Colliders", o);
                shape->transform().setLocalScale({kUnitsPerPixel, kUnitsPerPixel, 1});
                for (const Paths& p : piece.paths) setPaths(*shape->addComponent<engine::PolygonCollider>(), p);
            }
            engine::Physics::sync();
        }
        const PeerScene scene = copyStart();
        parts = scene.pieces.empty() ? 0 : int(scene.pieces[0].parts.size());
        engine::Physics::reset();  // the world first: the scene's colliders then leave without Box2D calls
        engine::Scene::resetAll();
        state.ResumeTiming();
        peer = fastestOf([&] { return runPeer(scene); }, peerSame);
    }
    state.counters["ours_worst_ms"] = ours.worst;
    state.counters["ours_median_ms"] = ours.median;
    state.counters["ours_settled_ms"] = ours.settled;
    state.counters["peer_worst_ms"] = peer.worst;
    state.counters["peer_median_ms"] = peer.median;
    state.counters["peer_settled_ms"] = peer.settled;
    state.counters["worst_ratio"] = ours.worst / peer.worst;
    state.counters["median_ratio"] = ours.median / peer.median;
    state.counters["settled_ratio"] = ours.settled / peer.settled;
    state.counters["ours_contacts"] = ours.contacts;
    state.counters["peer_contacts"] = peer.contacts;
    state.counters["parts_per_piece"] = parts;
    state.counters["ours_swept_steps"] = ours.continuous;
    state.counters["ours_awake_at_end"] = ours.awake;
    state.counters["peer_awake_at_end"] = peer.awake;
    state.counters["runs_matched"] = oursSame && peerSame ? 1 : 0;
    state.counters["terrain_blocks"] = double(roughTerrain().paths.size());
}

}  // namespace

BENCHMARK(DropPiecesBesideChipmunk)
    ->ArgNames({"pieces", "w", "h"})
    ->Args({1, 128, 64})
    ->Args({1, 512, 128})
    ->Args({10, 128, 64})
    ->Args({50, 128, 64})
    ->Args({200, 128, 64})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
