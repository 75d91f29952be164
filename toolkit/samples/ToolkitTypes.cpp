#include "toolkit/ToolkitTypes.h"

#include "toolkit/colliders/ToolkitColliderTypes.h"
#include "toolkit/core/ToolkitCoreTypes.h"
#include "toolkit/samples/ToolkitSampleTypes.h"
#include "toolkit/splitting/ToolkitSplittingTypes.h"

void registerToolkitTypes() {
    // Bases before derived types: each layer after the one it builds on.
    registerToolkitCoreTypes();
    registerToolkitColliderTypes();
    registerToolkitSplittingTypes();
    registerToolkitSampleTypes();
}
