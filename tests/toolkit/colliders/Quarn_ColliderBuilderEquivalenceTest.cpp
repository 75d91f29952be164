// The builder's outlines against a plain, cell-by-cell marching-squares reference kept here: every
// cell with its own crossings, a twin search in the neighbour cell on each step, and the
// simplification passes on a linked list. Both must give the same outlines, point for point and
// bit for bit, on random and map-like images in both block modes and both sample modes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "ColliderTestSupport.h"

namespace collider_test {
namespace {

// ---- reference ------------------------------------------------------------------------------

class ReferenceTracer {
public:
    // Calculate must come first, as TraceAll consumes the crossings it leaves behind.
    // crossingCount survives the tracing and is compared separately.
    std::vector<Traced> Run(const AlphaImage& image, Block block, Form form, bool binary, float detail, bool cutEdges) {
        Calculate(image, block, cutEdges, binary);
        return TraceAll(form, detail);
    }
    int crossingCount = 0;

private:
    enum Side { L = 0, R = 1, B = 2, T = 3 };
    // One crossing as seen from one cell; the neighbour holds its own copy. other is the index of
    // the partner in the same cell, -1 until paired, and used stops a crossing from being walked
    // twice.
    struct P {
        bool used = false;
        int other = -1;
        Vec2 position{0, 0};
        Side inner = L, outer = R;
    };
    // A cell owns the points from first up to first + count. x and y are grid positions counted
    // from 0, not pixel positions.
    struct C {
        int x = 0, y = 0, first = 0, count = 0;
    };

    // These bound the cells to march, with exclusive upper ends, while pl to pt below bound the
    // pixels that may be read. The two ranges differ in both block modes.
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0, width = 0, height = 0;
    int pl = 0, pr = 0, pb = 0, pt = 0, pw = 0;
    const std::uint8_t* pixels = nullptr;
    std::vector<C> cells;
    std::vector<P> points;
    std::list<int> traced;

    // Samples outside the window are empty, which is what closes outlines at a block border or at
    // the edge of the image.
    float Alpha(int x, int y) const {
        if (x < pl || x >= pr || y < pb || y >= pt) return 0.0f;
        // Scaled by the reciprocal, not divided by 255: the two can differ in the last bit, and
        // graded crossings are compared exactly.
        return pixels[x + y * pw] * (1.0f / 255.0f);
    }

    void Calculate(const AlphaImage& image, Block b, bool cutEdges, bool binary) {
        cells.clear();
        points.clear();
        pixels = image.data.data();
        pw = image.width;
        if (cutEdges) {
            // In cut mode a block at the image's lower or left edge starts one cell early to catch
            // the border there. Others start at their own minimum, so no cell is marched twice:
            // blocks 0 to 64 and 64 to 70 cover columns -1 to 63 and 64 to 69.
            xMin = b.xMin == 0 ? -1 : b.xMin;
            yMin = b.yMin == 0 ? -1 : b.yMin;
            xMax = b.xMax;
            yMax = b.yMax;
            // The pixel window is one wider than the block, so cell 63 of the first block can read
            // pixel 64 of the next one and both meet at the same crossing.
            pl = b.xMin - 1, pb = b.yMin - 1, pr = b.xMax + 1, pt = b.yMax + 1;
        } else {
            // In closed mode the cells reach past the block on all sides while the pixels stay
            // within it, so shapes that continue next door are closed along the border.
            xMin = b.xMin - 1, yMin = b.yMin - 1, xMax = b.xMax + 1, yMax = b.yMax + 1;
            pl = b.xMin, pb = b.yMin, pr = b.xMax, pt = b.yMax;
        }
        // Clamping keeps the reads inside the image for blocks at its edge or past it, such as x
        // 60 to 80 in an image 70 wide.
        pl = std::max(pl, 0), pb = std::max(pb, 0), pr = std::min(pr, image.width), pt = std::min(pt, image.height);
        width = std::max(xMax - xMin, 0);
        height = std::max(yMax - yMin, 0);
        if (width == 0 || height == 0) width = height = 0;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int x = xMin + column, y = yMin + row;
                float bl = Alpha(x, y), br = Alpha(x + 1, y), tl = Alpha(x, y + 1), tr = Alpha(x + 1, y + 1);
                if (binary) {
                    // Byte 128 gives about 0.502 and counts as solid, byte 127 gives about 0.498
                    // and counts as empty. No byte lands exactly on 0.5.
                    bl = bl > 0.5f ? 1.0f : 0.0f;
                    br = br > 0.5f ? 1.0f : 0.0f;
                    tl = tl > 0.5f ? 1.0f : 0.0f;
                    tr = tr > 0.5f ? 1.0f : 0.0f;
                }
                // The cell's first index is taken before its crossings are added. Pushing in row
                // order is what lets CellAt use x + y * width.
                cells.push_back(C{column, row, int(points.size()), 0});
                CalculateCell(cells.back(), Vec2(xMin + column + 0.5f, y + 0.5f), bl, br, tl, tr);
            }
        }
        crossingCount = int(points.size());
    }

