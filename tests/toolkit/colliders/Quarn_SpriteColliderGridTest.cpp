// The block grid of the polygon and edge sprite colliders: block counts, the blocks a change
// rebuilds, full changes against replacement, invalid settings and a resized alpha texture.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SpriteColliderTestSupport.h"

namespace collider_test {
namespace {

// Any type other than the polygon component is reported as "edge", so a third component type would
// need its own case here.
template <class C>
const char* KindName() {
    return std::is_same_v<C, Quarn_PolygonSpriteCollider> ? "polygon" : "edge";
}

// Deterministic blobs and holes: enough outlines in every block to tell rebuilds apart.
AlphaImage Blobs(int width, int height, std::uint32_t seed) {
    AlphaImage image(width, height);
    // The state is a 32-bit unsigned value, so the multiplication below wraps by definition and
    // one seed gives the same image on every run.
    std::uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays in
        // [0, 1) and can't round up to 1.
        return float(state >> 8) / float(1u << 24);
    };
    struct Disc {
        float x, y, r;
        bool solid;
    };
    std::vector<Disc> discs;
    // The disc count grows with the area: 200 x 150 gives 30000 / 600 + 4 = 54 discs. The braces
    // evaluate the next() calls from left to right, which keeps the sequence of numbers fixed.
    for (int i = 0; i < (width * height) / 600 + 4; ++i)
        discs.push_back({next() * width, next() * height, 3 + next() * 14, next() < 0.7f});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t value = 0;
            // Later discs overwrite earlier ones, so a hole can cut a blob and a later blob can
            // fill that hole again. A pixel outside a disc keeps the value it had.
            for (const Disc& d : discs) {
                const float dist = std::hypot(x + 0.5f - d.x, y + 0.5f - d.y);
                // Solid discs fade at the rim: half a pixel inside gives 64, and from about two
                // pixels inside the value is capped at 255. These grades give the non-binary mode
                // something to work with.
                if (dist < d.r) value = d.solid ? std::uint8_t(std::min(255.0f, (d.r - dist) * 128)) : 0;
            }
            image.Set(x, y, value);
        }
    return image;
}

// The same hidden change in every block: a transparent pixel at the block's centre, written
// without any message, so that only a rebuild of the block shows it.
template <class C>
void PunchHiddenHoles(const Terrain<C>& t, int cellSize) {
    // Holes lie at cellSize / 2 and then one block apart, so a last block that is at most half a
    // block wide gets none. With 64 and a width of 200 they fall at x = 32, 96 and 160, and the
    // last block, columns 192 to 199, stays unpunched.
    for (int y = cellSize / 2; y < t.sprite->AlphaHeight(); y += cellSize)
        for (int x = cellSize / 2; x < t.sprite->AlphaWidth(); x += cellSize) t.sprite->FastSetAlpha(x, y, 0);
}

// Builds a fully opaque texture for each size, so that the outlines reach the block borders and
// their bounds show where the blocks end.
template <class C>
void CheckBlockCounts() {
    struct Case {
        int width, height, cellSize, cellsX, cellsY;
    };
    // Block counts round up: 130 columns in blocks of 64 make 64 + 64 + 2, so 3 blocks, while 64
    // columns make exactly 1. A 10 x 7 texture in blocks of 3 gives 4 x 3.
    const std::vector<Case> cases = {
        {130, 64, 64, 3, 1}, {64, 64, 64, 1, 1}, {65, 129, 64, 2, 3},
        {1, 1, 64, 1, 1},    {100, 100, 50, 2, 2}, {10, 7, 3, 4, 3},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(KindName<C>()) + " " + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) + " in blocks of " + std::to_string(c.cellSize);
        auto t = MakeTerrain<C>(AlphaImage(c.width, c.height, 255));
        t.colliders->Binary = true;
        t.colliders->CellSize = c.cellSize;
        t.colliders->RebuildAllColliders();
        EXPECT_EQ(t.colliders->CellsX(), c.cellsX) << "expected blocks per row, " << where;
        EXPECT_EQ(t.colliders->CellsY(), c.cellsY) << "expected blocks per column, " << where;
        // This one must be an ASSERT, because the code below indexes the outlines by block.
        ASSERT_EQ(int(t.colliders->Cells().size()), c.cellsX * c.cellsY) << "expected one cell per block, " << where;

        // The last block of the first row ends at the texture's right edge: narrower when the
        // width is not a multiple of the block size.
        const auto outlines = Outlines(*t.colliders);
        PointBounds last;
        // Blocks are stored row by row from row 0, so index cellsX - 1 is the end of the first
        // row. At 130 x 64 that is block 2, whose outline must end at 130, not at 192.
        for (const auto& o : outlines[std::size_t(c.cellsX - 1)]) last.Add(o);
        EXPECT_FLOAT_EQ(last.maxX, float(c.width)) << "expected the last block to reach the right edge, " << where;
        // Just the polygon outlines are held to the block's left border, for example 2 * 64 = 128
        // at a width of 130. For edge colliders the test makes no claim about that side.
        if (std::is_same_v<C, Quarn_PolygonSpriteCollider>) {
            EXPECT_FLOAT_EQ(last.minX, float((c.cellsX - 1) * c.cellSize))
                << "expected the last block's outline to start at its first column, " << where;
        }
        // Destruction is completed at the end of a frame, so this clears the colliders replaced in
        // this case before the next one starts.
        EndFrame();
    }
}

