#pragma once
// Shows a small number on a fixed set of one, two or three digit slots: interface images or
// sprite renderers whose picture becomes the digit's entry of listSpriteNumber. Numbers outside
// the form's range leave the slots as they are; missing slots or pictures are skipped. Used by
// the match countdown (two digits).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"

class NumberTextScale : public engine::Component {
public:
    using Images = std::vector<engine::Ref<engine::UiImage>>;
    using Renderers = std::vector<engine::Ref<engine::SpriteRenderer>>;

    /// Entry d is the picture of digit d, 0 to 9 (saved).
    std::vector<engine::Ref<engine::Sprite>> listSpriteNumber;

    static void describe(engine::TypeBuilder<NumberTextScale>& t);

    /// Slot 0 shows num (0 to 9).
    void SetNumText1(int num, const Images& listImage);
    void SetNumText1(int num, const Renderers& listImage);
    /// Slot 0 shows num / 10, slot 1 num mod 10 (0 to 99).
    void SetNumText2(int num, const Images& listImage);
    void SetNumText2(int num, const Renderers& listImage);
    /// Slot 0 shows num / 100, slot 1 (num mod 100) / 10, slot 2 num mod 10 (0 to 999).
    void SetNumText3(int num, const Images& listImage);
    void SetNumText3(int num, const Renderers& listImage);

private:
    /// Puts the digits of num (count of them, most significant first) on the slots.
    template <class Slots>
    void show(int num, int count, const Slots& slots) const;
    /// The picture of digit d, or nullptr when the list lacks it.
    engine::Sprite* picture(int d) const;
};
