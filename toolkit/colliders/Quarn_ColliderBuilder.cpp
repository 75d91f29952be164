// Quarn_ColliderBuilder: the workspace, Calculate, the cell-by-cell steps with their per-cell view,
// the collider writers and the outline store. The bit-row trace that TraceOutlines runs unless the
// per-cell view was asked for is in Quarn_ColliderBuilderRows.cpp.
#include "toolkit/colliders/Quarn_ColliderBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "toolkit/colliders/Quarn_ColliderBuilderDetail.h"
#include "toolkit/core/Quarn_Destructible.h"

namespace {

using namespace quarn_outline;

using Edge = Quarn_ColliderBuilder::Edge;
using Point = Quarn_ColliderBuilder::Point;
using Cell = Quarn_ColliderBuilder::Cell;

// Fills a crossing whose x and y are fractions of the cell, from 0 to 1, measured from the cell
// origin passed in. Other and Used are left alone: linking is CalculateCell's job, and the pool
// has already cleared Used.
void SetPoint(Point* point, float x, float y, Edge inner, Edge outer, engine::Vec2 origin) {
    point->Position = origin + engine::Vec2(x, y);
    point->Inner = inner;
    point->Outer = outer;
}

}  // namespace

// Range of marching cells, half-open: columns xMin up to but not including xMax. A cell needs the
// sample to its right and above as well, so the samples in use run from xMin to xMax inclusive.
// xMin and yMin can be -1, outside the alpha data, where samples read as zero.
int Quarn_ColliderBuilder::xMin = 0;
int Quarn_ColliderBuilder::xMax = 0;
int Quarn_ColliderBuilder::yMin = 0;
int Quarn_ColliderBuilder::yMax = 0;
// Both stay 0 when the last Calculate had unusable data or an empty range; GetCell and
// EnsureCellView then find nothing to work on.
int Quarn_ColliderBuilder::width = 0;
int Quarn_ColliderBuilder::height = 0;
bool Quarn_ColliderBuilder::binaryMode = false;
std::vector<Quarn_ColliderBuilder::Cell> Quarn_ColliderBuilder::cells;
// How much of the pool is in use. The pool is not shrunk between blocks, so cells.size() can be
// larger and says nothing about the current block.
int Quarn_ColliderBuilder::cellCount = 0;
int Quarn_ColliderBuilder::cellPointCount = 0;
std::deque<Quarn_ColliderBuilder::Point> Quarn_ColliderBuilder::cellPoints;
bool Quarn_ColliderBuilder::cellViewBuilt = false;
Quarn_LinkedList<Quarn_ColliderBuilder::Point*> Quarn_ColliderBuilder::tracedEdges;
// Absolute position of the current cell's bottom-left sample, which is a pixel centre. It has to
// be set before CalculateCell, which adds it to the crossings it creates.
engine::Vec2 Quarn_ColliderBuilder::translation{0, 0};
// Borrowed from the caller's alpha data, not copied; rows and samples are read through it after
// Calculate has returned.
const std::uint8_t* Quarn_ColliderBuilder::pixels = nullptr;
const std::uint8_t* Quarn_ColliderBuilder::pixelsEnd = nullptr;
bool Quarn_ColliderBuilder::solidWindow = false;
bool Quarn_ColliderBuilder::solidTraced = false;
int Quarn_ColliderBuilder::pixelsL = 0;
int Quarn_ColliderBuilder::pixelsR = 0;
int Quarn_ColliderBuilder::pixelsB = 0;
int Quarn_ColliderBuilder::pixelsT = 0;
int Quarn_ColliderBuilder::pixelsW = 0;
std::vector<std::uint8_t> Quarn_ColliderBuilder::rowLower;
std::vector<std::uint8_t> Quarn_ColliderBuilder::rowUpper;
bool Quarn_ColliderBuilder::rowsReady = false;
bool Quarn_ColliderBuilder::rowsLoaded = false;
bool Quarn_ColliderBuilder::pointCountKnown = true;
int Quarn_ColliderBuilder::rowWords = 0;
std::vector<std::uint64_t> Quarn_ColliderBuilder::solidRows;
std::vector<std::uint64_t> Quarn_ColliderBuilder::usedSides;
std::vector<std::uint64_t> Quarn_ColliderBuilder::usedRises;
std::vector<engine::Vec2> Quarn_ColliderBuilder::walkPoints;
std::vector<engine::Vec2> Quarn_ColliderBuilder::outlinePoints;
// Used length of outlinePoints, which keeps its size from one block to the next; entries from here
// on are leftovers.
int Quarn_ColliderBuilder::outlinePointCount = 0;
std::vector<Quarn_ColliderBuilder::OutlineRange> Quarn_ColliderBuilder::outlines;

