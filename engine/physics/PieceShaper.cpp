#include "engine/physics/PieceShaper.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "engine/physics/Outline.h"
#include "engine/physics/ShapeFactory.h"

namespace engine {
namespace {

struct Box {
    double x0, y0, x1, y1;
};

// One clipped loop of a cell: points [begin, end) of the pool's points.
struct Run {
    size_t begin, end;
    int owner;
};

// A range [begin, end) of one of the pool's lists.
struct Span {
    size_t begin = 0, end = 0;
    size_t size() const { return end - begin; }
};

// Every cell's points, loops and hull live in one pool per shaping, so that splitting a body
// into cells (up to 128 of them) allocates nothing once the pool has grown. A split leaves its
// parent's ranges behind unused; the pool is emptied at the start of each shaping.
struct Pool {
    std::vector<Vec2> points;
    std::vector<Run> loops;
    std::vector<Vec2> hulls;
};

struct Cell {
    Box box{};
    Span loops;  // in Pool::loops
    Span hull;   // in Pool::hulls
    double solid = 0.0;   // net solid area inside the cell (holes subtract)
    double misfit = 0.0;  // hull area beyond the solid
};

std::span<const Vec2> loopOf(const Pool& pool, const Run& r) {
    return {pool.points.data() + r.begin, r.end - r.begin};
}

// One Sutherland-Hodgman pass against a half plane; concave input stays correct in area (it may
// gain zero-area bridges along the cut, which the hull does not mind).
template <class Inside, class Cross>
void clipPass(std::span<const Vec2> in, std::vector<Vec2>& out, Inside inside, Cross cross) {
    out.clear();
    const size_t n = in.size();
    if (n == 0) return;
    Vec2 prev = in[n - 1];
    bool prevIn = inside(prev);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 cur = in[i];
        const bool curIn = inside(cur);
        if (curIn != prevIn) out.push_back(cross(prev, cur));
        if (curIn) out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
}

void clipToBox(std::span<const Vec2> loop, const Box& b, std::vector<Vec2>& out, std::vector<Vec2>& scratch) {
    auto atX = [](double x) {
        return [x](Vec2 p, Vec2 q) {
            const double t = (x - p.x) / (static_cast<double>(q.x) - p.x);
            return Vec2(static_cast<float>(x), static_cast<float>(p.y + t * (static_cast<double>(q.y) - p.y)));
        };
    };
    auto atY = [](double y) {
        return [y](Vec2 p, Vec2 q) {
            const double t = (y - p.y) / (static_cast<double>(q.y) - p.y);
            return Vec2(static_cast<float>(p.x + t * (static_cast<double>(q.x) - p.x)), static_cast<float>(y));
        };
    };
    clipPass(loop, out, [&](Vec2 p) { return p.x >= b.x0; }, atX(b.x0));
    clipPass(out, scratch, [&](Vec2 p) { return p.x <= b.x1; }, atX(b.x1));
    clipPass(scratch, out, [&](Vec2 p) { return p.y >= b.y0; }, atY(b.y0));
    clipPass(out, scratch, [&](Vec2 p) { return p.y <= b.y1; }, atY(b.y1));
    out.swap(scratch);
}

// A cell of `box` with the loops `loop(i)` (points and owner, i < count) clipped to it, added
// to the pool.
template <class LoopAt>
Cell makeCell(Pool& pool, const Box& box, size_t count, LoopAt loop) {
    Cell c;
    c.box = box;
    thread_local std::vector<Vec2> out, scratch, hullPoints, hull;
    c.loops.begin = pool.loops.size();
    hullPoints.clear();
    for (size_t i = 0; i < count; ++i) {
        const auto [from, owner] = loop(i);
        clipToBox(from, box, out, scratch);
        if (out.size() < 3) continue;
        c.solid += Outline::signedArea(out);
        const size_t begin = pool.points.size();
        pool.points.insert(pool.points.end(), out.begin(), out.end());
        pool.loops.push_back({begin, pool.points.size(), owner});
        hullPoints.insert(hullPoints.end(), out.begin(), out.end());
    }
    c.loops.end = pool.loops.size();
    c.hull.begin = c.hull.end = pool.hulls.size();
    double hullArea = 0.0;
    if (hullPoints.size() >= 3) {
        ShapeFactory::hullInPlace(hullPoints, hull);
        pool.hulls.insert(pool.hulls.end(), hull.begin(), hull.end());
        c.hull.end = pool.hulls.size();
        if (hull.size() >= 3) hullArea = Outline::signedArea(hull);
    }
    c.misfit = hullArea - std::max(c.solid, 0.0);
    return c;
}

Cell makeCell(Pool& pool, const Box& box, const Cell& from) {
    return makeCell(pool, box, from.loops.size(), [&](size_t i) {
        // Read afresh for each loop: the cell being made appends to the pool, which may move.
        const Run r = pool.loops[from.loops.begin + i];
        return std::pair(loopOf(pool, r), r.owner);
    });
}

// The loop owner with the most solid in the cell.
int ownerOf(const Pool& pool, const Cell& c) {
    thread_local std::vector<std::pair<int, double>> area;
    area.clear();
    for (size_t i = c.loops.begin; i < c.loops.end; ++i) {
        const Run& l = pool.loops[i];
        auto it = std::find_if(area.begin(), area.end(), [&](const auto& a) { return a.first == l.owner; });
        const double a = Outline::signedArea(loopOf(pool, l));
        if (it == area.end())
            area.emplace_back(l.owner, a);
        else
            it->second += a;
    }
    auto best = std::max_element(area.begin(), area.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    return best == area.end() ? 0 : best->first;
}

}  // namespace

void PieceShaper::reduceHull(std::vector<Vec2>& hull, int maxVertices) {
    maxVertices = std::max(maxVertices, 3);
    while (static_cast<int>(hull.size()) > maxVertices) {
        const size_t n = hull.size();
        size_t drop = 0;
        double least = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = hull[(i + n - 1) % n], b = hull[i], c = hull[(i + 1) % n];
            const double lost = std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                                          (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x));
            if (i == 0 || lost < least) {
                least = lost;
                drop = i;
            }
        }
        hull.erase(hull.begin() + static_cast<long>(drop));
    }
}

