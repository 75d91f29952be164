/*
 * Swaps the pictures on digit slots that already exist and creates no objects. The SetNumText
 * forms differ only in digit count and slot type; they all go through show, a template so that
 * images and sprite renderers share one body.
 */
#include "game/ui/NumberTextScale.h"

void NumberTextScale::describe(engine::TypeBuilder<NumberTextScale>& t) {
    t.field("listSpriteNumber", &NumberTextScale::listSpriteNumber);
}

engine::Sprite* NumberTextScale::picture(int d) const {
    return d >= 0 && d < static_cast<int>(listSpriteNumber.size()) ? listSpriteNumber[d].get() : nullptr;
}

template <class Slots>
void NumberTextScale::show(int num, int count, const Slots& slots) const {
    // Becomes 10 to the power of count, so two slots accept up to 99.
    int limit = 1;
    for (int i = 0; i < count; ++i) limit *= 10;
    if (num < 0 || num >= limit) return;
    // Fills from the last slot back: 47 on two slots puts 7 on slot 1, then 4 on slot 0, and 5
    // shows as 05.
    for (int i = count - 1; i >= 0; --i, num /= 10) {
        engine::Sprite* s = picture(num % 10);
        auto* slot = i < static_cast<int>(slots.size()) ? slots[i].get() : nullptr;
        if (s && slot) slot->sprite = engine::Ref<engine::Sprite>(s);
    }
}

void NumberTextScale::SetNumText1(int num, const Images& listImage) { show(num, 1, listImage); }
void NumberTextScale::SetNumText1(int num, const Renderers& listImage) { show(num, 1, listImage); }
void NumberTextScale::SetNumText2(int num, const Images& listImage) { show(num, 2, listImage); }
void NumberTextScale::SetNumText2(int num, const Renderers& listImage) { show(num, 2, listImage); }
void NumberTextScale::SetNumText3(int num, const Images& listImage) { show(num, 3, listImage); }
void NumberTextScale::SetNumText3(int num, const Renderers& listImage) { show(num, 3, listImage); }
