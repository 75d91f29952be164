// Island detection after a stamp without a whole-texture pass: whatever the stamp (cuts, partial
// clears, paint, misses, edges, bridges, corner contacts) and whatever happened before it (splits,
// replaced textures, changes the component did not see), the outcome equals that of the whole
// check on the same image, and the common harmless stamp costs no whole pass.
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "PieceFixture.h"
#include "toolkit/core/Quarn_Helper.h"

using namespace splittest;

namespace {

/// Islands of an alpha image as the whole check defines them (4-connected pixels of alpha 128 or
/// more), by a plain breadth-first labelling: in row-major order of their first pixels, each with
/// its pixel indices in row-major order.
std::vector<std::vector<std::int32_t>> ReferenceIslands(const std::uint8_t* alpha, int width, int height) {
    const int total = width * height;
    std::vector<int> label(static_cast<std::size_t>(total), -1);
    int labels = 0;
    std::vector<int> queue;
    for (int start = 0; start < total; ++start) {
        if (alpha[start] < 128 || label[start] >= 0) continue;
        queue.assign(1, start);
        label[start] = labels;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int i = queue[head];
            const int x = i % width, y = i / width;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
                const int j = n[0] + n[1] * width;
                if (alpha[j] < 128 || label[j] >= 0) continue;
                label[j] = labels;
                queue.push_back(j);
            }
        }
        ++labels;
    }
    std::vector<std::vector<std::int32_t>> islands(static_cast<std::size_t>(labels));
    for (int i = 0; i < total; ++i)
        if (label[i] >= 0) islands[static_cast<std::size_t>(label[i])].push_back(i);
    return islands;
}

/// Placed before the splittable: when a change is announced, notes the texture as the splittable
/// will see it and the islands the whole check finds in it.
class IslandOracle : public engine::Component {
public:
    static inline std::vector<std::vector<std::int32_t>> Expected;
    static inline std::vector<std::uint8_t> Bytes;
    static inline int Calls = 0;
    /// Set by every announced change, cleared by the check of its outcome.
    static inline bool Fresh = false;

    void OnAlphaTexModified(const Quarn_Rect&) {
        ++Calls;
        Fresh = true;
        Expected.clear();
        Bytes.clear();
        auto* d = getComponent<Quarn_Destructible>();
        engine::Texture* tex = d != nullptr ? d->AlphaTex() : nullptr;
        if (tex == nullptr) return;
        Bytes.assign(tex->bytes().begin(), tex->bytes().end());
        Expected = ReferenceIslands(Bytes.data(), tex->width(), tex->height());
    }
    static void describe(engine::TypeBuilder<IslandOracle>& t) {
        t.receiver("OnAlphaTexModified", &IslandOracle::OnAlphaTexModified);
    }
};

/// Records the groups of the split run whose pieces are being told, and how many pieces were told.
class RunRecorder : public engine::Component {
public:
    static inline std::vector<std::vector<std::int32_t>> LastRun;
    static inline int Deliveries = 0;

    void OnDestructibleSplit() {
        ++Deliveries;
        LastRun.clear();
        for (const auto& g : Quarn_SplitBuilder::Groups) LastRun.push_back(g ? g->Indices : std::vector<std::int32_t>{});
    }
    static void describe(engine::TypeBuilder<RunRecorder>& t) {
        t.receiver("OnDestructibleSplit", &RunRecorder::OnDestructibleSplit);
    }
};

class SplittableFastCheckTest : public PieceFixture {
protected:
    void SetUp() override {
        PieceFixture::SetUp();
        engine::TypeRegistry::instance().add<IslandOracle>("IslandOracle");
        engine::TypeRegistry::instance().add<RunRecorder>("RunRecorder");
        ClearRecords();
    }

    static void ClearRecords() {
        IslandOracle::Expected.clear();
        IslandOracle::Bytes.clear();
        IslandOracle::Calls = 0;
        IslandOracle::Fresh = false;
        RunRecorder::LastRun.clear();
        RunRecorder::Deliveries = 0;
    }

