#pragma once
// The record carried by the split messages: which piece receives it, whether that piece is a
// clone, and the solid pixel counts of every piece of the split. The split builder owns one
// shared instance and refills it for each split.
#include <cstdint>
#include <vector>

class Quarn_SplitData {
public:
    /// Index of the receiving piece's group in the ordered group list.
    std::int32_t Index = 0;
    /// True for every piece except index 0, which stays on the existing scene object.
    bool IsClone = false;
    /// Solid pixel count of every group, in group order.
    std::vector<std::int32_t> SolidPixelCounts;

    /// Number of entries of SolidPixelCounts that are at least threshold.
    std::int32_t SolidPixelThresholdTotal(std::int32_t threshold) const;
};