std::vector<PieceShaper::Part> PieceShaper::shape(const std::vector<Loop>& loops, int maxParts, double tolerance) {
    maxParts = std::clamp(maxParts, 1, 64);
    thread_local std::vector<const Loop*> source;
    source.clear();
    Box all{1e30, 1e30, -1e30, -1e30};
    for (const Loop& l : loops) {
        if (!l.points || l.points->size() < 3) continue;
        for (Vec2 p : *l.points) {
            all.x0 = std::min(all.x0, static_cast<double>(p.x));
            all.y0 = std::min(all.y0, static_cast<double>(p.y));
            all.x1 = std::max(all.x1, static_cast<double>(p.x));
            all.y1 = std::max(all.y1, static_cast<double>(p.y));
        }
        source.push_back(&l);
    }
    std::vector<Part> parts;
    if (source.empty()) return parts;
    thread_local Pool pool;
    pool.points.clear();
    pool.loops.clear();
    pool.hulls.clear();
    thread_local std::vector<Cell> cells;
    cells.clear();
    cells.push_back(makeCell(pool, all, source.size(), [&](size_t i) {
        return std::pair(std::span<const Vec2>(*source[i]->points), source[i]->owner);
    }));
    const double total = std::max(cells[0].solid, 0.0);
    if (!(total > Outline::kMinArea)) return parts;
    const double allowed = tolerance * total;
    // Cells thinner than this are not split again: the welding of their hulls would undo it.
    const double minSide = 4.0 * Outline::kWeldDistance;
    const double emptyArea = 1e-4 * total;

    auto worst = [&] {
        int best = -1;
        for (size_t i = 0; i < cells.size(); ++i) {
            const Box& b = cells[i].box;
            if (std::max(b.x1 - b.x0, b.y1 - b.y0) < 2.0 * minSide) continue;
            if (cells[i].misfit > allowed && (best < 0 || cells[i].misfit > cells[static_cast<size_t>(best)].misfit))
                best = static_cast<int>(i);
        }
        return best;
    };
    for (int guard = 0; guard < 4 * maxParts; ++guard) {
        const int w = worst();
        if (w < 0) break;
        const Cell parent = cells[static_cast<size_t>(w)];
        cells.erase(cells.begin() + w);
        Box a = parent.box, b = parent.box;
        if (parent.box.x1 - parent.box.x0 >= parent.box.y1 - parent.box.y0)
            a.x1 = b.x0 = 0.5 * (parent.box.x0 + parent.box.x1);
        else
            a.y1 = b.y0 = 0.5 * (parent.box.y0 + parent.box.y1);
        const Cell ca = makeCell(pool, a, parent), cb = makeCell(pool, b, parent);
        const int added = (ca.solid > emptyArea) + (cb.solid > emptyArea);
        if (static_cast<int>(cells.size()) + added > maxParts) {
            cells.insert(cells.begin() + w, parent);
            break;
        }
        if (ca.solid > emptyArea) cells.push_back(ca);
        if (cb.solid > emptyArea) cells.push_back(cb);
    }
    parts.reserve(cells.size());
    for (const Cell& c : cells) {
        if (c.hull.size() < 3 || c.solid <= emptyArea) continue;
        std::vector<Vec2> hull(pool.hulls.begin() + static_cast<long>(c.hull.begin),
                               pool.hulls.begin() + static_cast<long>(c.hull.end));
        reduceHull(hull, b2_maxPolygonVertices);
        parts.push_back({std::move(hull), ownerOf(pool, c)});
    }
    return parts;
}

}  // namespace engine
