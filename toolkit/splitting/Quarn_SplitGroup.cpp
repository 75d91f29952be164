/*
 * Collects pixels for one piece and keeps indices, alphas, count and bounding box in step. Single
 * pixels go through the byte overload of AddPixel, while triangles are cut into two trapezoids
 * whose rows go through AddRow. Both paths clip to the texture size held by Quarn_SplitBuilder, so
 * a run must be open with its texture set before anything is added.
 */
#include "toolkit/splitting/Quarn_SplitGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"

namespace {

// Alpha of texture pixel (x, y) as a 0..1 value, 0 without a texture.
float TextureAlpha(std::int32_t x, std::int32_t y) {
    engine::Texture* tex = Quarn_SplitBuilder::AlphaTex.get();
    return tex != nullptr ? tex->getPixel(x, y).a : 0.0f;
}

bool InsideTexture(std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x < Quarn_SplitBuilder::AlphaTexWidth && y < Quarn_SplitBuilder::AlphaTexHeight;
}

// Float to int32, truncated towards zero; out-of-range values saturate and NaN gives 0.
std::int32_t TruncateToInt(float v) {
    // NaN is the one value that differs from itself.
    if (!(v == v)) return 0;
    if (v <= -2147483648.0f) return INT32_MIN;
    // INT32_MAX has no exact float, so the bound is 2^31; converting a value outside the range
    // would be undefined.
    if (v >= 2147483648.0f) return INT32_MAX;
    return static_cast<std::int32_t>(v);
}

}  // namespace

void Quarn_SplitGroup::AddPixel(std::int32_t x, std::int32_t y) {
    // Tested here as well as in the byte overload, so that the texture is not read out of bounds.
    if (!InsideTexture(x, y)) return;
    AddPixel(x, y, Quarn_AlphaTex::ConvertAlpha(TextureAlpha(x, y)));
}

void Quarn_SplitGroup::AddPixel(std::int32_t x, std::int32_t y, float mul) {
    if (!InsideTexture(x, y)) return;
    AddPixel(x, y, Quarn_AlphaTex::ConvertAlpha(TextureAlpha(x, y) * mul));
}

void Quarn_SplitGroup::AddPixel(std::int32_t x, std::int32_t y, std::uint8_t alpha) {
    if (!InsideTexture(x, y)) return;
    // Must run before Count grows, because Extend takes a Count of 0 as the sign of a first pixel
    // and then overwrites the stale box.
    Extend(x, x, y);
    Indices.push_back(x + Quarn_SplitBuilder::AlphaTexWidth * y);
    Alphas.push_back(alpha);
    Count += 1;
}

void Quarn_SplitGroup::Extend(std::int32_t xLow, std::int32_t xHigh, std::int32_t y) {
    if (Count < 1) {
        XMin = xLow;
        XMax = xHigh;
        YMin = YMax = y;
        return;
    }
    XMin = std::min(XMin, xLow);
    XMax = std::max(XMax, xHigh);
    YMin = std::min(YMin, y);
    YMax = std::max(YMax, y);
}

void Quarn_SplitGroup::AddRow(std::int32_t x0, std::int32_t x1, std::int32_t y) {
    const std::int32_t width = Quarn_SplitBuilder::AlphaTexWidth;
    if (y < 0 || y >= Quarn_SplitBuilder::AlphaTexHeight) return;
    x0 = std::max(x0, 0);
    // x1 is exclusive, so it is limited to width rather than width − 1.
    x1 = std::min(x1, width);
    if (x0 >= x1) return;

    Extend(x0, x1 - 1, y);
    // With width 10, y 2, x0 3 and x1 6, row is 20 and the indices are 23, 24, 25.
    const std::int32_t row = width * y;
    const std::size_t start = Indices.size();
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    Indices.resize(start + n);
    Alphas.resize(start + n);
    for (std::size_t k = 0; k < n; ++k) Indices[start + k] = row + x0 + static_cast<std::int32_t>(k);

    // Alpha8 bytes are the alpha bytes themselves (byte → value → byte is exact); other formats
    // and unreadable textures go through the per-pixel read.
    engine::Texture* tex = Quarn_SplitBuilder::AlphaTex.get();
    if (tex != nullptr && tex->readable() && tex->format() == engine::TextureFormat::Alpha8 &&
        tex->width() == width && static_cast<std::size_t>(row + x1) <= tex->bytes().size()) {
        std::copy_n(tex->bytes().data() + row + x0, n, Alphas.data() + start);
    } else {
        for (std::size_t k = 0; k < n; ++k)
            Alphas[start + k] = Quarn_AlphaTex::ConvertAlpha(TextureAlpha(x0 + static_cast<std::int32_t>(k), y));
    }
    Count += static_cast<std::int32_t>(n);
}

