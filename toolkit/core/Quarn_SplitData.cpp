/*
 * Counts the split pieces that reach a pixel threshold: {5, 9, 12} against 9 gives 2.
 */
#include "toolkit/core/Quarn_SplitData.h"

std::int32_t Quarn_SplitData::SolidPixelThresholdTotal(std::int32_t threshold) const {
    std::int32_t total = 0;
    for (std::int32_t count : SolidPixelCounts)
        if (count >= threshold) ++total;
    return total;
}
