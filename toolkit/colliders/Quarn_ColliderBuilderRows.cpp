// The fast half of Quarn_ColliderBuilder: Calculate keeps only the solid bits of every sample row,
// and the trace walks from crossing to crossing over them, reading crossing positions straight
// from the alpha bytes and marking each crossing taken with one bit. The outlines are those of the
// cell-by-cell steps (Quarn_ColliderBuilder.cpp), point for point.
#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/colliders/Quarn_ColliderBuilder.h"
#include "toolkit/colliders/Quarn_ColliderBuilderDetail.h"

namespace {

using namespace quarn_outline;

// Bit k of the result is set when p[k] is 128 or more (its top bit), for k < length <= 64. Reads
// 16 bytes at a time while they lie before end, byte by byte after that.
inline std::uint64_t PackSolid(const std::uint8_t* p, int length, const std::uint8_t* end) {
    std::uint64_t bits = 0;
    int k = 0;
#if defined(__SSE2__)
    for (; k < length && end - (p + k) >= 16; k += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        bits |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(chunk))) << k;
    }
#endif
    for (; k < length; ++k) bits |= std::uint64_t(p[k] >> 7) << k;
    return length >= 64 ? bits : bits & ((std::uint64_t(1) << length) - 1);
}

// Where the outline crosses the side between samples a (pixel column x) and b (column x + 1) of
// sample row y. Calculate and the solid-block walk share these so their points agree bit for bit.
inline engine::Vec2 SideCrossing(int x, int y, float a, float b) {
    return engine::Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y - 1) + 0.5f) +
           engine::Vec2((a - kThreshold) / (a - b), 1.0f);
}

// Where the outline crosses between sample a (row y) and sample b (row y + 1) of pixel column x.
inline engine::Vec2 RiseCrossing(int x, int y, float a, float b) {
    return engine::Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) +
           engine::Vec2(0.0f, (a - kThreshold) / (a - b));
}

// Bits of the cells in word w of a bit row of a range width cells wide (the word past the last
// cell holds only the last sample column).
inline std::uint64_t CellMask(int w, int width) {
    const int cellWords = (width + 63) / 64;
    if (w < cellWords - 1 || (width % 64) == 0) return ~std::uint64_t(0);
    return (std::uint64_t(1) << (width % 64)) - 1;
}

// Bit c of the result is set when bits c and c + 1 of s differ.
inline std::uint64_t NeighbourChange(const std::uint64_t* s, int w, int words) {
    const std::uint64_t next = w + 1 < words ? s[w + 1] << 63 : 0;
    return s[w] ^ ((s[w] >> 1) | next);
}

// Removes the middle points of straight runs of equal steps from points[0, count); returns the
// count kept. The first point and the last two always stay.
int WeldPoints(engine::Vec2* points, int count) {
    if (count < 3) return count;
    engine::Vec2 previousStep = points[1] - points[0];
    engine::Vec2 candidate = points[1];
    int kept = 1;
    for (int probe = 2; probe != count - 1; ++probe) {
        const engine::Vec2 next = points[probe];
        const engine::Vec2 step = next - candidate;
        if (!(LengthSq(step - previousStep) < kSameStepSq)) {
            previousStep = step;
            points[kept++] = candidate;
        }
        candidate = next;
    }
    points[kept++] = candidate;
    points[kept] = points[count - 1];
    return kept + 1;
}

