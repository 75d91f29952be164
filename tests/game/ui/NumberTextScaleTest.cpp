/*
 * Checks how NumberTextScale spreads a number over a row of picture slots, one decimal digit per
 * slot. A single table of cases runs through run(), which makes fresh slots with a blank picture,
 * calls the method for the case's form and turns the resulting sprites back into digits with
 * digitOf(). The same table serves interface images and sprite renderers, so both kinds of slot
 * must behave alike.
 */
#include <string>
#include <vector>

#include "DigitFixture.h"
#include "engine/ui/UiImage.h"
#include "game/ui/NumberTextScale.h"

using engine::Ref;
using engine::Sprite;

namespace {

// The form is the fixed number of digits written, whatever the size of the value.
enum class Form { One, Two, Three };

struct Case {
    Form form;
    int num;
    int slots;
    std::vector<int> want;  ///< digit shown per slot, -1 for the slot's untouched picture
};

// For example, 5 in form Two gives tens 0 and ones 5, so the slots show 0 and 5; a leading zero is
// shown, not left blank.
const Case kCases[] = {
    {Form::One, 4, 1, {4}},
    {Form::One, 0, 1, {0}},
    {Form::Two, 30, 2, {3, 0}},
    {Form::Two, 5, 2, {0, 5}},
    {Form::Two, 99, 2, {9, 9}},
    {Form::Three, 7, 3, {0, 0, 7}},
    {Form::Three, 305, 3, {3, 0, 5}},
    {Form::Three, 999, 3, {9, 9, 9}},
    // Outside the form's range nothing changes.
    {Form::One, 10, 1, {-1}},
    {Form::Two, 100, 2, {-1, -1}},
    {Form::Two, -1, 2, {-1, -1}},
    {Form::Three, 1000, 3, {-1, -1, -1}},
    // Fewer slots than digits: the slots that exist get their digits.
    {Form::Two, 47, 1, {4}},
    // More slots than digits: the extra ones are left alone.
    {Form::Two, 47, 3, {4, 7, -1}},
};

const char* name(Form f) { return f == Form::One ? "SetNumText1" : f == Form::Two ? "SetNumText2" : "SetNumText3"; }

}  // namespace

class NumberTextScaleFixture : public DigitFixture {
protected:
    void SetUp() override {
        DigitFixture::SetUp();
        scaler_ = scene().createObject("Timer")->addComponent<NumberTextScale>();
        // Index d holds the picture of digit d. Sprites are told apart by address, so blank_
        // differs from the picture of 0 although both are 1 x 1.
        for (int d = 0; d < 10; ++d) scaler_->listSpriteNumber.emplace_back(Sprite::create(nullptr, {0, 0, 1.0f + d, 1}));
        blank_ = Sprite::create(nullptr, {0, 0, 1, 1});
    }

    /// The digit a slot shows, -1 for the blank picture, -2 for anything else.
    int digitOf(const Sprite* s) const {
        if (s == blank_) return -1;
        // Searches the list at its current size, so it also works after a test has shortened it.
        for (int d = 0; d < static_cast<int>(scaler_->listSpriteNumber.size()); ++d)
            if (scaler_->listSpriteNumber[d].get() == s) return d;
        return -2;
    }

    /// Runs one case on new slots of kind Slot and returns the digit each slot shows.
    template <class Slot>
    std::vector<int> run(const Case& c) {
        std::vector<Ref<Slot>> slots;
        for (int i = 0; i < c.slots; ++i) {
            auto* s = scene().createObject("Slot " + std::to_string(i))->template addComponent<Slot>();
            // Starting from the blank picture makes an untouched slot readable as -1.
            s->sprite = Ref<Sprite>(blank_);
            slots.emplace_back(s);
        }
        if (c.form == Form::One) scaler_->SetNumText1(c.num, slots);
        if (c.form == Form::Two) scaler_->SetNumText2(c.num, slots);
        if (c.form == Form::Three) scaler_->SetNumText3(c.num, slots);
        std::vector<int> shown;
        for (const auto& s : slots) shown.push_back(digitOf(s->sprite.get()));
        return shown;
    }

    NumberTextScale* scaler_ = nullptr;
    Sprite* blank_ = nullptr;
};

TEST_F(NumberTextScaleFixture, InterfaceImagesShowTheDigitsOfTheForm) {
    for (const Case& c : kCases)
        EXPECT_EQ(run<engine::UiImage>(c), c.want)
            << name(c.form) << "(" << c.num << ") on " << c.slots << " interface images";
}

TEST_F(NumberTextScaleFixture, SpriteRenderersShowTheDigitsOfTheForm) {
    for (const Case& c : kCases)
        EXPECT_EQ(run<engine::SpriteRenderer>(c), c.want)
            << name(c.form) << "(" << c.num << ") on " << c.slots << " sprite renderers";
}

TEST_F(NumberTextScaleFixture, MissingPicturesAndSlotsAreSkipped) {
    scaler_->listSpriteNumber.resize(5);  // pictures for 0 to 4 only
    // 73 splits into 7 and 3; only 3 is below the shortened list's size of 5. The empty want list
    // is not read by run().
    EXPECT_EQ(run<engine::UiImage>({Form::Two, 73, 2, {}}), (std::vector<int>{-1, 3}))
        << "7 has no picture, its slot keeps its own; 3 is shown";

    // Both references start empty and only the second is filled. For 41 the 4 belongs to the empty
    // slot, and the 1 must not move forward into its place.
    std::vector<Ref<engine::UiImage>> withGap{Ref<engine::UiImage>(), Ref<engine::UiImage>()};
    auto* second = scene().createObject("Second")->addComponent<engine::UiImage>();
    withGap[1] = Ref<engine::UiImage>(second);
    scaler_->SetNumText2(41, withGap);
    EXPECT_EQ(digitOf(second->sprite.get()), 1) << "an empty first slot is skipped, the second shows 1";
}
