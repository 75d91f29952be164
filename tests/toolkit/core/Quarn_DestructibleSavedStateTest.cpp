// The saved alpha state survives cloning and a template file round trip; the alpha texture never
// travels and is rebuilt from the data on first use.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ToolkitCoreFixture.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"

using namespace toolkittest;
namespace fs = std::filesystem;

namespace {

// Gives each test a template directory of its own and makes it the only asset root, so that a
// template written by the test can be loaded back by its relative path.
class SavedStateTest : public ToolkitCoreFixture {
protected:
    void SetUp() override {
        ToolkitCoreFixture::SetUp();
        // The process id and the test name keep runs that happen at the same time from sharing or
        // deleting each other's files.
        dir = fs::temp_directory_path() /
              ("quarn-saved-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "templates");
        // The roots are global to the asset store, so the old ones are kept here and put back in
        // TearDown for later tests.
        oldRoots = engine::AssetStore::roots();
        engine::AssetStore::setRoots({dir.string()});
    }
    void TearDown() override {
        engine::AssetStore::setRoots(oldRoots);
        ToolkitCoreFixture::TearDown();
        // Deleted last, once the asset store no longer points at the directory.
        fs::remove_all(dir);
    }

    fs::path dir;
    std::vector<std::string> oldRoots;

    /// A destructible that has been through a replacement, a stamp, a crop and a halving.
    TestDestructible* Worked() {
        // A field still at its default would compare equal even if the copy lost it. The steps
        // therefore change pixels, size, offset and settings before anything is saved.
        TestDestructible* d = MakeDestructible(9, 7, 240);
        d->FastSetAlpha(2, 3, 10);
        d->MarkAsDirty();
        d->Stamp(RectMatrix(0.0f, 0.0f, 3.0f, 3.0f), SolidTexture(2, 2, 128), 1.0f);
        d->RecalculateOriginalSolidPixelCount();
        std::vector<std::uint8_t> crop(8 * 6);
        // Each pixel gets a different value, so shifted or reordered data cannot pass unnoticed.
        // The largest is 47 x 5 = 235, which still fits in a byte.
        for (std::size_t i = 0; i < crop.size(); ++i) crop[i] = static_cast<std::uint8_t>(i * 5);
        d->SubsetAlphaWith(crop, 8, 6, 1, 1);
        d->HalveAlphaTex();
        d->Indestructible = true;
        d->Binary = true;
        d->SplitDepth = 4;
        d->MinSplitPixels = 17;
        (void)d->SolidPixelCount();
        return d;
    }

    // Compares through the public getters and leaves AlphaTex() alone, because that call builds a
    // missing texture and would spoil later checks that none exists.
    static void ExpectSameState(TestDestructible* a, TestDestructible* b, const char* how) {
        EXPECT_EQ(b->AlphaData(), a->AlphaData()) << how << ": alpha data";
        EXPECT_EQ(b->AlphaWidth(), a->AlphaWidth()) << how << ": alpha width";
        EXPECT_EQ(b->AlphaHeight(), a->AlphaHeight()) << how << ": alpha height";
        EXPECT_EQ(b->AlphaX(), a->AlphaX()) << how << ": alpha x";
        EXPECT_EQ(b->AlphaY(), a->AlphaY()) << how << ": alpha y";
        EXPECT_EQ(b->AlphaShiftX(), a->AlphaShiftX()) << how << ": shift x";
        EXPECT_EQ(b->AlphaShiftY(), a->AlphaShiftY()) << how << ": shift y";
        EXPECT_EQ(b->OriginalWidth(), a->OriginalWidth()) << how << ": original width";
        EXPECT_EQ(b->OriginalHeight(), a->OriginalHeight()) << how << ": original height";
        EXPECT_EQ(b->OriginalSolidPixelCount(), a->OriginalSolidPixelCount()) << how << ": original count";
        EXPECT_EQ(b->ScaleX(), a->ScaleX()) << how << ": density scale x";
        EXPECT_EQ(b->ScaleY(), a->ScaleY()) << how << ": density scale y";
        EXPECT_EQ(b->Indestructible, a->Indestructible) << how << ": Indestructible";
        EXPECT_EQ(b->Binary, a->Binary) << how << ": Binary";
        EXPECT_EQ(b->SplitDepth, a->SplitDepth) << how << ": SplitDepth";
        EXPECT_EQ(b->MinSplitPixels, a->MinSplitPixels) << how << ": MinSplitPixels";
        EXPECT_EQ(b->SolidPixelCount(), a->SolidPixelCount()) << how << ": solid count";
    }
};

}  // namespace

TEST_F(SavedStateTest, CloneCopiesTheAlphaStateButNotTheTexture) {
    TestDestructible* source = Worked();
    // The source must own a texture first. Otherwise its absence on the clone would prove nothing.
    ASSERT_NE(source->AlphaTex(), nullptr) << "the source has a texture";
    engine::SceneObject* copy = Quarn_Helper::CloneSceneObject(&source->object());
    auto* d = copy->getComponent<TestDestructible>();
    ASSERT_NE(d, nullptr) << "the clone carries the destructible";
    // This has to come before the AlphaTex() call below, which creates the texture.
    EXPECT_FALSE(d->HasTexture()) << "the texture is not copied";
    ExpectSameState(source, d, "clone");
    // Equal contents were checked just above; different addresses show a deep copy, so cutting one
    // object leaves the other's pixels alone.
    EXPECT_NE(d->AlphaData().data(), source->AlphaData().data()) << "the clone owns its own array";
    engine::Texture* rebuilt = d->AlphaTex();
    ASSERT_NE(rebuilt, nullptr) << "first use rebuilds the texture";
    EXPECT_NE(rebuilt, source->AlphaTex()) << "a texture of its own";
    // The alpha texture stores one byte per pixel, so its bytes can be compared with the data
    // directly.
    EXPECT_EQ(std::vector<std::uint8_t>(rebuilt->bytes().begin(), rebuilt->bytes().end()), d->AlphaData())
        << "rebuilt from the copied data";
    EXPECT_EQ(rebuilt->filter(), engine::FilterMode::Point) << "the copied Binary flag applies";
    EXPECT_EQ(Quarn_Destructible::Destructibles.size(), 2u) << "the enabled clone joins the registry";
}

TEST_F(SavedStateTest, TemplateFileRoundTripKeepsTheAlphaState) {
    TestDestructible* source = Worked();
    (void)source->AlphaTex();
    const engine::Json doc = engine::SceneFile::saveTemplate(source->object());
    const std::string text = doc.dump();
    EXPECT_NE(text.find("\"alphaData\""), std::string::npos) << "the data is written";
    EXPECT_NE(text.find("\"cachedSolidPixelCount\""), std::string::npos) << "the cache is written";
    // The needle leaves out the opening quote, so a longer key that merely ends in alphaTex is
    // caught too.
    EXPECT_EQ(text.find("alphaTex\""), std::string::npos) << "the texture is never written";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the load below reads it.
    std::ofstream(dir / "templates" / "Piece.json") << text;

    engine::Ref<engine::Template> t = engine::AssetStore::load<engine::Template>("templates/Piece.json");
    ASSERT_TRUE(t) << "the written template loads";
    auto* stored = t->root()->getComponent<TestDestructible>();
    ASSERT_NE(stored, nullptr) << "the template holds the destructible";
    // The one entry is the source. A registered template copy would be reached by calls that go
    // through the registry, although it is not part of the scene.
    EXPECT_EQ(Quarn_Destructible::Destructibles.size(), 1u) << "a template's copy never joins the registry";

    engine::SceneObject* made = scene().instantiate(*t);
    auto* d = made->getComponent<TestDestructible>();
    ASSERT_NE(d, nullptr) << "the instance carries the destructible";
    EXPECT_FALSE(d->HasTexture()) << "no texture until first use";
    ExpectSameState(source, d, "template");
    std::uint8_t alpha = 0;
    // Without a sprite mapping, world point (0.5, 0.5) is the middle of pixel (0, 0), hence the
    // comparison with that pixel of the source.
    EXPECT_TRUE(d->GetAlpha(engine::Vec2(0.5f, 0.5f), alpha)) << "look-ups work on the loaded data";
    EXPECT_EQ(alpha, source->FastGetAlpha(0, 0)) << "same pixel as the source";
}