// dirs[i] = Normalised(points[i + 1] - points[i]) for i < n, four at a time where the machine
// allows: the packed square roots and divisions round exactly as the single ones do.
void StepDirections(const engine::Vec2* points, int n, engine::Vec2* dirs) {
    int i = 0;
#if defined(__SSE2__)
    const __m128 epsilon = _mm_set1_ps(kNormaliseEpsilon);
    for (; i + 4 <= n; i += 4) {
        const float* p = &points[i].x;
        const __m128 a0 = _mm_loadu_ps(p), a1 = _mm_loadu_ps(p + 4);
        const __m128 b0 = _mm_loadu_ps(p + 2), b1 = _mm_loadu_ps(p + 6);
        const __m128 d0 = _mm_sub_ps(b0, a0), d1 = _mm_sub_ps(b1, a1);
        const __m128 dx = _mm_shuffle_ps(d0, d1, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 dy = _mm_shuffle_ps(d0, d1, _MM_SHUFFLE(3, 1, 3, 1));
        const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        const __m128 keep = _mm_cmpgt_ps(length, epsilon);
        const __m128 nx = _mm_and_ps(keep, _mm_div_ps(dx, length));
        const __m128 ny = _mm_and_ps(keep, _mm_div_ps(dy, length));
        float* out = &dirs[i].x;
        _mm_storeu_ps(out, _mm_unpacklo_ps(nx, ny));
        _mm_storeu_ps(out + 4, _mm_unpackhi_ps(nx, ny));
    }
#endif
    for (; i < n; ++i) dirs[i] = Normalised(points[i + 1] - points[i]);
}

// Removes points where the run turns by less than detail (a cosine) allows; returns the count kept.
// dirs is scratch room for count directions.
int OptimizePoints(engine::Vec2* points, int count, float detail, engine::Vec2* dirs) {
    if (detail >= 1.0f || count <= 2) return count;
    // The direction out of each point, from the points as they are before any is dropped; the
    // direction into a candidate is its predecessor's, unless that was dropped.
    StepDirections(points, count - 2, dirs);
    engine::Vec2 anchor = points[0];
    int kept = 1;
    int candidate = 1;
    bool anchorBefore = true;  // the anchor is the point just before the candidate
    for (; candidate + 1 != count - 1; ++candidate) {
        const engine::Vec2 here = points[candidate];
        const engine::Vec2 d1 = anchorBefore ? dirs[candidate - 1] : Normalised(here - anchor);
        const engine::Vec2 d2 = dirs[candidate];
        anchorBefore = !(glm::dot(d1, d2) > detail);
        if (anchorBefore) {
            anchor = here;
            points[kept++] = here;
        }
    }
    points[kept++] = points[candidate];
    points[kept] = points[count - 1];
    return kept + 1;
}

// Sides of a marching cell in the order its crossings are created and tried.
enum Side : int { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

// side[corners][entry]: the side an outline leaves a cell by after entering by side entry, or -1
// where entry has no crossing. Corner bits: 1 bottom-left, 2 bottom-right, 4 top-left, 8 top-right
// (set when solid). With four crossings (both diagonal cases) top pairs with left, right with
// bottom, as in CalculateCell.
struct ExitTable {
    std::int8_t side[16][4];
};
constexpr ExitTable MakeExitTable() {
    ExitTable table{};
    for (int corners = 0; corners < 16; ++corners) {
        const bool bl = (corners & 1) != 0, br = (corners & 2) != 0;
        const bool tl = (corners & 4) != 0, tr = (corners & 8) != 0;
        const bool has[4] = {tl != tr, tr != br, bl != br, tl != bl};
        const int count = int(has[0]) + int(has[1]) + int(has[2]) + int(has[3]);
        for (int entry = 0; entry < 4; ++entry) {
            table.side[corners][entry] = -1;
            if (!has[entry]) continue;
            if (count == 4) {
                constexpr int kPair[4] = {kLeft, kBottom, kRight, kTop};
                table.side[corners][entry] = static_cast<std::int8_t>(kPair[entry]);
                continue;
            }
            for (int exit = 0; exit < 4; ++exit)
                if (exit != entry && has[exit]) table.side[corners][entry] = static_cast<std::int8_t>(exit);
        }
    }
    return table;
}
constexpr ExitTable kExit = MakeExitTable();

}  // namespace

Quarn_ColliderBuilder::Content Quarn_ColliderBuilder::WindowContent() {
    // The window is all a block reads: without a byte of 128 or more there is no crossing at all,
    // and with nothing but such bytes the only outline runs along the window border.
    if (pixels == nullptr) return Content::Empty;
    const int from = std::max(xMin, pixelsL);
    const int to = std::min(xMax + 1, pixelsR);
    const int bottom = std::max(yMin, pixelsB);
    const int top = std::min(yMax + 1, pixelsT);
    if (from >= to || bottom >= top) return Content::Empty;
    std::uint8_t any = 0, all = 0xFF;
    for (int y = bottom; y < top; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pixelsW;
        int x = from;
#if defined(__SSE2__)
        __m128i anyV = _mm_setzero_si128(), allV = _mm_set1_epi8(-1);
        for (; x + 16 <= to; x += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            anyV = _mm_or_si128(anyV, chunk);
            allV = _mm_and_si128(allV, chunk);
        }
        const int anyBits = _mm_movemask_epi8(anyV), allBits = _mm_movemask_epi8(allV);
        if (anyBits != 0) any = 0x80;
        if (allBits != 0xFFFF) all = 0;
#endif
        for (; x < to; ++x) {
            any |= row[x];
            all &= row[x];
        }
        // A solid byte beside a clear one: no shortcut applies, stop reading.
        if ((any & 0x80) && !(all & 0x80)) return Content::Mixed;
    }
    if (!(any & 0x80)) return Content::Empty;
    return Content::Solid;
}

void Quarn_ColliderBuilder::PackRow(int y, std::uint64_t* bits, int words) {
    std::fill(bits, bits + words, std::uint64_t(0));
    if (pixels == nullptr || y < pixelsB || y >= pixelsT) return;
    const int from = std::max(xMin, pixelsL);
    const int to = std::min(xMax + 1, pixelsR);
    if (from >= to) return;
    // Samples start at column xMin, the readable bytes at column from.
    const int shift = from - xMin;
    const int wordShift = shift >> 6, bitShift = shift & 63;
    const std::uint8_t* source = pixels + static_cast<std::ptrdiff_t>(y) * pixelsW + from;
    const int length = to - from;
    for (int k = 0; k * 64 < length; ++k) {
        const std::uint64_t packed = PackSolid(source + k * 64, std::min(64, length - k * 64), pixelsEnd);
        bits[wordShift + k] |= packed << bitShift;
        if (bitShift != 0 && wordShift + k + 1 < words) bits[wordShift + k + 1] |= packed >> (64 - bitShift);
    }
}

void Quarn_ColliderBuilder::CalculateCrossings() {
    // Only the solid bits of every sample row are kept; the walk reads cell corners from them and
    // the crossing positions from the alpha bytes, so nothing is stored per crossing but a used bit.
    const int words = (width + 1 + 63) / 64;
    rowWords = words;
    const std::size_t rowCount = static_cast<std::size_t>(height) + 1;
    const std::size_t needed = rowCount * static_cast<std::size_t>(words);
    // One spare word past the last row for the walk's two-byte reads.
    if (solidRows.size() < needed + 1) solidRows.resize(needed + 1);
    for (auto* bits : {&usedSides, &usedRises}) {
        if (bits->size() < needed) bits->resize(needed);
    }
    std::uint64_t* const rows = solidRows.data();
    for (int r = 0; r <= height; ++r) PackRow(yMin + r, rows + static_cast<std::ptrdiff_t>(r) * words, words);
    std::fill(usedSides.begin(), usedSides.begin() + static_cast<std::ptrdiff_t>(needed), std::uint64_t(0));
    std::fill(usedRises.begin(), usedRises.begin() + static_cast<std::ptrdiff_t>(needed), std::uint64_t(0));
    rowsReady = true;
    rowsLoaded = true;
    pointCountKnown = false;
}

void Quarn_ColliderBuilder::CountCrossings() {
    pointCountKnown = true;
    if (!rowsLoaded) return;
    const int words = rowWords;
    const std::uint64_t* const rows = solidRows.data();
    // Crossings counted once per cell of the range they belong to: a side crossing on the first or
    // last sample row and a rise crossing on the first or last sample column have one cell only.
    const int cellWords = (width + 63) / 64;
    long count = 0;
    for (int r = 0; r <= height; ++r) {
        const std::uint64_t* row = rows + static_cast<std::ptrdiff_t>(r) * words;
        long sides = 0;
        for (int w = 0; w < cellWords; ++w)
            sides += std::popcount(NeighbourChange(row, w, words) & CellMask(w, width));
        count += (r == 0 || r == height) ? sides : 2 * sides;
        if (r == height) break;
        const std::uint64_t* above = row + words;
        long rises = 0;
        for (int w = 0; w < words; ++w) rises += std::popcount(row[w] ^ above[w]);
        const auto riseAt = [&](int c) { return long(((row[c >> 6] ^ above[c >> 6]) >> (c & 63)) & 1); };
        count += 2 * rises - riseAt(0) - riseAt(width);
    }
    cellPointCount = static_cast<int>(count);
}

// The bit rows and alpha bytes of the current range, held in locals for the walk.
struct Quarn_ColliderBuilder::Grid {
    const std::uint64_t* rows = solidRows.data();
    std::uint64_t* usedSide = usedSides.data();
    std::uint64_t* usedRise = usedRises.data();
    int words = rowWords;
    int cellsX = width, cellsY = height;
    int left = xMin, bottom = yMin;
    const std::uint8_t* bytes = pixels;
    int stride = pixelsW;
    int readL = pixelsL, readR = pixelsR, readB = pixelsB, readT = pixelsT;
    bool binary = binaryMode;

    // Bits c and c + 1 of bit row r, read as two bytes: the bits of a row are little-endian words,
    // so bit c is bit c % 8 of byte c / 8. The rows end with a spare word, so the second byte is
    // always readable.
    int Pair(int c, int r) const {
        const std::uint64_t* row = rows + static_cast<std::ptrdiff_t>(r) * words;
        if constexpr (std::endian::native == std::endian::little) {
            std::uint16_t two;
            std::memcpy(&two, reinterpret_cast<const std::uint8_t*>(row) + (c >> 3), sizeof two);
            return (two >> (c & 7)) & 3;
        } else {
            const int d = c + 1;
            return static_cast<int>(((row[c >> 6] >> (c & 63)) & 1) | (((row[d >> 6] >> (d & 63)) & 1) << 1));
        }
    }
    // Corner bits of cell (c, r): 1 bottom-left, 2 bottom-right, 4 top-left, 8 top-right.
    int Corners(int c, int r) const { return Pair(c, r) | (Pair(c, r + 1) << 2); }

    // Byte of sample (column, row) of the range, 0 outside the readable window.
    std::uint8_t Byte(int column, int row) const {
        const int x = left + column, y = bottom + row;
        const bool inside = static_cast<unsigned>(x - readL) < static_cast<unsigned>(readR - readL) &&
                            static_cast<unsigned>(y - readB) < static_cast<unsigned>(readT - readB);
        return inside ? bytes[x + static_cast<std::ptrdiff_t>(y) * stride] : std::uint8_t(0);
    }

    // The crossing on a side of cell (c, r) lies between its first sample, (c + 1, r) on the right
    // side, (c, r + 1) on the top and (c, r) otherwise, and the next sample to the right (top and
    // bottom: a side crossing) or above (left and right: a rise crossing).
    static int FirstX(int c, int side) { return c + (side == kRight ? 1 : 0); }
    static int FirstY(int r, int side) { return r + (side == kTop ? 1 : 0); }
    static bool AlongRow(int side) { return (side & 1) == 0; }

    template <bool Binary>
    engine::Vec2 PositionOf(int c, int r, int side) const {
        const int ax = FirstX(c, side), ay = FirstY(r, side);
        float a, b;
        if constexpr (Binary) {
            // 0 and 1 always cross halfway; the division gives exactly that.
            a = 1.0f;
            b = 0.0f;
        } else {
            a = ToValue(Byte(ax, ay), false);
            b = AlongRow(side) ? ToValue(Byte(ax + 1, ay), false) : ToValue(Byte(ax, ay + 1), false);
        }
        if (AlongRow(side)) return SideCrossing(left + ax, bottom + ay, a, b);
        return RiseCrossing(left + ax, bottom + ay, a, b);
    }
    engine::Vec2 Position(int c, int r, int side) const {
        return binary ? PositionOf<true>(c, r, side) : PositionOf<false>(c, r, side);
    }

    // Marks the crossing taken; returns whether it was taken already.
    bool Take(int c, int r, int side) const {
        const int ax = FirstX(c, side), ay = FirstY(r, side);
        std::uint64_t* word = (AlongRow(side) ? usedSide : usedRise) + static_cast<std::ptrdiff_t>(ay) * words + (ax >> 6);
        const std::uint64_t mask = std::uint64_t(1) << (ax & 63);
        const bool taken = (*word & mask) != 0;
        *word |= mask;
        return taken;
    }

    // From the crossing on this side of cell (c, r), across it into the neighbour cell, on to the
    // crossing that cell pairs it with, and so on; positions go to buffer from offset (grown as
    // needed). The walk ends past the range, or at a crossing taken before: the start's partner,
    // which closes the loop. fromTaken: the first crossing was taken already (the partner, at the
    // start of the second half of a trace). Returns the points written.
    int Walk(int c, int r, int side, bool fromTaken, std::vector<engine::Vec2>& buffer, int offset,
             bool& closed) const {
        return binary ? WalkAs<true>(c, r, side, fromTaken, buffer, offset, closed)
                      : WalkAs<false>(c, r, side, fromTaken, buffer, offset, closed);
    }

    template <bool Binary>
    int WalkAs(int c, int r, int side, bool fromTaken, std::vector<engine::Vec2>& buffer, int offset,
               bool& closed) const {
        if (buffer.size() < static_cast<std::size_t>(offset) + 64) buffer.resize(static_cast<std::size_t>(offset) + 64);
        engine::Vec2* base = buffer.data();
        engine::Vec2* out = base + offset;
        engine::Vec2* end = base + buffer.size();
        closed = false;
        for (;;) {
            if (out == end) {
                const std::ptrdiff_t written = out - base;
                buffer.resize(buffer.size() * 2);
                base = buffer.data();
                out = base + written;
                end = base + buffer.size();
            }
            *out++ = PositionOf<Binary>(c, r, side);
            if (Take(c, r, side) && !fromTaken) {
                closed = true;
                break;
            }
            fromTaken = false;
            // Steps and the opposite side by arithmetic: table loads here lengthen every step.
            c += (side & 1) != 0 ? 2 - side : 0;
            r += (side & 1) != 0 ? 0 : 1 - side;
            if (static_cast<unsigned>(c) >= static_cast<unsigned>(cellsX) ||
                static_cast<unsigned>(r) >= static_cast<unsigned>(cellsY))
                break;
            const int entry = side ^ 2;
            const int corners = Corners(c, r);
            side = kExit.side[corners][entry];
            if ((entry ^ side) == 2 && (side & 1) != 0) {
                // Straight through, left to right or back: the cells on ahead pass the outline on
                // the same way while their far columns repeat this cell's pair of samples. Their
                // crossings are written in one go, all but the last, which the step above takes.
                const int run = RunLength(c, r, corners, side == kRight, end - out);
                if (run > 0) {
                    out = WriteRun<Binary>(c, r, side == kRight, run, out);
                    c += side == kRight ? run : -run;
                }
            } else if ((entry ^ side) == 2) {
                // Straight up or down: while the next cell repeats this one's pair of samples, this
                // cell's crossing is written here, the last one by the step above.
                const int pair = corners & 3;
                const int dy = side == kTop ? 1 : -1;
                std::uint64_t* used = usedSide + (c >> 6);
                const std::uint64_t bit = std::uint64_t(1) << (c & 63);
                while (out != end && static_cast<unsigned>(r + dy) < static_cast<unsigned>(cellsY) &&
                       Pair(c, side == kTop ? r + 2 : r - 1) == pair) {
                    const int row = side == kTop ? r + 1 : r;
                    std::uint64_t& word = used[static_cast<std::ptrdiff_t>(row) * words];
                    if ((word & bit) != 0) break;
                    word |= bit;
                    float a = 1.0f, b = 0.0f;
                    if constexpr (!Binary) {
                        a = ToValue(Byte(c, row), false);
                        b = ToValue(Byte(c + 1, row), false);
                    }
                    *out++ = SideCrossing(left + c, bottom + row, a, b);
                    r += dy;
                }
            }
        }
        return static_cast<int>(out - (base + offset));
    }

    // Samples (column, r) and (column, r + 1) equal to the cell's left pair (bl, tl), as bits of
    // word w: a column the outline runs straight through.
    std::uint64_t SameColumns(int r, int corners, int w) const {
        const std::uint64_t* lower = rows + static_cast<std::ptrdiff_t>(r) * words;
        const std::uint64_t* upper = lower + words;
        return ((corners & 1) != 0 ? lower[w] : ~lower[w]) & ((corners & 4) != 0 ? upper[w] : ~upper[w]);
    }

    // Crossings the walk can write in one go from cell (c, r), which it leaves by its right side
    // (forward) or its left: the run of cells after it that pass the outline straight on, less
    // the last, limited by the range, the room left (room) and the first crossing taken already
    // (which the single steps reach and close the loop at).
    int RunLength(int c, int r, int corners, bool forward, std::ptrdiff_t room) const {
        // Columns repeating the pair, counted from the first column past this cell's far side.
        int same = 0;
        if (forward) {
            const int limit = cellsX - 1 - c;  // cells c + 1 .. cellsX - 1 are in the range
            for (int column = c + 2; same < limit;) {
                const int w = column >> 6, b = column & 63;
                if (w >= words) break;
                const int ones = std::countr_one(SameColumns(r, corners, w) >> b);
                same += std::min(ones, 64 - b);
                if (ones < 64 - b) break;
                column += ones;
            }
            same = std::min(same, limit);
        } else {
            const int limit = c;  // cells c - 1 .. 0
            for (int column = c - 1; same < limit && column >= 0;) {
                const int w = column >> 6, b = column & 63;
                const int ones = std::countl_one(SameColumns(r, corners, w) << (63 - b));
                same += std::min(ones, b + 1);
                if (ones < b + 1) break;
                column -= ones;
            }
            same = std::min(same, limit);
        }
        // same cells pass straight on; the crossings of this cell and all but the last of them
        // go in the run, the last one's is the next single step.
        int run = static_cast<int>(std::min<std::ptrdiff_t>(same, room));
        if (run <= 0) return 0;
        // Crossing columns: c + 1 .. c + run forward, c .. c - run + 1 backward.
        const int from = forward ? c + 1 : c - run + 1;
        const int to = forward ? c + run : c;
        const std::uint64_t* used = usedRise + static_cast<std::ptrdiff_t>(r) * words;
        for (int w = from >> 6; w <= (to >> 6); ++w) {
            std::uint64_t mask = ~std::uint64_t(0);
            if (w == (from >> 6)) mask &= ~std::uint64_t(0) << (from & 63);
            if (w == (to >> 6)) mask &= ~std::uint64_t(0) >> (63 - (to & 63));
            const std::uint64_t hit = used[w] & mask;
            if (hit == 0) continue;
            if (forward) return w * 64 + std::countr_zero(hit) - from;
            // Going backward the highest taken column comes first; keep looking in higher words.
            const int highest = w * 64 + 63 - std::countl_zero(hit);
            run = c - highest;
        }
        return run;
    }

    // Writes the rise crossings of a run from cell (c, r) and takes them.
    template <bool Binary>
    engine::Vec2* WriteRun(int c, int r, bool forward, int run, engine::Vec2* out) const {
        std::uint64_t* used = usedRise + static_cast<std::ptrdiff_t>(r) * words;
        for (int k = 0; k < run; ++k) {
            const int column = forward ? c + 1 + k : c - k;
            float a = 1.0f, b = 0.0f;
            if constexpr (!Binary) {
                a = ToValue(Byte(column, r), false);
                b = ToValue(Byte(column, r + 1), false);
            }
            *out++ = RiseCrossing(left + column, bottom + r, a, b);
            used[column >> 6] |= std::uint64_t(1) << (column & 63);
        }
        return out;
    }
};

void Quarn_ColliderBuilder::StoreOutline(int first, int count, bool polygon, float detail) {
    // A walk that came back to its start is closed; a polygon drops the repeated point.
    engine::Vec2* points = outlinePoints.data() + first;
    const bool closed = count >= 3 && SamePosition(points[0], points[count - 1]);
    if (polygon && closed) count -= 1;
    count = WeldPoints(points, count);
    count = OptimizePoints(points, count, detail, Scratch(count));
    if (count >= (polygon ? 3 : 2)) {
        outlines.push_back(OutlineRange{first, count, closed});
        outlinePointCount += count;
    }
}

engine::Vec2* Quarn_ColliderBuilder::Scratch(int count) {
    if (walkPoints.size() < static_cast<std::size_t>(count)) walkPoints.resize(static_cast<std::size_t>(count));
    return walkPoints.data();
}

int Quarn_ColliderBuilder::TraceSolidWindow(OutlineForm form, float detail) {
    // The walk over a fully solid block, without crossings: it starts at the bottom-left corner
    // cell's right crossing and runs counter-clockwise, bottom, right, top, left, just as the
    // general walk visits the same crossings (the equivalence tests hold the two together).
    if (solidTraced) return 0;
    solidTraced = true;
    const int x0 = xMin + 1, y0 = yMin + 1;
    const int w = width - 2, h = height - 2;
    const std::size_t bound = 2 * static_cast<std::size_t>(w + h) + 2;
    if (outlinePoints.size() < bound) outlinePoints.resize(bound);
    engine::Vec2* const points = outlinePoints.data();
    const bool binary = binaryMode;
    auto value = [&](int x, int y) { return ToValue(pixels[x + static_cast<std::ptrdiff_t>(y) * pixelsW], binary); };
    int n = 0;
    for (int x = x0; x < x0 + w; ++x) points[n++] = RiseCrossing(x, y0 - 1, 0.0f, value(x, y0));
    for (int y = y0; y < y0 + h; ++y) points[n++] = SideCrossing(x0 + w - 1, y, value(x0 + w - 1, y), 0.0f);
    for (int x = x0 + w - 1; x >= x0; --x) points[n++] = RiseCrossing(x, y0 + h - 1, value(x, y0 + h - 1), 0.0f);
    for (int y = y0 + h - 1; y >= y0; --y) points[n++] = SideCrossing(x0 - 1, y, 0.0f, value(x0, y));
    // The general walk ends where it began.
    points[n] = points[0];
    StoreOutline(0, n + 1, form == OutlineForm::Polygon, detail);
    tracedEdges.Clear();
    return static_cast<int>(outlines.size());
}

int Quarn_ColliderBuilder::TraceOutlines(OutlineForm form, float detail) {
    outlinePointCount = 0;
    outlines.clear();
    if (cellViewBuilt) return TraceCellView(form, detail);
    if (solidWindow) return TraceSolidWindow(form, detail);

    const bool polygon = form == OutlineForm::Polygon;
    if (!rowsReady) return 0;
    const Grid grid;
    const int words = rowWords;
    const int cellWords = (width + 63) / 64;
    const std::uint64_t* const rows = solidRows.data();

    // Cells are tried row by row, left to right, each cell's crossings in the order top, right,
    // bottom, left; an untaken crossing starts a trace. The free crossings of a whole word of cells
    // come from the solid and used bits at once, and again after every trace.
    for (int r = 0; r < height; ++r) {
        const std::uint64_t* lower = rows + static_cast<std::ptrdiff_t>(r) * words;
        const std::uint64_t* upper = lower + words;
        const std::uint64_t* usedBelow = usedSides.data() + static_cast<std::ptrdiff_t>(r) * words;
        const std::uint64_t* usedAbove = usedBelow + words;
        const std::uint64_t* usedRise = usedRises.data() + static_cast<std::ptrdiff_t>(r) * words;
        for (int w = 0; w < cellWords; ++w) {
            const std::uint64_t cellMask = CellMask(w, width);
            const std::uint64_t top = NeighbourChange(upper, w, words) & cellMask;
            const std::uint64_t bottom = NeighbourChange(lower, w, words) & cellMask;
            const std::uint64_t rise = lower[w] ^ upper[w];
            const std::uint64_t riseNext = w + 1 < words ? (lower[w + 1] ^ upper[w + 1]) << 63 : 0;
            if ((top | bottom | rise | riseNext) == 0) continue;
            for (;;) {
                const std::uint64_t usedRiseRight = (usedRise[w] >> 1) | (w + 1 < words ? usedRise[w + 1] << 63 : 0);
                const std::uint64_t freeTop = top & ~usedAbove[w];
                const std::uint64_t freeBottom = bottom & ~usedBelow[w];
                const std::uint64_t freeLeft = rise & ~usedRise[w] & cellMask;
                const std::uint64_t freeRight = ((rise >> 1) | riseNext) & ~usedRiseRight & cellMask;
                const std::uint64_t free = freeTop | freeRight | freeBottom | freeLeft;
                if (free == 0) break;
                const int bit = std::countr_zero(free);
                const int c = w * 64 + bit;
                const int start = ((freeTop >> bit) & 1)     ? kTop
                                  : ((freeRight >> bit) & 1) ? kRight
                                  : ((freeBottom >> bit) & 1) ? kBottom
                                                              : kLeft;
                const int partner = kExit.side[grid.Corners(c, r)][start];
                // As the cell-by-cell trace: the partner is taken first, the walk away from the
                // start goes to the front (so it is reversed here), the walk away from the partner
                // to the back; a closed loop gives the partner once more at the end.
                grid.Take(c, r, partner);
                bool closed = false;
                const int front = grid.Walk(c, r, start, false, walkPoints, 0, closed);
                const int first = outlinePointCount;
                const std::size_t frontEnd = static_cast<std::size_t>(first + front) + 1;
                if (outlinePoints.size() < frontEnd) outlinePoints.resize(std::max(frontEnd, outlinePoints.size() * 2));
                std::reverse_copy(walkPoints.begin(), walkPoints.begin() + front, outlinePoints.begin() + first);
                int count = front;
                if (closed) {
                    outlinePoints[static_cast<std::size_t>(first + count++)] = grid.Position(c, r, partner);
                } else {
                    bool unused = false;
                    count += grid.Walk(c, r, partner, true, outlinePoints, first + front, unused);
                }

                StoreOutline(first, count, polygon, detail);
            }
        }
    }
    rowsReady = false;
    tracedEdges.Clear();
    return static_cast<int>(outlines.size());
}
