#pragma once
// Draws a number as a row of digit pictures inside the component's own rectangle. The rectangle
// lies in the object's local space (RectSize wide and tall, its position at the object's origin);
// scale the object to size it in the world. Each digit is a copy of NumberItem made a child of
// this object, scaled to the rectangle's height with its picture's aspect ratio, its left edge at
// the layout's x and its vertical middle on the rectangle's middle. Used for health labels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"

class NumberText : public engine::Component {
public:
    /// Where the digit row sits inside the rectangle.
    enum class Alignments : std::int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
    /// Where the rectangle's position (the object's origin) lies on its width.
    enum class PivotAlignments : std::int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

    /// Row placement inside the rectangle (saved, default CENTER).
    Alignments Alignment = Alignments::CENTER;
    /// The origin's place on the rectangle's width (saved, default CENTER).
    PivotAlignments PivotHorizontalAlignment = PivotAlignments::CENTER;
    /// One digit: a template with a sprite renderer (saved; without one no digit is drawn).
    engine::Ref<engine::Template> NumberItem;
    /// Shown when the component is created (saved, default 3).
    int _NumStart = 3;
    /// Least number of digits; shorter numbers get leading zeros (saved, default 1).
    int LengthNumber = 1;
    /// Gap between neighbouring digits, in the rectangle's units (saved, default 5).
    float Distance = 5.0f;
    /// Entry d is the picture of digit d, 0 to 9 (saved, default empty).
    std::vector<engine::Ref<engine::Sprite>> _ListSpriteNumber;
    /// Width and height of the rectangle in the object's local units (saved, default 100 x 100).
    engine::Vec2 RectSize{100.0f, 100.0f};
    /// The decimal text currently shown (working state).
    std::string _NUMBER;

    static void describe(engine::TypeBuilder<NumberText>& t);

    /// Shows value (write-only property).
    void NUMBER(int value) { SetNumberText(value); }
    /// Shows num padded to LengthNumber digits and rebuilds the digit objects.
    void SetNumberText(int num);
    /// Height of the rectangle (RectSize.y).
    float HEIGHT() const { return RectSize.y; }

    /// Decimal text of number, left-padded with "0" to at least lengthNumber characters.
    static std::string GetNumberDec(int number, int lengthNumber);
    /// Drawn size of the digit character: (HEIGHT × w / h, HEIGHT) for its picture's w × h
    /// rectangle; (0, 0) for a non-digit or a digit without a picture.
    engine::Vec2 GetSizeNumber(char number) const;
    /// Drawn width of a digit string: digit widths plus distance between neighbours.
    float GetSizeNumbers(const std::string& numbers, float distance) const;

    /// Destroys the previous digits and lays out _NUMBER as new ones.
    void SetNumber();
    /// Destroys every child object (at the end of the frame, as all destruction).
    void ClearAllNumber();
    /// Creates one digit object for the character with its box's left-middle at postion (local).
    void InitNumber(char number, engine::Vec3 postion);

protected:
    /// Takes this component as numberText and shows _NumStart.
    void OnCreated() override;

private:
    engine::Ref<NumberText> numberText;
    bool warned_ = false;  // a missing template or picture is logged once per component
};
