/*
 * Pins the exact byte results of a static alpha image workspace. A test loads a small row-major
 * image, bottom row first, runs one operation and compares the size and the leading bytes with
 * numbers worked out by hand. The whole-image operations write into a second buffer and swap, so a
 * pointer taken from Data() no longer points at the current image afterwards. Since both buffers
 * are static and outlive a test, the fixture leaves an empty image behind, though the buffers keep
 * their grown length. Many expected values depend on truncation instead of rounding.
 */
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/core/Quarn_AlphaTex.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The meaningful part of the workspace: its first Width × Height bytes.
Bytes Image() {
    // The buffer does not shrink, so it can be longer than the image. Comparing all of it would
    // pull in bytes left over from larger images.
    const auto& data = Quarn_AlphaTex::Data();
    return Bytes(data.begin(), data.begin() + Quarn_AlphaTex::Width() * Quarn_AlphaTex::Height());
}

std::string Show(const Bytes& bytes) {
    std::string text;
    for (std::uint8_t b : bytes) text += std::to_string(b) + " ";
    return text;
}

class Quarn_AlphaTexTest : public ::testing::Test {
protected:
    // The workspace is static: leave it as an empty image for the next test.
    void TearDown() override { Quarn_AlphaTex::Load(Bytes{}, 0, 0); }
};

TEST_F(Quarn_AlphaTexTest, ConvertAlphaRoundTripsEveryByte) {
    // The overload is picked by argument type: a byte gives a float and a float gives a byte. The
    // braces matter, because a plain int converts equally well to both and the call would be
    // ambiguous.
    const float unit = Quarn_AlphaTex::ConvertAlpha(std::uint8_t{1});
    std::uint32_t bits = 0;
    // Copying the bits out compares the exact float, where a decimal literal would hide which
    // neighbouring value is meant.
    std::memcpy(&bits, &unit, sizeof bits);
    EXPECT_EQ(bits, 0x3B808081u) << "expected one step to be 1/255 rounded to single precision";
    EXPECT_EQ(Quarn_AlphaTex::ConvertAlpha(std::uint8_t{255}), 1.0f) << "expected 255 to convert to exactly 1";
    EXPECT_EQ(Quarn_AlphaTex::ConvertAlpha(std::uint8_t{0}), 0.0f) << "expected 0 to convert to 0";
    for (int b = 0; b <= 255; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        // The way back truncates, so a product even slightly below the whole number would come out
        // as b - 1. Trying all 256 bytes shows that none of them does.
        EXPECT_EQ(Quarn_AlphaTex::ConvertAlpha(Quarn_AlphaTex::ConvertAlpha(byte)), byte)
            << "expected byte " << b << " to survive the trip through a 0..1 alpha";
    }
}

