#pragma once
// Flips the colour of the image on its object between two colours. The first swap shows
// enabledColor, the next disabledColor, and so on.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiImage.h"

class ColorSwapper : public engine::Component {
public:
    /// Shown by a swap from the unswapped state (scene data; RGBA 0..1).
    engine::Color enabledColor = engine::Color::white();
    /// Shown by a swap from the swapped state (scene data; RGBA 0..1).
    engine::Color disabledColor = engine::Color::white();
    /// The last swap showed enabledColor.
    bool swaped = false;
    /// The image on the same object, found when the component is created.
    engine::Ref<engine::UiImage> image;

    static void describe(engine::TypeBuilder<ColorSwapper>& t);

    /// Shows the other colour and flips swaped (the mark flips also without an image).
    void SwapColor();

protected:
    void OnCreated() override;
};
