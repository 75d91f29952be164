// Maps from the player's own PNG files: which files are refused and why, the order and limit of
// the list, the scaling to the field, the anchors that pin the terrain, the map built from the
// template, and the match controller playing it.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MatchFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/match/UserMaps.h"

namespace {

/// Alpha of pixel (x, y), y counted from the bottom, of a test picture of width x height.
using AlphaOf = std::function<std::uint8_t(int x, int y, int width, int height)>;

/// Ground below a straight line at `groundRows` pixels from the bottom.
AlphaOf flatGround(int groundRows) {
    // A row counts as ground while y is below groundRows, so flatGround(30) fills rows 0 to 29. A
    // value at or above the picture's height makes every pixel solid.
    return [groundRows](int, int y, int, int) -> std::uint8_t { return y < groundRows ? 255 : 0; };
}

/// Writes an RGBA PNG: brown where solid, the alpha from `alpha`.
bool writePng(const std::filesystem::path& file, int width, int height, const AlphaOf& alpha) {
    // RGBA32 names a byte order, not a packed integer, so the four byte writes below land as red,
    // green, blue, alpha on any platform.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int row = 0; row < height; ++row) {
        // Each row starts at a multiple of the pitch, which may be larger than width * 4 when SDL
        // pads rows.
        auto* p = static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch;
        for (int x = 0; x < width; ++x) {
            // SDL stores the top row first while AlphaOf counts y from the bottom, so row 0 asks
            // for y = height - 1.
            const std::uint8_t a = alpha(x, height - 1 - row, width, height);
            p[x * 4 + 0] = 180;
            p[x * 4 + 1] = 120;
            p[x * 4 + 2] = 60;
            p[x * 4 + 3] = a;
        }
    }
    SDL_UnlockSurface(s);
    // IMG_SavePNG returns 0 on success. The result is kept so that the surface is freed whether or
    // not the file was written.
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

/// The first 24 bytes of a PNG (signature and image header) declaring width x height.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The length is passed because the bytes start with zeros, which would otherwise end the
    // string at once and leave it empty.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores these numbers with the highest byte first: 5000 is 0x1388 and becomes 00 00 13
    // 88.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    // Nothing follows these bytes, neither checksum nor image data. The declared size can be read
    // but the picture can't be decoded, which is what huge.png and cut.png need.
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}

// Counts the lines that hold both pieces, in either order. A line with only one of them doesn't
// count, so a file name can be tied to its own reason. Leaving out b counts by a alone.
int linesWith(const std::vector<std::string>& lines, const std::string& a, const std::string& b = {}) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    }));
}

}  // namespace

// UserMaps is used through static calls, so its state would carry over from one test to the next.
// The fixture resets it on both sides of each test, and gives the tests a maps folder to fill and
// a capture of the log to search.
class UserMapsTest : public MatchFixture {
protected:
    void SetUp() override {
        // The base goes first because dir_ comes from it, and its TearDown goes last for the same
        // reason.
        MatchFixture::SetUp();
        UserMaps::Reset();
        maps_ = dir_ / "maps";
        std::filesystem::create_directories(maps_);
        // Capturing starts after the reset, so the counts in the tests cover only what is logged
        // from here on.
        log_ = std::make_unique<engine::Log::Capture>();
    }
    void TearDown() override {
        // Ends the capture explicitly. Left to the member's destructor, it would outlive the base
        // fixture's TearDown.
        log_.reset();
        UserMaps::Reset();
        MatchFixture::TearDown();
    }
    // A failed ASSERT leaves only this helper, so the test goes on with the failure recorded.
    // Writing a name a second time replaces the earlier picture.
    void png(const std::string& name, int w, int h, const AlphaOf& alpha) {
        ASSERT_TRUE(writePng(maps_ / name, w, h, alpha)) << "expected the test picture " << name << " written";
    }
    void raw(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the line-end bytes of the PNG signature unchanged on Windows. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // scan reads it.
        std::ofstream(maps_ / name, std::ios::binary) << bytes;
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // contents.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const UserMaps::Entry& e : UserMaps::List()) out.push_back(e.name);
        return out;
    }
    // Returns a copy of the lines so far. Take it after the action being checked, since later
    // lines don't appear in it.
    std::vector<std::string> logged() const {
        std::vector<std::string> out;
        for (const auto& e : log_->lines()) out.push_back(e.text);
        return out;
    }
    std::filesystem::path maps_;
    std::unique_ptr<engine::Log::Capture> log_;
};