    /// A sprite holding image with the oracle, a splittable that keeps every island, and the recorder.
    Quarn_DestructibleSprite* MakeRock(const Image& image) {
        Quarn_DestructibleSprite* d = MakeSprite(image, "Rock");
        d->object().addComponent<IslandOracle>();
        d->object().addComponent<Quarn_Splittable>()->MinPixels = 1;
        d->object().addComponent<RunRecorder>();
        return d;
    }
    static Quarn_Splittable* Splitter(Quarn_Destructible* d) { return d->getComponent<Quarn_Splittable>(); }

    /// Stamps data pixels [x0, x1) × [y0, y1) of d's current data through the destructible's own
    /// stamping: texel (i, j) of the stamp meets pixel (x0 + i, y0 + j) and is removed from it
    /// (hardness 1) or added to it (hardness -1). Pixels off the data are left out.
    static void StampBytes(Quarn_Destructible* d, int x0, int y0, int x1, int y1, const std::vector<std::uint8_t>& texels,
                           float hardness = 1.0f) {
        const int w = x1 - x0, h = y1 - y0;
        engine::Texture* stamp = engine::Texture::create(w, h, engine::TextureFormat::Alpha8);
        std::memcpy(stamp->bytes().data(), texels.data(), static_cast<std::size_t>(w) * h);
        // Pixels take the stamp texel under their lower-left corner; half a pixel back keeps the
        // corners off the stamp's edges.
        const engine::Vec2 size(static_cast<float>(w), static_cast<float>(h));
        const engine::Vec2 centre(static_cast<float>(x0 + d->AlphaX()) - 0.5f + size.x / 2.0f,
                                  static_cast<float>(y0 + d->AlphaY()) - 0.5f + size.y / 2.0f);
        d->Stamp(centre, size, 0.0f, stamp, hardness);
    }
    /// Clears data pixels [x0, x1) × [y0, y1) of d.
    static void Clear(Quarn_Destructible* d, int x0, int y0, int x1, int y1) {
        StampBytes(d, x0, y0, x1, y1, std::vector<std::uint8_t>(static_cast<std::size_t>((x1 - x0) * (y1 - y0)), 255));
    }
    /// Paints data pixels [x0, x1) × [y0, y1) of d fully solid.
    static void Paint(Quarn_Destructible* d, int x0, int y0, int x1, int y1) {
        StampBytes(d, x0, y0, x1, y1, std::vector<std::uint8_t>(static_cast<std::size_t>((x1 - x0) * (y1 - y0)), 255), -1.0f);
    }

    /// Checks the outcome of the last announced change against the whole check on the same image.
    /// `before` counts the recorder's deliveries before the change. Returns the number of islands.
    static std::size_t ExpectWholeCheckOutcome(Quarn_Destructible* d, int before, const std::string& what) {
        EXPECT_TRUE(IslandOracle::Fresh) << what << ": the stamp changed pixels and was announced";
        IslandOracle::Fresh = false;
        const auto& expected = IslandOracle::Expected;
        const int told = RunRecorder::Deliveries - before;
        if (expected.size() == 1) {
            EXPECT_EQ(told, 0) << what << ": one island, no piece is told of a split";
            EXPECT_FALSE(d->object().destroyPending()) << what << ": one island, the object stays";
            EXPECT_EQ(d->AlphaData(), IslandOracle::Bytes) << what << ": one island, the alpha data is untouched";
        } else if (expected.empty()) {
            EXPECT_EQ(told, 0) << what << ": no island, no piece is told of a split";
            EXPECT_TRUE(d->object().destroyPending()) << what << ": no island, the object is destroyed";
        } else {
            EXPECT_EQ(told, static_cast<int>(expected.size())) << what << ": every island becomes a piece";
            EXPECT_EQ(RunRecorder::LastRun, expected)
                << what << ": the groups, their order and their pixels are those of the whole check";
        }
        return expected.size();
    }
};