    // Returns an index, not a pointer, because the vector may move its elements as it grows.
    int Add(Vec2 origin, float x, float y, Side inner, Side outer) {
        P p;
        p.position = origin + Vec2(x, y);
        p.inner = inner;
        p.outer = outer;
        points.push_back(p);
        return int(points.size()) - 1;
    }

    void CalculateCell(C& cell, Vec2 o, float bl, float br, float tl, float tr) {
        const float h = 0.5f;
        // Solid includes the threshold itself, so for each side with a crossing one sample is at
        // least 0.5 and the other below it. The divisions below therefore cannot divide by zero.
        const bool sbl = bl >= h, sbr = br >= h, stl = tl >= h, str = tr >= h;
        int top = -1, right = -1, bottom = -1, left = -1;
        // Linear interpolation to the 0.5 level: tl = 0.8 and tr = 0.3 give 0.3 / 0.5 = 0.6 of the
        // way across. Samples are taken left to right and bottom to top for opposite sides alike,
        // so two neighbours compute identical values. The order top, right, bottom, left also
        // fixes where outlines start.
        if (stl != str) top = Add(o, (tl - h) / (tl - tr), 1.0f, T, B);
        if (str != sbr) right = Add(o, 1.0f, (br - h) / (br - tr), R, L);
        if (sbl != sbr) bottom = Add(o, (bl - h) / (bl - br), 0.0f, B, T);
        if (stl != sbl) left = Add(o, 0.0f, (bl - h) / (bl - tl), L, R);
        // Going round the four corners, solid and empty change an even number of times, so the
        // count is 0, 2 or 4.
        cell.count = int(points.size()) - cell.first;
        // In the diagonal case the top joins the left and the right joins the bottom, whichever
        // diagonal is solid.
        if (cell.count == 4) {
            points[top].other = left, points[left].other = top;
            points[right].other = bottom, points[bottom].other = right;
        } else if (cell.count == 2) {
            points[cell.first].other = cell.first + 1, points[cell.first + 1].other = cell.first;
        }
    }

    // A null result means that the outline leaves the block, which is how an open chain ends in
    // cut mode.
    const C* CellAt(int x, int y) const {
        if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
        return &cells[x + y * width];
    }

    // Follows an outline from crossing p out of the given cell, adding points at the back or at
    // the front. On each round it records p, steps over the side p lies on, finds the twin there
    // and continues with the twin's partner.
    void Walk(const C* cell, int p, bool last) {
        while (cell != nullptr && p >= 0) {
            points[p].used = true;
            if (last) traced.push_back(p); else traced.push_front(p);
            int x = cell->x, y = cell->y;
            switch (points[p].inner) {
                case L: x -= 1; break;
                case R: x += 1; break;
                case B: y -= 1; break;
                case T: y += 1; break;
            }
            cell = CellAt(x, y);
            if (cell == nullptr) return;
            int twin = -1;
            for (int i = 0; i < cell->count; ++i) {
                const P& q = points[cell->first + i];
                // Used crossings are passed over, so the walk stops when it comes back to where
                // the outline began.
                if (!q.used && q.inner == points[p].outer) {
                    twin = cell->first + i;
                    break;
                }
            }
            if (twin < 0) return;
            // The twin is marked but not recorded, because it has the same position as the point
            // just added.
            points[twin].used = true;
            p = points[twin].other;
        }
    }

