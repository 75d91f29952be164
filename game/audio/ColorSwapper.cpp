/*
 * Alternates an image between two colours, using one flag to decide which comes next. The image is
 * looked up at creation, and SwapColor relies on that reference.
 */
#include "game/audio/ColorSwapper.h"

void ColorSwapper::describe(engine::TypeBuilder<ColorSwapper>& t) {
    t.field("enabledColor", &ColorSwapper::enabledColor);
    t.field("disabledColor", &ColorSwapper::disabledColor);
    t.operation("SwapColor", &ColorSwapper::SwapColor);
}

void ColorSwapper::OnCreated() { image = getComponent<engine::UiImage>(); }

void ColorSwapper::SwapColor() {
    engine::UiImage* target = image.get();
    if (!swaped) {
        if (target) target->color = enabledColor;
        swaped = true;
    } else {
        if (target) target->color = disabledColor;
        swaped = false;
    }
}