/// A random alpha image: blobs of full and near-threshold alpha, one-pixel bridges between them,
/// pairs of squares that touch only at a corner, and lone pixels.
Image RandomImage(std::mt19937& rng, int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto put = [&image](int x, int y, std::uint8_t v) {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.data[static_cast<std::size_t>(x + y * image.width)] = v;
    };
    const std::uint8_t values[] = {255, 255, 255, 200, 128};
    struct Centre {
        int x, y;
    };
    std::vector<Centre> centres;
    const int blobs = pick(1, 4);
    for (int b = 0; b < blobs; ++b) {
        const int cx = pick(0, width - 1), cy = pick(0, height - 1), r = pick(1, std::max(2, width / 5));
        const std::uint8_t v = values[pick(0, 4)];
        const bool disc = pick(0, 1) == 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (!disc || (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, v);
        centres.push_back({cx, cy});
    }
    // One-pixel bridges, bent once, mostly chaining the blobs together.
    for (std::size_t b = 1; b < centres.size(); ++b) {
        if (pick(0, 9) < 2) continue;
        const Centre a = centres[b - 1], c = centres[b];
        const std::uint8_t v = pick(0, 3) == 0 ? 128 : 255;
        for (int x = std::min(a.x, c.x); x <= std::max(a.x, c.x); ++x) put(x, a.y, v);
        for (int y = std::min(a.y, c.y); y <= std::max(a.y, c.y); ++y) put(c.x, y, v);
    }
    // Squares touching at a corner only, and faint or lone pixels.
    for (int k = pick(0, 2); k > 0; --k) {
        const int x = pick(2, width - 3), y = pick(2, height - 3), s = pick(1, 2);
        for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx) {
                put(x - 1 - dx, y - 1 - dy, 255);
                put(x + dx, y + dy, 255);
            }
    }
    for (int k = pick(0, 3); k > 0; --k) put(pick(0, width - 1), pick(0, height - 1), pick(0, 1) ? 255 : 127);
    return image;
}

}  // namespace

