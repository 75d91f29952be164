// Texture changes reach the device as one upload of only the changed rows, and the drawn picture
// shows exactly those rows changed.
#include "RenderFixture.h"
#include "engine/render/Materials.h"
#include "engine/render/PropertyBlock.h"

namespace engine::test {

namespace {

// Holds the alpha mask whose changes the tests count. Each test calls drawMaskedSquare first and
// then resets the device's counters.
class RenderUploadTest : public RenderFixture {
protected:
    // A white sprite shown at one frame pixel per texel (128 x 128 at the frame's centre: x 96..223,
    // y 56..183), masked by a solid 128 x 128 alpha texture.
    Texture* drawMaskedSquare() {
        makeCamera(1.2f);
        SpriteRenderer* r = makeSprite(solidTexture(128, 128, Color::white()), {0, 0, 0}, 100.0f);
        alpha_ = Texture::create(128, 128, TextureFormat::Alpha8);
        // With point filtering each frame row shows exactly one mask row; blending would let a
        // cleared row darken its neighbours.
        alpha_->setFilter(FilterMode::Point);
        alpha_->fill(Color::white());
        r->setSharedMaterial(Materials::alphaMask());
        PropertyBlock b;
        b.setTexture("_AlphaTex", alpha_);
        r->setPropertyBlock(b);
        // This frame gets the first full upload of both textures out of the way, so that later
        // counts contain only a test's own changes.
        frame();
        return alpha_;
    }
    // Texture row 0 lies on frame row 56, so row 40 is read at frame row 96.
    static int rowOnScreen(int textureRow) { return 56 + textureRow; }
    Texture* alpha_ = nullptr;
};

}  // namespace

TEST_F(RenderUploadTest, ChangingOneAlphaRowUploadsOnlyThatRow) {
    Texture* alpha = drawMaskedSquare();
    DeviceStats& stats = Display::device().stats();
    stats.reset();
    // The 128 separate writes change only the texture's own bytes; they reach the device together
    // at apply.
    for (int x = 0; x < 128; ++x) alpha->setPixel(x, 40, Color::clear());
    alpha->apply();
    EXPECT_EQ(stats.uploadCalls, 1) << "expected one upload for one changed row";
    EXPECT_EQ(stats.uploadedRows, 1) << "expected only the changed row to be uploaded";
    EXPECT_EQ(stats.uploadedBytes, 128) << "expected one row of 128 one-byte texels";

    frame();
    EXPECT_EQ(stats.uploadCalls, 1) << "expected drawing an applied texture to upload nothing more";
    EXPECT_TRUE(near(pixel(150, rowOnScreen(40)), Pixel32{0, 0, 0, 255}))
        << "expected the cleared row to show the background, got " << str(pixel(150, rowOnScreen(40)));
    // Rows 39 and 41 would reveal an upload that is off by one, rows 0 and 127 one that disturbs
    // the rest of the picture.
    for (int row : {39, 41, 0, 127})
        EXPECT_TRUE(near(pixel(150, rowOnScreen(row)), Pixel32{255, 255, 255, 255}))
            << "expected untouched row " << row << " to stay solid, got " << str(pixel(150, rowOnScreen(row)));
}

TEST_F(RenderUploadTest, RowsChangedApartUploadTheirSpanOnce) {
    Texture* alpha = drawMaskedSquare();
    DeviceStats& stats = Display::device().stats();
    stats.reset();
    alpha->setPixel(5, 10, Color::clear());
    // The changed rows are kept as one range from lowest to highest, so rows 10 and 14 give 14 -
    // 10 + 1 = 5 uploaded rows, although three of them did not change.
    alpha->setPixel(90, 14, Color::clear());
    alpha->apply();
    EXPECT_EQ(stats.uploadCalls, 1) << "expected one upload for one apply";
    EXPECT_EQ(stats.uploadedRows, 5) << "expected rows 10..14 to go up together";
    // The first apply has used up the changed range, so there is nothing left to send.
    alpha->apply();
    EXPECT_EQ(stats.uploadCalls, 1) << "expected an apply without changes to upload nothing";
    frame();
    // Texel column 90 is at frame column 96 + 90 = 186, as the square starts at column 96.
    EXPECT_TRUE(near(pixel(96 + 90, rowOnScreen(14)), Pixel32{0, 0, 0, 255}))
        << "expected the second changed texel to show the background";
    EXPECT_TRUE(near(pixel(96 + 90, rowOnScreen(12)), Pixel32{255, 255, 255, 255}))
        << "expected a texel inside the span but unchanged to stay solid";
}

TEST_F(RenderUploadTest, ChangesNotAppliedAreUploadedWhenDrawn) {
    Texture* alpha = drawMaskedSquare();
    DeviceStats& stats = Display::device().stats();
    stats.reset();
    // Writes through the span bypass setPixel, so the texture learns of them only through
    // markRowsChanged. With one byte per texel, row 70 starts at byte 70 * 128 = 8960.
    std::span<std::uint8_t> bytes = alpha->bytes();
    for (int x = 0; x < 128; ++x) bytes[static_cast<size_t>(70) * 128 + x] = 0;
    // Both ends are included, so 70 to 70 names a single row.
    alpha->markRowsChanged(70, 70);
    // There is no apply here: drawing has to notice the pending rows and upload them before the
    // mask is used.
    frame();
    EXPECT_EQ(stats.uploadedRows, 1) << "expected the marked row to go up once when the texture is drawn";
    EXPECT_TRUE(near(pixel(120, rowOnScreen(70)), Pixel32{0, 0, 0, 255}))
        << "expected the row written through the byte span to show the background";
}

}  // namespace engine::test
