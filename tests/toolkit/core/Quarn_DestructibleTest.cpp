// The destructible object: replacement, cropping and update paths with their messages, blur and
// halve through the object, the alpha texture, solid counts and split judgement.
#include <vector>

#include "ToolkitCoreFixture.h"
#include "toolkit/core/Quarn_Fixture.h"

using namespace toolkittest;
using engine::Texture;
using engine::TextureFormat;

namespace {

class DestructibleTest : public ToolkitCoreFixture {};

std::vector<std::uint8_t> Ramp(int n) {
    std::vector<std::uint8_t> v(n);
    for (int i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return v;
}

}  // namespace

TEST_F(DestructibleTest, ReplaceRestartsTheObjectAsANewOriginal) {
    TestDestructible* d = MakeDestructible(4, 4, 255);
    d->SetOrigin(3, 4);
    d->SetShift(1.0f, 2.0f);
    d->SplitDepth = 2;
    const std::vector<std::uint8_t> data = Ramp(6);
    d->ReplaceAlphaWith(data, 3, 2);

    EXPECT_EQ(d->AlphaData(), data) << "the pixels are copied in";
    EXPECT_EQ(d->AlphaWidth(), 3) << "new width";
    EXPECT_EQ(d->AlphaHeight(), 2) << "new height";
    EXPECT_EQ(d->OriginalWidth(), 3) << "the new data is its own original";
    EXPECT_EQ(d->OriginalHeight(), 2) << "the new data is its own original";
    EXPECT_EQ(d->AlphaX(), 0) << "offset reset";
    EXPECT_EQ(d->AlphaY(), 0) << "offset reset";
    EXPECT_EQ(d->AlphaShiftX(), 0.0f) << "shift reset";
    EXPECT_EQ(d->SplitDepth, 0) << "split depth reset";
    EXPECT_FLOAT_EQ(d->ScaleX(), 1.0f / 3.0f) << "density scale is 1 / original width";
    EXPECT_FLOAT_EQ(d->ScaleY(), 0.5f) << "density scale is 1 / original height";
    EXPECT_TRUE(d->IsDirty()) << "the texture must be rebuilt";
    EXPECT_EQ(Log(d)->names, std::vector<std::string>{"OnAlphaTexReplaced"}) << "one replacement message";
}

TEST_F(DestructibleTest, InvalidReplacementClearsButInvalidSubsetAndUpdateAreIgnored) {
    struct Case {
        const char* what;
        int width, height;
        std::size_t length;
    };
    const Case cases[] = {{"negative width", -3, 2, 6}, {"zero height", 3, 0, 6}, {"short array", 3, 3, 8}};
    for (const Case& c : cases) {
        TestDestructible* d = MakeDestructible(4, 4, 200);
        ASSERT_NE(d->AlphaTex(), nullptr) << c.what << ": a texture exists beforehand";
        const std::vector<std::uint8_t> data(c.length, 9);

        d->SubsetAlphaWith(data.data(), data.size(), c.width, c.height, 1, 1);
        EXPECT_EQ(d->AlphaWidth(), 4) << c.what << ": subset ignores invalid input";
        EXPECT_EQ(d->AlphaX(), 0) << c.what << ": subset leaves the offset";
        d->UpdateAlphaWith(data.data(), data.size(), c.width, c.height);
        EXPECT_EQ(d->AlphaData(), std::vector<std::uint8_t>(16, 200)) << c.what << ": update ignores another size";
        EXPECT_TRUE(Log(d)->names.empty()) << c.what << ": ignored input sends nothing";

        d->ReplaceAlphaWith(data.data(), data.size(), c.width, c.height);
        EXPECT_TRUE(d->AlphaData().empty()) << c.what << ": replace clears the data";
        EXPECT_EQ(d->AlphaWidth(), 0) << c.what << ": size 0 x 0";
        EXPECT_FALSE(d->HasTexture()) << c.what << ": and drops the texture";
        EXPECT_TRUE(Log(d)->names.empty()) << c.what << ": clearing sends no message";
    }
    TestDestructible* d = MakeDestructible(2, 2, 1);
    d->ReplaceAlphaWith(static_cast<Texture*>(nullptr));
    EXPECT_TRUE(d->AlphaData().empty()) << "an absent texture clears the data";
    TestDestructible* e = MakeDestructible(2, 2, 1);
    e->ReplaceAlphaWith(static_cast<engine::Sprite*>(nullptr));
    EXPECT_TRUE(e->AlphaData().empty()) << "an absent sprite clears the data";
}

TEST_F(DestructibleTest, SubsetMovesTheOffsetAndKeepsTheOriginal) {
    TestDestructible* d = MakeDestructible(10, 10, 255);
    d->SetOrigin(1, 2);
    d->SetShift(1.0f, 0.0f);
    const std::vector<std::uint8_t> crop = Ramp(9);
    d->SubsetAlphaWith(crop, 3, 3, 4, 5);
    EXPECT_EQ(d->AlphaX(), 5) << "1 + 4";
    EXPECT_EQ(d->AlphaY(), 7) << "2 + 5";
    EXPECT_EQ(d->AlphaWidth(), 3) << "the crop's width";
    EXPECT_EQ(d->OriginalWidth(), 10) << "the piece still knows its original image";
    EXPECT_EQ(d->AlphaShiftX(), 1.0f) << "shifts stay";
    EXPECT_EQ(d->AlphaData(), crop) << "the crop's pixels";
    EXPECT_EQ(Log(d)->names, std::vector<std::string>{"OnAlphaTexReplaced"}) << "one replacement message";

    const std::vector<std::uint8_t> same = Ramp(9);
    const std::uint8_t* before = d->AlphaData().data();
    d->UpdateAlphaWith(std::vector<std::uint8_t>(9, 77), 3, 3);
    EXPECT_EQ(d->AlphaData().data(), before) << "an array of the same length is reused";
    EXPECT_EQ(d->AlphaData(), std::vector<std::uint8_t>(9, 77)) << "update of the same size copies";
    EXPECT_EQ(Log(d)->names.size(), 2u) << "update sends its own replacement message";
}

TEST_F(DestructibleTest, BlurIsTheThreeByThreeMeanThroughTheObject) {
    TestDestructible* d = MakeDestructible(3, 3, 255);
    d->BlurAlphaTex();
    // Horizontal pass: rows become 170 255 170; the vertical pass then averages with 0 outside.
    const std::vector<std::uint8_t> expected = {113, 170, 113, 170, 255, 170, 113, 170, 113};
    EXPECT_EQ(d->AlphaData(), expected) << "blurred values";
    EXPECT_EQ(Log(d)->names, std::vector<std::string>{"OnAlphaTexReplaced"}) << "blur is a replacement";
    Texture* t = d->AlphaTex();
    ASSERT_NE(t, nullptr) << "a texture after the rebuild";
    EXPECT_EQ(std::vector<std::uint8_t>(t->bytes().begin(), t->bytes().end()), expected)
        << "the rebuilt texture holds the blurred bytes";

    TestDestructible* empty = MakeDestructible(2, 2, 0, "Empty");
    empty->DestroyAlphaTex();
    empty->BlurAlphaTex();
    empty->HalveAlphaTex();
    EXPECT_TRUE(empty->AlphaData().empty()) << "nothing to blur or halve stays nothing";
    EXPECT_TRUE(Log(empty)->names.empty()) << "and sends nothing";
}

TEST_F(DestructibleTest, HalveHalvesSizesOffsetsAndRecordsOddShifts) {
    TestDestructible* d = MakeDestructible(5, 4, 0);
    // Distinct corner values: Resize to 2 x 2 samples exactly the source's corners.
    d->FastSetAlpha(0, 0, 10);
    d->FastSetAlpha(4, 0, 20);
    d->FastSetAlpha(0, 3, 30);
    d->FastSetAlpha(4, 3, 40);
    d->SetOrigin(3, 5);
    d->HalveAlphaTex();
    EXPECT_EQ(d->AlphaWidth(), 2) << "5 / 2";
    EXPECT_EQ(d->AlphaHeight(), 2) << "4 / 2";
    EXPECT_EQ(d->OriginalWidth(), 2) << "original halved too";
    EXPECT_EQ(d->OriginalHeight(), 2) << "original halved too";
    EXPECT_EQ(d->AlphaX(), 1) << "3 / 2";
    EXPECT_EQ(d->AlphaY(), 2) << "5 / 2";
    EXPECT_EQ(d->AlphaShiftX(), 1.0f) << "the odd width leaves a shift of 1";
    EXPECT_EQ(d->AlphaShiftY(), 0.0f) << "an even height leaves none";
    EXPECT_EQ(d->AlphaData(), (std::vector<std::uint8_t>{10, 20, 30, 40})) << "bilinear resize keeps the corners";
    EXPECT_FLOAT_EQ(d->ScaleX(), 0.5f) << "density scale follows the halved original";
    EXPECT_EQ(Log(d)->names, std::vector<std::string>{"OnAlphaTexReplaced"}) << "halving is a replacement";

    d->ReplaceAlphaWith(std::vector<std::uint8_t>(6 * 6, 200), 6, 6);
    d->SetShift(1.0f, 0.0f);
    d->HalveAlphaTex();
    EXPECT_EQ(d->AlphaShiftX(), 2.0f) << "earlier shifts double, an even width adds none";
}

TEST_F(DestructibleTest, AlphaTextureIsAnAlphaCopyMarkedNotToBeSaved) {
    TestDestructible* d = MakeDestructible(3, 2, 0);
    const std::vector<std::uint8_t> data = Ramp(6);
    d->ReplaceAlphaWith(data, 3, 2);
    Texture* t = d->AlphaTex();
    ASSERT_NE(t, nullptr) << "texture built on demand";
    EXPECT_EQ(t->format(), TextureFormat::Alpha8) << "8-bit alpha format";
    EXPECT_EQ(t->width(), 3) << "alpha width";
    EXPECT_EQ(t->height(), 2) << "alpha height";
    EXPECT_EQ(t->hideFlags(), engine::HideFlags::DontSave) << "hide flags 52";
    EXPECT_EQ(t->filter(), engine::FilterMode::Bilinear) << "bilinear unless Binary";
    EXPECT_FLOAT_EQ(t->getPixel(1, 1).a, data[4] / 255.0f) << "pixel (1, 1) holds entry 1 + 1 x 3";
    EXPECT_FALSE(d->IsDirty()) << "clean after the rebuild";
    EXPECT_EQ(d->AlphaTex(), t) << "no rebuild while nothing changed";

    d->Binary = true;
    EXPECT_EQ(d->AlphaTex()->filter(), engine::FilterMode::Point) << "Binary switches to point filtering";
    d->MarkAsDirty();
    Texture* rebuilt = d->AlphaTex();
    EXPECT_NE(rebuilt, t) << "a dirty texture is replaced by a new one";
    frame();
    EXPECT_EQ(d->AlphaTex(), rebuilt) << "the new texture survives the frame";

    d->DestroyAlphaTex();
    EXPECT_EQ(d->AlphaTex(), nullptr) << "no texture without data";
    EXPECT_EQ(d->OriginalWidth(), 3) << "destroying keeps the original size";
}

TEST_F(DestructibleTest, SolidPixelsCountFrom128AndAreCachedUntilAChange) {
    TestDestructible* d = MakeDestructible(4, 1, 0);
    d->ReplaceAlphaWith(std::vector<std::uint8_t>{127, 128, 255, 0}, 4, 1);
    EXPECT_EQ(d->SolidPixelCount(), 2) << "128 counts, 127 does not";
    d->RecalculateOriginalSolidPixelCount();
    EXPECT_EQ(d->OriginalSolidPixelCount(), 2) << "original count taken from the current count";
    d->FastSetAlpha(0, 0, 200);
    EXPECT_EQ(d->SolidPixelCount(), 2) << "a raw write leaves the cached count";
    d->MarkAsDirty();
    EXPECT_EQ(d->SolidPixelCount(), 3) << "marking dirty recounts";
    EXPECT_FLOAT_EQ(d->SolidPixelRatio(), 1.5f) << "3 of an original 2";
    d->RecalculateOriginalSolidPixelCount();
    d->ReplaceAlphaWith(std::vector<std::uint8_t>{0, 0, 0, 0}, 4, 1);
    EXPECT_EQ(d->SolidPixelCount(), 0) << "replacement clears the cache";
    d->DestroyAlphaTex();
    EXPECT_EQ(d->SolidPixelCount(), 0) << "no data, no solid pixels";
}

TEST_F(DestructibleTest, SolidCountOverLargeImagesCountsEveryByte) {
    // Long runs of solid bytes fill the counter lanes to their limit; odd lengths leave a tail.
    struct Case {
        const char* what;
        int width, height;
        int period;  ///< every period-th pixel is 128, the rest 127
    };
    const Case cases[] = {{"all solid", 2048, 1024, 1}, {"every third", 101, 53, 3}, {"every 255th", 4099, 3, 255}};
    for (const Case& c : cases) {
        const int n = c.width * c.height;
        std::vector<std::uint8_t> data(n, 127);
        int solid = 0;
        for (int i = 0; i < n; i += c.period, ++solid) data[i] = c.period == 1 ? 255 : 128;
        TestDestructible* d = MakeDestructible(1, 1, 0);
        d->ReplaceAlphaWith(data, c.width, c.height);
        EXPECT_EQ(d->SolidPixelCount(), solid) << c.what;
    }
}

TEST_F(DestructibleTest, SplitJudgement) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> counts;
        int index;
        bool valid;
    };
    const Case cases[] = {
        {"a crumb below the threshold", {500, 40}, 1, true},
        {"a large piece beside crumbs only", {500, 10, 49}, 0, false},
        {"a large piece beside another large one", {500, 60}, 0, true},
        {"exactly the threshold counts as large", {50, 50}, 1, true},
        {"an index outside the counts", {500, 60}, 2, false},
    };
    for (const Case& c : cases) {
        TestDestructible* d = MakeDestructible(2, 2, 255);
        d->SplitDepth = 3;
        Quarn_SplitData split;
        split.Index = c.index;
        split.IsClone = c.index > 0;
        split.SolidPixelCounts = c.counts;
        Quarn_Helper::SendToHierarchy(&d->object(), "OnDestructibleSplit", &split);
        EXPECT_EQ(d->SplitDepth, c.valid ? 4 : 3) << c.what << ": split depth";
        EXPECT_EQ(Log(d)->validSplits, c.valid ? 1 : 0) << c.what << ": valid-split message";
    }
    Quarn_SplitData counts;
    counts.SolidPixelCounts = {50, 49, 51, 0};
    EXPECT_EQ(counts.SolidPixelThresholdTotal(50), 2) << "entries of at least 50";
}