TEST_F(SplittableFastCheckTest, EveryStampEndsAsTheWholeCheckWouldEnd) {
    std::mt19937 rng(20240917u);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::uint8_t partial[] = {0, 60, 127, 128, 200, 255};
    int steps = 0, withoutWholePass = 0, splits = 0, destroyed = 0;

    for (int image = 0; image < 60; ++image) {
        const int width = pick(12, 40), height = pick(10, 32);
        Quarn_DestructibleSprite* d = MakeRock(RandomImage(rng, width, height));
        for (int step = 0; step < 40; ++step) {
            const int dw = d->AlphaWidth(), dh = d->AlphaHeight();
            const std::vector<std::uint8_t>& data = d->AlphaData();
            auto solidAt = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < dw && y < dh && data[static_cast<std::size_t>(x + y * dw)] >= 128;
            };
            std::vector<int> solid, thin, air;
            for (int y = 0; y < dh; ++y)
                for (int x = 0; x < dw; ++x) {
                    if (solidAt(x, y)) {
                        solid.push_back(x + y * dw);
                        const int n = solidAt(x - 1, y) + solidAt(x + 1, y) + solidAt(x, y - 1) + solidAt(x, y + 1);
                        if (n <= 2) thin.push_back(x + y * dw);
                    } else {
                        bool near = false;
                        for (int dy = -2; dy <= 2 && !near; ++dy)
                            for (int dx = -2; dx <= 2 && !near; ++dx) near = solidAt(x + dx, y + dy);
                        if (!near) air.push_back(x + y * dw);
                    }
                }

            int x0 = pick(-3, dw - 1), y0 = pick(-3, dh - 1);
            int x1 = x0 + pick(1, 7), y1 = y0 + pick(1, 7);
            std::vector<std::uint8_t> texels(64 * 64, 255);
            float hardness = 1.0f;
            std::string kind;
            const int choice = pick(0, 15);
            if (choice == 15 && step % 2 == 1) {
                kind = "texture replaced, then a stamp";
                d->ReplaceAlphaWith(RandomImage(rng, width, height).data, width, height);
            }
            if (choice <= 2) {
                kind = "cleared rectangle";
            } else if (choice <= 4) {
                kind = "partly cleared rectangle";
                for (auto& t : texels) t = partial[pick(0, 5)];
            } else if (choice <= 6 && !thin.empty()) {
                kind = "cut at a thin place";
                const int i = thin[static_cast<std::size_t>(pick(0, static_cast<int>(thin.size()) - 1))];
                x0 = i % dw, y0 = i / dw, x1 = x0 + pick(1, 2), y1 = y0 + 1;
            } else if (choice <= 8 && !solid.empty()) {
                kind = "one solid pixel removed";
                const int i = solid[static_cast<std::size_t>(pick(0, static_cast<int>(solid.size()) - 1))];
                x0 = i % dw, y0 = i / dw, x1 = x0 + 1, y1 = y0 + 1;
            } else if (choice <= 10 && !air.empty()) {
                kind = "stamp in empty air";
                const int i = air[static_cast<std::size_t>(pick(0, static_cast<int>(air.size()) - 1))];
                x0 = i % dw, y0 = i / dw, x1 = x0 + 1, y1 = y0 + 1;
            } else if (choice <= 12) {
                kind = "painted rectangle";
                hardness = -1.0f;
                for (auto& t : texels) t = partial[pick(2, 5)];
            } else if (choice == 13) {
                kind = "rectangle over the edge";
                x0 = pick(0, 1) ? -2 : dw - 2, y0 = pick(-2, dh - 1), x1 = x0 + 4, y1 = y0 + pick(1, 5);
            } else if (choice == 14 && step % 7 == 6) {
                kind = "everything cleared";
                x0 = -1, y0 = -1, x1 = dw + 1, y1 = dh + 1;
            } else if (kind.empty()) {
                kind = "cleared rectangle";
            }
            texels.resize(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));

            const int callsBefore = IslandOracle::Calls, toldBefore = RunRecorder::Deliveries;
            const std::int64_t wholeBefore = Quarn_Splittable::WholeChecks;
            StampBytes(d, x0, y0, x1, y1, texels, hardness);
            if (IslandOracle::Calls == callsBefore) continue;  // the stamp changed nothing
            ++steps;
            if (Quarn_Splittable::WholeChecks == wholeBefore) ++withoutWholePass;
            const std::string what = "image " + std::to_string(image) + " step " + std::to_string(step) + " (" + kind +
                                     " [" + std::to_string(x0) + ", " + std::to_string(x1) + ") x [" +
                                     std::to_string(y0) + ", " + std::to_string(y1) + ") on " + std::to_string(dw) +
                                     " x " + std::to_string(dh) + ")";
            const std::size_t islands = ExpectWholeCheckOutcome(d, toldBefore, what);
            if (::testing::Test::HasFailure()) return;
            if (islands == 0) {
                ++destroyed;
                break;
            }
            if (islands > 1) ++splits;
        }
        frame();
    }
    EXPECT_GT(withoutWholePass, steps / 4) << "most harmless stamps are decided without a whole pass";
    EXPECT_GT(splits, 20) << "the table holds stamps that cut pieces off";
    EXPECT_GT(destroyed, 2) << "the table holds stamps that leave nothing";
}

TEST_F(SplittableFastCheckTest, CuttingAOnePixelBridgeSplitsAsTheWholeCheckDoes) {
    // Two 6 × 6 blocks joined by a one-pixel bridge along row 3.
    const Image image = Boxes(20, 8, {{1, 1, 7, 7}, {7, 3, 13, 4}, {13, 1, 19, 7}});
    Quarn_DestructibleSprite* d = MakeRock(image);
    Clear(d, 0, 7, 20, 8);  // known from here on: one island
    const std::int64_t whole = Quarn_Splittable::WholeChecks;

    Clear(d, 9, 4, 11, 6);  // right above the bridge
    ExpectWholeCheckOutcome(d, 0, "a stamp touching the bridge from above");
    EXPECT_EQ(Quarn_Splittable::WholeChecks, whole) << "the bridge still joins both blocks: no whole pass";

    Clear(d, 10, 3, 11, 4);
    ASSERT_EQ(ExpectWholeCheckOutcome(d, 0, "the bridge cut"), 2u) << "two islands after the cut";
    EXPECT_EQ(Quarn_Splittable::WholeChecks, whole + 1) << "the split is decided by the whole check";
    EXPECT_EQ(Pieces().size(), 2u) << "the existing object and one clone";
    EXPECT_EQ((std::vector<int>{d->AlphaX(), d->AlphaY(), d->AlphaWidth(), d->AlphaHeight()}),
              (std::vector<int>{1, 1, 9, 6}))
        << "the existing object keeps the left block and its part of the bridge";
}

