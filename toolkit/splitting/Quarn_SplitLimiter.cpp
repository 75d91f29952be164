/*
 * Compares a destructible's solid pixel count and split depth with three separate pairs of limits
 * on each tick. One reading of both values feeds all three checks, and passing either limit of a
 * pair is enough to trigger its effect.
 */
#include "toolkit/splitting/Quarn_SplitLimiter.h"

#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/splitting/Quarn_Fracturer.h"
#include "toolkit/splitting/Quarn_Splittable.h"

void Quarn_SplitLimiter::describe(engine::TypeBuilder<Quarn_SplitLimiter>& t) {
    t.field("MinPixelsForDestructible", &Quarn_SplitLimiter::MinPixelsForDestructible);
    t.field("MinPixelsForSplitting", &Quarn_SplitLimiter::MinPixelsForSplitting);
    t.field("MinPixelsForFracturing", &Quarn_SplitLimiter::MinPixelsForFracturing);
    t.field("MaxDepthForDestructible", &Quarn_SplitLimiter::MaxDepthForDestructible);
    t.field("MaxDepthForSplitting", &Quarn_SplitLimiter::MaxDepthForSplitting);
    t.field("MaxDepthForFracturing", &Quarn_SplitLimiter::MaxDepthForFracturing);
}

void Quarn_SplitLimiter::OnTick() {
    // Empty references are looked up again on every tick, so a component added later is still
    // picked up.
    if (!destructible) destructible = getComponent<Quarn_Destructible>();
    if (!splittable) splittable = getComponent<Quarn_Splittable>();
    if (!fracturer) fracturer = getComponent<Quarn_Fracturer>();

    Quarn_Destructible* target = destructible.get();
    // Both measurements come from the destructible; without it the other two components are left
    // alone.
    if (target == nullptr) return;
    const std::int32_t depth = target->SplitDepth;
    const std::int32_t pixels = target->SolidPixelCount();

    // Comparisons are strict: with the defaults, 100 pixels at depth 10 changes nothing, while 99
    // pixels or depth 11 sets the flag.
    if (pixels < MinPixelsForDestructible || depth > MaxDepthForDestructible) target->Indestructible = true;
    // The pending test keeps later ticks from requesting destruction twice.
    if (Quarn_Splittable* s = splittable.get(); s != nullptr && !s->destroyPending() &&
                                                 (pixels < MinPixelsForSplitting || depth > MaxDepthForSplitting)) {
        engine::destroy(s);
    }
    if (Quarn_Fracturer* f = fracturer.get(); f != nullptr && !f->destroyPending() &&
                                                (pixels < MinPixelsForFracturing || depth > MaxDepthForFracturing)) {
        engine::destroy(f);
    }
}
