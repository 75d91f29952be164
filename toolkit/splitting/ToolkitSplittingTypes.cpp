#include "toolkit/splitting/ToolkitSplittingTypes.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/splitting/Quarn_SplitLimiter.h"
#include "toolkit/splitting/Quarn_Splittable.h"

void registerToolkitSplittingTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.add<Quarn_Splittable>("Quarn_Splittable");
    registry.add<Quarn_SplitLimiter>("Quarn_SplitLimiter");
}
