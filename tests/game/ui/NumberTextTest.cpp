/*
 * Checks how NumberText turns a number into a row of digit objects: first the padded text and the
 * measured widths, then the positions of the drawn digits for the alignments and pivots, then
 * replacement, missing parts and loading from assets. A test fills the component's fields, calls
 * SetNumberText() and reads the row back through the fixture's digits() and shownDigits().
 * Positions are taken from the corners that the sprite renderer reports, so scale and picture
 * pivot are included in the result.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DigitFixture.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"

using engine::SpriteRenderer;
using engine::Vec3;
using Align = NumberText::Alignments;
using Pivot = NumberText::PivotAlignments;

namespace {

/// The drawn box of a digit object in world units: left edge, vertical middle, width, height.
struct DrawnBox {
    // The zeros are also the answer for a digit that has no renderer or no corners, so such a
    // digit fails the width and height checks.
    float left = 0, middle = 0, width = 0, height = 0;
};

DrawnBox drawnBox(const engine::SceneObject& digit) {
    DrawnBox b;
    auto* r = digit.getComponent<SpriteRenderer>();
    Vec3 c[4];
    if (!r || !r->worldCorners(c)) return b;
    // Corners 0 and 1 give the horizontal extent, 0 and 3 the vertical one. The minimum and the
    // absolute values make the left edge and the sizes independent of the direction in which the
    // corners run.
    b.left = std::min(c[0].x, c[1].x);
    b.width = std::abs(c[1].x - c[0].x);
    b.middle = (c[0].y + c[3].y) / 2;
    b.height = std::abs(c[3].y - c[0].y);
    return b;
}

std::string describe(Align a, Pivot p) {
    // Indexed by the value of either enum, so both have to number left, centre and right as 0, 1
    // and 2.
    const char* names[] = {"LEFT", "CENTER", "RIGHT"};
    return std::string("alignment ") + names[static_cast<int>(a)] + ", pivot " + names[static_cast<int>(p)];
}

}  // namespace

// The length is a minimum, not a limit: 7 with length 3 gains two zeros, while 1234 with length 3
// keeps its four digits. A length of 0 adds nothing.
TEST(NumberTextDec, PadsWithLeadingZerosToTheLeastLength) {
    struct Case {
        int number, length;
        const char* want;
    } cases[] = {{7, 3, "007"}, {1234, 3, "1234"}, {0, 1, "0"}, {42, 0, "42"}, {5, 2, "05"}, {100, 3, "100"}};
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::GetNumberDec(c.number, c.length), c.want)
            << "GetNumberDec(" << c.number << ", " << c.length << ")";
}

TEST_F(DigitFixture, DigitSizeKeepsThePictureAspectAtTheRectangleHeight) {
    NumberText* t = makeText();
    t->_ListSpriteNumber = widthPictures();
    // Only the height of 40 enters the digit size; the width of 200 matters for placing the row,
    // not for scaling it.
    t->RectSize = {200, 40};
    for (int d = 0; d < 10; ++d) {
        const engine::Vec2 s = t->GetSizeNumber(static_cast<char>('0' + d));
        EXPECT_FLOAT_EQ(s.x, 20.0f + 2 * d) << "digit " << d << ": 40 × (10 + d) / 20 wide";
        EXPECT_FLOAT_EQ(s.y, 40.0f) << "digit " << d << ": as tall as the rectangle";
    }
    // Digits 3, 0 and 7 are 26, 20 and 34 wide, 80 together; two gaps of 5 make 90. Gaps count
    // only between digits, hence none for a single digit.
    EXPECT_FLOAT_EQ(t->GetSizeNumbers("307", 5), 26 + 20 + 34 + 2 * 5) << "widths plus the two gaps between three digits";
    EXPECT_FLOAT_EQ(t->GetSizeNumbers("8", 5), 36) << "one digit has no gap";
    EXPECT_FLOAT_EQ(t->GetSizeNumbers("", 5), 0) << "an empty string is 0 wide";
    // Leaves pictures for 0 to 4, so 7 is a valid digit without a picture, a different case from
    // the minus sign below.
    t->_ListSpriteNumber.resize(5);
    EXPECT_EQ(t->GetSizeNumber('7'), engine::Vec2(0, 0)) << "a digit without a picture has no size";
    EXPECT_EQ(t->GetSizeNumber('-'), engine::Vec2(0, 0)) << "a non-digit has no size";
}

// Rectangle 200 x 40 at world (3, 2) with object scale 0.5, gap 5; digit d is 20 + 2d wide.
// The expected left edges are in the rectangle's units, relative to the object's origin.
TEST_F(DigitFixture, LayoutPlacesEachDigitByAlignmentAndPivot) {
    // The rectangle's left edge is 0, -100 or -200 for a left, centre or right pivot. The row 307
    // is 90 wide, so centred in a centre-pivot rectangle it starts at -100 + (200 - 90) / 2 = -45.
    // Each next left edge adds the digit's width and the gap: -45 + 26 + 5 = -14, then -14 + 20 +
    // 5 = 11.
    struct Case {
        int number, length;
        Align align;
        Pivot pivot;
        std::vector<int> digits;
        std::vector<float> lefts;
    } cases[] = {
        {307, 1, Align::CENTER, Pivot::CENTER, {3, 0, 7}, {-45, -14, 11}},
        {307, 1, Align::LEFT, Pivot::CENTER, {3, 0, 7}, {-100, -69, -44}},
        {307, 1, Align::RIGHT, Pivot::CENTER, {3, 0, 7}, {10, 41, 66}},
        {307, 1, Align::LEFT, Pivot::LEFT, {3, 0, 7}, {0, 31, 56}},
        {307, 1, Align::CENTER, Pivot::LEFT, {3, 0, 7}, {55, 86, 111}},
        {307, 1, Align::RIGHT, Pivot::RIGHT, {3, 0, 7}, {-90, -59, -34}},
        {307, 1, Align::CENTER, Pivot::RIGHT, {3, 0, 7}, {-145, -114, -89}},
        {7, 3, Align::CENTER, Pivot::CENTER, {0, 0, 7}, {-42, -17, 8}},
        {1234, 3, Align::LEFT, Pivot::LEFT, {1, 2, 3, 4}, {0, 27, 56, 87}},
        {9, 1, Align::RIGHT, Pivot::CENTER, {9}, {62}},
    };
    // An origin away from zero and a scale other than 1 expose a layout that forgets either of
    // them.
    const Vec3 origin{3, 2, 0};
    const float scale = 0.5f;
    for (const Case& c : cases) {
        // Clears the previous case's objects, so every case starts with a new component in an
        // empty scene.
        reset();
        NumberText* t = makeText(origin, {scale, scale, 1});
        t->NumberItem = digitTemplate();
        t->_ListSpriteNumber = widthPictures();
        t->RectSize = {200, 40};
        t->Distance = 5;
        t->Alignment = c.align;
        t->PivotHorizontalAlignment = c.pivot;
        t->LengthNumber = c.length;
        // Called last, because the layout is made from the fields set above.
        t->SetNumberText(c.number);
        const std::string what = std::to_string(c.number) + " with " + describe(c.align, c.pivot);
        EXPECT_EQ(shownDigits(*t), c.digits) << what << ": the pictures in order";
        const auto objects = digits(*t);
        // Stops before the loop indexes both lists together, in case the row has another length.
        ASSERT_EQ(objects.size(), c.lefts.size()) << what << ": one object per digit";
        for (size_t i = 0; i < objects.size(); ++i) {
            const DrawnBox b = drawnBox(*objects[i]);
            // Expected values are converted to world units: for the first case the left edge is 3
            // + 0.5 x -45 = -19.5.
            EXPECT_NEAR(b.left, origin.x + scale * c.lefts[i], 1e-4) << what << ": left edge of digit " << i;
            EXPECT_NEAR(b.width, scale * (20 + 2 * c.digits[i]), 1e-4) << what << ": width of digit " << i;
            EXPECT_NEAR(b.middle, origin.y, 1e-4) << what << ": digit " << i << " centred on the rectangle";
            EXPECT_NEAR(b.height, scale * 40, 1e-4) << what << ": digit " << i << " as tall as the rectangle";
        }
    }
}

TEST_F(DigitFixture, RowEdgesMeetTheRectangleForEveryPivot) {
    // Checks rules instead of listed numbers: the nine pairs of pivot and alignment each have to
    // put one point of the row on the matching point of the rectangle.
    for (Pivot pivot : {Pivot::LEFT, Pivot::CENTER, Pivot::RIGHT}) {
        // The rectangle's edges in the object's units for this pivot.
        const float rectLeft = pivot == Pivot::LEFT ? 0 : pivot == Pivot::RIGHT ? -160 : -80;
        for (Align align : {Align::LEFT, Align::CENTER, Align::RIGHT}) {
            reset();
            NumberText* t = makeText();
            t->NumberItem = digitTemplate();
            t->_ListSpriteNumber = widthPictures({0.2f, 0.9f});
            t->RectSize = {160, 30};
            t->Distance = 3;
            t->Alignment = align;
            t->PivotHorizontalAlignment = pivot;
            t->SetNumberText(5081);
            const auto objects = digits(*t);
            ASSERT_EQ(objects.size(), 4u) << describe(align, pivot) << ": four digits";
            const DrawnBox first = drawnBox(*objects.front()), last = drawnBox(*objects.back());
            // The right end is the last digit's left edge plus its width, without a trailing gap,
            // because the gap belongs between digits only.
            const float rowLeft = first.left, rowRight = last.left + last.width;
            const std::string what = describe(align, pivot);
            if (align == Align::LEFT) {
                EXPECT_NEAR(rowLeft, rectLeft, 1e-4) << what << ": first digit at the left edge";
            } else if (align == Align::RIGHT) {
                EXPECT_NEAR(rowRight, rectLeft + 160, 1e-4) << what << ": last digit ends at the right edge";
            } else {
                EXPECT_NEAR((rowLeft + rowRight) / 2, rectLeft + 80, 1e-4) << what << ": row middle at the centre";
            }
            // Ties the drawing to the measuring: the drawn row must have the width
            // GetSizeNumbers() returns for the same text and the same gap of 3.
            EXPECT_NEAR(rowRight - rowLeft, t->GetSizeNumbers("5081", 3), 1e-4) << what << ": row as wide as measured";
        }
    }
}

TEST_F(DigitFixture, NewValueReplacesEveryOldDigit) {
    NumberText* t = makeText();
    t->NumberItem = digitTemplate();
    t->_ListSpriteNumber = widthPictures();
    t->RectSize = {200, 40};
    t->SetNumberText(1234);
    ASSERT_EQ(digits(*t).size(), 4u) << "expected four digits for 1234";
    // The pointers are copied now because digits() will no longer list these objects once the
    // value has changed.
    const std::vector<engine::SceneObject*> old = digits(*t);

    // Goes through the other setter, which has to replace the row just as SetNumberText() does.
    t->NUMBER(7);
    EXPECT_EQ(t->_NUMBER, "7") << "the shown text";
    EXPECT_EQ(shownDigits(*t), std::vector<int>{7}) << "only the new digit is live";
    // Destruction is deferred: the old objects still exist here and are only marked, so they may
    // be read until endOfFrame() below, and not after it.
    for (engine::SceneObject* o : old) EXPECT_TRUE(o->destroyPending()) << "each old digit is being destroyed";

    // Completes the pending destruction, after which the child count no longer includes the old
    // digits.
    scene().endOfFrame();
    ASSERT_EQ(t->object().childCount(), 1) << "after the frame only the new digit is a child";
    EXPECT_EQ(shownDigits(*t), std::vector<int>{7}) << "and it shows 7";

    // Growing from one digit to two must leave neither the 7 nor a leftover from 1234.
    t->SetNumberText(56);
    scene().endOfFrame();
    EXPECT_EQ(shownDigits(*t), (std::vector<int>{5, 6})) << "a longer value after a shorter one";
    EXPECT_EQ(t->object().childCount(), 2) << "two children for 56";
}

TEST_F(DigitFixture, WithoutTemplateOrPicturesNothingIsCreated) {
    // Captures from before the component exists, so a warning at any point up to the count is
    // included.
    engine::Log::Capture log;
    NumberText* t = makeText();
    t->RectSize = {200, 40};
    t->_ListSpriteNumber = widthPictures();
    t->SetNumberText(12);
    EXPECT_TRUE(digits(*t).empty()) << "no digit objects without a template";
    EXPECT_EQ(t->_NUMBER, "12") << "the text is still taken";
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1) << "the missing template is logged once per component";

    // The same component is given its template late and must then work; the earlier call without
    // one must not disable it for good.
    t->NumberItem = digitTemplate();
    t->_ListSpriteNumber.resize(3);  // pictures for 0, 1 and 2 only
    t->SetNumberText(2590);
    // Of 2, 5, 9 and 0 only 2 and 0 have pictures. The missing ones are skipped without ending the
    // row, so the 0 after them still appears.
    EXPECT_EQ(shownDigits(*t), (std::vector<int>{2, 0})) << "digits without pictures are left out";
}

// The health label as a template: loading its fields, showing _NumStart on creation with the
// game's digit template and pictures.
TEST_F(DigitFixture, TemplateShowsItsStartNumberWithTheDigitPictures) {
    std::string pictures;
    // Joins ten quoted paths for the JSON array below; the comma goes before each entry except the
    // first, which keeps the list valid.
    for (int d = 0; d < 10; ++d) pictures += std::string(d ? ", " : "") + "\"ui/digits/" + std::to_string(d) + ".svg\"";
    writeAsset("templates/Label.json",
               R"({"object": {"name": "Health", "scale": [0.01, 0.01, 1], "components": [
                   {"type": "NumberText", "Alignment": 0, "PivotHorizontalAlignment": 1,
                    "NumberItem": "templates/Digit.json", "_NumStart": 100, "LengthNumber": 1,
                    "Distance": 4, "RectSize": [300, 80], "_ListSpriteNumber": [)" +
                   pictures + "]}]}}");
    // Placed before the load, so that messages from parsing, loading the pictures and
    // instantiating are all counted.
    engine::Log::Capture log;
    auto label = engine::AssetStore::load<engine::Template>("templates/Label.json");
    ASSERT_TRUE(label) << "expected the label template to load";
    // The copy stands at (1, -1) without rotation, and the checks below are relative to that
    // point. The test never calls SetNumberText(), so the 100 can only come from _NumStart.
    engine::SceneObject* o = scene().instantiate(*label, Vec3{1, -1, 0}, engine::Quat{1, 0, 0, 0});
    ASSERT_NE(o, nullptr) << "expected a copy of the label";
    NumberText* t = o->getComponent<NumberText>();
    ASSERT_NE(t, nullptr) << "expected the NumberText on the copy";
    EXPECT_EQ(log.count(engine::LogLevel::Error) + log.count(engine::LogLevel::Warning), 0)
        << "the template and the pictures load cleanly";

    ASSERT_EQ(t->_ListSpriteNumber.size(), 10u) << "ten pictures";
    EXPECT_EQ(t->_NUMBER, "100") << "the start number is shown";
    EXPECT_EQ(shownDigits(*t), (std::vector<int>{1, 0, 0})) << "digits 1, 0, 0";
    const auto objects = digits(*t);
    ASSERT_EQ(objects.size(), 3u) << "three digit objects";
    // The rectangle is 300 x 80 at scale 0.01, so 3 x 0.8 units. Each digit is 0.8 x 3/4 = 0.6
    // wide and the gap is 0.04, which puts the left edges at -0.5, 0.14 and 0.78.
    float x = 1 - 1.5f;  // left edge of the 3-unit-wide rectangle centred on x = 1
    for (size_t i = 0; i < objects.size(); ++i) {
        const DrawnBox b = drawnBox(*objects[i]);
        EXPECT_NEAR(b.height, 0.8f, 1e-4) << "digit " << i << ": 80 units at scale 0.01";
        EXPECT_NEAR(b.width, 0.6f, 1e-4) << "digit " << i << ": the pictures are 3 : 4";
        EXPECT_NEAR(b.left, x, 1e-4) << "digit " << i << ": left aligned, 4 units apart";
        EXPECT_NEAR(b.middle, -1.0f, 1e-4) << "digit " << i << ": on the rectangle's middle";
        x += 0.6f + 0.04f;
        auto* r = objects[i]->getComponent<SpriteRenderer>();
        ASSERT_NE(r, nullptr) << "digit " << i << ": a sprite renderer";
        // A sprite can have a size without a texture, as the ones created with nullptr show, so
        // the box checks alone would not prove that the picture file was read.
        EXPECT_NE(r->sprite->texture(), nullptr) << "digit " << i << ": the picture has its texture";
    }
}

TEST_F(DigitFixture, SmokeSceneShowsItsNumbers) {
    // Started before loading, so that a missing picture or a bad field in the scene shows up as a
    // logged message.
    engine::Log::Capture log;
    ASSERT_TRUE(scene().loadNow("DigitSmoke")) << "expected the digit smoke scene to load";
    EXPECT_EQ(log.count(engine::LogLevel::Error) + log.count(engine::LogLevel::Warning), 0)
        << "the scene, its template and pictures load cleanly";
    // The names have to match the objects in the scene exactly, since find() looks them up by
    // name. The 007 row shows that padding also works with values loaded from a scene.
    struct Row {
        const char* name;
        std::vector<int> digits;
    } rows[] = {{"Left 100", {1, 0, 0}}, {"Centre 2024", {2, 0, 2, 4}}, {"Right 007", {0, 0, 7}}, {"Pivot left 45", {4, 5}}};
    for (const Row& row : rows) {
        engine::SceneObject* o = scene().find(row.name);
        ASSERT_NE(o, nullptr) << "expected the object " << row.name;
        NumberText* t = o->getComponent<NumberText>();
        ASSERT_NE(t, nullptr) << row.name << ": a NumberText";
        EXPECT_EQ(shownDigits(*t), row.digits) << row.name << ": the digits shown";
    }
    // Every frame spans x = -3 to 3; the right-aligned row ends on its right edge.
    const auto right = digits(*scene().find("Right 007")->getComponent<NumberText>());
    // Guards the call to back(), which is undefined on an empty list.
    ASSERT_FALSE(right.empty()) << "expected digits in the right-aligned row";
    const DrawnBox last = drawnBox(*right.back());
    // Only the right end is checked, because a right-aligned row keeps that edge fixed however
    // wide its digits are.
    EXPECT_NEAR(last.left + last.width, 3.0f, 1e-4) << "the right-aligned row ends at its frame's right edge";
}
