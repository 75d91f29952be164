// Textures on the CPU: per-pixel and bulk access in both formats, clamped reads, bilinear
// sampling, changed-row tracking and uploads (counted by the null device), and image loading.
#include <SDL.h>
#include <SDL_image.h>

#include "RenderHeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Texture.h"

namespace engine::test {

namespace {
class RenderTextureTest : public RenderHeadlessFixture {};

// Checks one channel at a time with non-fatal expectations, so a wrong colour reports each channel
// that is off. A tolerance of 0 demands exact equality.
void expectColor(const Color& got, const Color& want, float tol, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tol) << what << ": red";
    EXPECT_NEAR(got.g, want.g, tol) << what << ": green";
    EXPECT_NEAR(got.b, want.b, tol) << what << ": blue";
    EXPECT_NEAR(got.a, want.a, tol) << what << ": alpha";
}
}  // namespace

TEST_F(RenderTextureTest, PixelsRoundTripInBothFormats) {
    Texture rgba(4, 3, TextureFormat::RGBA8);
    rgba.setPixel(2, 1, Color(0.2f, 0.4f, 0.6f, 0.8f));
    // The tolerance is half a byte step, the largest error that rounding a channel to the nearest
    // of 255 steps can leave.
    expectColor(rgba.getPixel(2, 1), Color(0.2f, 0.4f, 0.6f, 0.8f), 0.5f / 255.0f, "RGBA8 keeps each channel to 1/255");
    expectColor(rgba.getPixel(1, 1), Color::clear(), 0.0f, "an untouched RGBA8 pixel is clear");

    Texture alpha(4, 3, TextureFormat::Alpha8);
    alpha.setPixel(3, 2, Color(0.3f, 0.7f, 0.1f, 0.5f));
    // Alpha8 holds one byte per pixel, so pixel (3, 2) of a 4-wide texture is byte 2 * 4 + 3 = 11.
    // Alpha 0.5 becomes 127.5 and rounds up to 128; truncation would give 127.
    EXPECT_EQ(alpha.bytes()[2 * 4 + 3], 128) << "expected an Alpha8 write to keep only the rounded alpha";
    // Writes the stored byte directly, so the read below is tested apart from the rounding in
    // setPixel.
    alpha.bytes()[0] = 37;
    EXPECT_EQ(alpha.getPixel(0, 0).a, 37.0f / 255.0f) << "expected Alpha8 reads to give exactly byte / 255";
    expectColor(alpha.getPixel(3, 2), Color(1, 1, 1, 128.0f / 255.0f), 0.0f, "Alpha8 reads as white with its opacity");
}

TEST_F(RenderTextureTest, ReadsClampAndWritesOutsideAreIgnored) {
    Texture t(3, 2);
    t.setPixel(0, 1, Color(1, 0, 0, 1));
    t.setPixel(2, 0, Color(0, 0, 1, 1));
    // Clears the rows marked by the two writes above; otherwise the pending-changes check at the
    // end could not tell them from the ignored writes.
    t.apply();
    struct Case { int x, y; Color want; };
    // Each axis clamps on its own: (-5, 1) reads (0, 1), (0, 9) also reads (0, 1), and (7, -3)
    // reads (2, 0).
    const Case cases[] = {{-5, 1, Color(1, 0, 0, 1)}, {0, 9, Color(1, 0, 0, 1)}, {7, -3, Color(0, 0, 1, 1)}};
    for (const Case& c : cases)
        expectColor(t.getPixel(c.x, c.y), c.want, 0.0f,
                    "read at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") clamps to the edge");
    const std::vector<Pixel32> before = t.getPixels32();
    // One write just past each edge: left, right (x equal to the width), top (y equal to the
    // height) and bottom. White is stored nowhere in the texture, so a write that clamped like a
    // read would show up in the comparison.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) t.setPixel(x, y, Color::white());
    EXPECT_EQ(t.getPixels32(), before) << "expected writes outside the texture to change nothing";
    EXPECT_FALSE(t.hasPendingChanges()) << "expected writes outside the texture to mark no rows";
}

