/*
 * Checks points and radii against the limits in Outline and only then fills in a Box2D shape.
 * Polygons take the longest path: points are welded, wrapped into a convex hull, thinned of nearly
 * flat corners, and tested for corner count and area before Box2D sees them. Chains, segments and
 * circles are checked and passed on as given. Scratch buffers are thread_local, so calls on
 * different threads do not share them.
 */
#include "engine/physics/ShapeFactory.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/physics/Outline.h"

namespace engine {
namespace {

// Positive when o, a, b turn counter-clockwise, zero when they are collinear. Widening to double
// before subtracting keeps small turns from being lost at large coordinates.
double cross(Vec2 o, Vec2 a, Vec2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double distance(Vec2 a, Vec2 b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void ShapeFactory::hullInPlace(std::vector<Vec2>& pts, std::vector<Vec2>& hull) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    // Cleared before the early return, so fewer than three distinct points leave an empty hull and
    // not the caller's previous one.
    hull.clear();
    if (pts.size() < 3) return;
    // Andrew's monotone chain; collinear points are left out.
    hull.resize(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
        hull[k++] = pts[i];
    }
    // The way back builds the upper chain. Starting `lower` at k + 1 keeps this pass from popping
    // the rightmost point, where the lower chain ended.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
        hull[k++] = pts[i];
    }
    // The first point was pushed again at the end, hence k - 1: a unit square ends with k = 5 and
    // gives 4 corners. Collinear points end with k = 3 and give none.
    hull.resize(k >= 4 ? k - 1 : 0);
}

void ShapeFactory::strictHull(const Vec2* points, int count, double tolerance, std::vector<Vec2>& hull) {
    thread_local std::vector<Vec2> pts;
    pts.assign(points, points + count);
    hullInPlace(pts, hull);
    // Drop vertices that barely bend the outline: float rounding inside Box2D could otherwise
    // see them on the wrong side and wrap the hull differently.
    for (bool changed = true; changed && hull.size() >= 3;) {
        changed = false;
        for (size_t i = 0; i < hull.size() && hull.size() >= 3; ++i) {
            const Vec2 prev = hull[(i + hull.size() - 1) % hull.size()];
            const Vec2 next = hull[(i + 1) % hull.size()];
            const double base = distance(prev, next);
            // Twice the triangle's area over its base is the corner's distance from the line
            // through its neighbours. It is negative on a counter-clockwise hull, hence the fabs
            // below: (1, -0.001) between (0, 0) and (2, 0) gives -0.002 / 2 = -0.001.
            const double height = base > 0.0 ? cross(prev, next, hull[i]) / base : 0.0;
            if (std::fabs(height) < tolerance) {
                hull.erase(hull.begin() + static_cast<long>(i));
                changed = true;
                // Removing a corner gives its neighbours a new base line, so the scan starts
                // again.
                break;
            }
        }
    }
    if (hull.size() < 3) hull.clear();
}

bool ShapeFactory::polygon(const Vec2* points, int count, b2PolygonShape& out) {
    if (!points || count < 3) return false;
    // Weld: keep only points well apart from every point kept so far (Box2D welds below half the
    // slop; we keep a full slop so that none of our points is welded away behind our back).
    Vec2 kept[b2_maxPolygonVertices * 4];
    int n = 0;
    float maxCoordinate = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vec2 p = points[i];
        if (!Outline::usable(p)) return false;
        bool unique = true;
        for (int j = 0; j < n && unique; ++j) unique = !Outline::tooClose(p, kept[j]);
        if (!unique) continue;
        // Only points that survive welding count towards this limit; repeated ones were skipped
        // above.
        if (n == static_cast<int>(std::size(kept))) return false;
        kept[n++] = p;
        maxCoordinate = std::max({maxCoordinate, std::fabs(p.x), std::fabs(p.y)});
    }
    if (n < 3) return false;
    // Float spacing grows with the coordinate, so the tolerance does too. With a slop of 0.005 the
    // second term takes over beyond about 328 units.
    const double tolerance =
        std::max(0.5 * b2_linearSlop, 64.0 * FLT_EPSILON * static_cast<double>(maxCoordinate));
    // Kept between calls: a polygon is made for every convex piece of every rebuilt collider.
    thread_local std::vector<Vec2> hull;
    strictHull(kept, n, tolerance, hull);
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    for (size_t i = 0; i < hull.size(); ++i)
        if (Outline::tooClose(hull[i], hull[(i + 1) % hull.size()])) return false;
    if (Outline::signedArea(hull) < Outline::kMinArea) return false;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) v[i].Set(hull[i].x, hull[i].y);
    out.Set(v, static_cast<int32>(hull.size()));
    // Set() welds and wraps the points itself; an equal count shows that it kept every corner.
    return out.m_count == static_cast<int32>(hull.size());
}

bool ShapeFactory::loop(const std::vector<Vec2>& points, b2ChainShape& out) {
    const size_t n = points.size();
    if (n < 3 || n > 1000000) return false;
    if (!Outline::usable(points)) return false;
    for (size_t i = 0; i < n; ++i)
        if (Outline::tooClose(points[i], points[(i + 1) % n])) return false;
    thread_local std::vector<b2Vec2> v;
    v.resize(n);
    for (size_t i = 0; i < n; ++i) v[i].Set(points[i].x, points[i].y);
    // CreateLoop asserts that the chain is still empty, so a reused shape must be cleared first.
    // It copies the vertices, which lets `v` be reused.
    out.Clear();
    out.CreateLoop(v.data(), static_cast<int32>(n));
    return true;
}

bool ShapeFactory::segment(Vec2 a, Vec2 b, b2EdgeShape& out) {
    if (!Outline::usable(a) || !Outline::usable(b) || Outline::tooClose(a, b)) return false;
    out.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    return true;
}

bool ShapeFactory::circle(Vec2 center, float radius, b2CircleShape& out) {
    // The finite test is needed for NaN, which would pass both range comparisons.
    if (!Outline::usable(center) || !std::isfinite(radius) || radius <= 0.5f * b2_linearSlop ||
        radius > Outline::kMaxCoordinate)
        return false;
    out.m_p.Set(center.x, center.y);
    out.m_radius = radius;
    return true;
}

}  // namespace engine
