#pragma once
// Which of the groups of a split stays on the existing object: the first one after ordering.
#include <cstdint>

enum class Quarn_SplitOrder : std::int32_t {
    Default = 0,       ///< Groups stay in the order they were found.
    KeepLargest = 1,   ///< Largest group first.
    KeepSmallest = 2,  ///< Smallest group first.
};