TEST_F(UserMapsTest, FolderIsBesideTheSettingsFile) {
    EXPECT_EQ(UserMaps::Folder(), dir_ / "maps") << "expected the maps folder beside settings.json";
}

TEST_F(UserMapsTest, RefusedFilesAreLoggedOnceWithTheReason) {
    struct Case {
        std::string file;
        // A fragment of the expected line. The size reasons stop before the closing bracket, which
        // leaves the rest of the wording free.
        std::string reason;
    };
    // Each file gets past the checks before its own. fake.png has the right extension but the
    // wrong content, narrow.png is wide enough so only its height of 100 can fail it, and cut.png
    // declares an acceptable size but has no pixels to decode.
    const std::vector<Case> cases = {
        {"notes.txt", "not a PNG"},
        {"fake.png", "not a PNG"},
        {"tiny.png", "too small (200x100"},
        {"narrow.png", "too small (512x100"},
        {"huge.png", "too large (5000x300"},
        {"cut.png", "unreadable"},
        {"opaque.png", "no transparent pixel"},
        {"ghost.png", "no solid pixel"},
    };
    raw("notes.txt", "terrain ideas");
    raw("fake.png", "GIF89a not really a picture at all");
    png("tiny.png", 200, 100, flatGround(50));
    png("narrow.png", 512, 100, flatGround(50));
    // The file holds no pixels, so "too large" can only be reported if the declared size is judged
    // before decoding.
    raw("huge.png", pngHeaderOnly(5000, 300));
    raw("cut.png", pngHeaderOnly(512, 256));
    // Together with ghost.png this brackets the limit for a solid pixel: alpha 200 everywhere
    // leaves nothing transparent, while alpha 127 everywhere leaves nothing solid.
    png("opaque.png", 256, 128, [](int, int, int, int) -> std::uint8_t { return 200; });
    png("ghost.png", 256, 128, [](int, int, int, int) -> std::uint8_t { return 127; });
    png("good.png", 256, 128, flatGround(40));

    UserMaps::Scan();
    EXPECT_EQ(names(), std::vector<std::string>{"good"}) << "expected only the good picture listed";
    // The files haven't changed, so this scan must add no second refusal. The counts below run
    // over both scans.
    UserMaps::Scan();
    const std::vector<std::string> lines = logged();
    for (const Case& c : cases) {
        const std::string file = (maps_ / c.file).string();
        EXPECT_EQ(linesWith(lines, file, "refused"), 1) << "expected one refusal line for " << c.file
                                                        << " over two scans";
        EXPECT_EQ(linesWith(lines, file, c.reason), 1) << "expected the reason '" << c.reason << "' for " << c.file;
    }
    EXPECT_EQ(linesWith(lines, "good.png", "refused"), 0) << "expected the good picture not refused";
}

TEST_F(UserMapsTest, ListedByNameAtMostTwentyFour) {
    // Written from m25 down to m00, so a list in order of creation would fail the checks.
    for (int i = 25; i >= 0; --i) {
        // The padding zero makes text order match number order: m09 comes before m10.
        const std::string n = (i < 10 ? "m0" : "m") + std::to_string(i);
        png(n + ".png", 256, 128, flatGround(30 + i));
    }
    png("Apple.png", 256, 128, flatGround(20));
    png("banana.png", 256, 128, flatGround(20));
    UserMaps::Scan();
    const std::vector<std::string> got = names();
    // There are 28 pictures, 26 numbered and two fruit. After the fruit, 22 places remain for m00
    // to m21, and m22 to m25 are left out.
    ASSERT_EQ(got.size(), static_cast<size_t>(UserMaps::MaxMaps)) << "expected the list cut at 24 maps";
    EXPECT_EQ(got[0], "Apple") << "expected names in order regardless of case";
    EXPECT_EQ(got[1], "banana") << "expected names in order regardless of case";
    EXPECT_EQ(got[2], "m00") << "expected m00 after the fruit";
    EXPECT_EQ(got.back(), "m21") << "expected the 24th name in order last";
    const std::vector<std::string> lines = logged();
    for (const char* left : {"m22.png", "m23.png", "m24.png", "m25.png"})
        EXPECT_EQ(linesWith(lines, left, "more than 24"), 1) << "expected " << left << " left out with the limit named";
    for (const UserMaps::Entry& e : UserMaps::List()) {
        ASSERT_TRUE(e.preview) << "expected a preview for " << e.name;
        EXPECT_EQ(e.preview->rect().width, 256.0f) << "expected a small picture kept at its own size";
    }
}