TEST_F(DestructibleTest, AddFixtureMakesAChildNamedFixture) {
    TestDestructible* d = MakeDestructible(2, 2, 255);
    Quarn_Fixture* f = d->AddFixture();
    ASSERT_NE(f, nullptr) << "a fixture component";
    EXPECT_EQ(f->object().name(), "Fixture") << "on an object named Fixture";
    EXPECT_EQ(f->object().parent(), &d->object()) << "under the destructible's object";
    EXPECT_EQ(f->object().transform().localPosition(), engine::Vec3(0.0f)) << "at the object's origin";
}

TEST_F(DestructibleTest, RegistryFollowsEnablingOrder) {
    TestDestructible* a = MakeDestructible(1, 1, 1, "A");
    TestDestructible* b = MakeDestructible(1, 1, 1, "B");
    EXPECT_EQ(Quarn_Destructible::Destructibles, (std::vector<Quarn_Destructible*>{a, b})) << "enabling order";
    a->setEnabled(false);
    EXPECT_EQ(Quarn_Destructible::Destructibles, (std::vector<Quarn_Destructible*>{b})) << "disabled leaves";
    a->setEnabled(true);
    EXPECT_EQ(Quarn_Destructible::Destructibles, (std::vector<Quarn_Destructible*>{b, a})) << "re-enabled goes last";
    b->object().setActive(false);
    EXPECT_EQ(Quarn_Destructible::Destructibles, (std::vector<Quarn_Destructible*>{a})) << "inactive object leaves";
    engine::Scene::active().destroy(&a->object());
    frame();
    EXPECT_TRUE(Quarn_Destructible::Destructibles.empty()) << "destroyed object leaves";
}
