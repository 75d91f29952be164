// The map generator: files of the right sizes, byte-identical for the same seed, a transparent sky
// over opaque ground, an immune bedrock and hard candy where the maps need it, previews with a
// darkened, padlocked twin.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MapGenerator.h"
#include "MapTheme.h"

using namespace mapgen;

namespace {

// Checks the generated map pictures pixel by pixel and byte by byte. The parameterised tests
// decode the PNG files that the build wrote to this folder and examine size, alpha, hardness and
// brightness for each map name; the others compare maps with one another or call the generator
// directly. Decoded and generated images share one layout: row 0 is the bottom, byte 3 of a pixel
// holds the alpha or hardness, and one density pixel covers two by two terrain pixels. The files
// must exist before the tests run.
const std::string GeneratedMaps = std::string(VANTOR_BUILD_DIR) + "/generated/maps/";

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    // Stream buffer iterators copy the raw bytes without skipping whitespace. A file that cannot
    // be opened gives an empty vector, which then fails the comparison with the encoded picture.
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

/// A PNG decoded by SDL_image into RGBA bytes, row 0 at the bottom like the generator's images.
Image Decode(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // A failed load returns a default Image, so the size checks in the tests also report files
    // that are missing or unreadable.
    if (!loaded) return {};
    // This packed format puts the bytes in the order R, G, B, A on little-endian machines, which
    // the channel indices 0 to 3 in the tests rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    Image out(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL stores the top row first, so rows are read in reverse: with a height of 4, y = 0
        // takes surface row 3. The step is the pitch, because a surface row may be padded beyond
        // width times 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * (rgba->h - 1 - y);
        std::copy(row, row + rgba->w * 4, out.at(0, y));
    }
    SDL_FreeSurface(rgba);
    return out;
}

float Luminance(const Image& image) {
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.at(x, y);
            sum += 0.30 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        }
    // The weights add up to 1, so dividing by the pixel count and 255 gives 0 for black and 1 for
    // white. Alpha is ignored, and the image must have at least one pixel.
    return static_cast<float>(sum / (static_cast<double>(image.width()) * image.height() * 255.0));
}

class MapGeneratorTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MapGeneratorTest, BuildWroteEveryPictureAtItsSize) {
    const std::string name = GetParam();
    struct Expected {
        std::string suffix;
        int width, height;
    };
    const Expected files[] = {{"", MapWidth, MapHeight},
                              {"_density", DensityWidth, DensityHeight},
                              {"_background", BackgroundWidth, BackgroundHeight},
                              {"_preview", PreviewWidth, PreviewHeight},
                              {"_preview_locked", PreviewWidth, PreviewHeight}};
    for (const Expected& e : files) {
        const Image image = Decode(GeneratedMaps + name + e.suffix + ".png");
        EXPECT_EQ(image.width(), e.width) << name << e.suffix << ".png is " << e.width << " pixels wide";
        EXPECT_EQ(image.height(), e.height) << name << e.suffix << ".png is " << e.height << " pixels high";
    }
}

TEST_P(MapGeneratorTest, TerrainIsSkyOverGroundWithAnImmuneBedrock) {
    const std::string name = GetParam();
    const Image terrain = Decode(GeneratedMaps + name + ".png");
    const Image density = Decode(GeneratedMaps + name + "_density.png");
    ASSERT_EQ(terrain.width(), MapWidth) << "terrain decoded";
    ASSERT_EQ(density.width(), DensityWidth) << "density decoded";
    int skyTop = 0, groundBottom = 0, immuneBottom = 0;
    for (int x = 0; x < MapWidth; ++x) {
        // Row MapHeight - 1 is the top of the picture. Each comparison adds 1 or 0, so a sum equal
        // to the width means that every column passed.
        skyTop += terrain.at(x, MapHeight - 1)[3] == 0;
        // Bottom rows (bedrock) solid and immune in every column.
        groundBottom += terrain.at(x, 10)[3] == 255;
    }
    for (int x = 0; x < DensityWidth; ++x) immuneBottom += density.at(x, 10)[3] == Immune;
    EXPECT_EQ(skyTop, MapWidth) << "the whole top row is transparent sky";
    EXPECT_EQ(groundBottom, MapWidth) << "every column has opaque ground at the bottom";
    EXPECT_EQ(immuneBottom, DensityWidth) << "the bedrock is immune to stamps in every column";

    // Ground covers a playable share of the image; no semi-transparent pixels away from edges.
    long solid = 0, partial = 0;
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) {
            const std::uint8_t a = terrain.at(x, y)[3];
            // The two counts overlap: an alpha of 200 is both solid and partial. Partial pixels
            // are later measured against the solid ones, not against the whole image.
            solid += a >= 128;
            partial += a > 0 && a < 255;
        }
    const double share = static_cast<double>(solid) / (static_cast<double>(MapWidth) * MapHeight);
    EXPECT_GT(share, 0.30) << name << ": ground fills more than 30% of the image";
    EXPECT_LT(share, 0.75) << name << ": sky fills more than 25% of the image";
    EXPECT_LT(static_cast<double>(partial) / solid, 0.05) << name << ": soft alpha only along the outline";
}

