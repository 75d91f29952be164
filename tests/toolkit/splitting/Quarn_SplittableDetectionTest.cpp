// Island detection on plain byte arrays: the groups, their order, pixels, alphas, counts and
// bounding boxes must be those of a breadth-first 4-connected flood fill started from each
// island's first pixel in row-major order, whatever the image.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SplittingFixture.h"

using namespace splittest;

namespace {

/// A group as the flood fill makes it.
struct Island {
    // Parallel to `alphas`: entry k of both describes the same pixel. The order is that of the
    // fill, which is not always row-major.
    std::vector<std::int32_t> indices;
    std::vector<std::uint8_t> alphas;
    // Inclusive bounds, so a single pixel has equal minimum and maximum.
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

/// The fill as written: classify every pixel, then from each still-solid pixel in row-major order
/// a breadth-first fill over a queue, neighbours left, right, below, above.
std::vector<Island> ReferenceFill(const std::uint8_t* alpha, int stride, int width, int height, float threshold) {
    // Carries x and y along with the index so the edge tests need no division.
    struct Spread {
        int i, x, y;
    };
    const int total = width * height;
    std::vector<bool> cells(total);
    // The index steps by `stride` bytes per pixel. At threshold 0.5, byte 127 gives about 0.498
    // and is empty, byte 128 gives about 0.502 and is solid.
    for (int i = 0; i < total; ++i) cells[i] = alpha[i * stride] / 255.0f >= threshold;
    std::vector<Island> out;
    std::vector<Spread> queue;
    for (int start = 0; start < total; ++start) {
        if (!cells[start]) continue;
        Island island;
        queue.clear();
        // Clears the cell when the pixel is queued, not when it is visited. Otherwise a pixel
        // reached from two neighbours would be queued and counted twice.
        auto spreadTo = [&](int i, int x, int y) {
            cells[i] = false;
            queue.push_back({i, x, y});
            // The first pixel sets the box. Starting from the zeros in Island, an island spanning
            // x = 5 to 7 would wrongly report xMin 0.
            if (island.indices.empty()) {
                island.xMin = island.xMax = x;
                island.yMin = island.yMax = y;
            }
            island.xMin = std::min(island.xMin, x);
            island.xMax = std::max(island.xMax, x);
            island.yMin = std::min(island.yMin, y);
            island.yMax = std::max(island.yMax, y);
            island.indices.push_back(i);
            island.alphas.push_back(alpha[i * stride]);
        };
        spreadTo(start, start % width, start / width);
        // The queue grows while it is being walked, so the loop goes by index and reads the size
        // again on each turn.
        for (std::size_t k = 0; k < queue.size(); ++k) {
            // A copy, because spreadTo pushes to the queue and may reallocate it, which would
            // leave a reference dangling.
            const Spread s = queue[k];
            // Without the x tests the fill would wrap around: at x = 0, index i - 1 is the last
            // pixel of the row before.
            if (s.x > 0 && cells[s.i - 1]) spreadTo(s.i - 1, s.x - 1, s.y);
            if (s.x < width - 1 && cells[s.i + 1]) spreadTo(s.i + 1, s.x + 1, s.y);
            // The y tests keep i - width and i + width inside the array.
            if (s.y > 0 && cells[s.i - width]) spreadTo(s.i - width, s.x, s.y - 1);
            if (s.y < height - 1 && cells[s.i + width]) spreadTo(s.i + width, s.x, s.y + 1);
        }
        out.push_back(std::move(island));
    }
    return out;
}

/// Groups handed out by FindGroups, owned by the test.
struct GroupSink {
    // Held through pointers so that a group already handed out stays at its address when the
    // vector grows.
    std::vector<std::unique_ptr<Quarn_SplitGroup>> groups;
    // The returned function captures this sink, so the sink must outlive its use.
    Quarn_Splittable::GroupSource source() {
        return [this] {
            groups.push_back(std::make_unique<Quarn_SplitGroup>());
            return groups.back().get();
        };
    }
};

// Sorting removes the order, so the fill's breadth-first listing and the row-major one can be
// compared as sets of pixels. It stops at the shorter list, so callers check the lengths first.
std::vector<std::pair<std::int32_t, std::uint8_t>> Pairs(const std::vector<std::int32_t>& indices,
                                                         const std::vector<std::uint8_t>& alphas) {
    std::vector<std::pair<std::int32_t, std::uint8_t>> out;
    for (std::size_t k = 0; k < indices.size() && k < alphas.size(); ++k) out.emplace_back(indices[k], alphas[k]);
    std::sort(out.begin(), out.end());
    return out;
}

/// Runs the fast path and compares it island by island with the reference fill.
void ExpectSameAsReference(const std::uint8_t* alpha, int stride, int width, int height, float threshold,
                           const std::string& what) {
    GroupSink sink;
    Quarn_Splittable::FindGroups(alpha, stride, width, height, threshold, sink.source());
    const std::vector<Island> expected = ReferenceFill(alpha, stride, width, height, threshold);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next image. It
    // also keeps the loop below from indexing past the groups received.
    ASSERT_EQ(sink.groups.size(), expected.size()) << what << ": one group per island";
    for (std::size_t g = 0; g < expected.size(); ++g) {
        const Quarn_SplitGroup& got = *sink.groups[g];
        const Island& want = expected[g];
        const std::string at = what + ", group " + std::to_string(g);
        ASSERT_EQ(got.Count, static_cast<std::int32_t>(want.indices.size())) << at << ": pixel count";
        // An expected island has at least its start pixel, so equal sizes also make the front()
        // calls below valid.
        ASSERT_EQ(got.Indices.size(), want.indices.size()) << at << ": one index per pixel";
        ASSERT_EQ(got.Alphas.size(), want.alphas.size()) << at << ": one alpha per pixel";
        EXPECT_EQ(got.Indices.front(), want.indices.front()) << at << ": starts at the island's first pixel";
        EXPECT_EQ(Pairs(got.Indices, got.Alphas), Pairs(want.indices, want.alphas))
            << at << ": the same pixels with the same alphas";
        // Checked separately because the reference order can differ. For a plus shape in a 3 × 3
        // image the fill lists 1, 4, 3, 5, 7, while the group must list 1, 3, 4, 5, 7.
        EXPECT_TRUE(std::is_sorted(got.Indices.begin(), got.Indices.end()))
            << at << ": pixels listed in row-major order";
        EXPECT_EQ((std::vector<int>{got.XMin, got.XMax, got.YMin, got.YMax}),
                  (std::vector<int>{want.xMin, want.xMax, want.yMin, want.yMax}))
            << at << ": bounding box";
    }
}

/// Noise: each pixel solid with probability `density`, its alpha a random byte on its side of 128.
std::vector<std::uint8_t> Noise(std::mt19937& rng, int width, int height, double density) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * height);
    for (auto& v : data) {
        // Works in thousandths: the remainder is at most 999, so a density of 1.0 makes every
        // pixel solid.
        const bool solid = (rng() % 1000) < density * 1000;
        // Solid bytes fall in 128 to 255 and empty ones in 0 to 127, which is the split that
        // threshold 0.5 makes.
        v = static_cast<std::uint8_t>(solid ? 128 + rng() % 128 : rng() % 128);
    }
    return data;
}

