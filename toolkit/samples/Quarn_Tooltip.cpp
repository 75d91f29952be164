/*
 * Draws captions as outlined text and measures them for callers that need the size beforehand.
 * DrawText and MeasureText take style, font size and wrap width from the same helpers, so a
 * measured size stays true to the drawing only while both keep using them. The scale is read from
 * the window on each call, so a resize shows at the next draw.
 */
#include "toolkit/samples/Quarn_Tooltip.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/render/Display.h"
#include "engine/ui/ImmediateUi.h"

namespace {

engine::UiStyle MakeStyle(const engine::Color& colour) {
    engine::UiStyle style;
    style.bold = true;
    style.wordWrap = true;
    style.color = colour;
    return style;
}

// Rounds to the nearest whole size but never below 1: at scale 0.02 the product is 0.4, which
// would round to 0.
int ScaledFontSize() { return std::max(1, static_cast<int>(std::lround(Quarn_Tooltip::FontSize * Quarn_Tooltip::UiScale()))); }

}  // namespace

void Quarn_Tooltip::describe(engine::TypeBuilder<Quarn_Tooltip>& t) {
    t.field("Top", &Quarn_Tooltip::Top);
    t.field("Bottom", &Quarn_Tooltip::Bottom);
}

void Quarn_Tooltip::OnInterfacePass() {
    DrawText(Top, engine::TextAnchor::UpperCenter, 15.0f);
    DrawText(Bottom, engine::TextAnchor::LowerCenter, 15.0f);
}

float Quarn_Tooltip::UiScale() {
    const float w = static_cast<float>(engine::Display::width());
    const float h = static_cast<float>(engine::Display::height());
    // A window without area would otherwise give a scale of 0 or the root of a negative number.
    if (w <= 0.0f || h <= 0.0f) return 1.0f;
    // At 1920 x 1080 both ratios are 1.5 and so is the scale; at 2560 x 720 it is sqrt(2 x 1),
    // about 1.41.
    return std::sqrt((w / 1280.0f) * (h / 720.0f));
}

engine::RectF Quarn_Tooltip::TextRect(engine::TextAnchor anchor, float offset) {
    const float s = UiScale();
    engine::RectF rect = engine::ImmediateUi::anchoredRect(anchor, offset * s);
    if (engine::anchorColumn(anchor) == 1) {
        // Centred texts stay clear of the panel and stay centred: the same margin on both sides.
        const float margin = std::min(SideMargin * s, rect.width * 0.25f);
        // The quarter cap leaves at least half the width for text: at scale 1, a rectangle 400
        // wide gets a margin of 100, not 125, and keeps 200.
        rect.x += margin;
        rect.width -= 2.0f * margin;
    }
    return rect;
}

engine::Vec2 Quarn_Tooltip::MeasureText(std::string_view text, engine::TextAnchor anchor, float offset) {
    if (text.empty()) return {0.0f, 0.0f};
    engine::UiStyle style = MakeStyle(engine::Color::white());
    style.fontSize = ScaledFontSize();
    return engine::ImmediateUi::measure(text, style, TextRect(anchor, offset).width);
}

void Quarn_Tooltip::DrawText(std::string_view text, engine::TextAnchor anchor, float offset) {
    if (text.empty()) return;
    // Both styles live on between calls, so alignment and font size must be set again before each
    // draw or the previous caller's values would show.
    static engine::UiStyle whiteStyle = MakeStyle(engine::Color::white());
    static engine::UiStyle blackStyle = MakeStyle(engine::Color::black());
    whiteStyle.alignment = anchor;
    blackStyle.alignment = anchor;
    whiteStyle.fontSize = blackStyle.fontSize = ScaledFontSize();
    const engine::RectF rect = TextRect(anchor, offset);
    // The outline grows with the text; window coordinates run downwards, so +y is down.
    const float d = std::max(1.0f, std::round(UiScale()));
    const float shifts[4][2] = {{d, 0.0f}, {-d, 0.0f}, {0.0f, d}, {0.0f, -d}};
    for (const auto& s : shifts) {
        engine::RectF shifted = rect;
        shifted.x += s[0];
        shifted.y += s[1];
        engine::ImmediateUi::label(shifted, text, blackStyle);
    }
    engine::ImmediateUi::label(rect, text, whiteStyle);
}
