#pragma once
// The immediate-mode interface: calls made from Component::OnInterfacePass draw this frame only,
// on top of everything else. Positions are window coordinates with the origin at the top-left
// corner and y down (as screen layouts of this kind are written). Buttons report a click in the
// frame the pointer is let go over them after going down over them; they work headless too.
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class DrawBatcher;

struct UiStyle {
    int fontSize = 14;                         ///< pixels (window coordinates)
    bool bold = false;
    bool wordWrap = false;                     ///< break lines at the rectangle's width
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the text sits in its rectangle
    std::string family;                        ///< "" = the default family
};

class ImmediateUi {
public:
    /// The whole window (0, 0, width, height).
    static RectF screen();
    /// The window inset by `offset` on each edge the anchor touches (left anchors: the left edge,
    /// upper anchors: the top edge, and so on; the centre touches none).
    static RectF anchoredRect(TextAnchor anchor, float offset);

    /// Text inside a rectangle, placed by the style's alignment.
    static void label(const RectF& rect, std::string_view text, const UiStyle& style = {});
    /// Text at one of the nine anchored positions of the window, `offset` from the touched edges.
    static void label(TextAnchor anchor, float offset, std::string_view text, UiStyle style = {});
    /// A filled rectangle.
    static void box(const RectF& rect, const Color& color);
    /// A button with a centred caption; true in the frame it is clicked.
    static bool button(const RectF& rect, std::string_view text);
    /// Text size in window coordinates ((0, 0) without a font); wrapping at `wrapWidth` when > 0.
    static Vec2 measure(std::string_view text, const UiStyle& style, float wrapWidth = 0.0f);

    // ---- driven by the renderer ----
    /// Draws what was asked for this frame (vertices in window coordinates, origin bottom-left).
    static void draw(DrawBatcher& batcher);
    /// Drops this frame's requests and old text rasters.
    static void endFrame();
    /// Requests queued this frame (draws only count when a device draws).
    static int queued();
    /// Forgets queued items, cached text and the pointer state (tests).
    static void reset();
};

}  // namespace engine
