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
    if (it == order.end() || it == order.begin()) return order.back();
    return *(it - 1);
}

std::string Quarn_DemoGUI::NextScene(const std::string& current) {
    const auto& order = BuildOrder();
    if (order.empty()) return {};
    const auto it = std::find(order.begin(), order.end(), current);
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
        if (!sprite) continue;
        sprite->BlurAlphaTex();
        sprite->HalveAlphaTex();
        sprite->Sharpness *= 2.0f;
    }
}

void Quarn_DemoGUI::OnTick() {
    counter += engine::Time::deltaTime();
    frames += 1;
    if (counter >= 1.0f) {
        fps = static_cast<float>(frames) / counter;
        counter = 0.0f;
        frames = 0;
    }
}

void Quarn_DemoGUI::OnInterfacePass() {
    if (engine::ImmediateUi::button({5.0f, 50.0f, 100.0f, 50.0f}, "Reload")) Reload();
    if (engine::ImmediateUi::button({5.0f, 105.0f, 100.0f, 50.0f}, "Prev")) Prev();
    if (engine::ImmediateUi::button({5.0f, 160.0f, 100.0f, 50.0f}, "Next")) Next();
    if (engine::ImmediateUi::button({5.0f, 215.0f, 100.0f, 50.0f}, "Halve")) Halve();
    Quarn_Tooltip::DrawText("FPS: " + std::to_string(static_cast<long long>(std::lround(fps))),
                            engine::TextAnchor::UpperLeft, 15.0f);
}