TEST_F(RenderTextureTest, BulkReadsAndWritesGoRowByRowFromTheBottom) {
    Texture t(3, 2);
    std::vector<Pixel32> px(6);
    // Red is ten times the list index, so a pixel's colour tells which entry it came from.
    for (int i = 0; i < 6; ++i) px[i] = {static_cast<std::uint8_t>(i * 10), 0, 0, 255};
    t.setPixels32(px);
    // Pixel (1, 1) is entry 1 * 3 + 1 = 4, hence red 40.
    EXPECT_NEAR(t.getPixel(1, 1).r, 40 / 255.0f, 1e-6f) << "expected entry y * width + x at pixel (x, y)";
    EXPECT_EQ(t.getPixels32(), px) << "expected the bulk read to give back what was written";

    Log::Capture log;
    // A 3 x 2 texture needs six entries. With five, nothing is copied, not even the rows that
    // would fit.
    t.setPixels32(std::vector<Pixel32>(5));
    EXPECT_EQ(t.getPixels32(), px) << "expected a pixel list of the wrong size to be ignored";
    EXPECT_TRUE(log.contains(LogLevel::Warning, "pixels given")) << "expected the wrong size to be logged";

    Texture a(2, 1, TextureFormat::Alpha8);
    a.setPixels32(std::vector<Pixel32>{{9, 9, 9, 200}, {0, 0, 0, 7}});
    EXPECT_EQ(a.getPixels32(), (std::vector<Pixel32>{{255, 255, 255, 200}, {255, 255, 255, 7}}))
        << "expected Alpha8 to keep the alphas and read as white";
}

