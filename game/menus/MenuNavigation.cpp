/*
 * Moves a focus among the scene's buttons from axes and keys, and clicks the focused one. OnTick
 * turns fresh pushes into Move, Press and Back; Move picks the next button by screen geometry and
 * hands it to Focus, which stores it and places the frame. The stored button can be hidden or
 * disabled at any time, so readers go through focused(), which tests it anew.
 */
#include "game/menus/MenuNavigation.h"

#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace {

// An axis counts as pushed past this value; the next push needs it to fall back below it first.
constexpr float kPushed = 0.5f;
// Sideways distance weighs this much more than distance along the way, so the focus prefers the
// button straight ahead over a nearer one off to the side.
constexpr float kSidewaysWeight = 2.0f;

engine::Vec2 directionVector(MenuNavigation::Direction d) {
    switch (d) {
        case MenuNavigation::Direction::Left: return {-1.0f, 0.0f};
        case MenuNavigation::Direction::Right: return {1.0f, 0.0f};
        case MenuNavigation::Direction::Up: return {0.0f, 1.0f};
        case MenuNavigation::Direction::Down: return {0.0f, -1.0f};
    }
    return {0.0f, 0.0f};
}

engine::Vec2 centreOf(const engine::UiButton& b) { return b.getComponent<engine::UiRect>()->screenRect().center(); }

// True only on the tick an axis crosses the threshold: 0.3 to 0.7 counts, 0.7 to 0.9 does not, so
// holding never repeats. A jump straight from -1 to 1 does not count either, since the axis was
// not below the threshold before.
bool pushedNow(float now, float before) { return std::fabs(now) >= kPushed && std::fabs(before) < kPushed; }

}  // namespace

void MenuNavigation::describe(engine::TypeBuilder<MenuNavigation>& t) {
    t.field("firstSelected", &MenuNavigation::firstSelected);
    t.field("backButton", &MenuNavigation::backButton);
    t.field("focusFrame", &MenuNavigation::focusFrame);
    t.field("focusPadding", &MenuNavigation::focusPadding);
    t.operation("Press", &MenuNavigation::Press);
    t.operation("Back", &MenuNavigation::Back);
}

// The rect is required because centreOf and placeFrame use it without a null test.
bool MenuNavigation::usable(const engine::UiButton* b) const {
    return b && b->activeAndEnabled() && b->interactable && b->getComponent<engine::UiRect>();
}

std::vector<engine::UiButton*> MenuNavigation::Reachable() const {
    std::vector<engine::UiButton*> out;
    for (engine::UiButton* b : scene().findComponents<engine::UiButton>())
        if (usable(b)) out.push_back(b);
    return out;
}

engine::UiButton* MenuNavigation::focused() const {
    engine::UiButton* b = focused_.get();
    return usable(b) ? b : nullptr;
}

engine::UiButton* MenuNavigation::startButton() const {
    if (usable(firstSelected.get())) return firstSelected.get();
    std::vector<engine::UiButton*> all = Reachable();
    return all.empty() ? nullptr : all.front();
}

// Null or an unusable button clears the focus, which also hides the frame.
void MenuNavigation::Focus(engine::UiButton* button) {
    focused_ = usable(button) ? button : nullptr;
    placeFrame();
}

// With nothing focused, the first push only shows the start button and moves no further.
void MenuNavigation::Move(Direction direction) {
    engine::UiButton* from = focused();
    if (!from) {
        Focus(startButton());
        return;
    }
    const engine::Vec2 way = directionVector(direction);
    const engine::Vec2 origin = centreOf(*from);
    // Buttons within 45 degrees of the direction come first: a button barely lower but far to
    // the side (an arrow beside a counter) must not win a Down over the one right below.
    engine::UiButton* best = nullptr;
    engine::UiButton* bestInCone = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    float bestConeScore = std::numeric_limits<float>::max();
    for (engine::UiButton* b : Reachable()) {
        if (b == from) continue;
        const engine::Vec2 delta = centreOf(*b) - origin;
        // Dot product gives the distance along the way, the cross product below the distance off
        // it. Down from (0,0): a button at (0,-100) scores 100; one at (40,-5) scores 5 + 2*40 =
        // 85, but its 40 sideways exceeds 5 along, so it stays out of the cone and the first wins.
        const float along = delta.x * way.x + delta.y * way.y;
        // Drops buttons behind or level with the current one.
        if (along < 1.0f) continue;
        const float sideways = std::fabs(delta.x * way.y - delta.y * way.x);
        const float score = along + kSidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
        if (sideways <= along && score < bestConeScore) {
            bestConeScore = score;
            bestInCone = b;
        }
    }
    // A button outside the cone is taken only when the cone is empty; with no candidate at all the
    // focus stays put.
    if (bestInCone) best = bestInCone;
    if (best) Focus(best);
}