TEST_F(SplittableFastCheckTest, PixelsTouchingOnlyAtACornerAreNotJoined) {
    // Lower-left block [1, 5) × [1, 5) and upper-right block [6, 10) × [6, 10), joined by the
    // column (5, 4), (5, 5), (5, 6): (5, 4) touches the lower block, (5, 6) the upper one.
    struct Case {
        const char* what;
        int x, y;
        std::size_t islands;
    };
    const Case cases[] = {
        {"the joint's lowest pixel removed: the lower block meets the joint only at a corner", 5, 4, 2},
        {"the joint's highest pixel removed: the joint meets the upper block only at a corner", 5, 6, 2},
        {"a pixel beside the joint removed", 4, 2, 1},
    };
    for (const Case& c : cases) {
        Quarn_DestructibleSprite* d = MakeRock(Boxes(12, 12, {{1, 1, 5, 5}, {6, 6, 10, 10}, {5, 4, 6, 7}}));
        Clear(d, 0, 11, 12, 12);  // known from here on: one island
        const int told = RunRecorder::Deliveries;
        Clear(d, c.x, c.y, c.x + 1, c.y + 1);
        EXPECT_EQ(ExpectWholeCheckOutcome(d, told, c.what), c.islands) << c.what;
        Reset();
        ClearRecords();
    }
}

TEST_F(SplittableFastCheckTest, HarmlessStampsCostNoWholePass) {
    // A 256 × 128 slab with a ragged top, cratered at 24 places: one whole pass for the first
    // stamp, none after it.
    Image image = Boxes(256, 128, {{0, 0, 256, 90}});
    for (int x = 0; x < 256; ++x)
        for (int y = 90; y < 90 + (x * 7) % 11; ++y) image.data[static_cast<std::size_t>(x + y * 256)] = 255;
    Quarn_DestructibleSprite* d = MakeRock(image);
    for (int k = 0; k < 24; ++k) {
        const int x = 8 + (k * 37) % 230, y = 10 + (k * 53) % 70;
        Clear(d, x, y, x + 12, y + 10);
        ExpectWholeCheckOutcome(d, 0, "crater " + std::to_string(k));
    }
    EXPECT_EQ(Quarn_Splittable::WholeChecks, 1) << "only the first stamp, with nothing known yet, examines the whole texture";

    struct Case {
        const char* what;
        int x0, y0, x1, y1;
    };
    const Case quiet[] = {
        {"a stamp in empty air", 100, 110, 110, 120},
        {"a stamp over the texture's corner", 250, -4, 260, 6},
        {"a stamp that takes the tops off the ragged surface", 40, 93, 48, 110},
    };
    for (const Case& c : quiet) {
        const std::int64_t whole = Quarn_Splittable::WholeChecks;
        Clear(d, c.x0, c.y0, c.x1, c.y1);
        ExpectWholeCheckOutcome(d, 0, c.what);
        EXPECT_EQ(Quarn_Splittable::WholeChecks, whole) << c.what << ": no whole pass";
    }
    EXPECT_EQ(Pieces().size(), 1u) << "nothing was cut off";
}