TEST_F(Quarn_AlphaTexTest, ConvertAlphaTruncatesFloats) {
    struct Case {
        float alpha;
        std::uint8_t expected;
    };
    // Scaling is by 255 and the fraction is dropped: 0.5 gives 127.5 and so 127, 0.999 gives
    // 254.745 and so 254, 0.003 gives 0.765 and so 0. Values outside 0..1 end at 0 or 255 instead
    // of wrapping.
    const Case cases[] = {{0.5f, 127}, {0.999f, 254}, {1.0f, 255}, {0.0f, 0}, {0.003f, 0}, {-0.5f, 0}, {2.0f, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(Quarn_AlphaTex::ConvertAlpha(c.alpha), c.expected)
            << "expected alpha " << c.alpha << " to truncate (and saturate) to " << int(c.expected);
    }
}

TEST_F(Quarn_AlphaTexTest, LoadCopiesAndRejectsInvalidInput) {
    Bytes source{1, 2, 3, 4, 5, 6};
    Quarn_AlphaTex::Load(source, 3, 2);
    // Editing the source after the load would show up in the image if the workspace kept a
    // reference.
    source[0] = 99;
    EXPECT_EQ(Quarn_AlphaTex::Width(), 3) << "expected the loaded width";
    EXPECT_EQ(Quarn_AlphaTex::Height(), 2) << "expected the loaded height";
    EXPECT_EQ(Image(), (Bytes{1, 2, 3, 4, 5, 6})) << "expected a copy that later edits of the source miss";

    struct Invalid {
        const std::uint8_t* data;
        std::size_t length;
        int width, height;
        const char* what;
    };
    const Bytes longer(100, 7);
    // A refused load must leave the previous 3 x 2 image whole. The first row offers 5 bytes where
    // 6 are needed. The last asks for 0 x 0 pixels, which needs no bytes at all, so only the null
    // pointer can be the reason for refusing it.
    const Invalid invalid[] = {
        {longer.data(), 5, 3, 2, "an array shorter than width x height"},
        {longer.data(), 100, -1, 2, "a negative width"},
        {longer.data(), 100, 2, -1, "a negative height"},
        {nullptr, 0, 0, 0, "an absent array"},
    };
    for (const Invalid& c : invalid) {
        Quarn_AlphaTex::Load(c.data, c.length, c.width, c.height);
        EXPECT_EQ(Quarn_AlphaTex::Width(), 3) << "expected the size unchanged after " << c.what;
        EXPECT_EQ(Quarn_AlphaTex::Height(), 2) << "expected the size unchanged after " << c.what;
        EXPECT_EQ(Image(), (Bytes{1, 2, 3, 4, 5, 6})) << "expected the image unchanged after " << c.what;
    }

    // Zero is a valid size, unlike a negative one, and the 100 bytes offered show that an array
    // longer than the image is accepted.
    Quarn_AlphaTex::Load(longer, 0, 5);
    EXPECT_EQ(Quarn_AlphaTex::Width(), 0) << "expected a zero width to be accepted";
    EXPECT_EQ(Quarn_AlphaTex::Height(), 5) << "expected the height of a zero-width image";
}

TEST_F(Quarn_AlphaTexTest, BuffersOnlyGrowAndAreReusedBySwapping) {
    // Earlier tests may already have grown the static buffer, so the size is taken relative to its
    // present length. A fixed number could fit into it and nothing would grow.
    const std::size_t bigger = Quarn_AlphaTex::Data().size() + 7;
    Quarn_AlphaTex::Load(Bytes(bigger, 9), static_cast<int>(bigger), 1);
    EXPECT_EQ(Quarn_AlphaTex::Data().size(), bigger) << "expected a grown buffer of exactly the needed length";

    const std::uint8_t* buffer = Quarn_AlphaTex::Data().data();
    Quarn_AlphaTex::Load(Bytes{1, 2, 3, 4}, 2, 2);
    EXPECT_EQ(Quarn_AlphaTex::Data().size(), bigger) << "expected a smaller image to keep the larger buffer";
    EXPECT_EQ(Quarn_AlphaTex::Data().data(), buffer) << "expected a smaller image to reuse the buffer";

    // Every whole-image operation hands over to the other buffer, and only two buffers ever show up.
    struct Operation {
        const char* name;
        void (*run)();
    };
    // From 8 x 8 the image goes to 4 x 4 in Halve and 6 x 5 in Resize, so no step needs more than
    // the 64 bytes loaded. An operation that had to grow a buffer could move it to a new address
    // and break the count of two below.
    const Operation operations[] = {
        {"BlurHorizontally", Quarn_AlphaTex::BlurHorizontally},
        {"BlurVertically", Quarn_AlphaTex::BlurVertically},
        {"Halve", Quarn_AlphaTex::Halve},
        {"Resize", [] { Quarn_AlphaTex::Resize(6, 5); }},
    };
    std::set<const std::uint8_t*> seen;
    for (int round = 0; round < 3; ++round) {
        Quarn_AlphaTex::Load(Bytes(64, 200), 8, 8);
        for (const Operation& op : operations) {
            const std::uint8_t* before = Quarn_AlphaTex::Data().data();
            op.run();
            EXPECT_NE(Quarn_AlphaTex::Data().data(), before) << "expected " << op.name << " to swap buffers";
            seen.insert(Quarn_AlphaTex::Data().data());
        }
    }
    EXPECT_EQ(seen.size(), 2u) << "expected the same two buffers to be reused in every round";
}

TEST_F(Quarn_AlphaTexTest, ReadsInsideClampedAndDefaulted) {
    Quarn_AlphaTex::Load(Bytes{10, 20, 30, 40, 50, 60}, 3, 2);  // bottom row 10 20 30, top row 40 50 60
    struct Case {
        int x, y;
        std::uint8_t clamp, fallback;
    };
    // GetClamp moves each coordinate to the nearest edge on its own, so (-9, 9) becomes (0, 1) and
    // reads 40. GetDefault gives 0 as soon as one coordinate lies outside.
    const Case cases[] = {
        {0, 0, 10, 10}, {2, 1, 60, 60}, {1, 1, 50, 50}, {-1, 0, 10, 0},
        {3, 0, 30, 0},  {0, -5, 10, 0}, {1, 2, 50, 0},  {-9, 9, 40, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quarn_AlphaTex::GetClamp(c.x, c.y), c.clamp) << "expected GetClamp(" << c.x << ", " << c.y << ")";
        EXPECT_EQ(Quarn_AlphaTex::GetDefault(c.x, c.y), c.fallback)
            << "expected GetDefault(" << c.x << ", " << c.y << ")";
    }
    Quarn_AlphaTex::Set(2, 0, 77);
    EXPECT_EQ(Quarn_AlphaTex::Get(2, 0), 77) << "expected Set to write pixel (2, 0) at index 2";
    EXPECT_EQ(Image()[2], 77) << "expected row 0 at the start of the data";

    // An empty image has no border pixel to clamp to, so this case needs its own answer.
    Quarn_AlphaTex::Load(Bytes{}, 0, 0);
    EXPECT_EQ(Quarn_AlphaTex::GetClamp(0, 0), 0) << "expected 0 from an empty image";
}

TEST_F(Quarn_AlphaTexTest, LerpTruncates) {
    struct Case {
        std::uint8_t a, b;
        float t;
        std::uint8_t expected;
    };
    // The blend is cut, not rounded: 1 + 0.99 is 1.99 and gives 1. It also runs downward, 200 -
    // 0.25 x 100 = 175.
    const Case cases[] = {{0, 255, 0.5f, 127}, {10, 20, 0.0f, 10}, {10, 20, 1.0f, 20}, {200, 100, 0.25f, 175},
                          {1, 2, 0.99f, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Quarn_AlphaTex::Lerp(c.a, c.b, c.t), c.expected)
            << "expected Lerp(" << int(c.a) << ", " << int(c.b) << ", " << c.t << ") = " << int(c.expected);
    }
}

TEST_F(Quarn_AlphaTexTest, BilinearSamplesTruncateEachRowFirst) {
    struct Case {
        Bytes image;  // 2 x 2: bottom row, then top row
        float u, v;
        std::uint8_t expected;
        const char* why;
    };
    // Each row is blended and truncated along u first, then the two bytes are blended along v and
    // truncated again. In the second case the rows become 1 and 4, and 1 + 0.25 x 3 = 1.75 gives
    // 1. Blending in one go would change these results.
    const Case cases[] = {
        {{1, 2, 2, 3}, 0.5f, 0.5f, 1, "rows 1.5 and 2.5 truncate to 1 and 2 (unrounded rows would give 2)"},
        {{1, 2, 4, 4}, 0.5f, 0.25f, 1, "the bottom row 1.5 truncates to 1 (else 2.125)"},
        {{4, 4, 1, 2}, 0.5f, 0.75f, 1, "the top row 1.5 truncates to 1 (else 2.125)"},
        {{1, 2, 2, 3}, 0, 0, 1, "(0, 0) reads pixel (0, 0)"},
        {{1, 2, 2, 3}, 1, 1, 3, "(1, 1) reads the last pixel"},
        {{1, 2, 2, 3}, 1, 0, 2, "(1, 0) reads the bottom-right pixel"},
        {{1, 2, 2, 3}, -3, 7, 2, "far positions clamp to the border"},
    };
    for (const Case& c : cases) {
        Quarn_AlphaTex::Load(c.image, 2, 2);
        EXPECT_EQ(Quarn_AlphaTex::GetBilinear(c.u, c.v), c.expected)
            << "expected " << int(c.expected) << " at (" << c.u << ", " << c.v << "): " << c.why;
    }
}

// One table row: an input image, an operation and the image it must leave. The operation is a
// plain function pointer, so static functions fit directly and lambdas fit only if they capture
// nothing; that is why the Resize sizes are written inside the lambdas.
struct Step {
    const char* name;
    int width, height;
    Bytes input;
    void (*operation)();
    int expectedWidth, expectedHeight;
    Bytes expected;
};

void RunSteps(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        // Loading afresh for each step keeps the steps independent of their order.
        Quarn_AlphaTex::Load(s.input, s.width, s.height);
        s.operation();
        EXPECT_EQ(Quarn_AlphaTex::Width(), s.expectedWidth) << s.name << ": expected width " << s.expectedWidth;
        EXPECT_EQ(Quarn_AlphaTex::Height(), s.expectedHeight) << s.name << ": expected height " << s.expectedHeight;
        EXPECT_EQ(Image(), s.expected) << s.name << ": expected " << Show(s.expected) << "got " << Show(Image());
    }
}

