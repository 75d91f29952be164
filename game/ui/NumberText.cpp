/*
 * Turns an integer into padded decimal text and builds one child object per character from the
 * digit template. SetNumberText stores the text, then SetNumber clears the old children, works out
 * where the row starts and hands each character to InitNumber. Measuring and drawing both use
 * GetSizeNumber, so they agree on each width. The children belong to this component: a rebuild
 * destroys all of them, including any added by other code.
 */
#include "game/ui/NumberText.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

void NumberText::describe(engine::TypeBuilder<NumberText>& t) {
    t.field("Alignment", &NumberText::Alignment);
    t.field("PivotHorizontalAlignment", &NumberText::PivotHorizontalAlignment);
    t.field("NumberItem", &NumberText::NumberItem);
    t.field("_NumStart", &NumberText::_NumStart);
    t.field("LengthNumber", &NumberText::LengthNumber);
    t.field("Distance", &NumberText::Distance);
    t.field("_ListSpriteNumber", &NumberText::_ListSpriteNumber);
    t.field("RectSize", &NumberText::RectSize);
    t.operation("SetNumberText", &NumberText::SetNumberText);
    t.operation("SetNumber", &NumberText::SetNumber);
    t.operation("ClearAllNumber", &NumberText::ClearAllNumber);
}

void NumberText::OnCreated() {
    numberText = getComponent<NumberText>();
    SetNumberText(_NumStart);
}

void NumberText::SetNumberText(int num) {
    _NUMBER = GetNumberDec(num, LengthNumber);
    SetNumber();
}

// 7 with a length of 3 becomes 007; a text that is already long enough is never cut, so 1234 stays
// 1234.
std::string NumberText::GetNumberDec(int number, int lengthNumber) {
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < lengthNumber) text.insert(0, lengthNumber - text.size(), '0');
    return text;
}

// A 40 by 80 picture in a rectangle 100 high is drawn 50 by 100. Pictures without height are
// refused before the division.
engine::Vec2 NumberText::GetSizeNumber(char number) const {
    if (number < '0' || number > '9') return {0.0f, 0.0f};
    const size_t digit = static_cast<size_t>(number - '0');
    const engine::Sprite* picture = digit < _ListSpriteNumber.size() ? _ListSpriteNumber[digit].get() : nullptr;
    if (!picture || picture->rect().height <= 0.0f) return {0.0f, 0.0f};
    const float h = HEIGHT();
    return {h * picture->rect().width / picture->rect().height, h};
}

// Each character adds a gap and the last one is taken off again: three digits 50 wide with
// distance 5 give 165 - 5 = 160. An empty text returns early, or the result would be negative.
float NumberText::GetSizeNumbers(const std::string& numbers, float distance) const {
    if (numbers.empty()) return 0.0f;
    float width = 0.0f;
    for (char c : numbers) width += GetSizeNumber(c).x + distance;
    return width - distance;
}

void NumberText::SetNumber() {
    ClearAllNumber();
    const float w = RectSize.x;
    // The middle of the rectangle as seen from the origin: for a width of 100 it is -50 with a
    // RIGHT pivot and 50 with a LEFT one.
    float centreX = 0.0f;
    if (PivotHorizontalAlignment == PivotAlignments::RIGHT) centreX = -w / 2;
    else if (PivotHorizontalAlignment == PivotAlignments::LEFT) centreX = w / 2;
    const float centreY = 0.0f;

    // A row 160 wide around centre 0 starts at -80. In a rectangle 100 wide, LEFT starts at -50
    // and RIGHT at 50 - 160 = -110; a row that is too wide sticks out and is not shrunk.
    float x = centreX - GetSizeNumbers(_NUMBER, Distance) / 2;
    if (Alignment == Alignments::LEFT) x = centreX - w / 2;
    else if (Alignment == Alignments::RIGHT) x = centreX + w / 2 - GetSizeNumbers(_NUMBER, Distance);

    for (char c : _NUMBER) {
        InitNumber(c, {x, centreY, 0.0f});
        x += GetSizeNumber(c).x + Distance;
    }
}

// Children already waiting for destruction are skipped, so two rebuilds in one frame do not
// destroy the same digit twice.
void NumberText::ClearAllNumber() {
    for (engine::SceneObject* child : object().children())
        if (!child->destroyPending()) scene().destroy(child);
}

void NumberText::InitNumber(char number, engine::Vec3 postion) {
    const engine::Vec2 size = GetSizeNumber(number);
    const engine::Template* item = NumberItem.get();
    if (!item || !item->root() || size.y <= 0.0f) {
        if (warned_) return;
        warned_ = true;
        engine::Log::warning("NumberText on '" + object().name() + "': no digit template or no picture for '" +
                             std::string(1, number) + "'");
        return;
    }
    engine::SceneObject* copy = scene().instantiate(*item, &object());
    if (!copy) return;
    auto* renderer = copy->getComponentInChildren<engine::SpriteRenderer>(true);
    // A height above 0 was returned only for a digit with a picture, so this index is within the
    // list.
    if (renderer) renderer->sprite = _ListSpriteNumber[static_cast<size_t>(number - '0')];

    // The picture's own box sets the scale that makes it `size`, and the offset that puts the box's
    // left-middle point (not the sprite's pivot) on the layout position.
    const engine::LocalBounds box = renderer ? renderer->localBounds() : engine::LocalBounds{};
    // A box of 2 by 4 that must become 50 by 100 gets scale 25 on both axes. An axis without
    // extent keeps scale 1, which avoids a division by zero.
    const engine::Vec3 scale{box.size.x > 0.0f ? size.x / box.size.x : 1.0f,
                             box.size.y > 0.0f ? size.y / box.size.y : 1.0f, 1.0f};
    engine::Transform& t = copy->transform();
    t.setLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    t.setLocalScale(scale);
    t.setLocalPosition(
        {postion.x - box.min.x * scale.x, postion.y - box.center().y * scale.y, postion.z});
}