TEST_F(UserMapsTest, ScanSeesNewAndChangedFiles) {
    png("one.png", 256, 128, flatGround(20));
    UserMaps::Scan();
    ASSERT_EQ(UserMaps::Count(), 1) << "expected one map";
    png("two.png", 300, 150, flatGround(20));
    // The first becomes unusable: all solid.
    png("one.png", 256, 128, [](int, int, int, int) -> std::uint8_t { return 255; });
    UserMaps::Scan();
    EXPECT_EQ(names(), std::vector<std::string>{"two"}) << "expected the changed file refused and the new one listed";
    // The entry keeps the size of the file, not the size on the field, which for 300x150 would be
    // 2048x1024.
    EXPECT_EQ(UserMaps::List()[0].width, 300) << "expected the new picture's own width";
    EXPECT_EQ(linesWith(logged(), "one.png", "no transparent pixel"), 1) << "expected the changed file's refusal logged";
}

TEST_F(UserMapsTest, FieldSizeFitsTheBuiltInField) {
    struct Case {
        int w, h, outW, outH;
    };
    // The picture is scaled by the smaller of 2048 / width and 1024 / height, which keeps its
    // shape and never overflows the field. For 300x1000 that is 1.024, giving 307.2 x 1024, and
    // the width becomes 307. Small pictures are enlarged by the same rule.
    for (const Case& c : std::vector<Case>{{2048, 1024, 2048, 1024},
                                           {256, 128, 2048, 1024},
                                           {4096, 2048, 2048, 1024},
                                           {4096, 4096, 1024, 1024},
                                           {4096, 512, 2048, 256},
                                           {300, 1000, 307, 1024}}) {
        int w = 0, h = 0;
        UserMaps::FieldPixels(c.w, c.h, w, h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h << ": expected width " << c.outW;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h << ": expected height " << c.outH;
    }
}

TEST_F(UserMapsTest, ResampleKeepsTheShapeAndEdgeColours) {
    // Left half solid red, right half clear black: the edge must stay red, not darken.
    engine::Texture src(8, 4);
    // The clear half is black on purpose. Averaging a red and a clear pixel without regard to
    // alpha gives red 0.5, a dark fringe; weighting the colour by alpha keeps red at 1.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) src.setPixel(x, y, x < 4 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 0, 0));
    // Covers halving, doubling and a ratio that isn't whole, where 8 columns become 6.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{4, 2}, {16, 8}, {6, 3}}) {
        auto out = UserMaps::Resample(src, w, h);
        ASSERT_EQ(out->width(), w) << "expected the asked width";
        ASSERT_EQ(out->height(), h) << "expected the asked height";
        for (int y = 0; y < h; ++y) {
            EXPECT_GE(out->getPixel(0, y).a, 0.99f) << w << "x" << h << ": expected the left edge solid";
            EXPECT_LE(out->getPixel(w - 1, y).a, 0.01f) << w << "x" << h << ": expected the right edge clear";
            for (int x = 0; x < w; ++x) {
                const engine::Color c = out->getPixel(x, y);
                // Nearly clear pixels are skipped, since their colour can't be seen and needn't be
                // red.
                if (c.a > 0.05f) {
                    EXPECT_GE(c.r, 0.98f) << w << "x" << h << ": expected red kept at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(UserMapsTest, AnchorsPinEveryLargeIslandOnSolidPixels) {
    // Ground over the bottom 20 rows, a floating platform (60x20) and a 3x3 speck.
    engine::Texture t(200, 100);
    // Used both to draw the picture and to judge the anchors, so the two can't drift apart. Upper
    // bounds are exclusive: the platform covers columns 120 to 179 and rows 60 to 79.
    auto solidAt = [](int x, int y) {
        return y < 20 || (x >= 120 && x < 180 && y >= 60 && y < 80) || (x >= 10 && x < 13 && y >= 90 && y < 93);
    };
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) t.setPixel(x, y, engine::Color(1, 1, 1, solidAt(x, y) ? 1.0f : 0.0f));
    // The ground has 4000 pixels and the platform 1200, both above 500, while the speck has only
    // 9.
    const std::vector<UserMaps::Pixel> anchors = UserMaps::Anchors(t, 500);
    int onGround = 0, onPlatform = 0;
    for (const UserMaps::Pixel& p : anchors) {
        EXPECT_TRUE(solidAt(p.x, p.y)) << "expected anchor " << p.x << "," << p.y << " on a solid pixel";
        EXPECT_FALSE(p.x >= 10 && p.x < 13 && p.y >= 90) << "expected no anchor on the speck below the least size";
        if (p.y < 20) ++onGround;
        if (p.y >= 60 && p.y < 80) ++onPlatform;
    }
    EXPECT_EQ(onGround, 3) << "expected three anchors across the ground";
    EXPECT_EQ(onPlatform, 3) << "expected three anchors across the platform";
    for (const UserMaps::Pixel& p : anchors)
        if (p.y >= 60) {
            EXPECT_LE(p.y, 60 + 12) << "expected the platform's anchors near its bottom";
        }

    // With only small islands the largest is still pinned.
    engine::Texture speck(50, 50);
    // Only this pixel is written, so the test counts on a new texture starting out clear. An
    // island of one pixel gets a single anchor rather than three.
    speck.setPixel(20, 5, engine::Color(1, 1, 1, 1));
    const std::vector<UserMaps::Pixel> one = UserMaps::Anchors(speck, 500);
    ASSERT_EQ(one.size(), 1u) << "expected the only island pinned whatever its size";
    EXPECT_TRUE(one[0].x == 20 && one[0].y == 5) << "expected the anchor on the one solid pixel";
}

TEST_F(UserMapsTest, BuildsTheTerrainFromThePictureInTheField) {
    // 512x256 with ground up to row 64 and a hill to row 128 in the middle: scaled by 4.
    png("Hills.png", 512, 256, [](int x, int y, int, int) -> std::uint8_t {
        return (y < 64 || (x >= 192 && x < 320 && y < 128)) ? 255 : 0;
    });
    // Build takes an index into the list, so the scan has to come first. With one picture in the
    // folder, that index is 0.
    UserMaps::Scan();
    engine::SceneObject* root = UserMaps::Build(scene(), 0);
    ASSERT_NE(root, nullptr) << "expected the map built";
    EXPECT_EQ(root->name(), "Hills") << "expected the map named after the file";
    EXPECT_TRUE(root->compareTag("Maps")) << "expected the root tagged Maps";
    engine::SceneObject* map = root->findChild("Map");
    ASSERT_NE(map, nullptr) << "expected the terrain child";
    EXPECT_TRUE(map->compareTag("Map")) << "expected the terrain tagged Map";
    EXPECT_EQ(map->layer(), 8) << "expected the terrain on layer 8";
    auto* renderer = map->getComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite) << "expected the terrain's sprite set";
    const engine::Sprite* sprite = renderer->sprite.get();
    EXPECT_EQ(sprite->rect().width, 2048.0f) << "expected the field's width in pixels";
    EXPECT_EQ(sprite->rect().height, 1024.0f) << "expected the field's height in pixels";
    EXPECT_EQ(sprite->pixelsPerUnit(), 50.0f) << "expected the built-in maps' 50 pixels per unit";
    const engine::Texture* tex = sprite->texture();
    ASSERT_NE(tex, nullptr) << "expected the terrain texture alive";
    // Rows count from the bottom here too. After scaling by 4 the low ground ends at row 256, and
    // the hill spans columns 768 to 1279 up to row 512, so each probe lies well clear of an edge.
    EXPECT_GE(tex->getPixel(100, 200).a, 0.99f) << "expected the ground solid low down";
    EXPECT_LE(tex->getPixel(100, 300).a, 0.01f) << "expected open sky above the low ground";
    EXPECT_GE(tex->getPixel(1024, 450).a, 0.99f) << "expected the hill solid in the middle";
    EXPECT_LE(tex->getPixel(1024, 560).a, 0.01f) << "expected open sky above the hill";

    // The terrain stands on the field's bottom; world y of pixel row r is -10.24 + r / 50.
    EXPECT_NEAR(map->transform().position().y, 0.0f, 1e-4f) << "expected a full-height terrain centred";
    // The hill's top at row 512 comes out at world y 0, so the field's top must lie between 2 and
    // 8.
    const float groundTop = -10.24f + 512.0f / 50.0f;
    engine::SceneObject* front = root->findChild("Map_Front");
    ASSERT_NE(front, nullptr) << "expected a Map_Front";
    auto* box = front->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << "expected the field box";
    EXPECT_FALSE(box->enabled()) << "expected the field box disabled";
    const float top = front->transform().position().y + box->size().y * 0.5f;
    const float bottom = front->transform().position().y - box->size().y * 0.5f;
    EXPECT_NEAR(box->size().x, 40.96f, 1e-3f) << "expected the field as wide as the terrain";
    EXPECT_NEAR(front->transform().position().x, 0.0f, 1e-4f) << "expected the field centred";
    // The terrain's bottom is at -10.24, and the field reaches half a unit further down.
    EXPECT_NEAR(bottom, -10.74f, 1e-3f) << "expected the field's bottom just below the terrain";
    EXPECT_GE(top, groundTop + 2.0f - 1e-3f) << "expected at least 2 units above the highest ground";
    EXPECT_LE(top, groundTop + 8.0f + 1e-3f) << "expected at most 8 units above the highest ground";

    // Every anchor sits on a solid pixel of the terrain.
    int anchors = 0;
    for (engine::SceneObject* child : map->children()) {
        // Searching backwards from position 0 can only match at the start, so this is a test for
        // the prefix.
        if (child->name().rfind("Anchor", 0) != 0) continue;
        ++anchors;
        const engine::Vec3 local = child->transform().localPosition();
        // The terrain's origin is its centre, pixel (1024, 512), at 50 pixels per unit. A local
        // position of (0, -8) gives pixel (1024, 112).
        const int px = static_cast<int>(std::floor(local.x * 50.0f + 1024.0f));
        const int py = static_cast<int>(std::floor(local.y * 50.0f + 512.0f));
        EXPECT_GE(tex->getPixel(px, py).a, 0.5f) << "expected " << child->name() << " on solid terrain";
    }
    // The hill stands on the low ground and touches it, so both form one island.
    EXPECT_EQ(anchors, 3) << "expected the one island pinned at three points";
    EXPECT_EQ(linesWith(logged(), "User map 'Hills' built", "2048x1024"), 1) << "expected the build logged";
}

TEST_F(UserMapsTest, WideShallowPictureSitsOnTheFieldBottom) {
    // The width limits the scale here: 2048 / 1024 is 2, while the height would allow 8. The
    // result fills the field's width but only a quarter of its height.
    png("Strip.png", 1024, 128, flatGround(64));
    UserMaps::Scan();
    engine::SceneObject* root = UserMaps::Build(scene(), 0);
    ASSERT_NE(root, nullptr) << "expected the map built";
    engine::SceneObject* map = root->findChild("Map");
    ASSERT_NE(map, nullptr) << "expected the terrain child";
    // 2048x256 pixels: 5.12 units tall, its bottom at -10.24.
    EXPECT_NEAR(map->transform().position().y, -10.24f + 2.56f, 1e-3f) << "expected the strip at the field's bottom";
    engine::SceneObject* front = root->findChild("Map_Front");
    // A missing Map_Front also ends up as a null box, so the one ASSERT below covers both cases.
    auto* box = front ? front->getComponent<engine::BoxCollider>() : nullptr;
    ASSERT_NE(box, nullptr) << "expected the field box";
    // The 64 ground rows become 128, which is 2.56 units. The ground fills half the strip, so its
    // top has the same y as the strip's centre.
    const float groundTop = -10.24f + 2.56f;
    const float top = front->transform().position().y + box->size().y * 0.5f;
    EXPECT_GE(top, groundTop + 2.0f - 1e-3f) << "expected at least 2 units above the ground";
    EXPECT_LE(top, groundTop + 8.0f + 1e-3f) << "expected at most 8 units above the ground";
    engine::SceneObject* left = root->findChild("Wall_Left");
    ASSERT_NE(left, nullptr) << "expected the left wall";
    // The terrain's left edge is at -20.48, half of 40.96, and the wall's centre is 1.5 units
    // beyond it.
    EXPECT_NEAR(left->transform().position().x, -21.98f, 1e-3f) << "expected the wall a unit outside the terrain";
}

TEST_F(UserMapsTest, BuildOfAMissingIndexOrVanishedFileIsLogged) {
    png("Gone.png", 256, 128, flatGround(20));
    UserMaps::Scan();
    EXPECT_EQ(UserMaps::Build(scene(), 3), nullptr) << "expected no map for an index past the list";
    // The entry stays in the list because no scan follows. Build must therefore read the file
    // again and cope with its absence.
    std::filesystem::remove(maps_ / "Gone.png");
    EXPECT_EQ(UserMaps::Build(scene(), 0), nullptr) << "expected no map once the file is gone";
    const std::vector<std::string> lines = logged();
    EXPECT_EQ(linesWith(lines, "no user map 3"), 1) << "expected the missing index logged";
    EXPECT_EQ(linesWith(lines, "Gone.png", "unreadable"), 1) << "expected the vanished file logged";
    // Neither failed call may leave a partly built root in the scene.
    EXPECT_TRUE(tagged("Maps").empty()) << "expected nothing built";
}

TEST_F(UserMapsTest, MatchPlaysTheUserMapOfIndexSixOn) {
    // Provides the built-in map that the last case falls back to.
    writeFlatMap();
    png("alpha.png", 256, 128, flatGround(30));
    png("beta.png", 256, 128, flatGround(60));
    struct Case {
        int index;
        std::string map;
    };
    // The user map is the index minus 6, so 6 and 7 pick the two pictures in name order. Index 8
    // asks for user map 2, which doesn't exist, and the match plays map 0 instead.
    for (const Case& c : std::vector<Case>{{6, "alpha"}, {7, "beta"}, {8, "Flat(Clone)"}}) {
        reset();
        // Empties the list for each case. The test never calls Scan itself, so the match has to
        // find the pictures on its own.
        UserMaps::Reset();
        engine::installMediaFrameHook();
        Setting::NumberPlayer = 1;
        // The settings must be in place before makeMatch, as the match picks its map from them.
        Setting::IndexMap = c.index;
        makeMatch(1);
        frame();
        const std::vector<engine::SceneObject*> maps = tagged("Maps");
        ASSERT_EQ(maps.size(), 1u) << "index " << c.index << ": expected one map";
        EXPECT_EQ(maps[0]->name(), c.map) << "index " << c.index << ": expected the map " << c.map;
    }
    // The log spans all three cases, so a count of one also shows that indexes 6 and 7 didn't fall
    // back.
    EXPECT_EQ(linesWith(logged(), "map index 8 names user map 2", "playing map 0"), 1)
        << "expected the missing user map logged with the fallback";
}

TEST_F(UserMapsTest, BuildingAnotherMapFreesTheLastTerrainImage) {
    png("first.png", 256, 128, flatGround(30));
    png("second.png", 256, 128, flatGround(60));
    UserMaps::Scan();
    engine::SceneObject* one = UserMaps::Build(scene(), 0);
    ASSERT_NE(one, nullptr) << "expected the first map built";
    auto* renderer = one->findChild("Map")->getComponent<engine::SpriteRenderer>();
    // These references are taken while the map still stands, and they test false once their object
    // is freed. Plain pointers would dangle after the destroy and couldn't be checked.
    const engine::Ref<engine::Sprite> firstSprite = renderer->sprite;
    const engine::Ref<engine::Texture> firstTexture(firstSprite->texture());
    scene().destroy(one);
    ASSERT_NE(UserMaps::Build(scene(), 1), nullptr) << "expected the second map built";
    // A frame runs before the checks, so anything released only during a frame is gone by then.
    engine::FrameLoop::runFrame(kFrame);
    EXPECT_FALSE(firstSprite) << "expected the first terrain sprite freed once another map is built";
    EXPECT_FALSE(firstTexture) << "expected the first terrain image freed once another map is built";
    // A preview is separate from the terrain image, so the list can still show the first map after
    // its terrain is freed.
    EXPECT_TRUE(UserMaps::List()[0].preview) << "expected the previews kept";
}