    Vec2 Pos(int p) const { return points[p].position; }
    static float LenSq(Vec2 v) { return v.x * v.x + v.y * v.y; }
    // Compares the squared distance, which spares the square root; the limit corresponds to a
    // distance of about 0.00001.
    static bool Same(Vec2 a, Vec2 b) { return LenSq(b - a) < 9.99999944e-11f; }
    static Vec2 Norm(Vec2 v) {
        const float length = std::sqrt(LenSq(v));
        // A vector too short to have a direction becomes zero. Its dot product is then 0, which is
        // not above a detail of 0 or more, so the point is kept.
        return length > 0.00001f ? v / length : Vec2(0, 0);
    }

    // Drops points in the middle of evenly spaced straight runs by comparing each step with the
    // last one kept. (0, 0), (1, 0), (2, 0), (3, 0) becomes (0, 0), (2, 0), (3, 0), because the
    // loop ends before the point next to the last can be removed.
    void Weld() {
        if (traced.size() < 3) return;
        auto first = traced.begin();
        auto candidate = std::next(first);
        auto probe = std::next(candidate);
        Vec2 previous = Pos(*candidate) - Pos(*first);
        while (probe != std::prev(traced.end())) {
            const Vec2 step = Pos(*probe) - Pos(*candidate);
            // The candidate may be erased here because probe already points past it, and list
            // iterators to other elements stay valid.
            if (LenSq(step - previous) < 0.01f) traced.erase(candidate); else previous = step;
            candidate = probe;
            ++probe;
        }
    }

    // Removes points where the outline turns only slightly. The dot product of the unit directions
    // is the cosine of the turn, so detail 0.5 drops turns below 60 degrees and detail 0 those
    // below 90. A detail of 1 or more switches the pass off.
    void Optimize(float detail) {
        if (detail >= 1.0f || traced.size() <= 2) return;
        auto anchor = traced.begin();
        auto candidate = std::next(anchor);
        // Stops when the candidate's successor is the last point, so the two end points and the
        // one before the last are not removed.
        while (std::next(candidate) != std::prev(traced.end())) {
            auto successor = std::next(candidate);
            const Vec2 d1 = Norm(Pos(*candidate) - Pos(*anchor));
            const Vec2 d2 = Norm(Pos(*successor) - Pos(*candidate));
            // After a removal the anchor stays, so the next direction is measured from the last
            // point kept, not from the one just erased.
            if (d1.x * d2.x + d1.y * d2.y > detail) traced.erase(candidate); else anchor = candidate;
            candidate = successor;
        }
    }

    // Visits cells row by row and their crossings in creation order, starting an outline at each
    // one still unused. This order decides the numbering of the outlines that the comparison
    // expects.
    std::vector<Traced> TraceAll(Form form, float detail) {
        std::vector<Traced> result;
        const bool polygon = form == Form::Polygon;
        for (const C& cell : cells) {
            for (int i = 0; i < cell.count; ++i) {
                const int point = cell.first + i;
                if (points[point].used) continue;
                traced.clear();
                // Marking the partner first makes the first walk stop in front of it when the
                // outline is a loop, instead of running through the starting cell again.
                points[points[point].other].used = true;
                // The first walk fills the list towards the front, the second adds the partner's
                // side at the back. On a loop the second adds just the partner, at the same
                // position as the front.
                Walk(&cell, point, false);
                Walk(&cell, points[point].other, true);
                // Tested before the simplification, while both ends are still as traced. Around
                // one pixel there are five points, the first equal to the last.
                const bool closed = traced.size() >= 3 && Same(Pos(traced.front()), Pos(traced.back()));
                // Polygon paths close by themselves, so the repeated point goes; edge chains keep
                // it as their closing segment.
                if (polygon && closed) traced.pop_back();
                Weld();
                Optimize(detail);
                if (int(traced.size()) >= (polygon ? 3 : 2)) {
                    Traced t;
                    t.closed = closed;
                    for (int p : traced) t.points.push_back(Pos(p));
                    result.push_back(t);
                }
            }
        }
        return result;
    }
};

