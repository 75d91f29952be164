#pragma once
// Shared set-up of the island detection and split builder tests: the engine and toolkit types
// registered, the scene, physics, time and every toolkit static (registries, group pool, split
// workspace) reset around each test, alpha images drawn as text, and a component that records the
// split messages its object receives.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_ClassPool.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Rect.h"
#include "toolkit/core/Quarn_SplitData.h"
#include "toolkit/core/ToolkitCoreTypes.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_SplitGroup.h"
#include "toolkit/splitting/Quarn_Splittable.h"
#include "toolkit/splitting/ToolkitSplittingTypes.h"

namespace splittest {

/// One "OnDestructibleSplit" as a piece saw it.
struct SplitRecord {
    std::string object;
    std::int32_t index = 0;
    bool isClone = false;
    std::vector<std::int32_t> counts;
};

/// Records the split messages of its object; created and copied along with the object's clones.
class SplitLog : public engine::Component {
public:
    /// Every split message received by any log, in delivery order.
    static inline std::vector<SplitRecord> Journal;
    /// Names of the objects whose log was created, in creation order (clones included).
    static inline std::vector<std::string> Created;
    /// Alpha data length of the object's destructible when this log was created.
    std::size_t alphaBytesAtCreation = 0;
    int replaced = 0;
    int modified = 0;

    void OnDestructibleSplit(const Quarn_SplitData& data) {
        Journal.push_back({object().name(), data.Index, data.IsClone, data.SolidPixelCounts});
    }
    void OnAlphaTexReplaced() { ++replaced; }
    void OnAlphaTexModified() { ++modified; }

    static void describe(engine::TypeBuilder<SplitLog>& t) {
        t.receiver("OnDestructibleSplit", &SplitLog::OnDestructibleSplit);
        t.receiver("OnAlphaTexReplaced", &SplitLog::OnAlphaTexReplaced);
        t.receiver("OnAlphaTexModified", &SplitLog::OnAlphaTexModified);
    }

protected:
    void OnCreated() override {
        Created.push_back(object().name());
        if (auto* d = getComponent<Quarn_Destructible>()) alphaBytesAtCreation = d->AlphaData().size();
    }
};

/// An alpha image.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
    std::uint8_t at(int x, int y) const { return data[static_cast<std::size_t>(x + y * width)]; }
};

/// An image drawn as text, top row first (as it reads): '#' = 255, '+' = 200, '-' = 102 (0.4,
/// below the default threshold), anything else 0.
inline Image Draw(const std::vector<std::string>& rows) {
    Image image;
    image.height = static_cast<int>(rows.size());
    image.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    image.data.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int r = 0; r < image.height; ++r) {
        const int y = image.height - 1 - r;
        for (int x = 0; x < image.width && x < static_cast<int>(rows[r].size()); ++x) {
            const char c = rows[r][x];
            image.data[static_cast<std::size_t>(x + y * image.width)] = c == '#' ? 255 : c == '+' ? 200 : c == '-' ? 102 : 0;
        }
    }
    return image;
}

/// A width × height image, 0 everywhere, with filled rectangles [x0, x1) × [y0, y1) at `value`.
struct Box {
    int x0, y0, x1, y1;
    std::uint8_t value = 255;
};
inline Image Boxes(int width, int height, const std::vector<Box>& boxes) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    for (const Box& b : boxes)
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) image.data[static_cast<std::size_t>(x + y * width)] = b.value;
    return image;
}

inline void ResetSplittingStatics() {
    Quarn_Splittable::ResetStatics();
    Quarn_SplitBuilder::ResetStatics(true);
    Quarn_Destructible::Destructibles.clear();
    Quarn_Destructible::DestructiblesCopy.clear();
    Quarn_DestructibleSprite::DestructibleSprites.clear();
    Quarn_AlphaTex::Load(std::vector<std::uint8_t>{}, 0, 0);
    SplitLog::Journal.clear();
    SplitLog::Created.clear();
}

class SplittingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        registerToolkitCoreTypes();
        registerToolkitSplittingTypes();
        engine::TypeRegistry::instance().add<SplitLog>("SplitLog");
        Reset();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        engine::Scene::resetAll();
        engine::Physics::reset();
        engine::FrameLoop::reset();
        engine::AssetStore::collect();
        ResetSplittingStatics();
    }

    engine::Scene& scene() { return engine::Scene::active(); }
    static void frame(float seconds = 1.0f / 60) { engine::FrameLoop::runFrame(seconds); }

    /// An object named `name` with a destructible sprite holding `image`, a splittable and a log.
    Quarn_DestructibleSprite* MakeSplittable(const Image& image, const std::string& name = "Rock") {
        engine::SceneObject* o = scene().createObject(name);
        auto* d = o->addComponent<Quarn_DestructibleSprite>();
        o->addComponent<Quarn_Splittable>();
        o->addComponent<SplitLog>();
        d->ReplaceAlphaWith(image.data, image.width, image.height);
        SplitLog::Created.clear();
        return d;
    }

    /// Live destructibles of the running scene (pieces), in creation order.
    std::vector<Quarn_Destructible*> Pieces() {
        std::vector<Quarn_Destructible*> out;
        for (auto* d : scene().findComponents<Quarn_Destructible>())
            if (!d->object().destroyPending()) out.push_back(d);
        return out;
    }

    /// Tells the object about a stamp, as the destructible does after one.
    static void Stamped(Quarn_Destructible* d) {
        engine::sendToHierarchy(&d->object(), "OnAlphaTexModified", Quarn_Rect{0, d->AlphaWidth() - 1, 0, d->AlphaHeight() - 1});
    }

    /// Alpha of pixel (x, y) of the original image as the piece holds it (0 outside its data).
    static std::uint8_t PieceAlpha(Quarn_Destructible* d, int x, int y) {
        const int px = x - d->AlphaX(), py = y - d->AlphaY();
        if (px < 0 || py < 0 || px >= d->AlphaWidth() || py >= d->AlphaHeight()) return 0;
        return d->FastGetAlpha(px, py);
    }
};

}  // namespace splittest
