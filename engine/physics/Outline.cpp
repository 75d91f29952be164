#include "engine/physics/Outline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

bool Outline::usable(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

bool Outline::usable(const std::vector<Vec2>& points) {
    return std::all_of(points.begin(), points.end(), [](Vec2 p) { return usable(p); });
}

double Outline::signedArea(std::span<const Vec2> loop) {
    const size_t n = loop.size();
    if (n < 3) return 0.0;
    // Relative to the first point: keeps precision for outlines far from the origin.
    const double ox = loop[0].x, oy = loop[0].y;
    double a = 0.0;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double x1 = loop[i].x - ox, y1 = loop[i].y - oy;
        const double x2 = loop[i + 1].x - ox, y2 = loop[i + 1].y - oy;
        a += x1 * y2 - x2 * y1;
    }
    return 0.5 * a;
}

Bounds2 Outline::bounds(const std::vector<Vec2>& points) {
    Bounds2 b;
    for (Vec2 p : points) b.add(p);
    return b;
}

bool Outline::speck(const std::vector<Vec2>& points) {
    const Bounds2 b = bounds(points);
    if (!b.valid) return true;
    return b.max.x - b.min.x < kMinStaticExtent && b.max.y - b.min.y < kMinStaticExtent;
}

bool Outline::contains(const std::vector<Vec2>& loop, Vec2 p) {
    bool inside = false;
    const size_t n = loop.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = loop[i], b = loop[j];
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool Outline::containsEvenOdd(const std::vector<std::vector<Vec2>>& loops, Vec2 p) {
    bool inside = false;
    for (const auto& l : loops)
        if (l.size() >= 3 && contains(l, p)) inside = !inside;
    return inside;
}

bool Outline::isConvex(const std::vector<Vec2>& loop) {
    const size_t n = loop.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = loop[i], b = loop[(i + 1) % n], c = loop[(i + 2) % n];
        const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - b.y) -
                             (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - b.x);
        if (cross == 0.0) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;
}

bool Outline::cleanLoop(std::vector<Vec2>& loop) {
    // Compacted in place: the points kept so far are loop[0, k), never ahead of the one read.
    size_t k = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vec2 p = loop[i];
        if (k > 0 && tooClose(p, loop[k - 1])) continue;
        loop[k++] = p;
        // A point back on the one before last makes a spike of no width: fold it away.
        while (k >= 3 && tooClose(loop[k - 1], loop[k - 3])) k -= 2;
    }
    loop.resize(k);
    for (bool changed = true; changed && loop.size() >= 3;) {
        changed = false;
        const size_t n = loop.size();
        if (tooClose(loop[n - 1], loop[0])) {
            loop.pop_back();
            changed = true;
        } else if (tooClose(loop[n - 2], loop[0])) {
            loop.pop_back();  // spike at the last point
            loop.pop_back();
            changed = true;
        } else if (tooClose(loop[n - 1], loop[1])) {
            loop.erase(loop.begin());  // spike at the first point
            loop.pop_back();
            changed = true;
        }
    }
    return loop.size() >= 3 && std::fabs(signedArea(loop)) >= kMinArea;
}

void Outline::cleanPolyline(std::vector<Vec2>& points, bool closed) {
    // Compacted in place, as cleanLoop.
    const size_t n = points.size();
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = points[i];
        if (k == 0 || !tooClose(p, points[k - 1])) {
            points[k++] = p;
        } else if (i + 1 == n && k >= 2) {
            points[k - 1] = p;  // keep the true end point rather than the one before it
            while (k >= 2 && tooClose(points[k - 1], points[k - 2])) {
                points[k - 2] = points[k - 1];
                --k;
            }
        }
    }
    if (closed)
        while (k >= 2 && tooClose(points[k - 1], points[0])) --k;
    points.resize(k);
}

namespace {

double distanceToLine(Vec2 p, Vec2 a, Vec2 b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0) return std::sqrt(px * px + py * py);
    return std::fabs(px * dy - py * dx) / len;
}

// Marks the points of [first, last] to keep; iterative so that long outlines cannot overflow the stack.
void markKept(const std::vector<Vec2>& pts, size_t first, size_t last, double tolerance, std::vector<char>& keep) {
    thread_local std::vector<std::pair<size_t, size_t>> spans;
    spans.assign(1, {first, last});
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        if (b <= a + 1) continue;
        double worst = -1.0;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = distanceToLine(pts[i], pts[a], pts[b % pts.size()]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst <= tolerance) continue;
        keep[at] = 1;
        spans.push_back({a, at});
        spans.push_back({at, b});
    }
}

}  // namespace