/// Blobs: random filled rectangles, some touching, some only at corners, with random alphas.
std::vector<std::uint8_t> Blobs(std::mt19937& rng, int width, int height, int count) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(width) * height, 0);
    for (int b = 0; b < count; ++b) {
        const int x0 = static_cast<int>(rng() % width), y0 = static_cast<int>(rng() % height);
        // Sides are 1 to 24 pixels before clipping. The corner lies inside the image, so at least
        // one pixel remains after it.
        const int x1 = std::min(width, x0 + 1 + static_cast<int>(rng() % 24));
        const int y1 = std::min(height, y0 + 1 + static_cast<int>(rng() % 24));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) data[x + y * width] = static_cast<std::uint8_t>(128 + rng() % 128);
    }
    return data;
}

}  // namespace

TEST(SplittableDetection, RandomNoiseMatchesTheFloodFill) {
    struct Size {
        int width, height;
    };
    // Widths around the 64-pixel word size, single rows and columns, and one larger image.
    const Size sizes[] = {{1, 1}, {1, 37}, {41, 1}, {7, 5}, {63, 17}, {64, 9}, {65, 33}, {128, 64}, {130, 70}, {257, 190}};
    // The range runs from mostly small scattered islands at 0.2 to one solid block at 1.0. Around
    // 0.59, random 4-connected cells on a square grid begin to join into large winding clusters,
    // which gives the most tangled shapes.
    const double densities[] = {0.2, 0.5, 0.59, 0.75, 1.0};
    // The fixed seed repeats the same images on every run. One generator serves all sizes, so
    // inserting a size or density changes the images after it.
    std::mt19937 rng(20240611);
    for (const Size& s : sizes) {
        for (double density : densities) {
            const std::vector<std::uint8_t> data = Noise(rng, s.width, s.height, density);
            ExpectSameAsReference(data.data(), 1, s.width, s.height, 0.5f,
                                  std::to_string(s.width) + "x" + std::to_string(s.height) + " noise " +
                                      std::to_string(density));
        }
    }
    // TEST has no fixture to clean up after it, so the test makes this call itself.
    Quarn_Splittable::ResetStatics();
}

