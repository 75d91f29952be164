/*
 * Rasterises a string into a texture the element owns and draws it as a quad, with eight more
 * quads beneath for an outline. The raster is remade only when the text or its pixel style
 * changes; position and colours are applied at draw time. Raster sizes are in drawable pixels,
 * while placement works in canvas units.
 */
#include "engine/ui/UiText.h"

#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/render/DrawBatcher.h"
#include "engine/ui/TextRaster.h"

namespace engine {

void UiText::describe(TypeBuilder<UiText>& t) {
    t.field("text", &UiText::text);
    t.field("fontSize", &UiText::fontSize);
    t.field("alignment", &UiText::alignment);
    t.field("bold", &UiText::bold);
    t.field("wordWrap", &UiText::wordWrap);
    t.field("outline", &UiText::outline);
    t.field("outlineColor", &UiText::outlineColor);
    t.field("outlineWidth", &UiText::outlineWidth);
    t.field("fontFamily", &UiText::fontFamily);
}

Vec2 UiText::preferredSize() const {
    TextStyle s;
    s.family = fontFamily;
    // One pixel per canvas unit here, so the measured size needs no conversion.
    s.pixelSize = static_cast<int>(std::lround(fontSize));
    s.bold = bold;
    return TextRaster::measure(text, s);
}

void UiText::drawUi(UiDrawContext& ctx, const RectF& rect) {
    const Color c = drawnColor();
    if (text.empty() || c.a <= 0.0f) return;
    // Drawable pixels per canvas unit: scale 1.5 and pixelScale 2 give 3, so font size 24 is
    // rasterised at 72.
    const float pixelsPerUnit = ctx.scale * ctx.pixelScale;
    TextStyle style;
    style.family = fontFamily;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    style.bold = bold;
    style.wrapWidth = wordWrap ? std::max(1, static_cast<int>(rect.width * pixelsPerUnit)) : 0;
    style.align = anchorColumn(alignment);
    // Holds each style field set above; one added later must join the key, or changing it would
    // keep the old raster. The separators stop neighbouring numbers from running together.
    const std::string key = text + '\x1f' + style.family + '\x1f' + std::to_string(style.pixelSize) + '\x1f' +
                            std::to_string(style.bold) + '\x1f' + std::to_string(style.wrapWidth) + '\x1f' +
                            std::to_string(style.align);
    if (key != rasterKey_) {
        raster_ = TextRaster::render(text, style);
        // Stored even when render gives nothing, so a failed raster is not retried on each draw.
        rasterKey_ = key;
    }
    if (!raster_) return;
    const Vec2 size = Vec2(raster_->width(), raster_->height()) / pixelsPerUnit;
    const RectF placed = placeInRect(size, rect, alignment);
    // Whole drawable pixels keep the glyphs sharp.
    const Vec2 origin = glm::round(placed.min() * pixelsPerUnit) / pixelsPerUnit;
    DrawState state;
    state.mainTexture = raster_.get();
    auto quad = [&](Vec2 at, const Color& col) {
        const Pixel32 px = toPixel32(col);
        const Vec2 lo = ctx.toScreen(at), hi = ctx.toScreen(at + size);
        Vertex v[4] = {{Vec3(lo.x, lo.y, 0), {0, 0}, px},
                       {Vec3(hi.x, lo.y, 0), {1, 0}, px},
                       {Vec3(hi.x, hi.y, 0), {1, 1}, px},
                       {Vec3(lo.x, hi.y, 0), {0, 1}, px}};
        ctx.batcher.addQuad(state, v);
    };
    // The copies go in before the main quad so that the glyphs are added last, over them.
    if (outline && outlineWidth > 0.0f) {
        // Scaled by the drawn alpha, so the outline fades with the text.
        const Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
        const float w = outlineWidth;
        const Vec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {w, w}, {-w, w}, {w, -w}, {-w, -w}};
        for (const Vec2& o : offsets) quad(origin + o, oc);
    }
    quad(origin, c);
}

}  // namespace engine