TEST_P(MapGeneratorTest, GroundMixesSoftCandyWithHardLayers) {
    const std::string name = GetParam();
    const Image terrain = Decode(GeneratedMaps + name + ".png");
    const Image density = Decode(GeneratedMaps + name + "_density.png");
    ASSERT_EQ(density.height(), DensityHeight) << "density decoded";
    long soft = 0, hard = 0, immune = 0, hardSky = 0;
    for (int y = 0; y < DensityHeight; ++y)
        for (int x = 0; x < DensityWidth; ++x) {
            const std::uint8_t d = density.at(x, y)[3];
            // Density pixel (10, 5) covers terrain pixels (20, 10) to (21, 11). Ground needs two
            // diagonal pixels of that block to be solid, and sky needs all four empty; blocks on
            // the outline may be neither and are left out.
            const bool ground = terrain.at(x * 2, y * 2)[3] >= 128 && terrain.at(x * 2 + 1, y * 2 + 1)[3] >= 128;
            const bool sky = terrain.at(x * 2, y * 2)[3] == 0 && terrain.at(x * 2 + 1, y * 2 + 1)[3] == 0 &&
                             terrain.at(x * 2 + 1, y * 2)[3] == 0 && terrain.at(x * 2, y * 2 + 1)[3] == 0;
            // The sky has to be counted before the next line skips everything that is not ground.
            if (sky) hardSky += d > 0;
            if (!ground) continue;
            if (d == 0) ++soft;
            else if (d == Immune) ++immune;
            else ++hard;
        }
    // Only ground pixels enter the total, so the shares below do not depend on how much sky a map
    // has.
    const double total = static_cast<double>(soft + hard + immune);
    EXPECT_EQ(hardSky, 0) << name << ": the sky has no hardness";
    EXPECT_GT(soft / total, 0.5) << name << ": most candy is soft";
    EXPECT_GT(hard / total, 0.01) << name << ": some candy shell or biscuit is hard";
    EXPECT_GT(immune / total, 0.02) << name << ": the bedrock is immune";
    EXPECT_LT(immune / total, 0.25) << name << ": only the bedrock is immune";
}

TEST_P(MapGeneratorTest, LockedPreviewIsTheDarkenedPreviewWithAGoldPadlock) {
    const std::string name = GetParam();
    const Image open = Decode(GeneratedMaps + name + "_preview.png");
    const Image locked = Decode(GeneratedMaps + name + "_preview_locked.png");
    ASSERT_EQ(open.width(), PreviewWidth) << "preview decoded";
    ASSERT_EQ(locked.width(), PreviewWidth) << "locked preview decoded";
    // A corner far from the padlock: darkened.
    EXPECT_LT(Luminance(locked), Luminance(open) * 0.7f) << name << ": the locked preview is darker";
    const std::uint8_t* corner = locked.at(20, 20);
    const std::uint8_t* same = open.at(20, 20);
    // The channel sums are compared as integers: if the open preview's pixel adds up to 600, the
    // locked one must stay below 360.
    EXPECT_LT(corner[0] + corner[1] + corner[2], (same[0] + same[1] + same[2]) * 6 / 10)
        << name << ": away from the padlock the picture is darkened";
    // The padlock's body below the centre is gold: much more red than blue, bright.
    const std::uint8_t* body = locked.at(PreviewWidth / 2 + 25, PreviewHeight * 42 / 100 - 20);
    EXPECT_GT(body[0], 180) << name << ": the padlock body is bright";
    // The bytes are promoted to int before the subtraction, so a pixel with more blue than red
    // gives a negative number and fails instead of wrapping round.
    EXPECT_GT(body[0] - body[2], 100) << name << ": the padlock body is gold";
    for (int y = 0; y < PreviewHeight; y += 16)
        for (int x = 0; x < PreviewWidth; x += 16) ASSERT_EQ(open.at(x, y)[3], 255) << "previews are opaque";
}

// The names come from the generator's own list, so a map added there is tested too. They also
// become test name suffixes, which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryMap, MapGeneratorTest, ::testing::ValuesIn(MapNames()),
                         [](const auto& info) { return info.param; });

