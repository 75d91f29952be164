#include "toolkit/samples/Quarn_Tooltip.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/ImmediateUi.h"

namespace {

engine::UiStyle MakeStyle(const engine::Color& colour) {
    engine::UiStyle style;
    style.fontSize = 20;
    style.bold = true;
    style.wordWrap = true;
    style.color = colour;
    return style;
}

}  // namespace

void Quarn_Tooltip::describe(engine::TypeBuilder<Quarn_Tooltip>& t) {
    t.field("Top", &Quarn_Tooltip::Top);
    t.field("Bottom", &Quarn_Tooltip::Bottom);
}

void Quarn_Tooltip::OnInterfacePass() {
    DrawText(Top, engine::TextAnchor::UpperCenter, 15.0f);
    DrawText(Bottom, engine::TextAnchor::LowerCenter, 15.0f);
}

void Quarn_Tooltip::DrawText(std::string_view text, engine::TextAnchor anchor, float offset) {
    if (text.empty()) return;
    static engine::UiStyle whiteStyle = MakeStyle(engine::Color::white());
    static engine::UiStyle blackStyle = MakeStyle(engine::Color::black());
    whiteStyle.alignment = anchor;
    blackStyle.alignment = anchor;
    const engine::RectF rect = engine::ImmediateUi::anchoredRect(anchor, offset);
    // Window coordinates run downwards, so +1 in y is one pixel down.
    const float shifts[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    for (const auto& s : shifts) {
        engine::RectF shifted = rect;
        shifted.x += s[0];
        shifted.y += s[1];
        engine::ImmediateUi::label(shifted, text, blackStyle);
    }
    engine::ImmediateUi::label(rect, text, whiteStyle);
}