TEST(SplittableDetection, RandomBlobsMatchTheFloodFillAtAnyThreshold) {
    std::mt19937 rng(77);
    // The extremes matter: at 0 and -1 the zero background is solid too and the whole image is one
    // island, at 1.0 only byte 255 is solid, and at 1.5 nothing is. At 0.75 the limit falls inside
    // the blobs' own alphas, between 191 and 192.
    const float thresholds[] = {0.5f, 0.0f, 0.3f, 0.75f, 1.0f, 1.5f, -1.0f};
    for (int round = 0; round < 6; ++round) {
        const int width = 50 + static_cast<int>(rng() % 200), height = 20 + static_cast<int>(rng() % 120);
        const std::vector<std::uint8_t> data = Blobs(rng, width, height, 40);
        for (float threshold : thresholds)
            ExpectSameAsReference(data.data(), 1, width, height, threshold,
                                  "blobs " + std::to_string(round) + " threshold " + std::to_string(threshold));
    }
    Quarn_Splittable::ResetStatics();
}

TEST(SplittableDetection, InterleavedTexturePixelsMatchTheFloodFill) {
    // Four bytes per pixel with the alpha last, as an RGBA texture stores it.
    std::mt19937 rng(5);
    const int width = 70, height = 40;
    const std::vector<std::uint8_t> alpha = Noise(rng, width, height, 0.55);
    // The filler 17 is empty at threshold 0.5, so reading a colour byte instead of the alpha would
    // lose solid pixels and show up as a mismatch.
    std::vector<std::uint8_t> rgba(alpha.size() * 4, 17);
    for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    // Starting at byte 3 with stride 4, the last pixel read is the buffer's final byte. The group
    // indices still count pixels, not bytes.
    ExpectSameAsReference(rgba.data() + 3, 4, width, height, 0.5f, "RGBA pixels");
    Quarn_Splittable::ResetStatics();
}

TEST(SplittableDetection, ALargeImageAfterASmallOneAndBackLeavesNothingBehind) {
    std::mt19937 rng(9);
    const std::vector<std::uint8_t> big = Noise(rng, 300, 200, 0.6);
    // 36 pixels after 60000: anything kept from the larger image would appear as extra or merged
    // islands here. Going back to the large one checks that working storage sized for the small
    // image is not used as it is.
    const std::vector<std::uint8_t> small = Noise(rng, 9, 4, 0.6);
    ExpectSameAsReference(big.data(), 1, 300, 200, 0.5f, "big first");
    ExpectSameAsReference(small.data(), 1, 9, 4, 0.5f, "small after big");
    ExpectSameAsReference(big.data(), 1, 300, 200, 0.5f, "big again");
    Quarn_Splittable::ResetStatics();
}

TEST(SplittableDetection, PixelsTouchingOnlyAtACornerAreSeparateIslands) {
    const Image image = Draw({
        "#.#",
        ".#.",
        "#.#",
    });
    GroupSink sink;
    Quarn_Splittable::FindGroups(image.data.data(), 1, image.width, image.height, 0.5f, sink.source());
    ASSERT_EQ(sink.groups.size(), 5u) << "five single pixels, none sharing an edge";
    // An index is x + y * 3 with the bottom row as y = 0, so the centre pixel is 1 + 1 * 3 = 4.
    const std::vector<std::int32_t> firstPixels = {0, 2, 4, 6, 8};
    for (std::size_t g = 0; g < sink.groups.size(); ++g) {
        EXPECT_EQ(sink.groups[g]->Count, 1) << "group " << g << " holds one pixel";
        EXPECT_EQ(sink.groups[g]->Indices.front(), firstPixels[g])
            << "groups come in row-major order from the bottom row";
    }
    Quarn_Splittable::ResetStatics();
}

