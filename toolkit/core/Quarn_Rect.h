#pragma once
// Inclusive integer pixel rectangle of alpha data: both bounds of each axis belong to it.
#include <cstdint>

struct Quarn_Rect {
    std::int32_t XMin = 0;  ///< Leftmost column inside the rectangle.
    std::int32_t XMax = 0;  ///< Rightmost column inside the rectangle.
    std::int32_t YMin = 0;  ///< Bottom row inside the rectangle.
    std::int32_t YMax = 0;  ///< Top row inside the rectangle.

    /// Same four bounds.
    friend constexpr bool operator==(const Quarn_Rect&, const Quarn_Rect&) = default;
};