// Resets the workspace, works out the cell range and the readable pixel window, then settles for
// the cheapest preparation that fits the block: nothing when it holds no solid pixel, a flag when
// it is one solid rectangle, solid bit rows otherwise. The per-cell view is left to
// EnsureCellView.
void Quarn_ColliderBuilder::Calculate(std::span<const std::uint8_t> alphaData, int alphaWidth,
                                      int alphaHeight, int newXMin, int newXMax, int newYMin,
                                      int newYMax, bool cutEdges, bool binary) {
    // The reset comes before the first return, so a rejected block cannot show the cells or
    // outlines of the previous one.
    cellCount = 0;
    cellPointCount = 0;
    pointCountKnown = true;
    rowsReady = false;
    rowsLoaded = false;
    cellViewBuilt = false;
    solidWindow = false;
    solidTraced = false;
    width = 0;
    height = 0;
    outlinePointCount = 0;
    outlines.clear();
    if (alphaData.data() == nullptr || alphaWidth < 0 || alphaHeight < 0 ||
        alphaData.size() < static_cast<std::size_t>(alphaWidth) * static_cast<std::size_t>(alphaHeight)) {
        pixels = nullptr;
        return;
    }

    if (cutEdges) {
        // Each marching cell belongs to exactly one block; the extra column and row at 0 close the
        // outlines along the left and bottom borders of the alpha data.
        xMin = newXMin == 0 ? -1 : newXMin;
        // For example, blocks [0, 16) and [16, 32) get cells -1 to 15 and 16 to 31, without a gap
        // or overlap. Cell 15 lies between samples 15 and 16, which is why the pixel window below
        // reaches one pixel past the block.
        yMin = newYMin == 0 ? -1 : newYMin;
        xMax = newXMax;
        yMax = newYMax;
        GetPixels(alphaData, alphaWidth, alphaHeight, newXMin - 1, newYMin - 1, newXMax + 1, newYMax + 1);
    } else {
        // The cell range is one larger than the block on each side while the pixel window stays
        // exactly the block. Samples in that margin read as zero even where the neighbouring block
        // is solid, and this is what closes the outlines at the border.
        xMin = newXMin - 1;
        yMin = newYMin - 1;
        xMax = newXMax + 1;
        yMax = newYMax + 1;
        GetPixels(alphaData, alphaWidth, alphaHeight, newXMin, newYMin, newXMax, newYMax);
    }

    if (xMax - xMin <= 0 || yMax - yMin <= 0) return;
    width = xMax - xMin;
    height = yMax - yMin;

    binaryMode = binary;
    // Set although no cell has been built yet, so that CellCount() answers without forcing the
    // per-cell view; the view arrives at the same number.
    cellCount = width * height;
    const Content content = WindowContent();
    if (content == Content::Empty) return;
    // A fully solid block closed along its border: its one outline runs along the window border,
    // which TraceOutlines walks directly. Only when the window is the whole block (nothing cut off
    // by the alpha data's edges) does that outline have the simple shape walked there.
    if (content == Content::Solid && !cutEdges && pixelsL == newXMin && pixelsR == newXMax &&
        pixelsB == newYMin && pixelsT == newYMax) {
        solidWindow = true;
        // A solid rectangle has one crossing per border pixel side, and each is counted in both
        // cells that share it. A block 2 wide and 3 high has 10 such sides, so 20 crossings: 4 *
        // (2 + 3).
        cellPointCount = 4 * ((newXMax - newXMin) + (newYMax - newYMin));
        return;
    }
    CalculateCrossings();
}

