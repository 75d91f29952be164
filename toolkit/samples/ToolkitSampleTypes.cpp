/*
 * Enters the sample components into the shared type registry, each under a name given as a string.
 * The order matters where one component's fields refer to another: the type referred to is added
 * first. A new sample component needs both its header and an add call here.
 */
#include "toolkit/samples/ToolkitSampleTypes.h"

#include "engine/data/TypeRegistry.h"
#include "toolkit/samples/Quarn_CacheTextures.h"
#include "toolkit/samples/Quarn_ClickToSpawn.h"
#include "toolkit/samples/Quarn_ClickToStamp.h"
#include "toolkit/samples/Quarn_CrispEdges.h"
#include "toolkit/samples/Quarn_DemoGUI.h"
#include "toolkit/samples/Quarn_DestroyAfterTime.h"
#include "toolkit/samples/Quarn_DragToShoot.h"
#include "toolkit/samples/Quarn_DragToSlice.h"
#include "toolkit/samples/Quarn_Follow.h"
#include "toolkit/samples/Quarn_MothershipCore.h"
#include "toolkit/samples/Quarn_MothershipThruster.h"
#include "toolkit/samples/Quarn_ReplaceOnCollision.h"
#include "toolkit/samples/Quarn_ReplaceOnTrigger.h"
#include "toolkit/samples/Quarn_SpawnOnCollision.h"
#include "toolkit/samples/Quarn_Spectator.h"
#include "toolkit/samples/Quarn_Tooltip.h"
#include "toolkit/samples/Quarn_TopDownCar.h"
#include "toolkit/samples/Quarn_TopDownGun.h"
#include "toolkit/samples/Quarn_TopDownSpaceship.h"
#include "toolkit/samples/Quarn_TopDownThruster.h"
#include "toolkit/samples/Quarn_TopDownWheel.h"
#include "toolkit/samples/Quarn_Water.h"

void registerToolkitSampleTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::instance();
    // The name is a literal of its own, so renaming a class leaves its registered name as it was
    // until the string is changed too.
    r.add<Quarn_ClickToStamp>("Quarn_ClickToStamp");
    r.add<Quarn_ClickToSpawn>("Quarn_ClickToSpawn");
    r.add<Quarn_DragToSlice>("Quarn_DragToSlice");
    r.add<Quarn_DragToShoot>("Quarn_DragToShoot");
    r.add<Quarn_Follow>("Quarn_Follow");
    r.add<Quarn_Spectator>("Quarn_Spectator");
    r.add<Quarn_SpawnOnCollision>("Quarn_SpawnOnCollision");
    r.add<Quarn_ReplaceOnCollision>("Quarn_ReplaceOnCollision");
    r.add<Quarn_ReplaceOnTrigger>("Quarn_ReplaceOnTrigger");
    r.add<Quarn_DestroyAfterTime>("Quarn_DestroyAfterTime");
    r.add<Quarn_CacheTextures>("Quarn_CacheTextures");
    // Wheels and thrusters before the vehicles whose fields refer to them.
    r.add<Quarn_TopDownWheel>("Quarn_TopDownWheel");
    // The car's four wheel fields are references to Quarn_TopDownWheel, so this call has to stay
    // below that one.
    r.add<Quarn_TopDownCar>("Quarn_TopDownCar");
    r.add<Quarn_TopDownThruster>("Quarn_TopDownThruster");
    r.add<Quarn_TopDownGun>("Quarn_TopDownGun");
    // The ship refers to thrusters and guns alike, so it follows both.
    r.add<Quarn_TopDownSpaceship>("Quarn_TopDownSpaceship");
    r.add<Quarn_MothershipCore>("Quarn_MothershipCore");
    r.add<Quarn_MothershipThruster>("Quarn_MothershipThruster");
    // The described fields of the water and the caption are plain values, strings and an engine
    // texture, so these two depend on no other sample component.
    r.add<Quarn_Water>("Quarn_Water");
    r.add<Quarn_Tooltip>("Quarn_Tooltip");
    r.add<Quarn_DemoGUI>("Quarn_DemoGUI");
    r.add<Quarn_CrispEdges>("Quarn_CrispEdges");
}
