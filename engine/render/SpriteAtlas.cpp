/*
 * Builds one atlas texture from rectangles of several source textures, in two passes. The first
 * pass turns each entry with a source into a Part, trimmed on request; the parts are then laid out
 * in rows, trying wider atlases until one fits. The second pass creates the texture, copies the
 * pixels and makes the sprites. Nothing is created before a layout fits, so a failed pack leaves
 * no texture or sprites behind.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"

namespace engine {

namespace {

struct Part {
    // Index into the caller's entries. Entries without a source produce no part, so a part's own
    // position cannot serve as that index.
    int entry = 0;
    int sx = 0, sy = 0, w = 0, h = 0;  // kept part in source pixels
    int ax = -1, ay = -1;              // place in the atlas
};

int powerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// The smallest box inside r holding every pixel with alpha above 0 (a 1x1 box when none).
void trimBox(const Texture& t, int x0, int y0, int w, int h, Part& out) {
    // The box starts inverted, so maxX < minX still holds after the scan exactly when no visible
    // pixel was found.
    int minX = x0 + w, minY = y0 + h, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (t.getPixel(x, y).a > 0.0f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < minX) {
        minX = x0;
        minY = y0;
        maxX = x0;
        maxY = y0;
    }
    out.sx = minX;
    out.sy = minY;
    out.w = maxX - minX + 1;
    out.h = maxY - minY + 1;
}

// Places parts in rows of the given width; returns the height used (or -1 when a part is wider).
int shelve(std::vector<Part*>& order, int width, int padding) {
    int x = 0, y = 0, rowH = 0;
    for (Part* p : order) {
        if (p->w > width) return -1;
        // With width 64, padding 2 and parts 30, 30 and 10 wide, x runs 0, 32, 64; the third part
        // would end at 74, so it opens a new row. Padding goes between parts and is not needed
        // after the last one in a row.
        if (x + p->w > width) {
            y += rowH + padding;
            x = 0;
            rowH = 0;
        }
        p->ax = x;
        p->ay = y;
        x += p->w + padding;
        rowH = std::max(rowH, p->h);
    }
    return y + rowH;
}

}  // namespace

SpriteAtlas::Result SpriteAtlas::pack(std::span<const AtlasEntry> entries, int padding, bool trim, int maxSize) {
    Result result;
    result.sprites.assign(entries.size(), nullptr);
    padding = std::max(padding, 0);
    std::vector<Part> parts;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AtlasEntry& e = entries[i];
        if (!e.source) {
            Log::warning("sprite atlas: entry '" + e.name + "' has no source texture");
            continue;
        }
        RectF r = e.rect.width > 0 && e.rect.height > 0
                      ? e.rect
                      : RectF{0, 0, static_cast<float>(e.source->width()), static_cast<float>(e.source->height())};
        Part p;
        p.entry = static_cast<int>(i);
        const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
        if (trim) {
            trimBox(*e.source, x0, y0, w, h, p);
        } else {
            p.sx = x0;
            p.sy = y0;
            p.w = w;
            p.h = h;
        }
        parts.push_back(p);
    }
    if (parts.empty()) return result;

    // These pointers refer into parts, which must not grow from here on. Sorting them rather than
    // the parts keeps entry order for the second pass, and placing tall parts first wastes less
    // height within a row.
    std::vector<Part*> order;
    for (Part& p : parts) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Part* a, const Part* b) { return a->h > b->h; });
    long long area = 0;
    int widest = 0;
    for (const Part& p : parts) {
        area += static_cast<long long>(p.w + padding) * (p.h + padding);
        widest = std::max(widest, p.w);
    }
    // The first guess is a square of the total padded area. Three 30 x 30 parts with padding 2
    // give 3072, whose root rounds up to 56, so the width starts at 64.
    int width = powerOfTwoAtLeast(std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area))))));
    int height = 0;
    // Each attempt overwrites the places set by the one before, so the parts end up with those of
    // the width that fitted. The height is rounded up before the comparison because the rounded
    // value is what gets allocated.
    for (;; width *= 2) {
        const int used = width <= maxSize ? shelve(order, width, padding) : -1;
        if (used >= 0 && powerOfTwoAtLeast(used) <= maxSize) {
            height = powerOfTwoAtLeast(used);
            break;
        }
        if (width > maxSize) {
            Log::error("sprite atlas: the entries do not fit into " + std::to_string(maxSize) + " pixels");
            return result;
        }
    }

    Texture* atlas = Texture::create(width, height, TextureFormat::RGBA8);
    atlas->setName("atlas");
    for (const Part& p : parts) {
        const AtlasEntry& e = entries[p.entry];
        // Pixels in the padding and in unused space are not written and stay clear, as a new
        // texture starts out.
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) atlas->setPixel(p.ax + x, p.ay + y, e.source->getPixel(p.sx + x, p.sy + y));
        RectF r = e.rect.width > 0 && e.rect.height > 0
                      ? e.rect
                      : RectF{0, 0, static_cast<float>(e.source->width()), static_cast<float>(e.source->height())};
        const RectF packedRect{static_cast<float>(p.ax), static_cast<float>(p.ay), static_cast<float>(p.w),
                               static_cast<float>(p.h)};
        // Relative to the same rectangle that is passed as the sprite's rect: if it starts at x =
        // 32 and the first kept column is 37, the offset is 5.
        const Vec2 offset{p.sx - r.x, p.sy - r.y};
        Sprite* s = AssetStore::adopt(Sprite::makePacked(atlas, r, packedRect, offset, e.pivot, e.pixelsPerUnit));
        s->setName(e.name);
        result.sprites[p.entry] = s;
    }
    result.texture = atlas;
    return result;
}

}  // namespace engine
