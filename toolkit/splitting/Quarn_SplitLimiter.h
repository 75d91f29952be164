#pragma once
// Stops an object from being destroyed, split or fractured further once it has become small or
// its lineage has been split too often. Checked at every frame tick; never undone.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Destructible;
class Quarn_Fracturer;
class Quarn_Splittable;

class Quarn_SplitLimiter : public engine::Component {
public:
    /// Below this many solid pixels the destructible becomes indestructible. Default 100.
    std::int32_t MinPixelsForDestructible = 100;
    /// Below this many solid pixels the splittable component is removed. Default 100.
    std::int32_t MinPixelsForSplitting = 100;
    /// Below this many solid pixels the fracturer component is removed. Default 100.
    std::int32_t MinPixelsForFracturing = 100;
    /// Above this split depth the destructible becomes indestructible. Default 10.
    std::int32_t MaxDepthForDestructible = 10;
    /// Above this split depth the splittable component is removed. Default 10.
    std::int32_t MaxDepthForSplitting = 10;
    /// Above this split depth the fracturer component is removed. Default 10.
    std::int32_t MaxDepthForFracturing = 10;

    static void describe(engine::TypeBuilder<Quarn_SplitLimiter>& t);

protected:
    /// Finds the components it limits (where not yet found) and applies the limits.
    void OnTick() override;

private:
    engine::Ref<Quarn_Destructible> destructible;
    engine::Ref<Quarn_Splittable> splittable;
    engine::Ref<Quarn_Fracturer> fracturer;
};