void Quarn_SplitGroup::AddTriangle(float l, float r, float ls, float rs, std::int32_t y, std::int32_t s,
                                   std::int32_t c) {
    if (l > r) {
        Quarn_Helper::Swap(l, r);
        Quarn_Helper::Swap(ls, rs);
    }
    const std::int32_t height = Quarn_SplitBuilder::AlphaTexHeight;
    for (std::int32_t row = 0; row < c; ++row) {
        // Rows only move further away once past the texture in the stepping direction.
        if ((s > 0 && y >= height) || (s < 0 && y < 0)) break;
        const float xFirst = std::floor(l);
        const float xEnd = std::ceil(r);
        if (xFirst < xEnd) {
            const float limit = static_cast<float>(Quarn_SplitBuilder::AlphaTexWidth);
            // Clamping first keeps steep slopes from producing huge columns. A row wholly to the
            // left becomes −1 to −1 and adds nothing; one that starts at −1 is clipped to 0 by
            // AddRow.
            AddRow(TruncateToInt(std::clamp(xFirst, -1.0f, limit)), TruncateToInt(std::clamp(xEnd, -1.0f, limit)), y);
        }
        // The edges advance for rows outside the texture too, so that they are right once the rows
        // enter it.
        y += s;
        l += ls;
        r += rs;
    }
}

void Quarn_SplitGroup::AddTriangle(Quarn_Point a, Quarn_Point b, Quarn_Point c) {
    if (a.Y == b.Y && b.Y == c.Y) return;
    // Three swaps sort the corners by falling Y: a is highest, c lowest.
    if (b.Y > a.Y) Quarn_Helper::Swap(a, b);
    if (c.Y > a.Y) Quarn_Helper::Swap(a, c);
    if (c.Y > b.Y) Quarn_Helper::Swap(b, c);

    // Differences are taken in 64 bits, since two distant 32-bit corners could overflow.
    auto diff = [](std::int32_t p, std::int32_t q) { return static_cast<float>(static_cast<std::int64_t>(p) - q); };
    auto rows = [](std::int32_t p, std::int32_t q) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(p) - q, INT32_MAX));
    };
    // m is the column where the long edge from a to c crosses b's row. For a (0, 10), b (8, 5) and
    // c (4, 0) it is 5/10 × (0 − 4) + 4 = 2.
    const std::int32_t m =
        TruncateToInt(Quarn_Helper::Divide(diff(b.Y, c.Y), diff(a.Y, c.Y)) * diff(a.X, c.X) + static_cast<float>(c.X));
    const float bx = static_cast<float>(b.X);
    const float mx = static_cast<float>(m);

    // Both parts start on b's row and walk away from it. In the example above the upper part adds
    // rows 5 to 9 and the lower part 5 down to 1, so row 5 is added twice. A flat side gives 0
    // rows, and its slopes are then never used.
    const float upperRows = diff(a.Y, b.Y);
    AddTriangle(bx, mx, Quarn_Helper::Divide(diff(a.X, b.X), upperRows), Quarn_Helper::Divide(diff(a.X, m), upperRows),
                b.Y, 1, rows(a.Y, b.Y));
    const float lowerRows = diff(b.Y, c.Y);
    AddTriangle(bx, mx, Quarn_Helper::Divide(diff(c.X, b.X), lowerRows), Quarn_Helper::Divide(diff(c.X, m), lowerRows),
                b.Y, -1, rows(b.Y, c.Y));
}

void Quarn_SplitGroup::AddToPool() {
    // Clearing keeps the capacity, so a reused group can fill without allocating again.
    Indices.clear();
    Alphas.clear();
    Count = 0;
}
