/*
 * Runs the demo panel from two callbacks: the tick gathers the frame-rate figures, and the
 * interface pass draws the buttons and the label and carries out a clicked button's action at
 * once. Prev and Next look up the running scene's name in a fixed list and request the neighbour
 * from the scene. Halve works directly on the registry of destructible sprites.
 */
#include "toolkit/samples/Quarn_DemoGUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/ImmediateUi.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/samples/Quarn_Tooltip.h"

const std::vector<std::string>& Quarn_DemoGUI::BuildOrder() {
    static const std::vector<std::string> order = {
        "DemoClickToStamp", "DemoDragToSlice", "DemoDragToShoot", "DemoFracture", "DemoFixtures",
        "DemoDensity",      "DemoCar",         "DemoSpaceship",   "DemoWater",    "DemoStress",
    };
    return order;
}

std::string Quarn_DemoGUI::PreviousScene(const std::string& current) {
    const auto& order = BuildOrder();
    if (order.empty()) return {};
    const auto it = std::find(order.begin(), order.end(), current);
    // An unknown name gives end(), which is tested together with the first entry so that it - 1
    // never steps before begin(). "DemoClickToStamp" wraps to "DemoStress".
    if (it == order.end() || it == order.begin()) return order.back();
    return *(it - 1);
}

std::string Quarn_DemoGUI::NextScene(const std::string& current) {
    const auto& order = BuildOrder();
    if (order.empty()) return {};
    const auto it = std::find(order.begin(), order.end(), current);
    // The end() test has to come first, because it + 1 is not valid on end(). "DemoStress" wraps
    // to "DemoClickToStamp".
    if (it == order.end() || it + 1 == order.end()) return order.front();
    return *(it + 1);
}

void Quarn_DemoGUI::describe(engine::TypeBuilder<Quarn_DemoGUI>& t) {
    t.operation("Reload", &Quarn_DemoGUI::Reload);
    t.operation("Prev", &Quarn_DemoGUI::Prev);
    t.operation("Next", &Quarn_DemoGUI::Next);
    t.operation("Halve", &Quarn_DemoGUI::Halve);
}

void Quarn_DemoGUI::Reload() { scene().requestLoad(scene().name()); }

void Quarn_DemoGUI::Prev() {
    const std::string name = PreviousScene(scene().name());
    if (!name.empty()) scene().requestLoad(name);
}

void Quarn_DemoGUI::Next() {
    const std::string name = NextScene(scene().name());
    if (!name.empty()) scene().requestLoad(name);
}

void Quarn_DemoGUI::Halve() {
    // A copy: halving sends messages whose receivers may change the registry.
    std::vector<engine::Ref<Quarn_DestructibleSprite>> sprites;
    for (Quarn_DestructibleSprite* sprite : Quarn_DestructibleSprite::DestructibleSprites) sprites.emplace_back(sprite);
    for (const engine::Ref<Quarn_DestructibleSprite>& ref : sprites) {
        Quarn_DestructibleSprite* sprite = ref.get();
        // Skips an empty handle, so a sprite lost while an earlier one was halved is not touched.
        if (!sprite) continue;
        // Blurring comes first so that it works on the alpha at full resolution.
        sprite->BlurAlphaTex();
        sprite->HalveAlphaTex();
        // Halving makes an alpha texel twice as wide, so doubling the sharpness keeps the rim
        // about as wide as before.
        sprite->Sharpness *= 2.0f;
    }
}

void Quarn_DemoGUI::OnTick() {
    counter += engine::Time::deltaTime();
    frames += 1;
    if (counter >= 1.0f) {
        // Divides by the time really gathered, not by 1: 61 frames in 1.02 s give about 59.8.
        fps = static_cast<float>(frames) / counter;
        // Time and frame count restart together so that both cover the same frames.
        counter = 0.0f;
        frames = 0;
        measured = true;
    } else if (!measured && counter > 0.0f) {
        // Until the first full second, show the rate of the frames so far rather than 0.
        fps = static_cast<float>(frames) / counter;
    }
}

engine::RectF Quarn_DemoGUI::ButtonRect(int index) {
    const float s = Quarn_Tooltip::UiScale();
    // The step of 55 leaves a gap of 5 between buttons 50 high: at scale 1, index 2 starts at y =
    // 160.
    return {5.0f * s, (50.0f + 55.0f * static_cast<float>(index)) * s, 100.0f * s, 50.0f * s};
}

std::string Quarn_DemoGUI::FpsText() const {
    return "FPS: " + std::to_string(static_cast<long long>(std::lround(fps)));
}

void Quarn_DemoGUI::OnInterfacePass() {
    static const char* const captions[4] = {"Reload", "Prev", "Next", "Halve"};
    static const engine::UiStyle captionStyle = [] {
        engine::UiStyle style;
        style.alignment = engine::TextAnchor::MiddleCenter;
        return style;
    }();
    engine::UiStyle style = captionStyle;
    // The size follows the current window, so it is set on a copy of the shared style. The lower
    // bound matters for tiny windows: at scale 0.02, 0.36 would round to 0.
    style.fontSize = std::max(1, static_cast<int>(std::lround(18.0f * Quarn_Tooltip::UiScale())));
    for (int i = 0; i < 4; ++i) {
        const engine::RectF rect = ButtonRect(i);
        // The button draws its box; the caption is drawn here at the panel's scale.
        const bool clicked = engine::ImmediateUi::button(rect, "");
        engine::ImmediateUi::label(rect, captions[i], style);
        if (!clicked) continue;
        // These indices must stay in step with the order of the captions.
        if (i == 0) Reload();
        if (i == 1) Prev();
        if (i == 2) Next();
        if (i == 3) Halve();
    }
    Quarn_Tooltip::DrawText(FpsText(), engine::TextAnchor::UpperLeft, 15.0f);
}
