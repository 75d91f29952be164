// Image size limits: images larger than the limit are refused from what they declare, before any
// pixel is decoded; sizes are read from image headers and SVG attributes.
#include <cstdint>
#include <string>
#include <vector>

#include "RenderHeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/render/ImageLoader.h"

namespace engine::test {

namespace {
class ImageLimitTest : public RenderHeadlessFixture {};

// A PNG signature and IHDR chunk claiming the size; no pixel data follows.
std::vector<std::uint8_t> pngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// A GIF of a 4x4 screen with a two-colour table and two frames of the given sizes, the first with
// the given code size.
std::vector<std::uint8_t> twoFrameGif(int firstCodeSize, int w1, int h1, int w2, int h2) {
    std::vector<std::uint8_t> b = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    const auto frame = [&](int w, int h, int codeSize) {
        b.insert(b.end(), {',', 0, 0, 0, 0, std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h), std::uint8_t(h >> 8), 0,
                           std::uint8_t(codeSize), 2, 0x44, 1, 0});
    };
    frame(w1, h1, firstCodeSize);
    frame(w2, h2, 2);
    b.push_back(';');
    return b;
}

std::string svg(const std::string& attributes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
           "><rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
}
}  // namespace

TEST_F(ImageLimitTest, DeclaredSizesAreReadFromHeadersAndSvgAttributes) {
    struct Case { const char* name; std::vector<std::uint8_t> bytes; bool svg; double w, h; };
    const Case cases[] = {
        {"PNG header", pngHeader(30000, 20), false, 30000, 20},
        {"SVG pixels", bytesOf(svg("width=\"64\" height=\"32\"")), true, 64, 32},
        {"SVG units", bytesOf(svg("width=\"1in\" height=\"25.4mm\"")), true, 96, 96},
        {"SVG viewBox only", bytesOf(svg("viewBox=\"0 0 300 150\"")), true, 300, 150},
        {"SVG percent falls back to the viewBox", bytesOf(svg("width=\"100%\" height=\"100%\" viewBox=\"0,0,40,20\"")), true, 40, 20},
    };
    for (const Case& c : cases) {
        double w = -1, h = -1;
        ASSERT_TRUE(ImageLoader::declaredSize(c.bytes.data(), c.bytes.size(), c.svg, w, h)) << c.name << ": expected a size";
        EXPECT_NEAR(w, c.w, 1e-6) << c.name << ": width";
        EXPECT_NEAR(h, c.h, 1e-6) << c.name << ": height";
    }
    double w = 0, h = 0;
    const auto junk = bytesOf("not an image at all");
    EXPECT_FALSE(ImageLoader::declaredSize(junk.data(), junk.size(), false, w, h)) << "expected no size for junk";
}

TEST_F(ImageLimitTest, ImagesOverTheLimitAreRefusedBeforeDecoding) {
    struct Case { const char* name; std::vector<std::uint8_t> bytes; bool svg; int askW, askH; };
    const Case cases[] = {
        {"a PNG that claims 30000 x 30000", pngHeader(30000, 30000), false, 0, 0},
        {"an SVG that declares 30000 x 30000", bytesOf(svg("width=\"30000\" height=\"30000\"")), true, 0, 0},
        {"a small SVG asked for at 30000 wide", bytesOf(svg("width=\"10\" height=\"10\"")), true, 30000, 0},
        {"a small SVG asked for at 9000 tall", bytesOf(svg("width=\"10\" height=\"10\"")), true, 0, 9000},
        // The rasteriser takes the last width (0 here) and then the third number of a cut-short viewBox.
        {"an SVG whose three-number viewBox is 9010 wide", bytesOf(svg("width=\"20\" width=\"0\" height=\"8\" viewBox=\"0 0 9010\"")), true, 0, 0},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        auto t = ImageLoader::decode(c.bytes.data(), c.bytes.size(), c.svg, c.askW, c.askH, TextureFormat::RGBA8, c.name);
        EXPECT_EQ(t, nullptr) << c.name << ": expected the image refused";
        EXPECT_TRUE(log.contains(LogLevel::Error, "more than 8192")) << c.name << ": expected the limit named in the log";
    }
    // Within the limit the same SVG decodes at the size asked for.
    const auto small = bytesOf(svg("width=\"10\" height=\"1\""));
    auto t = ImageLoader::decode(small.data(), small.size(), true, 8192, 0, TextureFormat::Alpha8, "at the limit");
    ASSERT_NE(t, nullptr) << "expected an image at the limit decoded";
    EXPECT_EQ(t->width(), 8192) << "expected the width asked for";
}

