// Fuzz target: any bytes as alpha data, traced by the collider builder and built into colliders of
// a running physics world. Header bytes: options (bit 0 edge chains instead of polygons, 1 binary
// tracing, 2 a moving body, 3-4 the block size, 5 settings changed after a first build, 6 no step
// before the change), alpha width, pixels per unit and detail; the rest is the alpha data (the
// first half at creation, the second half written over it and announced as a modified rectangle).
// Every traced point lies inside the traced block; the physics world steps without a broken rule,
// and every body keeps a finite position. Each run is kept short: at most 64x64 pixels, a bounded
// number of blocks, eight held proxy ids, one physics step with few solver iterations after the
// change and, unless bit 6 says not, one before it (a box starts on the terrain's top edge, so
// contacts are made at once).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetStore.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Materials.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWorld.h"
#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/colliders/ToolkitColliderTypes.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/ToolkitCoreTypes.h"

namespace {

using Form = Quarn_ColliderBuilder::OutlineForm;

/// Most collider blocks one run makes.
constexpr int kMaxCells = 16;

bool finite(engine::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Traces the whole image directly and checks every point against the block.
void traceDirectly(const std::vector<std::uint8_t>& alpha, int w, int h, Form form, bool binary, float detail) {
    Quarn_ColliderBuilder::Calculate(alpha, w, h, 0, w, 0, h, form == Form::Edge, binary);
    const int kept = Quarn_ColliderBuilder::TraceOutlines(form, detail);
    fuzzsupport::expect(kept == Quarn_ColliderBuilder::OutlineCount(), "the count returned is the count stored");
    for (int i = 0; i < kept; ++i) {
        const auto outline = Quarn_ColliderBuilder::GetOutline(i);
        fuzzsupport::expect(outline.Points.size() >= (form == Form::Polygon ? 3u : 2u),
                            "a kept outline has enough points for its form");
        for (const engine::Vec2& p : outline.Points) {
            fuzzsupport::expect(std::isfinite(p.x) && std::isfinite(p.y), "traced points are finite");
            fuzzsupport::expect(p.x >= -0.001f && p.x <= w + 0.001f && p.y >= -0.001f && p.y <= h + 0.001f,
                                "traced points lie inside the block");
        }
    }
}

template <class C>
void buildAndStep(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second, int w, int h,
                  float ppu, bool dynamic, int cellChoice, float detail, bool binary, bool changeAfterCreation,
                  bool stepBeforeChange) {
    fuzzsupport::resetWorld(engine::Scene::Assets::KeepLoaded);
    engine::Physics::install();
    engine::Physics::settings().velocityIterations = 2;
    engine::Physics::settings().positionIterations = 1;
    // A few held proxy ids: the reserve is taken and given back as in the game (and outrun by
    // more fixtures than it holds) without making 512 placeholders for every run.
    engine::Physics::settings().reservedProxyIds = 8;
    engine::SceneObject* terrain = engine::Scene::active().createObject("Terrain");
    engine::Texture* texture = engine::Texture::create(w, h);
    auto* renderer = terrain->addComponent<engine::SpriteRenderer>();
    renderer->sprite =
        engine::Sprite::create(texture, engine::RectF{0, 0, float(w), float(h)}, engine::Vec2(0.5f, 0.5f), ppu);
    if (dynamic) terrain->addComponent<engine::RigidBody>();
    auto* sprite = terrain->addComponent<Quarn_DestructibleSprite>();
    sprite->ReplaceAlphaWith(first, w, h);
    // Either the settings change after the colliders were built with the defaults (the grid is
    // made again), or they are in place before the first build: the object is inactive while the
    // component is added, so that its creation waits for them.
    if (!changeAfterCreation) terrain->setActive(false);
    C* colliders = terrain->addComponent<C>();
    // Small blocks too, so that outlines meet block seams; never so many that a run makes
    // hundreds of collider objects (one-pixel blocks are kept for images of up to 16 pixels).
    static const int cellSizes[] = {64, 8, 5, 1};
    int cellSize = cellSizes[cellChoice & 3];
    while (((w + cellSize - 1) / cellSize) * ((h + cellSize - 1) / cellSize) > kMaxCells) ++cellSize;
    colliders->CellSize = cellSize;
    colliders->Detail = detail;
    colliders->Binary = binary;
    if (changeAfterCreation) colliders->RebuildAllColliders();
    else terrain->setActive(true);

    // On the terrain's top edge, so that the one step makes contacts with the traced colliders.
    engine::SceneObject* box = engine::Scene::active().createObject("Box");
    box->transform().setPosition({0.0f, 0.5f * h / ppu, 0.0f});
    box->addComponent<engine::RigidBody>();
    box->addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f});

    // With a step before the change the rebuild replaces fixtures already in the world; without
    // one, colliders never stepped are replaced.
    if (stepBeforeChange) engine::FrameLoop::runFrame(0.02f);
    // Overwrite the pixels and announce the change, as a stamp does.
    std::copy(second.begin(), second.end(), sprite->AlphaData().begin());
    const Quarn_Rect all{0, w - 1, 0, h - 1};
    Quarn_Helper::SendToHierarchy(terrain, "OnAlphaTexModified", &all);
    engine::FrameLoop::runFrame(0.02f);

    fuzzsupport::expect(finite(terrain->transform().position()), "the terrain keeps a finite position");
    fuzzsupport::expect(finite(box->transform().position()), "a falling box keeps a finite position");
    fuzzsupport::resetWorld(engine::Scene::Assets::KeepLoaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        fuzzsupport::quietLog();
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        registerToolkitCoreTypes();
        registerToolkitColliderTypes();
        return true;
    }();
    (void)registered;
    // The sprites' default material, held for the whole process (with the asset cache kept
    // between runs): read from disk once, not at every run.
    static const engine::Ref<engine::Material> alphaMask(engine::Materials::find(engine::Materials::kAlphaMask));
    if (size < 4) return 0;
    const std::uint8_t options = data[0];
    const int w = 1 + data[1] % 64;
    static const float ppus[] = {1.0f, 3.0f, 32.0f, 100.0f, 1000.0f, 0.01f, 7.5f, 64.0f};
    const float ppu = ppus[data[2] & 7];
    static const float details[] = {1.0f, 0.99f, 0.9f, 0.5f, 0.0f, -1.0f, 2.0f, 0.999f};
    const float detail = details[(data[2] >> 3) & 7];
    const std::size_t rest = size - 3;
    const int h = static_cast<int>(std::min<std::size_t>(64, std::max<std::size_t>(1, rest / 2 / w)));
    const std::size_t n = std::size_t(w) * h;
    std::vector<std::uint8_t> first(n, 0), second(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (3 + i < size) first[i] = data[3 + i];
        if (3 + n + i < size) second[i] = data[3 + n + i];
    }
    const bool binary = options & 2;
    traceDirectly(first, w, h, (options & 1) ? Form::Edge : Form::Polygon, binary, detail);
    const int cells = (options >> 3) & 3;
    const bool dynamic = options & 4, changeAfterCreation = options & 32, stepBeforeChange = !(options & 64);
    if (options & 1)
        buildAndStep<Quarn_EdgeSpriteCollider>(first, second, w, h, ppu, dynamic, cells, detail, binary,
                                               changeAfterCreation, stepBeforeChange);
    else
        buildAndStep<Quarn_PolygonSpriteCollider>(first, second, w, h, ppu, dynamic, cells, detail, binary,
                                                  changeAfterCreation, stepBeforeChange);
    return 0;
}