TEST_F(SplittableFastCheckTest, CheckingIslandsAheadSparesTheFirstStampItsWholePassAndSplitsNothing) {
    // One island: checked ahead (as a level does while it loads), the first crater needs no
    // whole pass. Two islands: the check splits nothing, and the first stamp splits as before.
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        bool one;
    };
    const Case cases[] = {
        {"one slab", {{0, 0, 64, 40}}, true},
        {"two slabs", {{0, 0, 30, 40}, {34, 0, 64, 40}}, false},
    };
    for (const Case& c : cases) {
        Quarn_DestructibleSprite* d = MakeRock(Boxes(64, 48, c.boxes));
        auto* splittable = d->getComponent<Quarn_Splittable>();
        ASSERT_NE(splittable, nullptr);
        const std::int64_t before = Quarn_Splittable::WholeChecks;
        EXPECT_EQ(splittable->CheckIslands(), c.one) << c.what;
        EXPECT_EQ(Quarn_Splittable::WholeChecks, before + 1) << c.what << ": the check examines the whole texture once";
        frame();
        EXPECT_EQ(Pieces().size(), 1u) << c.what << ": the check cuts nothing off";
        EXPECT_EQ(RunRecorder::Deliveries, 0) << c.what << ": and tells no piece";

        Clear(d, 10, 10, 20, 20);
        EXPECT_EQ(ExpectWholeCheckOutcome(d, 0, c.what), c.one ? 1u : 2u) << c.what;
        EXPECT_EQ(Quarn_Splittable::WholeChecks, before + (c.one ? 1 : 2))
            << c.what << (c.one ? ": the first crater is checked around itself" : ": the first stamp checks everything");
        Reset();
        ClearRecords();
    }
}

TEST_F(SplittableFastCheckTest, WhatTheStampLeavesOrAddsAwayFromTheIslandCounts) {
    // A stamp that does not reach the old island can still change the count: paint that makes a
    // new island, or an island erased by a stamp that covers all of it.
    struct Case {
        const char* what;
        Box island;
        Box stamp;
        bool paint;
        std::size_t islands;
    };
    const Case cases[] = {
        {"paint far from the island", {1, 1, 6, 6}, {20, 20, 24, 24}, true, 2},
        {"paint one pixel beside the island", {1, 1, 6, 6}, {7, 3, 8, 4}, true, 2},
        {"paint touching the island", {1, 1, 6, 6}, {6, 3, 9, 4}, true, 1},
        {"the whole island erased", {10, 10, 14, 14}, {8, 8, 16, 16}, false, 0},
        {"the island erased to the edge", {0, 0, 4, 4}, {-2, -2, 5, 5}, false, 0},
        {"half the island erased", {10, 10, 14, 14}, {8, 8, 12, 16}, false, 1},
    };
    for (const Case& c : cases) {
        Quarn_DestructibleSprite* d = MakeRock(Boxes(28, 28, {c.island}));
        Clear(d, 27, 27, 28, 28);  // known from here on: one island
        const int told = RunRecorder::Deliveries;
        if (c.paint) {
            Paint(d, c.stamp.x0, c.stamp.y0, c.stamp.x1, c.stamp.y1);
        } else {
            Clear(d, c.stamp.x0, c.stamp.y0, c.stamp.x1, c.stamp.y1);
        }
        EXPECT_EQ(ExpectWholeCheckOutcome(d, told, c.what), c.islands) << c.what;
        Reset();
        ClearRecords();
    }
}

TEST_F(SplittableFastCheckTest, AStampThatLeavesNothingDestroysTheObject) {
    Quarn_DestructibleSprite* d = MakeRock(Boxes(16, 16, {{2, 2, 14, 14}}));
    Clear(d, 0, 15, 16, 16);  // known from here on: one island
    engine::Ref<engine::SceneObject> object(&d->object());
    const std::int64_t whole = Quarn_Splittable::WholeChecks;
    Clear(d, -1, -1, 17, 17);
    EXPECT_EQ(ExpectWholeCheckOutcome(d, 0, "everything cleared"), 0u) << "no island left";
    EXPECT_EQ(Quarn_Splittable::WholeChecks, whole) << "a stamp over all of the one island needs no whole pass to tell";
    frame();
    EXPECT_FALSE(object) << "the object is gone at the end of the frame";
}