TEST(SplittableDetection, IslandsComeInOrderOfTheirFirstPixelsBottomRowFirst) {
    // Island A's first pixel is in row 0, B's in row 1 at x = 0, C's in row 1 further right; the
    // U-shaped island D reaches row 0 only at its right arm, after A's first pixel.
    const Image image = Draw({
        "##......#.#",
        "##..#...#.#",
        "....#...###",
        "....#.#....",
        "....#......",
        "##..#.....#",
        "##........#",
    });
    GroupSink sink;
    Quarn_Splittable::FindGroups(image.data.data(), 1, image.width, image.height, 0.5f, sink.source());
    // The expected order comes from the reference fill on the same drawing; only the first pixel
    // of each island is compared.
    const std::vector<Island> expected = ReferenceFill(image.data.data(), 1, image.width, image.height, 0.5f);
    ASSERT_EQ(sink.groups.size(), expected.size()) << "every island found";
    for (std::size_t g = 0; g < expected.size(); ++g)
        EXPECT_EQ(sink.groups[g]->Indices.front(), expected[g].indices.front())
            << "group " << g << " is the island the row-major search meets " << g << "th";
    Quarn_Splittable::ResetStatics();
}

TEST(SplittableDetection, ThresholdByteGivesTheTexturesOwnComparisonForEveryByte) {
    // 102 / 255 is computed by the same division as the comparison, so byte 102 meets the
    // threshold exactly and must count as solid. Above 1.0 no byte is solid, and every comparison
    // with NaN is false, so for both the result must exceed 255.
    const float thresholds[] = {0.5f, 0.0f, -0.25f, 0.4f, 102.0f / 255.0f, 0.999f, 1.0f, 1.0001f,
                                std::numeric_limits<float>::quiet_NaN()};
    for (float threshold : thresholds) {
        const std::int32_t t = Quarn_Splittable::ThresholdByte(threshold);
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(b >= t, static_cast<float>(b) / 255.0f >= threshold)
                << "threshold " << threshold << ", byte " << b << ": solid exactly when byte / 255 >= threshold";
    }
    EXPECT_EQ(Quarn_Splittable::ThresholdByte(0.5f), 128) << "127 is below one half, 128 is not";
}

TEST(SplittableDetection, EmptyOrMissingImagesGiveNoGroups) {
    // A solid byte, so a check that let a bad size through could find an island here.
    const std::uint8_t one = 255;
    struct Case {
        const char* what;
        const std::uint8_t* data;
        int stride, width, height;
    };
    // Each row spoils one argument and keeps the others usable, so each guard is tested by itself.
    const Case cases[] = {{"no data", nullptr, 1, 4, 4}, {"zero width", &one, 1, 0, 1},
                          {"negative height", &one, 1, 1, -1}, {"zero stride", &one, 0, 1, 1}};
    for (const Case& c : cases) {
        GroupSink sink;
        Quarn_Splittable::FindGroups(c.data, c.stride, c.width, c.height, 0.5f, sink.source());
        EXPECT_TRUE(sink.groups.empty()) << c.what << ": no group requested";
    }
    Quarn_Splittable::ResetStatics();
}

TEST(SplittableDetection, AGroupSourceThatSkipsAnIslandLeavesTheOthersIntact) {
    const Image image = Draw({
        "##..#",
        "##..#",
    });
    std::vector<std::unique_ptr<Quarn_SplitGroup>> groups;
    int asked = 0;
    // The return type is spelled out because the two return statements have different types,
    // nullptr and a group pointer, and could not be deduced together.
    Quarn_Splittable::FindGroups(image.data.data(), 1, image.width, image.height, 0.5f, [&]() -> Quarn_SplitGroup* {
        // The left block starts at pixel 0 and is met first, so it is the one refused. The count
        // goes up on a refusal as well.
        if (asked++ == 0) return nullptr;
        groups.push_back(std::make_unique<Quarn_SplitGroup>());
        return groups.back().get();
    });
    EXPECT_EQ(asked, 2) << "one request per island";
    ASSERT_EQ(groups.size(), 1u) << "the second island still gets its group";
    // The image is 5 wide, so the column at x = 4 has indices 4 and 4 + 5 = 9. A pixel from the
    // refused block in this list would mean the skipped island leaked into the next group.
    EXPECT_EQ(groups[0]->Indices, (std::vector<std::int32_t>{4, 9})) << "the right-hand column, bottom first";
    Quarn_Splittable::ResetStatics();
}
