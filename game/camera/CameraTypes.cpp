/*
 * Registers the camera components with the shared type registry. The names are separate strings,
 * so renaming a class does not change the name it is registered under.
 */
#include "game/camera/CameraTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/camera/CameraController.h"
#include "game/camera/MapController.h"
#include "game/camera/ScaleBackgroundMap.h"
#include "game/camera/TerrainRim.h"
#include "game/camera/ViewportAnchor.h"

void registerCameraTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<CameraController>("CameraController");
    r.add<MapController>("MapController");
    r.add<ScaleBackgroundMap>("ScaleBackgroundMap");
    r.add<TerrainRim>("TerrainRim");
    r.add<ViewportAnchor>("ViewportAnchor");
}