// Builds the cells and crossings from the stored pixel window, row by row from the bottom. The
// alpha bytes must therefore still be alive and unchanged when a cell step is first used.
void Quarn_ColliderBuilder::EnsureCellView() {
    if (cellViewBuilt) return;
    // Set before any work: CalculateCell takes its crossings from GetNextCellPoint, which calls
    // this method again and would otherwise recurse without end.
    cellViewBuilt = true;
    pointCountKnown = true;
    cellCount = 0;
    // Calculate may have left a count here without creating crossings. CalculateCell appends at
    // this index, so it has to start from zero.
    cellPointCount = 0;
    if (width <= 0 || height <= 0) return;
    // Grown to the whole range before filling, so cells never move while pointers to them exist.
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (cells.size() < needed) cells.resize(needed);
    // A row holds width + 1 samples, rounded up to a multiple of 64 bytes: a width of 18 needs 19
    // samples and gets 64 bytes, a width of 64 needs 65 and gets 128.
    const std::size_t rowBytes = static_cast<std::size_t>((width + 1 + 63) / 64) * 64;
    if (rowLower.size() < rowBytes) rowLower.resize(rowBytes);
    if (rowUpper.size() < rowBytes) rowUpper.resize(rowBytes);

    // Solidity is decided on the bytes (128 and up), which agrees with the 0.5 threshold in both
    // modes, so only cells with crossings convert to floats.
    Cell* const pool = cells.data();
    int count = 0;
    int pointCount = 0;
    // The upper row of one pass is the lower row of the next, so after this first load each pass
    // loads just one row and the swap at its end hands it on.
    LoadRow(yMin, rowLower);
    for (int row = 0; row < height; ++row) {
        const int y = yMin + row;
        LoadRow(y + 1, rowUpper);
        const std::uint8_t* lower = rowLower.data();
        const std::uint8_t* upper = rowUpper.data();
        for (int column = 0; column < width; ++column) {
            Cell* cell = pool + count++;
            cell->X = column;
            cell->Y = row;
            const std::uint8_t bl = lower[column], br = lower[column + 1];
            const std::uint8_t tl = upper[column], tr = upper[column + 1];
            // With all four corners alike no side is crossed. On the byte scale, 127 / 255 is
            // about 0.498 and 128 / 255 about 0.502, so this count and the float comparisons in
            // CalculateCell pick the same corners.
            const int solid = (bl >= 128) + (br >= 128) + (tl >= 128) + (tr >= 128);
            if (solid == 0 || solid == 4) {
                // Pooled cells still carry the values of an earlier block, so an empty cell has to
                // be written too; otherwise the walks would follow its old crossings.
                cell->PointIndex = pointCount;
                cell->PointCount = 0;
                continue;
            }
            translation = engine::Vec2(xMin + column + 0.5f, y + 0.5f);
            CalculateCell(cell, ToValue(bl, binaryMode), ToValue(br, binaryMode), ToValue(tl, binaryMode),
                          ToValue(tr, binaryMode), kThreshold);
            pointCount = cellPointCount;
        }
        std::swap(rowLower, rowUpper);
    }
    cellCount = count;
}