void Outline::simplify(std::vector<Vec2>& points, bool closed, float tolerance) {
    const size_t n = points.size();
    if (n < (closed ? 4u : 3u) || !(tolerance > 0.0f)) return;
    // Kept between calls: every static outline is simplified when it is built.
    thread_local std::vector<char> keep;
    keep.assign(n, 0);
    keep[0] = 1;
    if (closed) {
        // Split the loop at the point farthest from the first; both halves end on kept points.
        size_t far = 0;
        float best = -1.0f;
        for (size_t i = 1; i < n; ++i)
            if (const float d = distanceSquared(points[i], points[0]); d > best) {
                best = d;
                far = i;
            }
        keep[far] = 1;
        markKept(points, 0, far, tolerance, keep);
        markKept(points, far, n, tolerance, keep);  // index n stands for the first point again
    } else {
        keep[n - 1] = 1;
        markKept(points, 0, n - 1, tolerance, keep);
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) kept += keep[i];
    if (closed && kept < 3) return;  // too flat to simplify: leave it to the cleaning
    size_t k = 0;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) points[k++] = points[i];
    points.resize(k);
}

void Outline::nesting(const std::vector<std::vector<Vec2>>& loops, std::vector<int>& depth,
                      std::vector<int>& parent) {
    const size_t n = loops.size();
    depth.assign(n, 0);
    parent.assign(n, -1);
    if (n < 2) return;
    // Buffers kept between calls: a moving body's outlines are nested at every shaping.
    thread_local std::vector<Bounds2> box;
    thread_local std::vector<std::pair<int, int>> inside;  // (i, j): loop j holds loop i's first point
    box.resize(n);
    inside.clear();
    Bounds2 all;
    for (size_t i = 0; i < n; ++i) {
        box[i] = bounds(loops[i]);
        all.add(box[i]);
    }
    if (!all.valid) return;
    auto test = [&](size_t i, size_t j) {
        const Vec2 p = loops[i][0];
        if (j != i && box[j].contains(p) && contains(loops[j], p))
            inside.emplace_back(static_cast<int>(i), static_cast<int>(j));
    };
    if (n <= 16) {
        for (size_t i = 0; i < n; ++i)
            if (!loops[i].empty())
                for (size_t j = 0; j < n; ++j) test(i, j);
    } else {
        // A uniform grid of loop bounds, so that many small loops (noisy outlines) do not cost
        // n²; each cell's loops are a run of `cellLoops`, in loop order.
        const int cells = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 1, 64);
        const Vec2 size = glm::max(all.max - all.min, Vec2(1e-6f));
        auto cellOf = [&](Vec2 p, int axis) {
            const float t = (p[axis] - all.min[axis]) / size[axis];
            return std::clamp(static_cast<int>(t * cells), 0, cells - 1);
        };
        thread_local std::vector<int> cellStart, cellLoops;
        cellStart.assign(static_cast<size_t>(cells) * cells + 1, 0);
        auto eachCell = [&](size_t j, auto visit) {
            for (int y = cellOf(box[j].min, 1); y <= cellOf(box[j].max, 1); ++y)
                for (int x = cellOf(box[j].min, 0); x <= cellOf(box[j].max, 0); ++x)
                    visit(static_cast<size_t>(x + y * cells));
        };
        for (size_t j = 0; j < n; ++j)
            if (box[j].valid) eachCell(j, [&](size_t c) { ++cellStart[c + 1]; });
        for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
        cellLoops.resize(static_cast<size_t>(cellStart.back()));
        thread_local std::vector<int> fill;
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        for (size_t j = 0; j < n; ++j)
            if (box[j].valid)
                eachCell(j, [&](size_t c) { cellLoops[static_cast<size_t>(fill[c]++)] = static_cast<int>(j); });
        for (size_t i = 0; i < n; ++i) {
            if (loops[i].empty()) continue;
            const Vec2 p = loops[i][0];
            const size_t c = static_cast<size_t>(cellOf(p, 0) + cellOf(p, 1) * cells);
            for (int k = cellStart[c]; k < cellStart[c + 1]; ++k)
                test(i, static_cast<size_t>(cellLoops[static_cast<size_t>(k)]));
        }
    }
    for (const auto& [i, j] : inside) ++depth[static_cast<size_t>(i)];
    // The deepest loop holding a loop is its parent (the first of equals, in loop order).
    for (const auto& [i, j] : inside) {
        int& best = parent[static_cast<size_t>(i)];
        if (best < 0 || depth[static_cast<size_t>(j)] > depth[static_cast<size_t>(best)]) best = j;
    }
}

void Outline::orient(std::vector<std::vector<Vec2>>& loops, const std::vector<int>& depth) {
    for (size_t i = 0; i < loops.size(); ++i) {
        const bool wantCounterClockwise = depth[i] % 2 == 0;
        const bool isCounterClockwise = signedArea(loops[i]) > 0.0;
        if (wantCounterClockwise != isCounterClockwise) std::reverse(loops[i].begin(), loops[i].end());
    }
}

}  // namespace engine
