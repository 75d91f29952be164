#pragma once
// Interface text: a string drawn inside its rectangle with a font family (fontconfig; "" = the
// default family), a size in canvas units, an alignment among nine positions, a colour and an
// optional outline. Glyphs are rasterised at the drawn pixel size and kept until something changes.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class UiText : public UiGraphic {
public:
    std::string text;                          ///< UTF-8 (saved)
    float fontSize = 24.0f;                    ///< canvas units (saved)
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< 0..8, see TextAnchor (saved)
    bool bold = false;                         ///< (saved)
    bool wordWrap = true;                      ///< break lines at the rectangle's width (saved)
    bool outline = false;                      ///< draw an outline around the glyphs (saved)
    Color outlineColor = Color::black();       ///< (saved)
    float outlineWidth = 1.0f;                 ///< canvas units (saved)
    std::string fontFamily;                    ///< "" = the default family (saved)

    static void describe(TypeBuilder<UiText>& t);

    void setText(std::string t) { text = std::move(t); }
    /// The text's size at fontSize without wrapping, in canvas units ((0, 0) without a font).
    Vec2 preferredSize() const;

    void drawUi(UiDrawContext& context, const RectF& rect) override;

private:
    std::unique_ptr<Texture> raster_;
    std::string rasterKey_;
};

}  // namespace engine