void Quarn_ColliderBuilder::Calculate(const Quarn_Destructible* destructible, int newXMin, int newXMax,
                                      int newYMin, int newYMax, bool cutEdges, bool binary) {
    // The empty span has a null data pointer, which the other overload rejects after its reset.
    // The previous block is thereby forgotten instead of staying traceable.
    if (destructible == nullptr) {
        Calculate(std::span<const std::uint8_t>(), 0, 0, newXMin, newXMax, newYMin, newYMax, cutEdges, binary);
        return;
    }
    Calculate(destructible->AlphaData(), destructible->AlphaWidth(), destructible->AlphaHeight(), newXMin,
              newXMax, newYMin, newYMax, cutEdges, binary);
}

// Traces first, then writes the paths, then trims. Existing paths are overwritten in place, and
// Trim gets the new count last so that it can drop what the previous outline had beyond it. With a
// null argument the method returns before tracing, so the workspace is not consumed.
void Quarn_ColliderBuilder::Build(engine::SceneObject* sceneObject, Quarn_PolygonSpriteCollider::Cell* cell,
                                  float detail) {
    if (sceneObject == nullptr || cell == nullptr) return;
    const int pathCount = TraceOutlines(OutlineForm::Polygon, detail);
    // The collider is added only once there is something to write: an empty block would
    // otherwise create one and destroy it again on every rebuild.
    if (pathCount > 0 && !cell->Collider) cell->Collider = sceneObject->addComponent<engine::PolygonCollider>();
    for (int i = 0; i < pathCount; ++i) CompileTracedEdges(cell, i);
    cell->Trim(pathCount);
}

void Quarn_ColliderBuilder::Build(engine::SceneObject* sceneObject, Quarn_EdgeSpriteCollider::Cell* cell,
                                  float detail) {
    if (sceneObject == nullptr || cell == nullptr) return;
    const int pathCount = TraceOutlines(OutlineForm::Edge, detail);
    for (int i = 0; i < pathCount; ++i) CompileTracedEdges(sceneObject, cell, i);
    cell->Trim(pathCount);
}

void Quarn_ColliderBuilder::CompileTracedEdges(Quarn_PolygonSpriteCollider::Cell* cell, int pathIndex) {
    engine::PolygonCollider* collider = cell != nullptr ? cell->Collider.get() : nullptr;
    if (collider == nullptr) return;
    // Grows the collider by no more than needed and does not shrink it: with one path present,
    // index 1 raises the count to 2. Surplus paths are left for Trim.
    if (pathIndex >= collider->pathCount()) collider->setPathCount(pathIndex + 1);
    const Outline outline = GetOutline(pathIndex);
    collider->setPath(pathIndex, outline.Points);
}

void Quarn_ColliderBuilder::CompileTracedEdges(engine::SceneObject* sceneObject,
                                               Quarn_EdgeSpriteCollider::Cell* cell, int pathIndex) {
    if (cell == nullptr) return;
    engine::EdgeCollider* collider = cell->GetCollider(sceneObject, pathIndex);
    if (collider == nullptr) return;
    const Outline outline = GetOutline(pathIndex);
    collider->setPoints(outline.Points);
}

// Fills row so that entry c is the sample at column xMin + c of row y. Block [0, 16) with closed
// borders has xMin = -1, so one zero comes first, 16 bytes are copied to entry 1 onwards and the
// rest is zeroed. The whole buffer is written each time because the two buffers are reused.
void Quarn_ColliderBuilder::LoadRow(int y, std::vector<std::uint8_t>& row) {
    // The buffer is sized by the caller to whole 64-byte words; everything past xMax stays zero.
    std::uint8_t* out = row.data();
    const int length = static_cast<int>(row.size());
    int from = 0, to = 0;
    if (pixels != nullptr && y >= pixelsB && y < pixelsT) {
        from = std::max(xMin, pixelsL);
        to = std::min(xMax + 1, pixelsR);
    }
    if (from >= to) {
        std::memset(out, 0, static_cast<std::size_t>(length));
        return;
    }
    std::memset(out, 0, static_cast<std::size_t>(from - xMin));
    // The row offset is computed in ptrdiff_t so that y * pixelsW cannot overflow int on large
    // alpha data.
    std::memcpy(out + (from - xMin), pixels + static_cast<std::ptrdiff_t>(y) * pixelsW + from,
                static_cast<std::size_t>(to - from));
    std::memset(out + (to - xMin), 0, static_cast<std::size_t>(length - (to - xMin)));
}