TEST_F(SplittableFastCheckTest, ChangesTheComponentDidNotExamineAreNotTrusted) {
    // Each case cuts the slab in two in a way the splittable does not examine, then stamps
    // harmlessly far from the cut: the whole check must run and split.
    const Image slab = Boxes(30, 10, {{0, 0, 30, 8}});
    struct Case {
        const char* what;
        void (*cut)(Quarn_DestructibleSprite*);
    };
    const Case cases[] = {
        {"cut while the component was disabled",
         [](Quarn_DestructibleSprite* d) {
             Splitter(d)->setEnabled(false);
             Clear(d, 15, 0, 16, 8);
             Splitter(d)->setEnabled(true);
         }},
        {"cut while another split was running",
         [](Quarn_DestructibleSprite* d) {
             Quarn_Splittable::BusySplitting = true;
             Clear(d, 15, 0, 16, 8);
             Quarn_Splittable::BusySplitting = false;
         }},
        {"cut while the object was inactive",
         [](Quarn_DestructibleSprite* d) {
             d->object().setActive(false);
             Clear(d, 15, 0, 16, 8);
             d->object().setActive(true);
         }},
        {"alpha data replaced by two islands",
         [](Quarn_DestructibleSprite* d) { d->ReplaceAlphaWith(Boxes(30, 10, {{0, 0, 15, 8}, {16, 0, 30, 8}}).data, 30, 10); }},
        {"alpha data written and marked dirty, without a message",
         [](Quarn_DestructibleSprite* d) {
             for (int y = 0; y < 8; ++y) d->AlphaData()[static_cast<std::size_t>(15 + y * 30)] = 0;
             d->MarkAsDirty();
         }},
        {"threshold raised above a faint column",
         [](Quarn_DestructibleSprite* d) {
             for (int y = 0; y < 8; ++y) d->AlphaData()[static_cast<std::size_t>(15 + y * 30)] = 150;
             d->MarkAsDirty();
             Splitter(d)->UpdateSplit();  // remembered as one island at threshold 0.5
             Splitter(d)->Threshold = 0.7f;
         }},
    };
    for (const Case& c : cases) {
        Quarn_DestructibleSprite* d = MakeRock(slab);
        Clear(d, 0, 9, 30, 10);  // known from here on: one island
        c.cut(d);
        const int told = RunRecorder::Deliveries;
        Clear(d, 2, 7, 4, 8);
        EXPECT_EQ(RunRecorder::Deliveries - told, 2) << c.what << ": the harmless stamp splits the two halves";
        EXPECT_EQ(Pieces().size(), 2u) << c.what << ": the existing object and one clone";
        Reset();
        ClearRecords();
    }
}

TEST_F(SplittableFastCheckTest, PiecesThatMeetFarAwayAreJoinedOrLeftToTheWholeCheck) {
    // A 512 × 512 slab with a two-pixel slit from the top down to `slitBottom`; a stamp across the
    // slit's top leaves pieces on both sides that meet only below the slit.
    struct Case {
        const char* what;
        int slitBottom;
        bool wholePass;
    };
    const Case cases[] = {
        {"pieces meeting 60 rows below the stamp", 440, false},
        {"pieces meeting 490 rows below the stamp, past the labelling budget", 10, true},
    };
    for (const Case& c : cases) {
        Image image = Boxes(512, 512, {{0, 0, 512, 512}});
        for (int y = c.slitBottom; y < 512; ++y) image.data[static_cast<std::size_t>(250 + y * 512)] = image.data[static_cast<std::size_t>(251 + y * 512)] = 0;
        Quarn_DestructibleSprite* d = MakeRock(image);
        Clear(d, 1, 1, 2, 2);  // known from here on: one island
        const std::int64_t whole = Quarn_Splittable::WholeChecks;
        Clear(d, 244, 496, 258, 506);
        EXPECT_EQ(ExpectWholeCheckOutcome(d, 0, c.what), 1u) << c.what << ": still one island";
        EXPECT_EQ(Quarn_Splittable::WholeChecks - whole, c.wholePass ? 1 : 0)
            << c.what << (c.wholePass ? ": decided by the whole check" : ": decided without a whole pass");
        Reset();
        ClearRecords();
    }
}