TEST_F(Quarn_AlphaTexTest, BlurAveragesThreeTapsWithEmptyOutside) {
    // The sum is divided by 3 even at the border, where the missing neighbours count as 0, so
    // edges darken: (0 + 255 + 255) / 3 = 170. Blur runs both passes and truncates after each,
    // which takes a corner of the solid 3 x 3 image to 170 and then to 340 / 3 = 113.
    RunSteps({
        {"1x1 horizontal", 1, 1, {255}, Quarn_AlphaTex::BlurHorizontally, 1, 1, {85}},
        {"1x1 both", 1, 1, {255}, Quarn_AlphaTex::Blur, 1, 1, {28}},
        {"3x1 horizontal", 3, 1, {255, 255, 255}, Quarn_AlphaTex::BlurHorizontally, 3, 1, {170, 255, 170}},
        {"1x3 horizontal leaves columns apart", 1, 3, {30, 60, 90}, Quarn_AlphaTex::BlurHorizontally, 1, 3,
         {10, 20, 30}},
        {"1x3 vertical", 1, 3, {30, 60, 90}, Quarn_AlphaTex::BlurVertically, 1, 3, {30, 60, 50}},
        {"3x3 both", 3, 3, Bytes(9, 255), Quarn_AlphaTex::Blur, 3, 3, {113, 170, 113, 170, 255, 170, 113, 170, 113}},
        {"rounds down", 2, 1, {1, 1}, Quarn_AlphaTex::BlurHorizontally, 2, 1, {0, 0}},
        {"empty image", 0, 4, {}, Quarn_AlphaTex::Blur, 0, 4, {}},
    });
}

