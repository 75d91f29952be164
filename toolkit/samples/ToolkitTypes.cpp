/*
 * Gathers the toolkit's layers behind two entry points: one registers their types from the core
 * upwards, the other puts the state they share in statics back to its start.
 */
#include "toolkit/ToolkitTypes.h"

#include <vector>

#include "toolkit/colliders/ToolkitColliderTypes.h"
#include "toolkit/core/Quarn_AlphaTex.h"
#include "toolkit/core/Quarn_Fixture.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/ToolkitCoreTypes.h"
#include "toolkit/samples/ToolkitSampleTypes.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_Splittable.h"
#include "toolkit/splitting/ToolkitSplittingTypes.h"

void registerToolkitTypes() {
    // Bases before derived types: each layer after the one it builds on.
    registerToolkitCoreTypes();
    registerToolkitColliderTypes();
    registerToolkitSplittingTypes();
    registerToolkitSampleTypes();
}

void resetToolkitState() {
    resetToolkitColliderState();
    // An empty pixel buffer of size 0 x 0 replaces whatever image was loaded before.
    Quarn_AlphaTex::Load(std::vector<std::uint8_t>{}, 0, 0);
    Quarn_Splittable::ResetStatics();
    Quarn_SplitBuilder::ResetStatics(true);
    Quarn_Fixture::ResetStatics(1);
    // Object and flags are cleared together so that neither carries over alone.
    Quarn_Helper::stealthSetObject.reset();
    Quarn_Helper::stealthSetFlags = 0;
}