// Clamping can leave a window with its left edge at or past its right one, for a block wholly
// outside the data. LoadRow and GetAlphaOrDefault both read such a window as all zeros.
void Quarn_ColliderBuilder::GetPixels(std::span<const std::uint8_t> alphaData, int alphaWidth,
                                      int alphaHeight, int l, int b, int r, int t) {
    pixelsL = std::max(l, 0);
    pixelsB = std::max(b, 0);
    pixelsR = std::min(r, alphaWidth);
    pixelsT = std::min(t, alphaHeight);
    pixelsW = alphaWidth;
    pixels = alphaData.data();
    pixelsEnd = alphaData.data() + alphaData.size();
}

// Gives the byte scaled by 1 / 255 whatever binaryMode says; snapping to 0 or 1 happens in
// ToValue.
float Quarn_ColliderBuilder::GetAlphaOrDefault(int x, int y) {
    if (pixels == nullptr || x < pixelsL || x >= pixelsR || y < pixelsB || y >= pixelsT) return 0.0f;
    return pixels[x + y * pixelsW] * (1.0f / 255.0f);
}

// Appends behind the cells of the view, which is built first if need be. Growing the vector can
// move its cells, so Cell pointers taken earlier must not be used after a call that grows it. A
// reused cell keeps its old field values until the caller sets them.
Quarn_ColliderBuilder::Cell* Quarn_ColliderBuilder::GetNextCell() {
    EnsureCellView();
    if (cellCount >= static_cast<int>(cells.size())) cells.emplace_back();
    return &cells[cellCount++];
}

Quarn_ColliderBuilder::Point* Quarn_ColliderBuilder::GetNextCellPoint() {
    EnsureCellView();
    Point* point;
    if (cellPointCount < static_cast<int>(cellPoints.size())) {
        point = &cellPoints[cellPointCount];
        // Only Used is reset. Other, Position and the sides of a reused crossing are stale until
        // SetPoint and the pairing in CalculateCell overwrite them.
        point->Used = false;
    } else {
        point = &cellPoints.emplace_back();
    }
    cellPointCount += 1;
    return point;
}

// The index relies on EnsureCellView filling the pool row by row with width cells each. The null
// result outside the range is also what stops TraceEdge at the block border.
Quarn_ColliderBuilder::Cell* Quarn_ColliderBuilder::GetCell(int x, int y) {
    EnsureCellView();
    if (x < 0 || x >= width || y < 0 || y >= height) return nullptr;
    return &cells[x + y * width];
}

