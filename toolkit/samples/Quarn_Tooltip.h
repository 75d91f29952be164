#pragma once
// An on-screen caption: Top at the upper centre and Bottom at the lower centre of the screen, in
// white with a black outline. DrawText serves the other sample components too. The demo interface
// is laid out in reference units against a 1280 x 720 window and scales with the window like the
// game's canvas, so it keeps its proportions on a phone and on a small window alike.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Tooltip : public engine::Component {
public:
    /// Caption at the top of the screen; empty: none.
    std::string Top;
    /// Caption at the bottom of the screen; empty: none.
    std::string Bottom;

    /// Reference units kept clear at the left and right of centred texts: the demo panel's column.
    static constexpr float SideMargin = 125.0f;
    /// Font size of DrawText in reference units.
    static constexpr float FontSize = 20.0f;

    static void describe(engine::TypeBuilder<Quarn_Tooltip>& t);

    /// Window coordinates per reference unit for the current window: the geometric mean of the
    /// width ratio (to 1280) and the height ratio (to 720), as the game's canvas blends them.
    static float UiScale();
    /// The window rectangle DrawText lays text out in: the window inset by offset reference units
    /// on each edge the anchor touches; centred columns also keep SideMargin clear at both sides.
    static engine::RectF TextRect(engine::TextAnchor anchor, float offset);
    /// Draws text (bold, FontSize, wrapped) in TextRect(anchor, offset): four black copies shifted
    /// by one scaled pixel, then white on top. Only valid inside an interface pass; empty text
    /// draws nothing.
    static void DrawText(std::string_view text, engine::TextAnchor anchor, float offset);
    /// Window size of text as DrawText lays it out at that anchor ((0, 0) without a font).
    static engine::Vec2 MeasureText(std::string_view text, engine::TextAnchor anchor, float offset);

protected:
    void OnInterfacePass() override;
};
