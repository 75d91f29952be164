/*
 * Turns a sprite and a layout rectangle into one textured quad. The rectangle is narrowed in
 * canvas units first, by aspect and then by trimming, and only the result is converted to window
 * coordinates. Without a sprite or its texture the quad keeps the full rectangle.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/render/DrawBatcher.h"
#include "engine/ui/UiRect.h"

namespace engine {

void UiImage::describe(TypeBuilder<UiImage>& t) {
    t.field("sprite", &UiImage::sprite);
    t.field("preserveAspect", &UiImage::preserveAspect);
}

void UiImage::setNativeSize() {
    const Sprite* s = sprite.get();
    UiRect* r = uiRect();
    if (!s || !r) return;
    // A sprite 200 pixels wide at 50 pixels per unit becomes 200 * 100 / 50 = 400 canvas units
    // wide.
    r->setDrawnSize(s->rect().size() * (100.0f / s->pixelsPerUnit()));
}

void UiImage::drawUi(UiDrawContext& ctx, const RectF& rectIn) {
    const Color c = drawnColor();
    if (c.a <= 0.0f) return;
    RectF rect = rectIn;
    Sprite* s = sprite.get();
    Texture* tex = s ? s->texture() : nullptr;
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (s && tex) {
        const Vec2 full = s->rect().size();
        if (preserveAspect && full.x > 0 && full.y > 0 && rect.width > 0 && rect.height > 0) {
            // The smaller ratio fits both sides: a 50x50 sprite in a 200x100 rectangle gets k = 2,
            // so it is drawn 100x100, starting 50 in from the left.
            const float k = std::min(rect.width / full.x, rect.height / full.y);
            rect = {rect.x + (rect.width - full.x * k) * 0.5f, rect.y + (rect.height - full.y * k) * 0.5f, full.x * k,
                    full.y * k};
        }
        // A trimmed packed sprite covers only its kept part of the rectangle.
        if (full.x > 0 && full.y > 0) {
            // Fractions of the untrimmed size, applied after the aspect fit. With 40 of 100 pixels
            // kept from offset 10, a 200-wide rectangle draws 80 wide, 20 in.
            const Vec2 lo = s->textureRectOffset() / full, span = s->textureRect().size() / full;
            rect = {rect.x + lo.x * rect.width, rect.y + lo.y * rect.height, span.x * rect.width, span.y * rect.height};
        }
        Vec2 corners[4];
        s->quad(corners, uv);
    }
    const Pixel32 px = toPixel32(c);
    const Vec2 lo = ctx.toScreen(rect.min()), hi = ctx.toScreen(Vec2(rect.xMax(), rect.yMax()));
    Vertex v[4] = {{Vec3(lo.x, lo.y, 0), uv[0], px},
                   {Vec3(hi.x, lo.y, 0), uv[1], px},
                   {Vec3(hi.x, hi.y, 0), uv[2], px},
                   {Vec3(lo.x, hi.y, 0), uv[3], px}};
    DrawState state;
    state.mainTexture = tex;
    ctx.batcher.addQuad(state, v);
}

}  // namespace engine
