// The sweep's cheap bounds on when a moving polygon can first touch an edge never come after the
// touch Box2D's own time of impact finds, and still rule most candidates out.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/physics/SweepBounds.h"

namespace {

using namespace engine::sweep;

struct Case {
    b2PolygonShape polygon;
    b2Sweep sweep;
    b2EdgeShape edge;
};

/// A polygon of 3-8 corners around its origin (spread round it, so the hull never degenerates),
/// swept by a random step of up to 2 units and `most` radians, and an edge somewhere near its way.
Case randomCase(std::mt19937& rng, float most) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Case c;
    std::vector<b2Vec2> points;
    const int n = 3 + static_cast<int>(rng() % 6);
    const float size = 0.05f + 0.5f * std::fabs(unit(rng));
    const float squash = 0.3f + 0.7f * std::fabs(unit(rng));
    for (int i = 0; i < n; ++i) {
        const float angle = 2.0f * b2_pi * (static_cast<float>(i) + 0.3f * unit(rng)) / static_cast<float>(n);
        const float r = size * (0.7f + 0.3f * std::fabs(unit(rng)));
        points.emplace_back(r * std::cos(angle), squash * r * std::sin(angle));
    }
    c.polygon.Set(points.data(), n);
    b2MassData mass;
    c.polygon.ComputeMass(&mass, 1.0f);
    c.sweep.localCenter = mass.center;
    c.sweep.c0.Set(unit(rng), unit(rng));
    c.sweep.c = c.sweep.c0 + b2Vec2(2.0f * unit(rng), 2.0f * unit(rng));
    c.sweep.a0 = 3.0f * unit(rng);
    c.sweep.a = c.sweep.a0 + most * unit(rng);
    c.sweep.alpha0 = 0.0f;
    const b2Vec2 mid = 0.5f * (c.sweep.c0 + c.sweep.c) + b2Vec2(0.8f * unit(rng), 0.8f * unit(rng));
    const b2Vec2 half(0.5f * unit(rng), 0.5f * unit(rng));
    c.edge.SetTwoSided(mid - half, mid + half);
    return c;
}

/// The box of the polygon at a transform, as the sweep takes it.
b2AABB boxAt(const b2PolygonShape& p, const b2Transform& xf) {
    b2AABB box;
    p.ComputeAABB(&box, xf, 0);
    return box;
}

struct Verdicts {
    int touched = 0;    // cases in which Box2D's time of impact finds a touch within the step
    int ruledOut = 0;   // cases with a bound after the step
    int lateBounds = 0; // bounds after the touch Box2D found: must stay 0
    std::string firstLate;
};

