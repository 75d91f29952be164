#pragma once
// Shared set-up of the destructible, sprite and explosion tests: the engine, physics, render and
// toolkit types registered; the scene, physics, time and toolkit statics (registries, alpha
// workspace, stealth memory) reset around each test; small textures and objects made to order.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/Quarn_Rect.h"
#include "toolkit/core/Quarn_SplitData.h"
#include "toolkit/core/ToolkitCoreTypes.h"

namespace toolkittest {

/// A destructible whose world-to-pixel mapping is set by the test (identity: world units are pixels).
class TestDestructible : public Quarn_Destructible {
public:
    engine::Mat4 Mapping{1.0f};
    engine::Mat4 WorldToPixelMatrix() override { return Mapping; }

    bool HasTexture() const { return alphaTex.get() != nullptr; }
    float ScaleX() const { return alphaScaleX; }
    float ScaleY() const { return alphaScaleY; }
    void SetOrigin(std::int32_t x, std::int32_t y) {
        alphaX = x;
        alphaY = y;
    }
    void SetShift(float x, float y) {
        alphaShiftX = x;
        alphaShiftY = y;
    }
};

/// Records the toolkit's change messages that reach its object, in order.
class MessageLog : public engine::Component {
public:
    std::vector<std::string> names;
    std::vector<Quarn_Rect> rects;
    std::vector<float> damages;
    int validSplits = 0;
    /// Names of the objects that received "OnDamageInflicted", across every log, in order.
    static inline std::vector<std::string> DamageJournal;
    /// Runs inside "OnAlphaTexModified" (to change the scene while a stamp is in progress).
    std::function<void()> onModified;

    void OnAlphaTexReplaced() { names.push_back("OnAlphaTexReplaced"); }
    void OnAlphaTexModified(const Quarn_Rect& rect) {
        names.push_back("OnAlphaTexModified");
        rects.push_back(rect);
        if (onModified) onModified();
    }
    void OnDestructibleValidSplit(const Quarn_SplitData&) {
        names.push_back("OnDestructibleValidSplit");
        ++validSplits;
    }
    void OnDamageInflicted(float amount) {
        DamageJournal.push_back(object().name());
        damages.push_back(amount);
    }

    static void describe(engine::TypeBuilder<MessageLog>& t) {
        t.receiver("OnAlphaTexReplaced", &MessageLog::OnAlphaTexReplaced);
        t.receiver("OnAlphaTexModified", &MessageLog::OnAlphaTexModified);
        t.receiver("OnDestructibleValidSplit", &MessageLog::OnDestructibleValidSplit);
        t.receiver("OnDamageInflicted", &MessageLog::OnDamageInflicted);
    }
};

inline void ResetToolkitStatics() {
    Quarn_Destructible::Destructibles.clear();
    Quarn_Destructible::DestructiblesCopy.clear();
    Quarn_DestructibleSprite::DestructibleSprites.clear();
    Quarn_AlphaTex::Load(std::vector<std::uint8_t>{}, 0, 0);
    Quarn_Helper::stealthSetObject.reset();
    Quarn_Helper::stealthSetFlags = 0;
}

class ToolkitCoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        registerToolkitCoreTypes();
        auto& r = engine::TypeRegistry::instance();
        r.add<TestDestructible, Quarn_Destructible>("TestDestructible");
        r.add<MessageLog>("MessageLog");
        Reset();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        engine::Scene::resetAll();
        engine::Physics::reset();
        engine::FrameLoop::reset();
        engine::AssetStore::collect();
        ResetToolkitStatics();
        MessageLog::DamageJournal.clear();
    }

    engine::Scene& scene() { return engine::Scene::active(); }
    static void frame(float seconds = 1.0f / 60) { engine::FrameLoop::runFrame(seconds); }
    static engine::DeviceStats& deviceStats() { return engine::RenderDevice::current().stats(); }

    /// A run-time RGBA8 texture with every pixel white at the given alpha byte.
    static engine::Texture* SolidTexture(int width, int height, std::uint8_t alpha) {
        engine::Texture* t = engine::Texture::create(width, height, engine::TextureFormat::RGBA8);
        auto bytes = t->bytes();
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = bytes[i + 1] = bytes[i + 2] = 255;
            bytes[i + 3] = alpha;
        }
        t->markAllChanged();
        return t;
    }

    /// An object with a TestDestructible of width × height pixels, all at `value`, and a MessageLog.
    TestDestructible* MakeDestructible(int width, int height, std::uint8_t value, const std::string& name = "Target",
                                       int layer = 0) {
        engine::SceneObject* o = scene().createObject(name);
        o->setLayer(layer);
        auto* d = o->addComponent<TestDestructible>();
        o->addComponent<MessageLog>();
        d->ReplaceAlphaWith(std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, value), width, height);
        Log(d)->names.clear();
        return d;
    }

    static MessageLog* Log(Quarn_Destructible* d) { return d->getComponent<MessageLog>(); }

    /// Stamp matrix mapping the unit square onto the world rectangle [x0, x1] × [y0, y1].
    static engine::Mat4 RectMatrix(float x0, float y0, float x1, float y1) {
        return Quarn_Helper::TranslationMatrix(x0, y0, 0.0f) * Quarn_Helper::ScalingMatrix(x1 - x0, y1 - y0, 1.0f);
    }
};

}  // namespace toolkittest
