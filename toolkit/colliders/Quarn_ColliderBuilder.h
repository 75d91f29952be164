#pragma once
// Traces physics outlines out of one rectangular block of alpha data: marching squares with the
// crossings interpolated at 0.5, a walk that links the crossings of neighbouring cells into
// outlines, and two simplification passes. All state is a static, reused workspace (frame thread
// only; one Calculate, then one trace or Build, at a time). Positions are in alpha-pixel units:
// origin at the bottom-left corner of the alpha data, pixel (x, y) centred at (x + 0.5, y + 0.5).
//
// Calculate keeps the sample rows as solid bits only (128 and up); the trace walks from crossing to
// crossing over them, reads each crossing's position from the alpha bytes and marks it taken with
// one bit, so nothing is stored per cell or per crossing. A fully solid block closed along its
// border is walked straight along its border pixels. The per-cell view (Cell and Point, with a
// crossing of its own in each of the two cells sharing a side) is built from the same pixels only
// when one of the cell steps below asks for it; the outlines are the same either way.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "toolkit/colliders/Quarn_EdgeSpriteCollider.h"
#include "toolkit/colliders/Quarn_PolygonSpriteCollider.h"
#include "toolkit/core/Quarn_LinkedList.h"

namespace engine {
class SceneObject;
}
class Quarn_Destructible;

class Quarn_ColliderBuilder {
public:
    /// A side of a marching cell; the comment names the neighbour cell across it.
    enum class Edge : std::int32_t {
        Left = 0,    ///< column - 1
        Right = 1,   ///< column + 1
        Bottom = 2,  ///< row - 1
        Top = 3,     ///< row + 1
    };

    /// One crossing of the outline with a cell side. Pooled; compared by identity.
    class Point {
    public:
        bool Used = false;             ///< Already taken into an outline since the last Calculate.
        Point* Other = nullptr;        ///< Crossing of the same cell the outline continues to.
        engine::Vec2 Position{0, 0};   ///< Alpha-pixel units.
        Edge Inner = Edge::Left;       ///< Side of its own cell it lies on.
        Edge Outer = Edge::Right;      ///< The same side seen from the neighbouring cell.
    };

    /// One marching cell, named by its bottom-left sample. Pooled.
    class Cell {
    public:
        int X = 0;           ///< Column counted from xMin.
        int Y = 0;           ///< Row counted from yMin.
        int PointIndex = 0;  ///< Index of the first crossing in the crossing pool.
        int PointCount = 0;  ///< 0, 2 or 4.
    };

    /// Which collider the traced outlines are meant for.
    enum class OutlineForm {
        Polygon,  ///< Closed paths: a repeated end point is dropped, paths need more than 2 points.
        Edge,     ///< Chains: a closed chain repeats its first point at the end; more than 1 point.
    };

    /// One traced outline, valid until the next Calculate, TraceOutlines or Reset.
    struct Outline {
        std::span<const engine::Vec2> Points;  ///< In trace order; alpha-pixel units.
        bool Closed = false;                   ///< The walk came back to its start.
    };

    /// Fills the workspace with the marching cells of block [newXMin, newXMax) x [newYMin, newYMax)
    /// of row-major alpha data (alphaWidth x alphaHeight bytes, read until the outlines are traced:
    /// they must stay alive and unchanged until then).
    /// cutEdges false closes outlines along the block border; true lets them run on into the
    /// neighbouring blocks. binary snaps samples to 0/1 first. Data that is missing or shorter than
    /// alphaWidth x alphaHeight leaves an empty workspace.
    static void Calculate(std::span<const std::uint8_t> alphaData, int alphaWidth, int alphaHeight,
                          int newXMin, int newXMax, int newYMin, int newYMax, bool cutEdges, bool binary);