Verdicts judge(unsigned seed, int cases, float most) {
    std::mt19937 rng(seed);
    Verdicts v;
    for (int i = 0; i < cases; ++i) {
        const Case c = randomCase(rng, most);
        b2Transform start, end;
        c.sweep.GetTransform(&start, 0.0f);
        c.sweep.GetTransform(&end, 1.0f);
        const float turn = std::fabs(c.sweep.a - c.sweep.a0);
        // The sweep's own figures: bend from the farthest corner of the start box.
        const b2AABB from = boxAt(c.polygon, start), to = boxAt(c.polygon, end);
        const float dx = std::max(std::fabs(c.sweep.c0.x - from.lowerBound.x), std::fabs(from.upperBound.x - c.sweep.c0.x));
        const float dy = std::max(std::fabs(c.sweep.c0.y - from.lowerBound.y), std::fabs(from.upperBound.y - c.sweep.c0.y));
        const float bend = std::sqrt(dx * dx + dy * dy) * bendPerReach(turn) + b2_linearSlop;
        const float reach = touchDistance(c.polygon, c.edge);
        b2AABB edgeBox;
        c.edge.ComputeAABB(&edgeBox, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
        b2Vec2 v1, v2;
        if (!worldEdge(c.edge, 0, b2Transform(b2Vec2_zero, b2Rot(0.0f)), v1, v2)) {
            ADD_FAILURE() << "an edge shape was not read as an edge";
            return v;
        }
        const float bounds[] = {
            earliestMeeting(from, to, bend + reach - c.polygon.m_radius - c.edge.m_radius, edgeBox),
            earliestAtEdgeLine(EndPoints::of(c.polygon, start, end), bend, v1, v2, reach),
            earliestBySides(c.polygon, EdgeFromBody::of(v1, v2, c.sweep, start, end, turn), reach),
        };
        const char* names[] = {"boxes", "edge line", "own sides"};

        b2TOIInput in;
        in.proxyA.Set(&c.polygon, 0);
        in.proxyB.Set(&c.edge, 0);
        in.sweepA = c.sweep;
        in.sweepB.localCenter.SetZero();
        in.sweepB.c0.SetZero();
        in.sweepB.c.SetZero();
        in.sweepB.a0 = in.sweepB.a = 0.0f;
        in.sweepB.alpha0 = 0.0f;
        in.tMax = 1.0f;
        b2TOIOutput out;
        b2TimeOfImpact(&out, &in);
        const bool touches = out.state == b2TOIOutput::e_touching;
        if (touches) ++v.touched;
        // The sweep takes the latest bound: any one past the step rules the pair out.
        if (std::any_of(std::begin(bounds), std::end(bounds), [](float b) { return b > 1.0f; })) ++v.ruledOut;
        for (int k = 0; k < 3; ++k) {
            if (!touches || bounds[k] <= out.t + 1e-4f) continue;
            if (v.lateBounds++ == 0)
                v.firstLate = std::string(names[k]) + " in case " + std::to_string(i) + ": bound " + std::to_string(bounds[k]) +
                              ", touch at " + std::to_string(out.t);
        }
    }
    return v;
}

TEST(SweepBoundsTest, NoBoundComesAfterTheTouchBoxTwoDsTimeOfImpactFinds) {
    struct Turning {
        const char* name;
        float most;     // radians a step, at most
        float ruledOut; // the least share of the misses the bounds must rule out
    };
    // A fast turn sweeps a wide band: fewer misses can be told apart from touches cheaply.
    for (const Turning t : {Turning{"no turn", 0.0f, 0.67f}, Turning{"slow turns", 0.2f, 0.67f}, Turning{"fast turns", 3.0f, 0.33f}}) {
        const Verdicts v = judge(17u, 20000, t.most);
        EXPECT_EQ(v.lateBounds, 0) << t.name << ": first " << v.firstLate;
        // The cases must exercise both outcomes, or the check above says little.
        EXPECT_GT(v.touched, 1000) << t.name;
        EXPECT_GT(v.ruledOut, t.ruledOut * static_cast<float>(20000 - v.touched)) << t.name << ": the bounds were expected to rule most misses out ("
                                                           << v.touched << " touches)";
    }
}

TEST(SweepBoundsTest, ANearlyStillPolygonBesideAnEdgeIsRuledOutByItsOwnSide) {
    // A box resting 0.05 units above the end of an upright edge below it, drifting sideways: the
    // edge's line runs through the box, so only the box's own bottom side rules the edge out.
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.1f);
    b2Sweep s;
    s.localCenter.SetZero();
    s.c0.Set(0.0f, 0.15f);
    s.c.Set(0.08f, 0.15f);
    s.a0 = 0.0f;
    s.a = 0.01f;
    s.alpha0 = 0.0f;
    b2Transform start, end;
    s.GetTransform(&start, 0.0f);
    s.GetTransform(&end, 1.0f);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(0.2f, -0.3f), b2Vec2(0.2f, 0.0f));
    const float reach = touchDistance(box, edge);
    const float bend = 0.5f * bendPerReach(0.01f) + b2_linearSlop;
    EXPECT_EQ(earliestAtEdgeLine(EndPoints::of(box, start, end), bend, edge.m_vertex1, edge.m_vertex2, reach), 0.0f)
        << "the edge's line crosses the box";
    EXPECT_GT(earliestBySides(box, EdgeFromBody::of(edge.m_vertex1, edge.m_vertex2, s, start, end, 0.01f), reach), 1.0f)
        << "the box's bottom keeps 0.05 units above the edge all through";
    // Falling onto it instead, the side gives the time the gap can first close.
    s.c.Set(0.0f, -0.05f);
    s.a = 0.0f;
    s.GetTransform(&end, 1.0f);
    const float t = earliestBySides(box, EdgeFromBody::of(edge.m_vertex1, edge.m_vertex2, s, start, end, 0.0f), reach);
    EXPECT_GT(t, 0.15f) << "the 0.05-unit gap closes a quarter of the way through the 0.2-unit fall";
    EXPECT_LE(t, 0.25f);
}

}  // namespace
