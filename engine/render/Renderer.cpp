/*
 * Draws a frame in two halves hooked into the frame loop: drawFrame begins the device frame and
 * draws the scene, debug lines and canvases, then finishFrame adds the immediate interface on top
 * and presents. Each half uses its own batcher, and both add to the shared frameInfo that
 * drawFrame resets, so drawFrame has to run first. With a null device the drawing is skipped, but
 * debug lines and the immediate interface are still ended for the frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Display.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/Drawable.h"
#include "engine/render/Materials.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImmediateUi.h"
#include "engine/ui/UiImage.h"

namespace engine {

namespace {
Renderer::FrameInfo frameInfo;
}

void Renderer::installHooks() {
    FrameLoop::hooks().draw = &Renderer::drawFrame;
    FrameLoop::hooks().afterInterfacePass = &Renderer::finishFrame;
}

Material* Renderer::defaultMaterial() {
    static Ref<Material> cached;
    // Looks the material up again if the cached one has gone.
    if (!cached) cached = Ref<Material>(Materials::spriteDefault());
    return cached.get();
}

Mat4 Renderer::screenProjection() {
    // A display size of 0 would make the projection divide by zero.
    const float w = static_cast<float>(std::max(Display::width(), 1));
    const float h = static_cast<float>(std::max(Display::height(), 1));
    return glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
}

std::vector<Drawable*> Renderer::drawOrder(const Camera& camera) {
    // The sort keys are copied here so that depth() runs once per drawable and not in each
    // comparison.
    struct Item {
        int order;
        float depth;
        std::uint64_t id;
        Drawable* d;
    };
    std::vector<Item> items;
    Scene::active().forEachOn([&](Component& c) {
        auto* d = dynamic_cast<Drawable*>(&c);
        if (d && camera.cullingMask.contains(d->object().layer()))
            items.push_back({d->sortingOrder, d->depth(), d->instanceId(), d});
    });
    // At equal sortingOrder, depth 5 is drawn before depth 2 and ends up beneath it. The id
    // settles ties, because std::sort may otherwise swap equal items from frame to frame and make
    // them flicker.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.id < b.id;
    });
    std::vector<Drawable*> out;
    out.reserve(items.size());
    for (const Item& i : items) out.push_back(i.d);
    return out;
}

void Renderer::drawFrame() {
    RenderDevice& device = RenderDevice::current();
    if (device.isNull()) {
        // Lines would pile up from frame to frame if they were kept here.
        DebugDraw::clear();
        return;
    }
    frameInfo = {};
    device.beginFrame(Display::drawableWidth(), Display::drawableHeight());
    const std::vector<Camera*> cameras = Camera::all();
    // Without a first camera that clears, the target would start with undefined or old pixels.
    if (cameras.empty() || !cameras.front()->clearBackground) device.clear(Color::black());
    DrawBatcher batcher(device);
    for (Camera* cam : cameras) {
        // Clearing acts on the device at once while quads wait in the batcher, so the previous
        // camera's quads must go out before this camera's background is filled.
        batcher.flush();
        if (cam->clearBackground) device.clear(cam->backgroundColor);
        batcher.setViewProjection(cam->viewProjection());
        DrawContext ctx{batcher, *cam, cam->worldViewRect(), cam->facesAlongZ()};
        for (Drawable* d : drawOrder(*cam)) {
            d->draw(ctx);
            ++frameInfo.drawables;
        }
    }
    // Without a main camera the lines are dropped undrawn.
    if (Camera* main = Camera::main(); main && !DebugDraw::lines().empty()) {
        batcher.setViewProjection(main->viewProjection());
        DrawState lines;
        lines.primitive = Primitive::Lines;
        for (const DebugDraw::Line& l : DebugDraw::lines()) {
            const Pixel32 c = toPixel32(l.color);
            batcher.addLine(lines, {l.a, {0.5f, 0.5f}, c}, {l.b, {0.5f, 0.5f}, c});
        }
    }
    DebugDraw::clear();
    batcher.setViewProjection(screenProjection());
    Canvas::drawAll(batcher);
    // The last batch must be issued before the draws are counted.
    batcher.flush();
    frameInfo.draws += batcher.drawsIssued();
}

void Renderer::finishFrame() {
    RenderDevice& device = RenderDevice::current();
    if (!device.isNull()) {
        DrawBatcher batcher(device);
        batcher.setViewProjection(screenProjection());
        ImmediateUi::draw(batcher);
        batcher.flush();
        frameInfo.draws += batcher.drawsIssued();
    }
    ImmediateUi::endFrame();
    Display::present();
}

void Renderer::uploadSceneTextures() {
    if (RenderDevice::current().isNull()) return;
    auto upload = [](Sprite* s) {
        // Called for its side effect, the upload; the handle is not needed here.
        if (Texture* t = s ? s->texture() : nullptr) t->deviceTexture();
    };
    Scene::active().forEachOn([&](Component& c) {
        if (auto* r = dynamic_cast<SpriteRenderer*>(&c)) upload(r->sprite.get());
        else if (auto* i = dynamic_cast<UiImage*>(&c)) upload(i->sprite.get());
    });
}

const Renderer::FrameInfo& Renderer::lastFrame() { return frameInfo; }

}  // namespace engine