// ---- images ---------------------------------------------------------------------------------

std::uint32_t Next(std::uint32_t& state) {
    // The low bits of this generator have short periods, so they are shifted out and 24 bits
    // remain.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Independent random bytes: many tiny outlines, diagonals and holes.
AlphaImage Noise(int w, int h, std::uint32_t seed, bool binary) {
    AlphaImage image(w, h);
    std::uint32_t state = seed;
    for (auto& v : image.data) {
        const std::uint32_t r = Next(state);
        v = binary ? ((r & 1u) ? 255 : 0) : std::uint8_t(r & 0xFFu);
    }
    return image;
}

// Ground with hills, caves and a soft one-pixel rim, as the game's maps look.
AlphaImage MapLike(int w, int h, std::uint32_t seed) {
    AlphaImage image(w, h);
    std::uint32_t state = seed;
    // The phase, from 0 to 9.99, shifts the broad hills from seed to seed; the finer ripple below
    // is the same for all seeds.
    const float phase = float(Next(state) % 1000) * 0.01f;
    struct Hole {
        float x, y, r;
    };
    std::vector<Hole> holes;
    for (int i = 0; i < 6; ++i) {
        // Braces evaluate their values from left to right, which keeps the draws for x, y and
        // radius in a fixed order. Radii run from 2 to 13.
        holes.push_back({float(Next(state) % std::uint32_t(w)), float(Next(state) % std::uint32_t(h)),
                         2.0f + float(Next(state) % 12u)});
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Roughly the height of the ground above this pixel: positive below the surface and
            // negative in the air.
            float inside = h * 0.6f + std::sin(x * 0.07f + phase) * h * 0.2f + std::sin(x * 0.31f) * 3.0f - y;
            for (const Hole& hole : holes) {
                const float d = std::sqrt((x - hole.x) * (x - hole.x) + (y - hole.y) * (y - hole.y)) - hole.r;
                // d is negative within a hole, so taking the minimum carves it out of the ground.
                inside = std::min(inside, d);
            }
            // Turns the distance into a ramp one pixel wide: 0.25 inside gives 0.75 * 255, stored
            // as 191, and half a pixel or more inside is fully opaque.
            image.Set(x, y, std::uint8_t(std::clamp(inside + 0.5f, 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

// Cells in the interior are all of the diagonal kind with four crossings, the case where the
// pairing matters most.
AlphaImage Checker(int w, int h) {
    AlphaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, ((x + y) & 1) ? 255 : 0);
    return image;
}

// ---- comparison -----------------------------------------------------------------------------

std::string Where(const char* image, Block b, Form form, bool binary, float detail, bool cutEdges) {
    return std::string(image) + " block x [" + std::to_string(b.xMin) + ", " + std::to_string(b.xMax) + ") y [" +
           std::to_string(b.yMin) + ", " + std::to_string(b.yMax) + ") " +
           (form == Form::Polygon ? "polygon" : "edge") + (cutEdges ? " cut" : " closed") +
           (binary ? " binary" : " graded") + " detail " + std::to_string(detail);
}

// Compares one block both ways; returns the number of points compared. Blocks are cut for edges and
// closed for polygons unless cutEdges says otherwise.
long CompareBlock(const char* name, const AlphaImage& image, Block block, Form form, bool binary, float detail,
                  std::optional<bool> cutEdges = std::nullopt) {
    // The mode is settled once and handed to both tracers, so they cannot fall back to different
    // defaults.
    const bool cut = cutEdges.value_or(form == Form::Edge);
    ReferenceTracer reference;
    const std::vector<Traced> expected = reference.Run(image, block, form, binary, detail, cut);
    const std::vector<Traced> actual = Trace(image, block, form, binary, detail, cut);
    const std::string where = Where(name, block, form, binary, detail, cut);
    // Checked apart from the outlines, since crossings of outlines too short to be reported would
    // not show up there.
    EXPECT_EQ(Quarn_ColliderBuilder::CellPointCount(), reference.crossingCount)
        << "expected the same crossing count as cell-by-cell marching, " << where;
    EXPECT_EQ(actual.size(), expected.size()) << "expected the same number of outlines, " << where;
    long compared = 0;
    // The size check above does not stop the function, so the loop is limited to the outlines both
    // sides have.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual[i].closed, expected[i].closed) << "expected the same closed flag, outline " << i << ", " << where;
        // Uses exact equality on purpose; SamePoints would let differences of up to 1e-5 pass.
        const bool same = actual[i].points.size() == expected[i].points.size() &&
                          std::equal(actual[i].points.begin(), actual[i].points.end(), expected[i].points.begin(),
                                     [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; });
        EXPECT_TRUE(same) << "expected outline " << i << " bit for bit as the reference, " << where << "\n got  "
                          << Describe(actual[i].points) << "\n want " << Describe(expected[i].points);
        // The total lets the tests assert that real outlines were compared and not just empty
        // lists.
        compared += long(expected[i].points.size());
        if (!same) return compared;
    }
    return compared;
}

// From no turn simplification at 1 to the strongest used here at 0, where turns below 90 degrees
// vanish.
const float kDetails[] = {1.0f, 0.9f, 0.5f, 0.0f};

// Every block of a grid over the image, in both modes, as the collider components cut it.
long CompareGrid(const char* name, const AlphaImage& image, int blockSize, bool binary, float detail) {
    long compared = 0;
    for (Form form : {Form::Polygon, Form::Edge}) {
        for (int by = 0; by < image.height; by += blockSize) {
            for (int bx = 0; bx < image.width; bx += blockSize) {
                const Block block{bx, std::min(bx + blockSize, image.width), by, std::min(by + blockSize, image.height)};
                compared += CompareBlock(name, image, block, form, binary, detail);
                // Failed expectations do not end the run, so this stops the grid before one
                // difference fills the log with repeats.
                if (::testing::Test::HasFailure()) return compared;
            }
        }
    }
    return compared;
}

TEST_F(ColliderBuilderTest, NoiseTracesAsCellByCellMarching) {
    long compared = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        for (bool binaryBytes : {true, false}) {
            const AlphaImage image = Noise(37, 29, seed, binaryBytes);
            // Sizes from single pixels up to 64, which exceeds the 37 x 29 image and so traces it
            // as one block.
            for (int blockSize : {1, 2, 3, 7, 16, 64}) {
                for (bool binary : {true, false}) {
                    // The detail changes with the seed: seed 1 takes 0.9, seed 3 takes 0 and seed
                    // 4 takes 1.
                    compared += CompareGrid(binaryBytes ? "binary noise" : "graded noise", image, blockSize, binary,
                                            kDetails[seed % 4]);
                    ASSERT_FALSE(HasFailure()) << "stopping at the first difference, seed " << seed;
                }
            }
        }
    }
    EXPECT_GT(compared, 10000) << "expected the noise to produce many outline points";
}

TEST_F(ColliderBuilderTest, MapLikeImagesTraceAsCellByCellMarching) {
    long compared = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        const AlphaImage image = MapLike(200, 130, seed);
        // None of these sizes divides 200 x 130 evenly, so clipped blocks occur in each grid;
        // blocks of 16 leave a last column 8 wide and a last row 2 high.
        for (int blockSize : {16, 64, 100}) {
            for (bool binary : {true, false}) {
                for (float detail : kDetails) {
                    compared += CompareGrid("map", image, blockSize, binary, detail);
                    ASSERT_FALSE(HasFailure()) << "stopping at the first difference, seed " << seed;
                }
            }
        }
    }
    EXPECT_GT(compared, 10000) << "expected the maps to produce many outline points";
}

TEST_F(ColliderBuilderTest, SpecialImagesAndOddBlocksTraceAsCellByCellMarching) {
    struct Named {
        const char* name;
        AlphaImage image;
    };
    // The faint image is barely solid at 128, so its graded crossings lie only about 0.004 from
    // the centre of the solid pixel, close to the end of the side.
    std::vector<Named> images = {
        {"solid", AlphaImage(70, 67, 255)},
        {"empty", AlphaImage(70, 67, 0)},
        {"faint", AlphaImage(70, 67, 128)},
        {"checker", Checker(70, 67)},
        {"map", MapLike(70, 67, 9)},
    };
    // Solid everywhere but with uneven bytes, so the border crossings of solid blocks vary.
    AlphaImage gradedSolid = Noise(70, 67, 11, false);
    // Maps the bytes to 128 to 255, which keeps each pixel above the threshold.
    for (auto& v : gradedSolid.data) v = std::uint8_t(128 + v / 2);
    images.push_back({"graded solid", gradedSolid});
    AlphaImage frame(70, 67, 255);
    // Clears the inside and leaves a border one pixel wide, which has an outer and an inner
    // outline.
    for (int y = 1; y < 66; ++y)
        for (int x = 1; x < 69; ++x) frame.Set(x, y, 0);
    images.push_back({"frame", frame});
    // Blocks as the components make them, whole images, blocks at the far edges and past them.
    const std::vector<Block> blocks = {
        {0, 64, 0, 64},   {64, 70, 0, 64},   {0, 64, 64, 67}, {64, 70, 64, 67}, {0, 70, 0, 67}, {5, 69, 3, 66},
        {30, 31, 30, 31}, {60, 80, 60, 80},  {-5, 10, -5, 10}, {69, 70, 66, 67}, {1, 2, 0, 67},  {0, 70, 40, 41},
    };
    long compared = 0;
    for (const Named& named : images) {
        for (const Block& block : blocks) {
            for (Form form : {Form::Polygon, Form::Edge}) {
                for (bool binary : {true, false}) {
                    for (float detail : kDetails) {
                        // Both block modes with both forms: any pairing is allowed.
                        compared += CompareBlock(named.name, named.image, block, form, binary, detail, false);
                        compared += CompareBlock(named.name, named.image, block, form, binary, detail, true);
                        ASSERT_FALSE(HasFailure()) << "stopping at the first difference";
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 10000) << "expected the special images to produce many outline points";
}

TEST_F(ColliderBuilderTest, BlockGridsOverWholeWordsTraceAsCellByCellMarching) {
    // Widths that are multiples of 64 put the last sample column alone in a word of its own.
    AlphaImage band(256, 128);
    // The band fills the lower 64 rows, so its upper edge runs exactly along a block border for
    // sizes 32 and 64.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) band.Set(x, y, 255);
    AlphaImage holed = band;
    // The gap from x 104 to 151 spans the full height and splits the band in two, straddling the
    // block border at 128.
    for (int y = 0; y < 128; ++y)
        for (int x = 104; x < 152; ++x) holed.Set(x, y, 0);
    long compared = 0;
    for (const AlphaImage* image : {&band, &holed}) {
        for (int blockSize : {32, 64, 128, 256}) {
            for (bool binary : {true, false}) {
                compared += CompareGrid("band", *image, blockSize, binary, 0.9f);
                ASSERT_FALSE(HasFailure()) << "stopping at the first difference, blocks of " << blockSize;
            }
        }
    }
    EXPECT_GT(compared, 100) << "expected the bands to produce outline points";
}

TEST_F(ColliderBuilderTest, RepeatedBlocksInOneWorkspaceTraceAsCellByCellMarching) {
    // A large block, then small ones, then the large one again: pools reused at every size.
    const AlphaImage image = MapLike(160, 100, 5);
    // The full block comes back after blocks of 4 x 4 and of a single pixel, so leftovers from a
    // smaller run would show up as a difference.
    const std::vector<Block> blocks = {{0, 160, 0, 100}, {10, 14, 10, 14}, {0, 1, 0, 1}, {0, 160, 0, 100},
                                       {64, 128, 0, 64}, {0, 160, 0, 100}};
    for (const Block& block : blocks) {
        for (Form form : {Form::Polygon, Form::Edge}) {
            // The point count is not needed here, as a mismatch is already recorded as a test
            // failure.
            CompareBlock("reused", image, block, form, false, 0.9f);
            ASSERT_FALSE(HasFailure()) << "stopping at the first difference";
        }
    }
}

}  // namespace
}  // namespace collider_test
