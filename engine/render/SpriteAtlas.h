#pragma once
// Packs rectangles of several images into one atlas texture and makes packed sprites for them,
// so that sprites of different images can share one texture (and one draw batch). Clear borders
// can be trimmed off: a trimmed sprite keeps its full rectangle and pivot, and its packed part
// sits at the trimmed offset inside it.
#include <span>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

/// One rectangle to pack.
struct AtlasEntry {
    std::string name;          ///< becomes the sprite's name
    Texture* source = nullptr; ///< read on the CPU (must be readable)
    RectF rect;                ///< in source pixels; empty: the whole source
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

class SpriteAtlas {
public:
    struct Result {
        Texture* texture = nullptr;    ///< the atlas (RGBA8, owned by the asset store); nullptr on failure
        std::vector<Sprite*> sprites;  ///< one per entry in entry order (owned by the asset store)
    };
    /// Packs in rows by height; `padding` clear pixels between parts; atlas sides are powers of two
    /// up to maxSize (entries that do not fit are logged and get no sprite: nullptr).
    static Result pack(std::span<const AtlasEntry> entries, int padding = 2, bool trim = true, int maxSize = 4096);
};

}  // namespace engine