// A failed ASSERT leaves just the helper it stands in, so the edge component is still checked
// after a polygon failure.
TEST_F(SpriteColliderTest, BlocksCoverTheTextureWithNarrowLastBlocks) {
    CheckBlockCounts<Quarn_PolygonSpriteCollider>();
    CheckBlockCounts<Quarn_EdgeSpriteCollider>();
}

// Finds the rebuilt blocks indirectly: holes are punched in all three blocks without a message,
// one change is announced, and the blocks whose outline count grew are those that were traced
// again.
template <class C>
void CheckChangedColumns() {
    // Both column limits are inclusive. A change over 10 to 62 widens to 9 to 63 and stays in
    // block 0, while 10 to 63 widens to 64 and also reaches block 1. Likewise 128 to 191 reaches
    // back to column 127 in block 1.
    struct Case {
        int xMin, xMax;
        std::vector<int> rebuilt;  // block columns
    };
    // Three blocks of 64 columns: the change is widened by one pixel before choosing blocks.
    const std::vector<Case> cases = {
        {64, 70, {0, 1}},  {10, 62, {0}},     {10, 63, {0, 1}}, {0, 0, {0}},
        {127, 128, {1, 2}}, {129, 191, {2}}, {128, 191, {1, 2}}, {0, 191, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(KindName<C>()) + " change over columns " + std::to_string(c.xMin) +
                                  " to " + std::to_string(c.xMax);
        // Each case needs a fresh terrain, since a block that has already traced its hole would
        // not gain another outline.
        auto t = MakeTerrain<C>(AlphaImage(192, 64, 255));
        const std::vector<int> before = OutlineCounts(Outlines(*t.colliders));
        PunchHiddenHoles(t, 64);
        // The announced rows 10 to 20 don't contain the holes at row 32, so a hole shows up only
        // if the whole block is traced, not just the changed rectangle.
        SendModified(t.object, c.xMin, c.xMax, 10, 20);
        const std::vector<int> after = OutlineCounts(Outlines(*t.colliders));
        ASSERT_EQ(after.size(), 3u) << "expected three blocks, " << where;
        std::vector<int> rebuilt;
        // The texture is one block high, so the block index is also the block column.
        for (int j = 0; j < 3; ++j)
            if (after[std::size_t(j)] > before[std::size_t(j)]) rebuilt.push_back(j);
        EXPECT_EQ(rebuilt, c.rebuilt) << "expected these block columns rebuilt " << Describe(c.rebuilt) << ", got "
                                      << Describe(rebuilt) << ", " << where;
        EndFrame();
    }
}

TEST_F(SpriteColliderTest, ChangeRebuildsTheBlocksWithinOnePixelOfIt) {
    CheckChangedColumns<Quarn_PolygonSpriteCollider>();
    CheckChangedColumns<Quarn_EdgeSpriteCollider>();
}

// Uses a 3 x 3 grid, where the index of block (x, y) is y * 3 + x. Pixel (64, 64) widens to 63 to
// 65 on both axes, which touches columns 0 and 1 and rows 0 and 1: indices 0, 1, 3 and 4.
template <class C>
void CheckCornerChange() {
    auto t = MakeTerrain<C>(AlphaImage(192, 192, 255));
    const std::vector<int> before = OutlineCounts(Outlines(*t.colliders));
    PunchHiddenHoles(t, 64);
    // Pixel (64, 64) is the first of block (1, 1); its neighbours below and to the left matter too.
    SendModified(t.object, 64, 64, 64, 64);
    const std::vector<int> after = OutlineCounts(Outlines(*t.colliders));
    std::vector<int> rebuilt;
    for (std::size_t k = 0; k < after.size(); ++k)
        if (after[k] > before[k]) rebuilt.push_back(int(k));
    EXPECT_EQ(rebuilt, (std::vector<int>{0, 1, 3, 4}))
        << "expected blocks (0,0), (1,0), (0,1), (1,1) rebuilt, got " << Describe(rebuilt) << ", " << KindName<C>();
}

TEST_F(SpriteColliderTest, ChangeAtABlockCornerRebuildsTheFourBlocksAroundIt) {
    CheckCornerChange<Quarn_PolygonSpriteCollider>();
    CheckCornerChange<Quarn_EdgeSpriteCollider>();
}

// Compares two routes to the same pixels: a modification message over the whole texture, and a
// replacement of the alpha data. A block missed by the first route would lack its hole and differ.
template <class C>
void CheckFullChangeMatchesReplacement(bool binary) {
    const std::string where = std::string(KindName<C>()) + (binary ? " binary" : " graded");
    auto t = MakeTerrain<C>(Blobs(200, 150, 11));
    t.colliders->Binary = binary;
    // Binary was changed after the terrain was made, so the grid is rebuilt before the comparison
    // starts.
    t.colliders->RebuildAllColliders();
    PunchHiddenHoles(t, 64);
    const int w = t.sprite->AlphaWidth(), h = t.sprite->AlphaHeight();
    t.sprite->FastSetAlpha(w - 1, h - 1, 255);  // the far corner, in the narrow last block
    SendModified(t.object, 0, w - 1, 0, h - 1);
    // These outlines must be taken before the replacement below, which rebuilds the same
    // component.
    const BlockOutlines modified = Outlines(*t.colliders);

    // A copy, so that the sprite is not handed its own storage as the source. With equal bytes and
    // an equal size, a difference in the outlines can come only from the way they were rebuilt.
    const std::vector<std::uint8_t> current = t.sprite->AlphaData();
    t.sprite->ReplaceAlphaWith(current, w, h);
    const BlockOutlines replaced = Outlines(*t.colliders);

    ASSERT_EQ(modified.size(), replaced.size()) << "expected the same grid, " << where;
    int outlines = 0;
    for (std::size_t k = 0; k < modified.size(); ++k) {
        ASSERT_EQ(modified[k].size(), replaced[k].size()) << "expected the same outline count in block " << k << ", "
                                                          << where;
        for (std::size_t i = 0; i < modified[k].size(); ++i) {
            // Outlines are paired by index, so both routes must also produce them in the same
            // order.
            EXPECT_TRUE(SamePoints(modified[k][i], replaced[k][i]))
                << "expected outline " << i << " of block " << k << " alike, " << where;
            ++outlines;
        }
    }
    // Two empty grids would also compare equal. The 200 x 150 texture has 4 x 3 = 12 blocks, so
    // this asks for more than one outline per block on average.
    EXPECT_GT(outlines, 12) << "expected the blobs to give many outlines, " << where;
}

TEST_F(SpriteColliderTest, ChangeOverTheWholeTextureGivesTheCollidersOfAReplacement) {
    for (bool binary : {false, true}) {
        CheckFullChangeMatchesReplacement<Quarn_PolygonSpriteCollider>(binary);
        CheckFullChangeMatchesReplacement<Quarn_EdgeSpriteCollider>(binary);
        EndFrame();
    }
}

// Takes a working terrain through an invalid setting and back. The colliders must leave the world
// during the rebuild itself, be destroyed by the end of the frame, and return on the same child
// once the settings are valid.
template <class C>
void CheckInvalidSettingsRemoveEverything() {
    struct Case {
        const char* name;
        int cellSize;
        float detail;
    };
    // Each case breaks one setting and keeps the other valid. NaN needs its own case because every
    // ordered comparison with it is false, so a plain test for a negative Detail would let it
    // through.
    const std::vector<Case> cases = {
        {"CellSize 0", 0, 0.9f},
        {"negative CellSize", -5, 0.9f},
        {"negative Detail", 64, -0.5f},
        {"Detail not a number", 64, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(KindName<C>()) + ", " + c.name;
        auto t = MakeTerrain<C>(Blobs(150, 100, 3));
        engine::SceneObject* child = t.colliders->Child();
        ASSERT_NE(child, nullptr) << "expected the child made by the first build, " << where;
        ASSERT_GT(LiveColliders(child), 0) << "expected colliders before the change, " << where;
        // Establishes that the colliders really are in the world; otherwise the check after the
        // rebuild could pass without anything having been removed.
        engine::Physics::sync();
        for (engine::Collider* collider : child->getComponents<engine::Collider>())
            ASSERT_TRUE(collider->inWorld()) << "expected the colliders in the world before the change, " << where;

        t.colliders->CellSize = c.cellSize;
        t.colliders->Detail = c.detail;
        t.colliders->RebuildAllColliders();
        EXPECT_TRUE(t.colliders->Cells().empty()) << "expected no block cells, " << where;
        // Runs before EndFrame on purpose: colliders awaiting destruction may still be listed on
        // the child, but physics must no longer see them.
        for (engine::Collider* collider : child->getComponents<engine::Collider>())
            EXPECT_FALSE(collider->inWorld()) << "expected every old collider out of the world at once, " << where;
        EndFrame();
        EXPECT_EQ(LiveColliders(child), 0) << "expected every collider destroyed, " << where;

        t.colliders->CellSize = 64;
        t.colliders->Detail = 0.9f;
        t.colliders->RebuildAllColliders();
        // 150 x 100 pixels in blocks of 64 make 3 x 2 = 6 blocks.
        EXPECT_EQ(t.colliders->CellsXY(), 6) << "expected the grid back, " << where;
        EXPECT_EQ(int(t.colliders->Cells().size()), 6) << "expected the cells back, " << where;
        EXPECT_GT(LiveColliders(child), 0) << "expected colliders again, " << where;
        EndFrame();
    }
}

TEST_F(SpriteColliderTest, InvalidSettingsRemoveAllCollidersUntilRestored) {
    CheckInvalidSettingsRemoveEverything<Quarn_PolygonSpriteCollider>();
    CheckInvalidSettingsRemoveEverything<Quarn_EdgeSpriteCollider>();
}

// Halving 256 x 128 to 128 x 64 at an unchanged block size shrinks the grid from 4 x 2 to 2 x 1,
// so the old blocks no longer match any region and must all go.
template <class C>
void CheckHalvingRecreatesTheGrid() {
    auto t = MakeTerrain<C>(AlphaImage(256, 128, 255));
    ASSERT_EQ(t.colliders->CellsXY(), 8) << "expected 4 x 2 blocks before halving, " << KindName<C>();
    // A Ref turns false once its object is destroyed, which lets the loop below ask about old
    // colliders where raw pointers would dangle.
    std::vector<engine::Ref<engine::Collider>> old;
    for (engine::Collider* c : t.colliders->Child()->template getComponents<engine::Collider>()) old.emplace_back(c);
    const engine::Vec3 scaleBefore = t.colliders->Child()->transform().localScale();

    t.sprite->HalveAlphaTex();
    EXPECT_EQ(t.colliders->CellsX(), 2) << "expected 2 blocks per row after halving, " << KindName<C>();
    EXPECT_EQ(t.colliders->CellsY(), 1) << "expected 1 block per column after halving, " << KindName<C>();
    const engine::Vec3 scaleAfter = t.colliders->Child()->transform().localScale();
    // Half as many pixels must cover the same sprite, so the child's scale doubles: 256 * s equals
    // 128 * 2s.
    EXPECT_FLOAT_EQ(scaleAfter.x, 2 * scaleBefore.x) << "expected alpha pixels twice as wide, " << KindName<C>();
    EXPECT_FLOAT_EQ(scaleAfter.y, 2 * scaleBefore.y) << "expected alpha pixels twice as tall, " << KindName<C>();

    EndFrame();
    for (const auto& c : old) EXPECT_FALSE(c) << "expected every collider of the old grid destroyed, " << KindName<C>();
    // Outlines are in alpha pixels, so the bounds follow the halved data and not the sprite's
    // unchanged size in the world.
    PointBounds all;
    for (const auto& block : Outlines(*t.colliders))
        for (const auto& o : block) all.Add(o);
    EXPECT_FLOAT_EQ(all.maxX, 128.0f) << "expected the new outlines to span the halved width, " << KindName<C>();
    EXPECT_FLOAT_EQ(all.maxY, 64.0f) << "expected the new outlines to span the halved height, " << KindName<C>();
}

TEST_F(SpriteColliderTest, HalvingTheAlphaDataRecreatesEveryBlock) {
    CheckHalvingRecreatesTheGrid<Quarn_PolygonSpriteCollider>();
    CheckHalvingRecreatesTheGrid<Quarn_EdgeSpriteCollider>();
}

}  // namespace
}  // namespace collider_test
