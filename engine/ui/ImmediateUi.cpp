/*
 * Queues the rectangles and texts asked for during a frame and later turns them into quads. Calls
 * take top-down window coordinates, and items are stored bottom-up, ready for drawing. Text is
 * rasterised once per distinct content and style and kept in a cache, from which queued items
 * borrow raw texture pointers. That is why draw() has to run before endFrame(), which empties the
 * queue and then drops textures that have gone unused. Buttons also share one record of where the
 * pointer went down.
 */
#include "engine/ui/ImmediateUi.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/TextRaster.h"

namespace engine {

namespace {

struct CachedText {
    std::unique_ptr<Texture> texture;
    long long lastFrame = 0;
};

struct Item {
    RectF rect;          // window coordinates, origin bottom-left
    Color color;
    // Borrowed from the text cache; null for a plain filled box.
    Texture* texture = nullptr;
};

struct ImState {
    std::vector<Item> items;
    std::unordered_map<std::string, CachedText> cache;
    long long pointerFrame = -1;
    bool downValid = false;
    Vec2 downAt{0.0f};
};

ImState& st() {
    static ImState s;
    return s;
}

// The pointer's press position for this frame's clicks (window coordinates, origin top-left).
void trackPointer() {
    // The first button of a frame updates the shared press state, and later buttons in that frame
    // reuse it.
    ImState& s = st();
    if (s.pointerFrame == Time::frameCount()) return;
    s.pointerFrame = Time::frameCount();
    if (Input::pointerDown()) {
        s.downValid = true;
        s.downAt = Input::pointerWindowPosition();
    } else if (!Input::pointerHeld() && !Input::pointerUp()) {
        // Reached only when the pointer is neither going down, held nor going up. The press
        // position thus outlives the release frame, where button() still needs it to recognise a
        // click.
        s.downValid = false;
    }
}

bool drawing() { return !RenderDevice::current().isNull(); }

// The rectangle's lower edge becomes its y: in a window 600 high, y 10 with height 30 gives 600 -
// 10 - 30 = 560.
RectF toBottomUp(const RectF& r) { return {r.x, static_cast<float>(Display::height()) - r.y - r.height, r.width, r.height}; }

bool inside(const RectF& topDown, Vec2 p) { return topDown.contains(p); }

Texture* textTexture(std::string_view text, const UiStyle& style, float wrapWidth) {
    const float ps = Display::pixelScale();
    TextStyle ts;
    ts.family = style.family;
    // Rasters are made in device pixels: font size 14 at a pixel scale of 1.5 becomes 21. The
    // lower bound of 1 keeps tiny sizes valid.
    ts.pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize * ps)));
    ts.bold = style.bold;
    ts.wrapWidth = wrapWidth > 0.0f ? std::max(1, static_cast<int>(wrapWidth * ps)) : 0;
    ts.align = anchorColumn(style.alignment);
    // The key holds everything that changes the raster, with a separator so that neighbouring
    // parts cannot run together. Colour is left out because it is applied per vertex when drawing,
    // so differently tinted labels share a texture.
    std::string key(text);
    key += '\x1f' + ts.family + '\x1f' + std::to_string(ts.pixelSize) + '\x1f' + std::to_string(ts.bold) + '\x1f' +
           std::to_string(ts.wrapWidth) + '\x1f' + std::to_string(ts.align);
    CachedText& c = st().cache[key];
    // A failed render leaves the texture null, so the next request for the same text tries again.
    if (!c.texture) c.texture = TextRaster::render(text, ts);
    c.lastFrame = Time::frameCount();
    return c.texture.get();
}

}  // namespace

RectF ImmediateUi::screen() {
    return {0.0f, 0.0f, static_cast<float>(Display::width()), static_cast<float>(Display::height())};
}

RectF ImmediateUi::anchoredRect(TextAnchor anchor, float offset) {
    RectF r = screen();
    const int col = anchorColumn(anchor), row = anchorRow(anchor);
    // A left inset must move x and also shrink the width, or the right edge would shift. In an 800
    // by 600 window, UpperLeft with offset 10 gives (10, 10, 790, 590).
    if (col == 0) { r.x += offset; r.width -= offset; }
    if (col == 2) r.width -= offset;
    if (row == 0) { r.y += offset; r.height -= offset; }
    if (row == 2) r.height -= offset;
    return r;
}