TEST_F(ImageLimitTest, AnSvgIsDrawnWithinTheSizeReadFromItWhateverTheRasteriserMakesOfIt) {
    // The rasteriser takes the last height, an empty one reads as none to it, and it then sizes
    // the image by what it draws (9000 tall here); the size read before decoding is 4 x 4.
    const auto odd = bytesOf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\" height=\"\">"
                             "<rect width=\"4\" height=\"9000\" fill=\"red\"/></svg>");
    double w = 0, h = 0;
    ASSERT_TRUE(ImageLoader::declaredSize(odd.data(), odd.size(), true, w, h));
    ASSERT_EQ(w, 4.0);
    ASSERT_EQ(h, 4.0);
    auto t = ImageLoader::decode(odd.data(), odd.size(), true, 0, 0, TextureFormat::RGBA8, "odd heights");
    ASSERT_NE(t, nullptr) << "expected the image decoded";
    EXPECT_LE(t->width(), 4) << "expected it drawn within the width read from it";
    EXPECT_LE(t->height(), 4) << "expected it drawn within the height read from it";
    // An SVG the rasteriser reads alike keeps its own size.
    const auto plain = bytesOf(svg("width=\"64\" height=\"32\""));
    t = ImageLoader::decode(plain.data(), plain.size(), true, 0, 0, TextureFormat::RGBA8, "plain");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 64);
    EXPECT_EQ(t->height(), 32);
}

TEST_F(ImageLimitTest, GifImagesAreRefusedWithoutDecoding) {
    // The GIF decoder frees a pointer it never allocated on damaged picture data (a 20x2 frame
    // of garbage codes is enough), so no GIF reaches it: a sound one, one past the limit, or that.
    std::vector<std::uint8_t> damaged = {'G', 'I', 'F', '8', '9', 'a', 44, 1, 44, 1, 0x02, 0xff, 0xff,
                                         ',', 0, 0, 0, 0, 20, 0, 2, 0, 0x3b, 2, 7, 0x3a, 0x2f, 0x2f, 0x77, 0x33, 0x33, 0x30, 0, ';'};
    struct Case { const char* name; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"a sound two-frame GIF", twoFrameGif(2, 2, 3, 3, 2)},
        {"a GIF whose second frame is 9000 tall", twoFrameGif(13, 2, 2, 30, 9000)},
        {"a GIF of garbage codes", damaged},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        EXPECT_EQ(ImageLoader::decode(c.bytes.data(), c.bytes.size(), false, 0, 0, TextureFormat::RGBA8, c.name), nullptr)
            << c.name << ": expected the image refused";
        EXPECT_TRUE(log.contains(LogLevel::Error, std::string("'") + c.name + "' is a GIF")) << c.name << ": expected a line naming it a GIF";
    }
    // A PNG is still decoded by the PNG decoder: the refusal goes by the file's first bytes.
    const auto png = pngHeader(2, 2);
    Log::Capture log;
    EXPECT_EQ(ImageLoader::decode(png.data(), png.size(), false, 0, 0, TextureFormat::RGBA8, "cut PNG"), nullptr);
    EXPECT_FALSE(log.contains(LogLevel::Error, "GIF")) << "a cut PNG is refused by its decoder, not as a GIF";
}

}  // namespace engine::test