TEST_F(Quarn_AlphaTexTest, HalveTakesTheFlooredMeanOfEachBlock) {
    // The first block sums to 0 + 1 + 2 + 8 = 11 and gives 2; the second sums to 1019 and gives
    // 254. An odd last column or row is dropped, so a width of 1 becomes 0.
    RunSteps({
        {"4x2", 4, 2, {0, 1, 255, 255, 2, 8, 255, 254}, Quarn_AlphaTex::Halve, 2, 1, {2, 254}},
        {"3x3 keeps the lower-left block", 3, 3, {4, 8, 200, 12, 16, 200, 200, 200, 200}, Quarn_AlphaTex::Halve, 1,
         1, {10}},
        {"1x4 loses its width", 1, 4, {9, 9, 9, 9}, Quarn_AlphaTex::Halve, 0, 2, {}},
        {"empty image", 0, 0, {}, Quarn_AlphaTex::Halve, 0, 0, {}},
    });
}

TEST_F(Quarn_AlphaTexTest, ResizeSamplesBilinearlyInSinglePrecision) {
    Bytes ramp(23 * 2, 0);
    // Adding 23, the width, reaches the same column in the second row.
    for (int x = 13; x < 23; ++x) ramp[x] = ramp[x + 23] = 255;  // columns 13 and up solid
    Bytes rampResized = ramp;
    // 13 / 22 × 22 is 12.999999 in single precision: column 13 blends 2^-20 of column 12 into it.
    rampResized[13] = rampResized[13 + 23] = 254;

    // Target pixel i samples at i / (size - 1), so the first and last pixels land exactly on the
    // source's ends: four columns to two keep 10 and 40. A single target column would divide by
    // zero and reads position 0 instead.
    RunSteps({
        {"2x2 to 3x3", 2, 2, {0, 255, 255, 0}, [] { Quarn_AlphaTex::Resize(3, 3); }, 3, 3,
         {0, 127, 255, 127, 127, 127, 255, 127, 0}},
        {"2x2 to 3x3, rows truncated first", 2, 2, {1, 2, 2, 3}, [] { Quarn_AlphaTex::Resize(3, 3); }, 3, 3,
         {1, 1, 2, 1, 1, 2, 2, 2, 3}},
        {"4x1 to 2x2 keeps the ends", 4, 1, {10, 20, 30, 40}, [] { Quarn_AlphaTex::Resize(2, 2); }, 2, 2,
         {10, 40, 10, 40}},
        {"same size in single precision", 23, 2, ramp, [] { Quarn_AlphaTex::Resize(23, 2); }, 23, 2, rampResized},
        {"one column samples the first column", 3, 2, {10, 20, 30, 40, 50, 60},
         [] { Quarn_AlphaTex::Resize(1, 2); }, 1, 2, {10, 40}},
        {"zero size", 2, 2, {1, 2, 3, 4}, [] { Quarn_AlphaTex::Resize(0, 3); }, 0, 3, {}},
        {"negative size does nothing", 2, 1, {1, 2}, [] { Quarn_AlphaTex::Resize(-1, 3); }, 2, 1, {1, 2}},
        {"empty image does nothing", 0, 3, {}, [] { Quarn_AlphaTex::Resize(4, 4); }, 0, 3, {}},
    });
}

}  // namespace