    /// The same over a destructible object's live alpha data; a missing destructible or alpha data
    /// leaves an empty workspace.
    static void Calculate(const Quarn_Destructible* destructible, int newXMin, int newXMax, int newYMin,
                          int newYMax, bool cutEdges, bool binary);

    /// Writes the closed outlines of the current workspace as the paths of the cell's polygon
    /// collider (added to sceneObject when the cell has none and there are outlines), then drops
    /// surplus paths; a block without outlines loses its collider. Missing sceneObject or cell: nothing happens.
    /// Consumes the workspace like TraceOutlines.
    static void Build(engine::SceneObject* sceneObject, Quarn_PolygonSpriteCollider::Cell* cell, float detail);
    /// Writes the chains of the current workspace into the cell's edge colliders, one per chain
    /// (added to sceneObject as needed), then destroys surplus colliders. Missing sceneObject or
    /// cell: nothing happens. Consumes the workspace like TraceOutlines.
    static void Build(engine::SceneObject* sceneObject, Quarn_EdgeSpriteCollider::Cell* cell, float detail);

    /// Traces every outline of the current workspace into the outline store and returns how many
    /// were kept. Consumes the workspace: a second call before the next Calculate finds nothing.
    /// detail is the cosine of the smallest turn that survives (1 or more keeps every turn).
    static int TraceOutlines(OutlineForm form, float detail);
    /// Outlines kept by the last TraceOutlines.
    static int OutlineCount();
    /// Outline i of the last TraceOutlines (0 <= i < OutlineCount(); otherwise an empty outline).
    static Outline GetOutline(int index);

    /// Empties the workspace and releases its pools and the outline store.
    static void Reset();

    // Steps of Calculate and of the trace, public for tools and tests.

    /// Stores the readable pixel window [l, r) x [b, t), clamped to the alpha data.
    static void GetPixels(std::span<const std::uint8_t> alphaData, int alphaWidth, int alphaHeight,
                          int l, int b, int r, int t);
    /// Sample at absolute pixel (x, y) in [0, 1]; 0 outside the pixel window.
    static float GetAlphaOrDefault(int x, int y);
    /// Next pooled cell; grows the pool when needed.
    static Cell* GetNextCell();
    /// Next pooled crossing, reset to unused; grows the pool when needed.
    static Point* GetNextCellPoint();
    /// Workspace cell at column x, row y (relative), or none outside the range.
    static Cell* GetCell(int x, int y);
    /// Creates the crossings of one cell from its corner samples, relative to the current cell origin.
    static void CalculateCell(Cell* cell, float bl, float br, float tl, float tr, float threshold);
    /// Assembles the outline through point (a crossing of cell) in the traced list.
    static void TraceEdges(Cell* cell, Point* point);
    /// Walks from p across cell sides, adding each crossing at the back (last) or the front.
    static void TraceEdge(Cell* cell, Point* p, bool last);
    /// Drops the repeated end point of a closed traced list.
    static void TrimLoop();
    /// Drops the middle points of straight runs of equal steps.
    static void WeldLines();
    /// Drops points where the traced list turns less than detail (a cosine) allows.
    static void OptimizeEdges(float detail);
    /// Positions of the traced list, first to last, as a new array.
    static std::vector<engine::Vec2> ExtractTracedEdges();
    /// Writes stored outline pathIndex as path pathIndex of the cell's collider, adding a path when
    /// pathIndex is not below its path count.
    static void CompileTracedEdges(Quarn_PolygonSpriteCollider::Cell* cell, int pathIndex);
    /// Writes stored outline pathIndex as the points of the cell's edge collider pathIndex.
    static void CompileTracedEdges(engine::SceneObject* sceneObject, Quarn_EdgeSpriteCollider::Cell* cell,
                                   int pathIndex);