void ImmediateUi::label(const RectF& rect, std::string_view text, const UiStyle& style) {
    if (text.empty() || !drawing()) return;
    Texture* t = textTexture(text, style, style.wordWrap ? rect.width : 0.0f);
    if (!t) return;
    const float ps = Display::pixelScale();
    const Vec2 size = Vec2(t->width(), t->height()) / ps;
    RectF placed = placeInRect(size, toBottomUp(rect), style.alignment);
    // Snaps to whole device pixels so that texels line up with the screen: at scale 2, x 10.3
    // becomes 20.6, rounds to 21 and ends as 10.5.
    placed.x = std::round(placed.x * ps) / ps;
    placed.y = std::round(placed.y * ps) / ps;
    st().items.push_back({placed, style.color, t});
}

void ImmediateUi::label(TextAnchor anchor, float offset, std::string_view text, UiStyle style) {
    style.alignment = anchor;
    label(anchoredRect(anchor, offset), text, style);
}

void ImmediateUi::box(const RectF& rect, const Color& color) {
    if (drawing()) st().items.push_back({toBottomUp(rect), color, nullptr});
}

bool ImmediateUi::button(const RectF& rect, std::string_view text) {
    trackPointer();
    const Vec2 p = Input::pointerWindowPosition();
    const bool held = Input::pointerHeld() && st().downValid && inside(rect, st().downAt) && inside(rect, p);
    // Uses the same press and position tests as held, but in the release frame. It is worked out
    // before the drawing check, so clicks do not depend on a render device.
    const bool clicked = Input::pointerUp() && st().downValid && inside(rect, st().downAt) && inside(rect, p);
    if (drawing()) {
        // Queued before the caption, because draw() keeps queue order and the text has to land on
        // top.
        box(rect, held ? Color(0.45f, 0.45f, 0.45f, 0.9f) : Color(0.18f, 0.18f, 0.18f, 0.85f));
        UiStyle s;
        s.alignment = TextAnchor::MiddleCenter;
        label(rect, text, s);
    }
    return clicked;
}

Vec2 ImmediateUi::measure(std::string_view text, const UiStyle& style, float wrapWidth) {
    TextStyle ts;
    ts.family = style.family;
    ts.pixelSize = std::max(1, style.fontSize);
    ts.bold = style.bold;
    ts.wrapWidth = wrapWidth > 0.0f ? static_cast<int>(wrapWidth) : 0;
    return TextRaster::measure(text, ts);
}

void ImmediateUi::draw(DrawBatcher& batcher) {
    for (const Item& it : st().items) {
        const Pixel32 px = toPixel32(it.color);
        const RectF& r = it.rect;
        Vertex v[4] = {{Vec3(r.x, r.y, 0), {0, 0}, px},
                       {Vec3(r.xMax(), r.y, 0), {1, 0}, px},
                       {Vec3(r.xMax(), r.yMax(), 0), {1, 1}, px},
                       {Vec3(r.x, r.yMax(), 0), {0, 1}, px}};
        DrawState s;
        s.mainTexture = it.texture;
        batcher.addQuad(s, v);
    }
}

void ImmediateUi::endFrame() {
    ImState& s = st();
    // Items go first, since they point at textures the loop below may free.
    s.items.clear();
    // A text last used in frame 100 is kept through frame 220 and erased in frame 221.
    const long long now = Time::frameCount();
    for (auto it = s.cache.begin(); it != s.cache.end();)
        it = now - it->second.lastFrame > 120 ? s.cache.erase(it) : std::next(it);
}

int ImmediateUi::queued() { return static_cast<int>(st().items.size()); }

void ImmediateUi::reset() {
    ImState& s = st();
    s.items.clear();
    s.cache.clear();
    s.pointerFrame = -1;
    s.downValid = false;
}

}  // namespace engine