// Compares the corners with the threshold, puts a crossing on each side whose two ends differ, and
// links the crossings in pairs. Going round the four corners, solidity changes an even number of
// times, so there are 0, 2 or 4 crossings and none is left without a partner.
void Quarn_ColliderBuilder::CalculateCell(Cell* cell, float bl, float br, float tl, float tr,
                                          float threshold) {
    const bool sbl = bl >= threshold;
    const bool sbr = br >= threshold;
    const bool stl = tl >= threshold;
    const bool str = tr >= threshold;
    const int first = cellPointCount;
    cell->PointIndex = first;

    Point* top = nullptr;
    Point* right = nullptr;
    Point* bottom = nullptr;
    Point* left = nullptr;
    if (stl != str) {
        top = GetNextCellPoint();
        // Linear interpolation to the point where the value equals the threshold: tl = 1.0 and tr
        // = 0.2 with threshold 0.5 give 0.5 / 0.8 = 0.625. The divisor cannot be zero, as one end
        // is at or above the threshold and the other below it. The neighbour across the side
        // computes its crossing from the same two samples, so both land on the same position.
        SetPoint(top, (tl - threshold) / (tl - tr), 1.0f, Edge::Top, Edge::Bottom, translation);
    }
    if (str != sbr) {
        right = GetNextCellPoint();
        SetPoint(right, 1.0f, (br - threshold) / (br - tr), Edge::Right, Edge::Left, translation);
    }
    if (sbl != sbr) {
        bottom = GetNextCellPoint();
        SetPoint(bottom, (bl - threshold) / (bl - br), 0.0f, Edge::Bottom, Edge::Top, translation);
    }
    if (stl != sbl) {
        left = GetNextCellPoint();
        SetPoint(left, 0.0f, (bl - threshold) / (bl - tl), Edge::Left, Edge::Right, translation);
    }

    cell->PointCount = cellPointCount - first;
    if (cell->PointCount == 4) {
        // Both diagonal cases pair the same way: tl and br are cut off, bl and tr joined.
        top->Other = left;
        left->Other = top;
        right->Other = bottom;
        bottom->Other = right;
    } else if (cell->PointCount == 2) {
        // The two crossings were taken from the pool one after the other, whichever sides they lie
        // on, so they are neighbours in it.
        Point* a = &cellPoints[first];
        Point* b = &cellPoints[first + 1];
        a->Other = b;
        b->Other = a;
    }
}

// Walks away from the cell in both directions: the first walk fills the list forwards from point,
// the second backwards from its partner. On a closed outline the first walk goes all the way round
// and ends on the neighbour's copy of the partner crossing, so the list's first and last positions
// coincide. An open chain ends at the block border on both sides.
void Quarn_ColliderBuilder::TraceEdges(Cell* cell, Point* point) {
    tracedEdges.Clear();
    if (cell == nullptr || point == nullptr) return;
    // Blocks the way back into the starting cell. Left unmarked, the partner would be accepted as
    // a twin when a closed walk returns, and point would be added a second time.
    if (point->Other != nullptr) point->Other->Used = true;
    TraceEdge(cell, point, false);
    if (point->Other != nullptr) TraceEdge(cell, point->Other, true);
}

// Each round adds the crossing through which the outline leaves the cell, steps to the neighbour
// on that side, finds the same crossing there and continues from that one's partner. The
// neighbour's copy is marked as used but not added, so a shared crossing does not appear twice
// along the way.
void Quarn_ColliderBuilder::TraceEdge(Cell* cell, Point* p, bool last) {
    // A loop rather than recursion: an outline can run along the whole block perimeter.
    while (cell != nullptr && p != nullptr) {
        p->Used = true;
        if (last) {
            tracedEdges.AddLast(p);
        } else {
            tracedEdges.AddFirst(p);
        }

        int x = cell->X;
        int y = cell->Y;
        switch (p->Inner) {
            case Edge::Left: x -= 1; break;
            case Edge::Right: x += 1; break;
            case Edge::Bottom: y -= 1; break;
            case Edge::Top: y += 1; break;
        }
        cell = GetCell(x, y);
        if (cell == nullptr) return;

        Point* twin = nullptr;
        for (int i = 0; i < cell->PointCount; ++i) {
            Point* candidate = &cellPoints[cell->PointIndex + i];
            // Outer is the shared side as the neighbour names it: leaving through Right means
            // looking for a crossing on Left. The Used test ends the walk once it has come round.
            if (!candidate->Used && candidate->Inner == p->Outer) {
                twin = candidate;
                break;
            }
        }
        if (twin == nullptr) return;
        twin->Used = true;
        p = twin->Other;
    }
}

// A polygon path closes by itself, so the repeated position goes. A closed outline around a single
// pixel is traced as 5 entries and leaves here with 4.
void Quarn_ColliderBuilder::TrimLoop() {
    if (tracedEdges.Count >= 3 &&
        SamePosition(tracedEdges.First->Value->Position, tracedEdges.Last->Value->Position)) {
        tracedEdges.Remove(tracedEdges.Last);
    }
}

