#pragma once
// Turns text into textures: white glyphs with their coverage as alpha (tinted when drawn), lines
// broken at newlines and, with a wrap width, at word boundaries.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextStyle {
    std::string family;       ///< "" = the default family
    int pixelSize = 16;
    bool bold = false;
    int wrapWidth = 0;        ///< pixels; 0 breaks only at newlines
    int align = 0;            ///< lines within the block: 0 left, 1 centre, 2 right
};

class TextRaster {
public:
    /// The text as an RGBA8 texture; nullptr for empty text or when no font opens.
    static std::unique_ptr<Texture> render(std::string_view text, const TextStyle& style);
    /// The size in pixels render() would give ((0, 0) for empty text or no font).
    static Vec2 measure(std::string_view text, const TextStyle& style);
};

}  // namespace engine
