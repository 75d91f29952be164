#pragma once
// GL test fixture: a hidden window of a known size drawing with the GL device (offscreen EGL
// when there is no display server), the render types registered, and every static state of the
// engine reset afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Display.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImmediateUi.h"
#include "engine/ui/UiEvents.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        registerRenderTypes();
        Time::reset();
        FrameLoop::reset();
        ASSERT_TRUE(Display::create(displayOptions())) << "expected a GL display (offscreen or Xvfb)";
        ASSERT_FALSE(Display::device().isNull()) << "expected the GL device to be current";
        FrameLoop::hooks().input = [] { Input::beginFrame(); };
    }

    /// A hidden kWidth x kHeight window without vsync.
    virtual DisplayOptions displayOptions() const {
        DisplayOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        return o;
    }

    void TearDown() override {
        Scene::resetAll();
        AssetStore::collect();
        AssetStore::clearCache();
        ImmediateUi::reset();
        UiEvents::reset();
        DebugDraw::clear();
        Input::reset();
        Display::destroy();
        FrameLoop::hooks() = {};
        FrameLoop::reset();
        Time::reset();
    }

    /// A camera at (x, y, -10) seeing `halfHeight` units above and below.
    Camera* makeCamera(float halfHeight, Vec2 at = {0, 0}, Color background = Color::black()) {
        SceneObject* o = Scene::active().createObject("Camera");
        o->transform().setPosition({at.x, at.y, -10.0f});
        auto* c = o->addComponent<Camera>();
        c->orthographicSize = halfHeight;
        c->backgroundColor = background;
        return c;
    }

    /// A solid texture of one colour (run-time asset).
    static Texture* solidTexture(int w, int h, Color c) {
        Texture* t = Texture::create(w, h);
        t->fill(c);
        t->setFilter(FilterMode::Point);
        return t;
    }

    /// A sprite renderer showing a whole texture at `ppu` pixels per unit, centred on `at`.
    SpriteRenderer* makeSprite(Texture* t, Vec3 at, float ppu = 100.0f, std::string name = "Sprite") {
        Sprite* s = Sprite::create(t, {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())},
                                   {0.5f, 0.5f}, ppu);
        SceneObject* o = Scene::active().createObject(std::move(name));
        o->transform().setPosition(at);
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = Ref<Sprite>(s);
        return r;
    }

    /// Runs one frame (draw, interface, present).
    static void frame() { FrameLoop::runFrame(1.0f / 60.0f); }

    /// The drawn pixel at frame-target pixel (x, y), origin bottom-left.
    static Pixel32 pixel(int x, int y) {
        auto px = Display::device().readPixels(x, y, 1, 1);
        return px.empty() ? Pixel32{} : px[0];
    }
    /// The pixel under a world point as the main camera maps it.
    static Pixel32 pixelAtWorld(Vec3 world) {
        const Vec3 s = Camera::main()->worldToScreen(world) * Display::pixelScale();
        return pixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }

    static bool near(Pixel32 a, Pixel32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static std::string str(Pixel32 p) {
        // Appended piece by piece: GCC 12 at -O3 takes "(" + std::string for an overlapping copy.
        std::string s = "(";
        s += std::to_string(p.r);
        s += ", ";
        s += std::to_string(p.g);
        s += ", ";
        s += std::to_string(p.b);
        s += ", ";
        s += std::to_string(p.a);
        s += ")";
        return s;
    }
};

}  // namespace engine::test
