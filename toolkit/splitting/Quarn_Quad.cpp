/*
 * Measures quads and cuts them in two. Split picks a cut direction from the side lengths and
 * places one random point on each of two opposite sides. Both halves use the same two points, so
 * they meet along one line.
 */
#include "toolkit/splitting/Quarn_Quad.h"

#include <algorithm>

#include "engine/core/Random.h"

void Quarn_Quad::CalculateSize() {
    const std::int32_t xMin = std::min({BL.X, BR.X, TL.X, TR.X});
    const std::int32_t xMax = std::max({BL.X, BR.X, TL.X, TR.X});
    const std::int32_t yMin = std::min({BL.Y, BR.Y, TL.Y, TR.Y});
    const std::int32_t yMax = std::max({BL.Y, BR.Y, TL.Y, TR.Y});
    // Extents are differences, not pixel counts: corners (0, 0) to (99, 49) give 49 × 99 = 4851,
    // and a quad one pixel wide has size 0.
    Size = (yMax - yMin) * (xMax - xMin);
}

void Quarn_Quad::Split(Quarn_Quad& first, Quarn_Quad& second, float irregularity) const {
    const std::int32_t top = Quarn_Point::DistanceSq(TL, TR);
    const std::int32_t right = Quarn_Point::DistanceSq(BR, TR);
    const std::int32_t left = Quarn_Point::DistanceSq(BL, TL);
    const std::int32_t bottom = Quarn_Point::DistanceSq(BL, BR);
    const float lo = 0.5f - irregularity;
    const float hi = 0.5f + irregularity;
    // Copies of the corners: first or second may be this quad itself.
    const Quarn_Point bl = BL, br = BR, tl = TL, tr = TR;

    // Squared lengths order the sides as the lengths would. With top and bottom 40 long and the
    // others 100, 1600 against 10000 selects this branch; a square lands here too.
    if (top <= right && top <= left && bottom <= left && bottom <= top) {
        const float t1 = engine::Random::range(lo, hi);
        const Quarn_Point l = bl + (tl - bl) * t1;
        const float t2 = engine::Random::range(lo, hi);
        const Quarn_Point r = br + (tr - br) * t2;
        first.BL = l;
        first.BR = r;
        first.TL = tl;
        first.TR = tr;
        second.BL = bl;
        second.BR = br;
        second.TL = l;
        second.TR = r;
    } else {
        const float t1 = engine::Random::range(lo, hi);
        const Quarn_Point t = tl + (tr - tl) * t1;
        const float t2 = engine::Random::range(lo, hi);
        const Quarn_Point b = bl + (br - bl) * t2;
        first.BL = bl;
        first.BR = b;
        first.TL = tl;
        first.TR = t;
        second.BL = b;
        second.BR = br;
        second.TL = t;
        second.TR = tr;
    }
    first.CalculateSize();
    second.CalculateSize();
}
