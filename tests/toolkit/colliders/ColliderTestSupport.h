#pragma once
// Small alpha images, block tracing and outline comparison shared by the collider builder tests.
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/colliders/Quarn_ColliderBuilder.h"

namespace collider_test {

using engine::Vec2;
using Form = Quarn_ColliderBuilder::OutlineForm;

struct AlphaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;

    AlphaImage(int w, int h, std::uint8_t fill = 0) : width(w), height(h), data(std::size_t(w) * h, fill) {}
    void Set(int x, int y, std::uint8_t value) { data[std::size_t(x) + std::size_t(y) * width] = value; }
};

struct Block {
    int xMin, xMax, yMin, yMax;
};

struct Traced {
    std::vector<Vec2> points;
    bool closed = false;
};

// Calculate plus TraceOutlines; copies the outlines out of the workspace. Blocks are cut for edges
// and closed for polygons, as the collider components do, unless cutEdges says otherwise.
inline std::vector<Traced> Trace(const AlphaImage& image, Block block, Form form, bool binary, float detail,
                                 std::optional<bool> cutEdges = std::nullopt) {
    Quarn_ColliderBuilder::Calculate(image.data, image.width, image.height, block.xMin, block.xMax, block.yMin,
                                     block.yMax, cutEdges.value_or(form == Form::Edge), binary);
    const int count = Quarn_ColliderBuilder::TraceOutlines(form, detail);
    std::vector<Traced> result;
    for (int i = 0; i < count; ++i) {
        const auto outline = Quarn_ColliderBuilder::GetOutline(i);
        result.push_back(Traced{std::vector<Vec2>(outline.Points.begin(), outline.Points.end()), outline.Closed});
    }
    return result;
}

inline std::vector<Traced> TraceWhole(const AlphaImage& image, Form form, bool binary = true, float detail = 1.0f) {
    return Trace(image, Block{0, image.width, 0, image.height}, form, binary, detail);
}

inline std::string Describe(const std::vector<Vec2>& points) {
    std::ostringstream out;
    for (const Vec2& p : points) out << "(" << p.x << ", " << p.y << ") ";
    return out.str();
}

// True when both lists hold the same points in the same order (within 1e-5).
inline bool SamePoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    if (actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (std::abs(actual[i].x - expected[i].x) > 1e-5f || std::abs(actual[i].y - expected[i].y) > 1e-5f) return false;
    }
    return true;
}

inline bool Near(Vec2 a, Vec2 b, float tolerance = 1e-5f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Signed area (positive counter-clockwise); a repeated end point adds nothing.
inline float SignedArea(const std::vector<Vec2>& points) {
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(sum * 0.5);
}

// Resets the builder's static workspace around every test.
class ColliderBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { Quarn_ColliderBuilder::Reset(); }
    void TearDown() override { Quarn_ColliderBuilder::Reset(); }
};

}  // namespace collider_test