// Compares whole steps, length included, not just directions. The first point, the last and the
// one before the last stay: for points at x = 0, 1, 2, 3, 4 on one line, 1 and 2 are dropped and
// 0, 3, 4 remain.
void Quarn_ColliderBuilder::WeldLines() {
    if (tracedEdges.Count < 3) return;
    auto* firstNode = tracedEdges.First;
    auto* candidate = firstNode->Next;
    auto* probe = candidate->Next;
    engine::Vec2 previousStep = candidate->Value->Position - firstNode->Value->Position;
    while (probe != tracedEdges.Last) {
        const engine::Vec2 step = probe->Value->Position - candidate->Value->Position;
        if (LengthSq(step - previousStep) < kSameStepSq) {
            // previousStep is not updated here, so later steps are measured against the first step
            // of the run and small differences cannot add up unnoticed.
            tracedEdges.Remove(candidate);
        } else {
            previousStep = step;
        }
        candidate = probe;
        probe = probe->Next;
    }
}

// Compares the direction from the last kept point to the candidate with the direction onwards. A
// detail of 0.9 drops turns of less than about 26 degrees; a 45 degree turn has cosine 0.707 and
// stays. The last two points are not candidates for removal.
void Quarn_ColliderBuilder::OptimizeEdges(float detail) {
    // The count test also protects the loop: in a list of two, candidate would already be the last
    // node and its successor null.
    if (detail >= 1.0f || tracedEdges.Count <= 2) return;
    auto* anchor = tracedEdges.First;
    auto* candidate = anchor->Next;
    while (candidate->Next != tracedEdges.Last) {
        auto* successor = candidate->Next;
        const engine::Vec2 d1 = Normalised(candidate->Value->Position - anchor->Value->Position);
        const engine::Vec2 d2 = Normalised(successor->Value->Position - candidate->Value->Position);
        if (glm::dot(d1, d2) > detail) {
            tracedEdges.Remove(candidate);
        } else {
            // The anchor moves only to points that are kept. On a gentle curve the deviation
            // therefore builds up from the anchor until a point survives, instead of the whole
            // curve being thinned away.
            anchor = candidate;
        }
        candidate = successor;
    }
}

std::vector<engine::Vec2> Quarn_ColliderBuilder::ExtractTracedEdges() {
    std::vector<engine::Vec2> result;
    result.reserve(static_cast<std::size_t>(std::max(tracedEdges.Count, 0)));
    for (auto* node = tracedEdges.First; node != nullptr; node = node->Next) {
        result.push_back(node->Value->Position);
    }
    return result;
}

// Appends the traced positions to the shared array and records them as a start and a count.
// Indices stay valid when the array is resized, which pointers would not. Outlines of 4 and then 6
// points become the ranges 0 to 3 and 4 to 9.
void Quarn_ColliderBuilder::StoreTracedEdges(bool closed) {
    const int start = outlinePointCount;
    const std::size_t needed = static_cast<std::size_t>(start) + static_cast<std::size_t>(std::max(tracedEdges.Count, 0));
    if (outlinePoints.size() < needed) outlinePoints.resize(std::max(needed, outlinePoints.size() * 2));
    for (auto* node = tracedEdges.First; node != nullptr; node = node->Next) {
        outlinePoints[static_cast<std::size_t>(outlinePointCount++)] = node->Value->Position;
    }
    outlines.push_back(OutlineRange{start, outlinePointCount - start, closed});
}

