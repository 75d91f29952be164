#pragma once
// A quadrilateral of alpha pixels with integer corners, as the quad fracturer cuts it: split in
// two across its longer pair of sides at randomly jittered points.
#include <cstdint>

#include "toolkit/core/Quarn_Point.h"

class Quarn_Quad {
public:
    /// Corners in alpha pixels: bottom-left, bottom-right, top-left, top-right.
    Quarn_Point BL;
    Quarn_Point BR;
    Quarn_Point TL;
    Quarn_Point TR;
    /// Area of the corners' bounding box, set by CalculateSize; 0 until then.
    std::int32_t Size = 0;

    /// Size = (largest corner Y − smallest) × (largest corner X − smallest).
    void CalculateSize();
    /// Cuts this quad in two and writes the halves (their sizes calculated) into first and second.
    /// A quad at least as tall as wide is cut across its left and right sides (first: upper part,
    /// second: lower part); any other across its top and bottom sides (first: left, second: right).
    /// Each cut point lies at a random fraction in [0.5 − irregularity, 0.5 + irregularity] of its
    /// side, rounded towards zero.
    void Split(Quarn_Quad& first, Quarn_Quad& second, float irregularity) const;
};
