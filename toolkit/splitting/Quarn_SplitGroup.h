#pragma once
// One group of pixels that becomes one piece of a split: the pixel indices (x + y × the split
// builder's texture width) with their alpha bytes, in the order added, and their bounding box.
// Filled by island detection (flood fill) and by fracturing (triangle rasterisation); recycled
// through Quarn_ClassPool.
#include <cstdint>
#include <vector>

#include "toolkit/core/Quarn_Point.h"

class Quarn_SplitGroup {
public:
    /// Pixel index x + y × Quarn_SplitBuilder::AlphaTexWidth of every added pixel, in order added.
    std::vector<std::int32_t> Indices;
    /// Alpha byte of each added pixel, parallel to Indices.
    std::vector<std::uint8_t> Alphas;
    /// Number of added pixels (a pixel added twice counts twice).
    std::int32_t Count = 0;
    /// Bounding box of the added pixels, inclusive; meaningful only while Count > 0.
    std::int32_t XMin = 0;
    std::int32_t XMax = 0;
    std::int32_t YMin = 0;
    std::int32_t YMax = 0;

    /// Adds (x, y) with its alpha read from the split builder's alpha texture.
    void AddPixel(std::int32_t x, std::int32_t y);
    /// Adds (x, y) with the given alpha byte; pixels outside the builder's texture are ignored.
    void AddPixel(std::int32_t x, std::int32_t y, std::uint8_t alpha);
    /// Adds (x, y) with its texture alpha (0..1) multiplied by mul, converted back to a byte.
    void AddPixel(std::int32_t x, std::int32_t y, float mul);

    /// Adds the pixels of the triangle with integer corners a, b, c; row by row, the right end of
    /// each row excluded (see the trapezoid form). Nothing when all corners share one row.
    void AddTriangle(Quarn_Point a, Quarn_Point b, Quarn_Point c);
    /// Adds c rows of a trapezoid starting at row y and stepping s rows: row pixels
    /// floor(l) … ceil(r) − 1, then l += ls and r += rs. l and r (with ls, rs) are swapped once
    /// when l > r.
    void AddTriangle(float l, float r, float ls, float rs, std::int32_t y, std::int32_t s, std::int32_t c);

    /// Empties both lists and sets Count to 0 before the group goes back to the pool (the bounding
    /// box is reset by the next first pixel).
    void AddToPool();

private:
    /// Adds the pixels x0 … x1 − 1 of row y, clipped to the builder's texture.
    void AddRow(std::int32_t x0, std::int32_t x1, std::int32_t y);
    void Extend(std::int32_t xLow, std::int32_t xHigh, std::int32_t y);
};