TEST(MapGeneratorRuns, SameSeedGivesTheBuildsBytesAndAnotherSeedAnotherShape) {
    // The build's files came from another process: matching them proves the output depends on the
    // seed alone.
    for (const std::string name : {"Cream", "Lollipop"}) {
        const MapSet set = GenerateMap(name, DefaultSeed);
        // Encoded bytes are compared, not pixels, so the PNG encoder has to be repeatable as well
        // as the generator.
        EXPECT_EQ(EncodePng(set.terrain), ReadFile(GeneratedMaps + name + ".png")) << name << " terrain bytes repeat";
        EXPECT_EQ(EncodePng(set.density), ReadFile(GeneratedMaps + name + "_density.png")) << name << " density bytes repeat";
        EXPECT_EQ(EncodePng(set.previewLocked), ReadFile(GeneratedMaps + name + "_preview_locked.png"))
            << name << " locked preview bytes repeat";
    }
    const MapSet a = GenerateMap("Cream", DefaultSeed);
    const MapSet b = GenerateMap("Cream", DefaultSeed + 1);
    long differ = 0;
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x) differ += (a.terrain.at(x, y)[3] >= 128) != (b.terrain.at(x, y)[3] >= 128);
    EXPECT_GT(differ, 5000) << "another seed moves the hills";
}

TEST(MapGeneratorRuns, EveryMapHasItsOwnShape) {
    std::vector<Image> masks;
    for (const std::string& name : MapNames()) masks.push_back(Decode(GeneratedMaps + name + ".png"));
    // Starting j at i + 1 compares each pair once and no map with itself.
    for (std::size_t i = 0; i < masks.size(); ++i)
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            ASSERT_EQ(masks[i].width(), MapWidth) << "decoded";
            long differ = 0;
            for (int y = 0; y < MapHeight; y += 2)
                for (int x = 0; x < MapWidth; x += 2)
                    differ += (masks[i].at(x, y)[3] >= 128) != (masks[j].at(x, y)[3] >= 128);
            // Taking every second row and column leaves a quarter of the pixels, hence the
            // division by 4; the 20 then stands for 5 percent. For 2000 by 1000 pixels that is
            // 25,000 of 500,000 samples.
            EXPECT_GT(differ, MapWidth * MapHeight / 4 / 20)
                << MapNames()[i] << " and " << MapNames()[j] << " differ in more than 5% of the image";
        }
}

TEST(MapGeneratorRuns, UnknownNameGivesNothing) {
    const MapSet set = GenerateMap("Broccoli", DefaultSeed);
    EXPECT_EQ(set.terrain.width(), 0) << "no theme, no picture";
    EXPECT_EQ(MakeTheme("Broccoli", 1), nullptr) << "no theme for an unknown name";
}

TEST(MapGeneratorRuns, LollipopsAreHardCandyOnSoftSticks) {
    const MapSet set = GenerateMap("Lollipop", DefaultSeed);
    // Sticks: narrow solid runs in a row a little above the ground; over each, the candy.
    int sticks = 0;
    // Rows are tried upwards until one contains a stick. That row is still scanned to its end, so
    // it has to show all the sticks by itself.
    for (int y = 520; y < 560 && sticks == 0; y += 4) {
        int start = -1;
        // The extra step at x = MapWidth reads as empty, which closes a run that touches the right
        // edge; the bounds test comes first so that no pixel outside the image is read.
        for (int x = 0; x <= MapWidth; ++x) {
            const bool solid = x < MapWidth && set.terrain.at(x, y)[3] >= 128;
            if (solid && start < 0) start = x;
            if (!solid && start >= 0) {
                if (x - start < 40) {
                    ++sticks;
                    const int cx = (start + x) / 2;
                    EXPECT_EQ(set.density.at(cx / 2, y / 2)[3], 0) << "stick at x " << cx << " is soft";
                    // This climbs the column through solid pixels to the top of the candy,
                    // stopping below the image's last row.
                    int top = y;
                    while (top < MapHeight - 1 && set.terrain.at(cx, top + 1)[3] >= 128) ++top;
                    // From there it goes down past soft pixels to the highest hard one. If the
                    // column has none, it ends at y and the check below fails.
                    int candy = top;
                    while (candy > y && set.density.at(cx / 2, candy / 2)[3] == 0) --candy;
                    EXPECT_GT(candy, y + 20) << "hard candy sits on the stick at x " << cx;
                }
                // Clearing the start lets the next solid pixel open a new run, whether or not this
                // one was narrow enough to count.
                start = -1;
            }
        }
    }
    EXPECT_EQ(sticks, 4) << "four lollipop sticks";
}

}  // namespace