// Visits the cells in pool order and starts an outline at each crossing not yet taken, so the
// outlines come out ordered by their lowest row, then column. An outline left with too few points
// is dropped, but its crossings stay used and are not traced again.
int Quarn_ColliderBuilder::TraceCellView(OutlineForm form, float detail) {
    const bool polygon = form == OutlineForm::Polygon;
    const int minimumPoints = polygon ? 3 : 2;
    for (int c = 0; c < cellCount; ++c) {
        Cell* cell = &cells[c];
        for (int i = 0; i < cell->PointCount; ++i) {
            Point* point = &cellPoints[cell->PointIndex + i];
            if (point->Used) continue;
            TraceEdges(cell, point);
            // Has to be decided before TrimLoop, which removes the repeated point this test looks
            // for.
            const bool closed = tracedEdges.Count >= 3 &&
                                SamePosition(tracedEdges.First->Value->Position,
                                             tracedEdges.Last->Value->Position);
            if (polygon) TrimLoop();
            WeldLines();
            OptimizeEdges(detail);
            if (tracedEdges.Count >= minimumPoints) StoreTracedEdges(closed);
        }
    }
    return static_cast<int>(outlines.size());
}

int Quarn_ColliderBuilder::OutlineCount() { return static_cast<int>(outlines.size()); }

Quarn_ColliderBuilder::Outline Quarn_ColliderBuilder::GetOutline(int index) {
    if (index < 0 || index >= static_cast<int>(outlines.size())) return Outline{};
    const OutlineRange& range = outlines[index];
    return Outline{std::span<const engine::Vec2>(outlinePoints.data() + range.Start,
                                                 static_cast<std::size_t>(range.Count)),
                   range.Closed};
}

// Returns the statics to their starting values. Spans from GetOutline and pointers to cells or
// crossings must not be used afterwards.
void Quarn_ColliderBuilder::Reset() {
    xMin = xMax = yMin = yMax = 0;
    width = height = 0;
    cells = {};
    cellCount = 0;
    cellPointCount = 0;
    cellPoints = {};
    cellViewBuilt = false;
    binaryMode = false;
    rowsReady = false;
    rowsLoaded = false;
    pointCountKnown = true;
    rowWords = 0;
    solidRows = {};
    usedSides = {};
    usedRises = {};
    walkPoints = {};
    outlinePointCount = 0;
    // The list holds pointers into cellPoints, which was emptied above, so it must not outlive
    // that pool's contents.
    tracedEdges = Quarn_LinkedList<Point*>();
    translation = engine::Vec2(0, 0);
    pixels = nullptr;
    pixelsEnd = nullptr;
    solidWindow = false;
    solidTraced = false;
    pixelsL = pixelsR = pixelsB = pixelsT = 0;
    pixelsW = 0;
    rowLower = {};
    rowUpper = {};
    outlinePoints = {};
    outlines = {};
}

Quarn_LinkedList<Quarn_ColliderBuilder::Point*>& Quarn_ColliderBuilder::TracedEdges() { return tracedEdges; }
int Quarn_ColliderBuilder::CellCount() { return cellCount; }
int Quarn_ColliderBuilder::CellPointCount() {
    // The count can be outstanding after Calculate; it is then taken from the solid bits, without
    // building the per-cell view.
    if (!pointCountKnown) CountCrossings();
    return cellPointCount;
}

Quarn_ColliderBuilder::Cell* Quarn_ColliderBuilder::CellAt(int index) {
    // The view must exist before the index is checked: cellCount is already set by Calculate, when
    // the pool may still be empty or hold another block's cells. CellPointAt keeps the same order
    // for the same reason.
    EnsureCellView();
    return index >= 0 && index < cellCount ? &cells[index] : nullptr;
}

Quarn_ColliderBuilder::Point* Quarn_ColliderBuilder::CellPointAt(int index) {
    EnsureCellView();
    return index >= 0 && index < cellPointCount ? &cellPoints[index] : nullptr;
}

int Quarn_ColliderBuilder::XMin() { return xMin; }
int Quarn_ColliderBuilder::YMin() { return yMin; }
int Quarn_ColliderBuilder::Width() { return width; }
int Quarn_ColliderBuilder::Height() { return height; }