void MenuNavigation::Press() {
    engine::UiButton* b = focused();
    if (!b) {
        Focus(startButton());
        return;
    }
    b->click();
}

void MenuNavigation::Back() {
    engine::UiButton* b = backButton.get();
    if (b && b->activeAndEnabled() && b->interactable) b->click();
}

void MenuNavigation::OnStart() {
    // A key or button still held from the previous scene must not act again here.
    lastHorizontal_ = engine::Input::axisRaw("Horizontal");
    lastVertical_ = engine::Input::axisRaw("Vertical");
    lastConfirm_ = engine::Input::axisRaw("Jump");
    Focus(nullptr);
}

void MenuNavigation::OnTick() {
    using engine::Input;
    // Pointer use drops the focus; the next push or press brings back the start button.
    if (Input::pointerDown()) Focus(nullptr);

    const float h = Input::axisRaw("Horizontal");
    const float v = Input::axisRaw("Vertical");
    const float confirm = Input::axisRaw("Jump");
    const bool left = pushedNow(h, lastHorizontal_) && h < 0.0f;
    const bool right = pushedNow(h, lastHorizontal_) && h > 0.0f;
    const bool up = pushedNow(v, lastVertical_) && v > 0.0f;
    const bool down = pushedNow(v, lastVertical_) && v < 0.0f;
    const bool press = Input::keyDown("Return") || Input::keyDown("Keypad Enter") || pushedNow(confirm, lastConfirm_);
    const bool back = Input::keyDown("Escape") || Input::keyDown("AC Back") || Input::padButtonDown("b");
    // Stored before the early return for Back, or a push made on that same tick would count as new
    // on the next one.
    lastHorizontal_ = h;
    lastVertical_ = v;
    lastConfirm_ = confirm;

    if (focused_ && !focused()) Focus(nullptr);  // the focused button was hidden or switched off
    // Back wins over moves and presses of the same tick, so nothing else is clicked after it.
    if (back) {
        Back();
        return;
    }
    // A diagonal push makes two moves, the second starting from the first's result; Press then
    // acts on the button reached.
    if (left) Move(Direction::Left);
    if (right) Move(Direction::Right);
    if (up) Move(Direction::Up);
    if (down) Move(Direction::Down);
    if (press) Press();
}

// Placed again after the ticks, so the frame follows a button that moved or changed size.
void MenuNavigation::OnLateTick() { placeFrame(); }

void MenuNavigation::placeFrame() {
    engine::UiRect* frame = focusFrame.get();
    if (!frame) return;
    engine::UiButton* b = focused();
    engine::SceneObject& frameObject = frame->object();
    if (!b) {
        if (frameObject.activeSelf()) frameObject.setActive(false);
        return;
    }
    if (!frameObject.activeSelf()) frameObject.setActive(true);
    const engine::RectF target = b->getComponent<engine::UiRect>()->rect();
    const engine::RectF parent = frame->parentRect();
    // Anchored to the parent's minimum corner with a centred pivot, so position is the target's
    // centre measured from that corner: centre (300,200) in a parent starting at (100,50) gives
    // (200,150).
    frame->anchorMin = frame->anchorMax = {0.0f, 0.0f};
    frame->pivot = {0.5f, 0.5f};
    frame->position = target.center() - parent.min();
    // Padding is added on both sides: with 6, a 160 x 40 button gets a 172 x 52 frame.
    frame->size = target.size() + engine::Vec2(2.0f * focusPadding, 2.0f * focusPadding);
}