    /// The list being assembled by the trace steps (owned by the workspace).
    static Quarn_LinkedList<Point*>& TracedEdges();
    /// Cells and crossings of the per-cell view (every cell of the range, a crossing counted once
    /// per cell it belongs to), and the cell range of the last Calculate.
    static int CellCount();
    static int CellPointCount();
    static Cell* CellAt(int index);
    static Point* CellPointAt(int index);
    static int XMin();
    static int YMin();
    static int Width();
    static int Height();

private:
    struct OutlineRange {
        int Start;
        int Count;
        bool Closed;
    };

    static void StoreTracedEdges(bool closed);
    // Samples of row y for columns xMin..xMax, zero outside the pixel window and past xMax.
    static void LoadRow(int y, std::vector<std::uint8_t>& row);
    // The same row as solid bits (bit c: sample c is 128 or more), read from the alpha data.
    static void PackRow(int y, std::uint64_t* bits, int words);
    // A byte as the 0..1 sample a cell works with (snapped to 0 or 1 in binary mode). Inline: the
    // trace reads one for every crossing.
    static float ToValue(std::uint8_t alpha, bool binary) {
        if (binary) return alpha >= 128 ? 1.0f : 0.0f;
        return alpha * (1.0f / 255.0f);
    }
    enum class Content { Empty, Mixed, Solid };
    // Whether the pixel window of the current range holds no solid byte, both kinds, or only solid ones.
    static Content WindowContent();
    // Finishes the walk written to outlinePoints[first, first + count): closes, welds and thins it
    // and keeps it as the next outline when enough points are left.
    static void StoreOutline(int first, int count, bool polygon, float detail);
    // Room for count points in walkPoints, free again once a trace's walks are copied out.
    static engine::Vec2* Scratch(int count);
    // The trace of a fully solid block closed along its border, straight from its border pixels.
    static int TraceSolidWindow(OutlineForm form, float detail);
    // Solid bits of every sample row of the current range, and its crossing count.
    static void CalculateCrossings();
    // The crossing count of CellPointCount, from the solid bits, when first asked for.
    static void CountCrossings();
    // The walk over the bit rows (in Quarn_ColliderBuilderRows.cpp).
    struct Grid;
    // The per-cell view of the current range, built once per Calculate on first use.
    static void EnsureCellView();
    // The trace over the per-cell view, used once that view exists.
    static int TraceCellView(OutlineForm form, float detail);

    static int xMin, xMax, yMin, yMax;
    static int width, height;
    static bool binaryMode;
    static std::vector<Cell> cells;          // grown before filling, so cell pointers stay put
    static int cellCount;
    static int cellPointCount;
    static std::deque<Point> cellPoints;     // deque: crossings point at each other while it grows
    static bool cellViewBuilt;
    static Quarn_LinkedList<Point*> tracedEdges;
    static engine::Vec2 translation;
    static const std::uint8_t* pixels;
    static const std::uint8_t* pixelsEnd;   // end of the alpha data: nothing is read past it
    static bool solidWindow;                // the current range is a fully solid closed block
    static bool solidTraced;                // ... and its outline was traced already
    static int pixelsL, pixelsR, pixelsB, pixelsT;
    static int pixelsW;

    static std::vector<std::uint8_t> rowLower, rowUpper;  // sample rows of the per-cell view
    static bool rowsReady;                       // the rows below hold an untraced Calculate
    static bool rowsLoaded;                      // ... or a traced one (they still give the count)
    static bool pointCountKnown;                 // cellPointCount is up to date
    static int rowWords;                         // words per bit row: samples 0..width
    static std::vector<std::uint64_t> solidRows;  // bit c of row r: sample (c, r) is 128 or more
    static std::vector<std::uint64_t> usedSides;  // bit c of row r: crossing between samples c, c + 1 taken
    static std::vector<std::uint64_t> usedRises;  // bit c of row r: crossing between rows r, r + 1 taken
    static std::vector<engine::Vec2> walkPoints;
    static std::vector<engine::Vec2> outlinePoints;
    static int outlinePointCount;
    static std::vector<OutlineRange> outlines;
};