TEST_F(RenderTextureTest, BilinearSamplesBlendBetweenTexelCentres) {
    Texture t(2, 1);
    t.setPixel(0, 0, Color(0, 0, 0, 1));
    t.setPixel(1, 0, Color(1, 1, 1, 1));
    struct Case { float u; float grey; };
    // With two texels the centres lie at u = 0.25 and 0.75, where a sample is the pure texel.
    // Between them the blend is u * 2 - 0.5, so 0.625 gives 0.75. Beyond the centres the edge
    // texel holds, however far out u goes.
    const Case cases[] = {{0.25f, 0.0f}, {0.5f, 0.5f}, {0.625f, 0.75f}, {0.75f, 1.0f}, {-3.0f, 0.0f}, {4.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(t.getPixelBilinear(c.u, 0.5f).r, c.grey, 1e-5f) << "expected grey " << c.grey << " at u = " << c.u;
}

TEST_F(RenderTextureTest, ApplyUploadsOnlyTheChangedRowSpanOnce) {
    DeviceStats& stats = Display::device().stats();
    Texture t(16, 12, TextureFormat::Alpha8);
    // Starts the counters from zero after construction, so only the apply below is measured.
    stats.reset();
    t.apply();
    EXPECT_EQ(stats.uploadCalls, 1) << "expected the first apply to upload once";
    EXPECT_EQ(stats.uploadedRows, 12) << "expected the first apply to upload every row";

    struct Step {
        std::vector<int> rows;  // rows written before the apply
        int uploads, uploadedRows;
    };
    // Steps run in order on one texture, and each relies on the apply before it having cleared the
    // marks. Rows 3 and 9 go up as one span, 9 - 3 + 1 = 7 rows, including the untouched ones
    // between. Rows 11 and 0 show that the order of writing does not matter, and an empty step
    // uploads nothing.
    const Step steps[] = {{{3}, 1, 1}, {{3, 9}, 1, 7}, {{}, 0, 0}, {{11, 0}, 1, 12}, {{5, 5, 5}, 1, 1}};
    for (const Step& s : steps) {
        stats.reset();
        for (int r : s.rows) t.setPixel(2, r, Color::white());
        t.apply();
        EXPECT_EQ(stats.uploadCalls, s.uploads) << "expected " << s.uploads << " upload(s) after writing "
                                                << s.rows.size() << " row(s)";
        EXPECT_EQ(stats.uploadedRows, s.uploadedRows) << "expected the span of the written rows to go up";
    }

    stats.reset();
    // The marks clamp to rows 0..1 and 10..11 and merge into one span, 0..11, which is all 12
    // rows.
    t.markRowsChanged(-4, 1);
    t.markRowsChanged(10, 40);
    EXPECT_EQ(t.changedFirstRow(), 0) << "expected marks clamped to the first row";
    EXPECT_EQ(t.changedLastRow(), 11) << "expected marks clamped to the last row";
    t.apply();
    EXPECT_EQ(stats.uploadedRows, 12) << "expected the clamped span uploaded";
}

TEST_F(RenderTextureTest, ANewDeviceOrSizeUploadsEverythingAgain) {
    Texture t(8, 8);
    t.apply();
    RenderDevice::setCurrent(std::make_unique<NullDevice>());
    // Taken after the switch, since the counters belong to the device that is current now.
    DeviceStats& fresh = RenderDevice::current().stats();
    // Only row 0 changes, so a count of 8 below can come only from a whole upload, not from the
    // changed span.
    t.setPixel(0, 0, Color::white());
    // Asking for the device texture is enough to upload; no apply is needed first.
    t.deviceTexture();
    EXPECT_EQ(fresh.uploadedRows, 8) << "expected a texture from another device to go up whole";
    fresh.reset();
    t.reinitialize(4, 6, TextureFormat::Alpha8);
    // Pixel (3, 5) is the far corner of the new 4 x 6 size, so the read also depends on the new
    // dimensions being in force.
    EXPECT_EQ(t.getPixel(3, 5).a, 0.0f) << "expected a reinitialised texture to be clear";
    t.apply();
    EXPECT_EQ(fresh.uploadedRows, 6) << "expected a reinitialised texture to go up whole";
}

TEST_F(RenderTextureTest, UnreadableTexturesReadClearAndWarnOnce) {
    Texture t(2, 2);
    t.fill(Color::white());
    // Made unreadable after the white fill, so a clear result comes from the flag and not from
    // empty pixels.
    t.setReadable(false);
    Log::Capture log;
    EXPECT_EQ(t.getPixel(0, 0), Color::clear()) << "expected an unreadable texture to read clear";
    // A second read at another pixel: the warning is given once for the texture, not once per
    // pixel.
    t.getPixel(1, 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "expected one warning for repeated reads";
}

TEST_F(RenderTextureTest, ImagesLoadAsTexturesWithRowZeroAtTheBottom) {
    // A PNG whose top row is red and bottom row blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Pixel32*>(s->pixels);
    px[0] = px[1] = {255, 0, 0, 255};
    // SDL rows are pitch bytes apart, which may be more than width * 4, so the second row is found
    // by stepping in bytes.
    auto* second = reinterpret_cast<Pixel32*>(static_cast<std::uint8_t*>(s->pixels) + s->pitch);
    second[0] = second[1] = {0, 0, 255, 255};
    // The name x is only there to get the folder path; the folder must exist before the PNG can be
    // saved into it.
    std::filesystem::create_directories(std::filesystem::path(assetFile("img/x")).parent_path());
    ASSERT_EQ(IMG_SavePNG(s, assetFile("img/two.png").c_str()), 0) << "expected the test image to be written";
    SDL_FreeSurface(s);
    Ref<Texture> png = AssetStore::load<Texture>("img/two.png");
    ASSERT_TRUE(png) << "expected the PNG to load";
    expectColor(png->getPixel(0, 0), Color(0, 0, 1, 1), 0.0f, "the image's bottom row is row 0");
    expectColor(png->getPixel(1, 1), Color(1, 0, 0, 1), 0.0f, "the image's top row is the last row");

    // SVG y runs downwards, so a rectangle 10 high in a 20-high image fills the upper half.
    writeAsset("img/bar.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                              R"(<rect width="40" height="10" fill="#00ff00"/></svg>)");
    struct Case { const char* path; int w, h; };
    // One given dimension scales the other to keep the 2:1 shape. With both given the image fits
    // inside the box: the smaller of 16 / 40 and 16 / 20 is 0.4, giving 16 x 8.
    const Case cases[] = {{"img/bar.svg", 40, 20}, {"img/bar.svg?w=80", 80, 40}, {"img/bar.svg?h=10", 20, 10},
                          {"img/bar.svg?w=16&h=16", 16, 8}};
    for (const Case& c : cases) {
        Ref<Texture> t = AssetStore::load<Texture>(c.path);
        ASSERT_TRUE(t) << "expected " << c.path << " to load";
        EXPECT_EQ(t->width(), c.w) << c.path << ": expected the raster width asked for";
        EXPECT_EQ(t->height(), c.h) << c.path << ": expected the raster height asked for";
    }
    Ref<Texture> bar = AssetStore::load<Texture>("img/bar.svg?format=alpha&filter=point");
    ASSERT_TRUE(bar) << "expected the alpha-format SVG to load";
    EXPECT_EQ(bar->format(), TextureFormat::Alpha8) << "expected the format option to apply";
    EXPECT_EQ(bar->filter(), FilterMode::Point) << "expected the filter option to apply";
    // Rows count from the bottom, so row 15 of 20 lies in the filled upper half and row 5 in the
    // empty lower one.
    EXPECT_EQ(bar->getPixel(5, 15).a, 1.0f) << "expected the filled upper half opaque";
    EXPECT_EQ(bar->getPixel(5, 5).a, 0.0f) << "expected the empty lower half clear";
}

}  // namespace engine::test
